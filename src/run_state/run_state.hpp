#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#if !defined(TARVOLD_DOS)
#include <string>
#include <vector>
#endif

#include "platform/console.hpp"
#include "platform/file_identity.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/limits.hpp"

// The state of the one run that each invocation makes. Every text is a byte
// string ended by its first zero byte; a bound counts characters without it.
namespace tarvold {

// Every message holds at most one name of at most an argument and an
// extension, two counts and a directive text, beside 80 characters of its own.
static_assert(ARGUMENT_LIMIT + 4 + 2 * 20 + 16 + 80 <= platform::MESSAGE_LIMIT,
              "the longest message fits the console's buffer");

// Room for the longest line with its markers replaced, terminator included:
// at most LINE_LIMIT / 5 markers, each of 5 characters, replaced by a text
// of at most ARGUMENT_LIMIT + 1 characters (see output_line_size).
constexpr std::size_t OUTPUT_LINE_SIZE = LINE_LIMIT + LINE_LIMIT / 5 * (ARGUMENT_LIMIT + 1 - 5) + 1;

// The effects of the run's mode (effects/effects.hpp): a run, a dry run, a
// check or the comparison of a made skeleton. All read and switch segments
// alike.
struct RunEffects;

// clang-format off
extern char template_name[ARGUMENT_LIMIT + 1];     // template data file's name as typed; set_up_run
extern platform::TextReader template_file;         // the template data file while it is read; main_entry
extern char base_path[ARGUMENT_LIMIT + 1];         // first argument as typed; set_up_run
extern char replacement_text[ARGUMENT_LIMIT + 1];  // copy of base_path put in place of each marker; set_up_run
extern char line_buffer[LINE_LIMIT + 1];           // line, or piece of a line, read last; read_template_line
extern std::size_t line_length;                    // characters read into line_buffer, NULs included; read_template_line
extern bool markers_asked;                         // the template asks for the derived names; process_line
extern bool template_utf16;                        // the template begins with a UTF-16 byte order mark; read_template_line
extern char upper_line[LINE_LIMIT + 1];            // line_buffer upper-cased for directive recognition; process_line
extern char output_line[OUTPUT_LINE_SIZE];         // line_buffer with its markers replaced; process_line
extern std::uint64_t line_number;                  // 1-based number of the line being processed; main_entry
extern std::uint64_t directive_count;              // directive lines met so far; process_line
extern platform::TextWriter current_output;        // output file of the open segment, or none; handle_directive
extern int current_segment;                        // segment_table row opened last; handle_directive
extern bool output_failed;                         // an output file could not be created or written: status 1
extern const RunEffects* run_effects;              // the mode: what the effects do; main_entry
extern bool segment_kept;                          // the open segment's file exists and is kept; handle_directive
extern std::uint64_t segment_begun_line;           // a check's line that began the open segment; handle_directive
extern bool predicted_open;                        // a check or a comparison takes the open segment's file to be open; handle_directive
extern char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5];      // the other name of the last output refused; open_output
enum class Failure { NONE, TEMPLATE, BASE_PATH };
extern Failure failure;                            // what ended the run, for the terminal's hint; set_up_run
extern char output_names[SEGMENT_ROWS][OUTPUT_NAME_LIMIT + 1];  // each row's upper-cased base path and extension; build_output_names
// clang-format on

// The texts of the derived markers (%%BASE, %%IDENT, %%MACRO, %%YEAR), in
// the order of markers[1] on, and their lengths; build_derived_names.
struct DerivedNames {
    char base[ARGUMENT_LIMIT + 1] = "";
    char ident[ARGUMENT_LIMIT + 2] = "";
    char macro[ARGUMENT_LIMIT + 2] = "";
    char year[24] = "";
    std::size_t lengths[4] = {};
};
extern DerivedNames derived_names;

// The values of a template that asks for the derived names and names
// values of its own, on $VALUE lines before its first directive (values.hpp):
// markers[MARKER_COUNT + i] is names[i], replaced by texts[i]. Each text is
// the default of its line, else the user's values file's, else the last
// --set's; `fixed` once the first directive is met, when no more are named.
enum class ValueSource : unsigned char {
    DEFAULT,  // the template's line
    FILE,     // the values file's line `given_line`
    SET,      // a --set option
    DERIVED,  // made from the value `from` (the version's numbers)
};
struct TemplateValues {
    char names[VALUE_LIMIT][VALUE_NAME_LIMIT + 1] = {};
    std::size_t name_lengths[VALUE_LIMIT] = {};
    char texts[VALUE_LIMIT][ARGUMENT_LIMIT + 1] = {};
    std::size_t text_lengths[VALUE_LIMIT] = {};
    ValueSource sources[VALUE_LIMIT] = {};
    std::uint64_t named_on[VALUE_LIMIT] = {};    // the template's line that names it, or 0
    std::uint64_t given_line[VALUE_LIMIT] = {};  // the values file's line of a FILE value
    std::size_t from[VALUE_LIMIT] = {};          // the value a DERIVED one is made from
    std::size_t count = 0;
    bool fixed = false;
    bool failed = false;  // a value line or a value given is wrong: the reading stops
};
extern TemplateValues template_values;

// The identities of the template and of the outputs opened, which no
// output may be by another name (output_identities.hpp): the outputs in the
// order they were noted, and an open-addressed index of them by identity,
// slots[i] being 1 + the entry, or 0 for none. Every member has its
// initializer, so that the tables are zero from the start, in zeroed memory
// that no loop at start-up touches: a run holds in memory only the pages of
// the outputs it notes. Outputs noted at most: every name a run can form
// (six named segments and the extensions of one to three letters or
// digits), with room to spare; on DOS, which has no links and a name that
// DOS makes whole, only the template is a danger, and a few outputs are
// noted besides it.
#if defined(TARVOLD_DOS)
constexpr std::size_t IDENTITY_LIMIT = 8;
constexpr std::size_t IDENTITY_SLOTS = 16;
#else
constexpr std::size_t IDENTITY_LIMIT = 1U << 16;
constexpr std::size_t IDENTITY_SLOTS = 1U << 17;
#endif
struct NotedOutput {
    platform::FileIdentity identity;
    char extension[5] = "";  // the file name past the base path
    std::size_t slot = 0;    // its slot in the index
};
// The templates that no output may be: the one being read, and in
// --update the other one.
#if defined(TARVOLD_DOS)
constexpr std::size_t TEMPLATE_IDENTITIES = 1;
#else
constexpr std::size_t TEMPLATE_IDENTITIES = 2;
#endif
struct OutputIdentities {
    platform::FileIdentity templates[TEMPLATE_IDENTITIES];
    const char* template_names[TEMPLATE_IDENTITIES] = {};  // as typed, for the messages
    std::size_t template_count = 0;
    NotedOutput entries[IDENTITY_LIMIT];
    std::size_t count = 0;
    std::uint32_t slots[IDENTITY_SLOTS] = {};
};
extern OutputIdentities output_identities;

#if !defined(TARVOLD_DOS)
// What the DOS build, which has no check, dry run or made skeleton (see the
// table of options), holds none of.

// The output files that a dry run or a check has seen begun, each known by
// the code of its extension (begun_files.hpp), with the line that began it
// first, or 0. The table is cleared only after a run that noted a file: a
// run leaves it untouched and out of its memory.
constexpr std::size_t EXTENSION_CODES = 37 * 37 * 37;
struct BegunFiles {
    std::uint64_t first_line[EXTENSION_CODES];
    bool any = false;
};
extern BegunFiles begun_files;

// --check: where the check of the template stands.
constexpr std::size_t CHECK_EDGE = 9;  // the longest directive text less one
struct CheckState {
    const char* name = "";           // the template, as given
    std::uint64_t line = 1;          // the editor's number of the line being read
    std::uint64_t piece = 0;         // pieces of that line read before this one
    std::uint64_t warnings = 0;      // warnings printed
    std::uint64_t notes = 0;         // notes printed
    std::uint64_t end_line = 0;      // the $END after which no segment has begun, or 0
    bool noted = false;              // the text after that $END has had its note
    bool stopped = false;            // the warning limit was reached
    char edge[CHECK_EDGE + 1] = "";  // the last characters of the piece before, as read
    std::uint64_t values_used = 0;   // bit i: a line uses the value i
};
static_assert(VALUE_LIMIT <= 64, "a bit for each value in CheckState::values_used");
extern CheckState check;

// The existing file that the comparison of a made skeleton compares its
// output with, read as text (CR LF as LF), and where the comparison stands.
struct VerifyState {
    platform::TextReader expected;
    char pending[LINE_LIMIT + 1] = "";  // the expected line being compared
    std::size_t pending_length = 0;
    std::size_t pending_at = 0;
    std::uint64_t line = 1;  // the expected file's line being compared
    bool differs = false;    // a difference was met
    char file_name[ARGUMENT_LIMIT + 8 + 1] = "";
    std::uint64_t difference_line = 0;
};
extern VerifyState verify;

// A proof in place of the comparison: the old base path's forms, the
// output's extension and line, and the lines told of already.
struct ProofState {
    bool on = false;
    const char* old_base = "";
    const char* const* forms = nullptr;
    std::size_t count = 0;
    char extension[8] = "";
    std::uint64_t line = 1;
    std::uint64_t told_line = 0;    // the output's line told of last, or 0
    std::vector<std::string> told;  // "EXTENSION:LINE" of every line told of
};
extern ProofState proof;

// --make-skeleton: the files of the program taken, each with the directive
// of its segment, and those of its folder left out, each with why.
constexpr std::size_t PROGRAM_FILE_LIMIT = 64;  // files of one program taken at most
constexpr std::size_t PROGRAM_EXTENSION_LIMIT = 3;
struct SourceFile {
    char extension[PROGRAM_EXTENSION_LIMIT + 1];  // as on the disk; "" for the make file
    char directive[16];                           // "$BEGIN C", "$BEGIN .TXT"
    char upper[PROGRAM_EXTENSION_LIMIT + 1];      // the extension in capitals
};
struct Program {
    SourceFile files[PROGRAM_FILE_LIMIT];
    std::size_t count = 0;
    char folder[ARGUMENT_LIMIT + 4] = "";  // the folder of the base path, or "."
    const char* base_name = "";            // the base path's file name
    std::vector<std::string> skipped;      // NAME, a NUL, then why it is left out
};
extern Program program;

// The values the user gives, which the values of a template take in place
// of their defaults: the --set options' NAME=VALUE as typed, and the values
// file, read whole when the first template that names a value asks for it,
// each line that gives a value with where its name and text begin.
struct FileValue {
    std::size_t name = 0;  // offsets into text
    std::size_t name_length = 0;
    std::size_t value = 0;
    std::size_t value_length = 0;
    std::uint64_t line = 0;
};
struct GivenValues {
    const char* const* set = nullptr;  // the --set arguments, in the order typed
    std::size_t set_count = 0;
    bool use_file = false;        // the run reads the values file (not the check)
    bool check_set_names = true;  // a --set of no value of the template is an error
    bool file_read = false;
    bool file_failed = false;
    std::string file_name;
    std::string text;
    std::vector<FileValue> lines;
};
extern GivenValues given_values;
#endif

// Whether `line`, the first line of a template as read (`length`
// characters), begins with a UTF-16 byte order mark, FF FE or FE FF.
bool begins_utf16(const char* line, std::size_t length);

// Puts the state of one template's reading back to its start: all of it
// but the mode, the options and what an action keeps across the templates
// it reads (a made skeleton's program and proof).
void reset_template_run();

// Puts every global back to its value at the start of a run, with no mode
// chosen yet.
void reset_run_state();

}  // namespace tarvold
