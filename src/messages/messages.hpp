/*
 * Holds the printf-style formats and sentence pieces for what the program prints. A text that ends
 * in a line feed can be printed as it stands; one without is part of a line, and many are
 * formatted first and then handed as the last %s to a frame such as MAKE_REFUSED, VALUE_LINE_FAULT
 * or CHECK_FINDING. Arguments are matched by position alone, so a change in the number, order or
 * type of the conversions must be made in the callers too. %.*s takes an int length and then a
 * pointer; %llu takes unsigned long long, so a std::uint64_t needs a cast where it is another
 * type.
 */
#pragma once

// Every message that a run prints, each written once: the run, the dry run
// and the check print them from here. %s is a name, %llu a count or a line
// number, %.*s a name without its padding blanks. The man page's
// DIAGNOSTICS tells each one's cause and the exit status it leads to.
namespace tarvold::text {

// The template data file. A skeleton's name is padded to 8 characters as a
// terminal shows them (name_width gives the bytes for that).
inline constexpr char TEMPLATE_FILE[] = "Template file: %s\n";
inline constexpr char TEMPLATE_CANNOT_OPEN[] =
    "Error: couldn't open %s as the template data file!\n";
inline constexpr char TEMPLATE_CANNOT_READ[] =
    "Error: couldn't read %s as the template data file!\n";
inline constexpr char SKELETON_NOT_REGULAR[] =
    "Error: the skeleton's template %s is not a regular file!\n";
inline constexpr char TEMPLATE_NAME_TOO_LONG[] = "Error: Template filename too long!\n";
// The one %s stands for the whole list of names, so the caller joins them before it prints.
inline constexpr char SKELETON_HINT[] = "Skeletons: %s; tarvold --list describes them\n";
inline constexpr char NO_SKELETONS[] = "No skeletons were found; the folders searched:\n";
inline constexpr char SEARCHED_FOLDER[] = "         %s\n";
// %-*s takes an int width and then the name, set to the left. With width 8 the name basic gets
// three blanks of padding and one from the format, so the next text begins in column 10; the nine
// blanks of the second row reach the same column. printf counts bytes, so a name with one two-byte
// letter needs width 9 to look 8 wide.
inline constexpr char LISTED[] = "%-*s %s\n         %s\n";
inline constexpr char LISTED_VALUES[] = "         values: %s (--set NAME=VALUE)\n";
// Both rows of LISTED, but fixed words in parentheses take the place of the first row's text: the
// arguments are the width, the name and one more string.
inline constexpr char LISTED_NOT_FILE[] =
    "%-*s (skipped: its template is no regular file, and is not read)\n         %s (skipped)\n";
// After the width come four strings; the last is the name that the folder above has too, so it is
// passed again even when it equals the first.
inline constexpr char LISTED_HIDDEN[] =
    "%-*s %s\n         %s (hidden: a folder above has %s too)\n";
// Shaped like LISTED_HIDDEN, but the last string is the other spelling, the one that is read, and
// not the name of this row.
inline constexpr char LISTED_HIDDEN_CASE[] =
    "%-*s %s\n         %s (hidden: %s, the same name in other letters, is read)\n";
inline constexpr char NO_SUCH_SKELETON[] =
    "Error: no skeleton is named %s; tarvold --list lists them all\n";
inline constexpr char NO_DIRECTIVES[] = "Warning: No directives found in the template file!\n";
inline constexpr char UTF16_TEMPLATE[] =
    "Warning: %s is UTF-16 text; TARVOLD reads UTF-8 or ANSI text\n";
// The leading line feed ends a line that is still open; after a finished line it leaves a blank
// one.
inline constexpr char COMPLETE[] = "\nTARVOLD Processing Complete (%llu lines, %llu directives)\n";

// The run's date.
inline constexpr char SOURCE_DATE_MALFORMED[] =
    "Error: SOURCE_DATE_EPOCH is \"%.*s\", not a count of seconds up to the year 9999!\n";

// The base path and its directory.
inline constexpr char BASE_PATH_TOO_LONG[] = "Error: Output filename too long!\n";
inline constexpr char EXTENSION_NOT_ALLOWED[] =
    "Error: File extension not allowed on output file name!\n";
inline constexpr char NO_FILE_NAME[] = "Error: No Output filename specified!\n";
inline constexpr char CANNOT_CREATE_PROBE[] = "Error: Could not create file: %s!\n";
inline constexpr char ATTEMPTING_SUBDIRECTORY[] = "Attempting to create new subdirectory %s\n";
inline constexpr char CREATED_SUBDIRECTORY[] = "Created subdirectory: %s\n";
inline constexpr char CANNOT_CREATE_SUBDIRECTORY[] = "Error: Can't create subdirectory: %s!\n";

// Names that Windows or DOS would not take as typed: a part that is a
// device, that holds a colon or a wildcard, or that ends in a blank or a dot.
inline constexpr char WINDOWS_DEVICE[] =
    "Error: \"%.*s\" in %s names a Windows device, not a file!\n";
// The arguments are the length and start of the part, then the whole path: with length 5 at the
// last part of dir/name. the text quotes "name." with its dot. The part needs no NUL at its end,
// so it can point into the path itself.
inline constexpr char WINDOWS_TRAILING[] =
    "Error: \"%.*s\" in %s ends in a blank or a dot, which Windows drops!\n";
// The whole name is at fault here, so there is no %.*s for a part, and the argument list is
// shorter than for the texts around it.
inline constexpr char WINDOWS_NAMESPACE[] =
    "Error: %s names no file but a device, a pipe or a volume of Windows' device namespace!\n";
inline constexpr char DOS_DEVICE[] = "Error: \"%.*s\" in %s names a DOS device, not a file!\n";
// Same order as WINDOWS_TRAILING: length, part, path. NAME_WILDCARD and DOS_DEVICE keep it too, so
// a caller can choose between these texts with one argument list.
inline constexpr char NAME_COLON[] =
    "Error: \"%.*s\" in %s holds a colon, which names a device or a stream, not a file!\n";
inline constexpr char NAME_WILDCARD[] =
    "Error: \"%.*s\" in %s holds a wildcard, * or ?, which names no one file!\n";

// Segments.
inline constexpr char OPENING[] = "Opening file : %s   ";
// OPENING has no line end and stops after three blanks, so when this follows directly, both stand
// on one line: the opening, the blanks, then Closing and the name.
inline constexpr char CLOSING[] = "Closing %s\n";
// Begins with a line feed because OPENING may have left its line open. The arguments are the
// directive found, its line, and the file that is closed.
inline constexpr char CLOSING_FOR_BEGIN[] =
    "\nWarning: %s found (line %llu), causing closing of %s\n";
inline constexpr char END_WITHOUT_BEGIN[] =
    "\nWarning: $END (line %llu) without previous $BEGIN.\n";
inline constexpr char ILLEGAL_DIRECTIVE[] = "Warning: Illegal directive found on line %llu\n";
// The leading line feed ends the line that OPENING leaves open; without it the error would run on
// behind the file's name. CANNOT_WRITE_OUTPUT has none and begins wherever the output stands.
inline constexpr char CANNOT_CREATE_OUTPUT[] = "\nError: couldn't create output file %s!\n";
inline constexpr char CANNOT_WRITE_OUTPUT[] = "Error: couldn't write output file %s!\n";
inline constexpr char KEPT[] = "Warning: %.*s exists and is kept (--no-clobber)\n";

// Outputs that are no file of their own, refused and left as they are, by
// a run and a dry run alike.
inline constexpr char OUTPUT_IS_TEMPLATE[] =
    "\nError: output file %.*s is the template data file %s; it is left as it is!\n";
// Two %.*s make four arguments: length and name of this output, then length and name of the
// earlier one. The lengths must be int; a std::size_t passed there is undefined behaviour.
inline constexpr char OUTPUT_IS_EARLIER[] =
    "\nError: output file %.*s is %.*s by another name, an output of this run; it is left as it "
    "is!\n";
// The first name comes with a length and the second as a plain string ended by a NUL, so the two
// are not passed alike.
inline constexpr char OUTPUT_HAS_OTHER_NAME[] =
    "\nError: output file %.*s is the file %s by another name; it is left as it is!\n";
inline constexpr char OUTPUT_IS_DEVICE[] =
    "\nError: output file %.*s is a device, not a file; nothing is written to it!\n";

// The dry run.
inline constexpr char DRY_KEPT[] = "Warning: %.*s exists and would be kept (--no-clobber)\n";
inline constexpr char DRY_SUBDIRECTORY[] = "Dry run: subdirectory %s would be created\n";
// The last %s is the plural ending: an empty string for a count of 1 and an s otherwise, which
// gives 0 lines, 1 line, 2 lines.
inline constexpr char DRY_CREATED[] = "Dry run: %.*s would be created with %llu line%s\n";
inline constexpr char DRY_EMPTIED[] =
    "Dry run: %.*s exists and would be emptied, then get %llu line%s\n";
inline constexpr char DRY_DONE[] = "Dry run: nothing was created, emptied, written or deleted.\n";

// --make-skeleton.
inline constexpr char MAKE_REFUSED[] = "Error: %s:%llu: %s\n";
// This text and those down to MAKE_NOT_SAME have no line end: they are reasons, and MAKE_REFUSED
// puts the file and the line number before them and the line end after.
inline constexpr char MAKE_NUL[] = "a NUL byte: this is no text; put binary data, such as an icon, "
                                   "into the resource script as data";
// A reason with a %s of its own has to be formatted into a buffer before it goes to MAKE_REFUSED.
// Passed as it is, it would print the two characters %s, since printf does not read conversions
// inside an argument.
inline constexpr char MAKE_CONTROL_BYTE[] =
    "the control byte %s: this is no text; put binary data, such as an icon, into the resource "
    "script as data";
inline constexpr char MAKE_CTRL_Z[] = "a Ctrl-Z, which would end the template";
inline constexpr char MAKE_LONE_CR[] =
    "a carriage return without a line feed, which no template gives back";
inline constexpr char MAKE_DIRECTIVE[] =
    "the line holds the directive text %s, which a template takes as a directive";
inline constexpr char MAKE_MARKER[] =
    "the line holds the marker %s itself, which a template replaces";
// The limit is written into the text, whereas CHECK_LONG_LINE gets its limit as an argument; a
// change of the limit in code does not reach this line.
inline constexpr char MAKE_LONG_LINE[] = "a line longer than 16384 bytes";
inline constexpr char MAKE_OPEN_END[] =
    "its last line has no line end, which only the template's last file may lack";
inline constexpr char MAKE_NOT_SAME[] = "the template made does not give this line back (a marker "
                                        "cut at the edge of a 255-character piece)";
// A whole line with its own line end, not a reason for MAKE_REFUSED. Its first two strings are
// printed with nothing between them, so a folder has to bring its separator: proj/ and main.c give
// proj/main.c:12.
inline constexpr char MAKE_LEFT_OVER[] =
    "%s%s:%llu: warning: the line still holds %s, which no marker stands for: another "
    "program keeps it\n";
// The frame for the MAKE_SKIP texts below, which have no line end: first the file's name, then the
// reason.
inline constexpr char MAKE_SKIPPED[] = "Skipped: %s: %s\n";
// The dot is part of the format, so the extension is passed without one: app and RC print as
// app.RC.
inline constexpr char MAKE_SKIP_LOWER_CASE[] =
    "its extension is not in capitals, and a run names its files so (%s.%s)";
inline constexpr char MAKE_SKIP_EXTENSION[] =
    "its extension is more than three letters or digits, which no directive names";
inline constexpr char MAKE_SKIP_BACKUP[] =
    "a backup or an editor's file, which is no file of the program";
// Holds a %s for the base name, so it is formatted before it goes into MAKE_SKIPPED.
inline constexpr char MAKE_SKIP_OTHER_NAME[] =
    "it is not named %s and an extension: a template makes only the files of its base path";
inline constexpr char MAKE_NO_FILES[] =
    "Error: no file of %s was found: none of .C, .H, .RC, .DEF, the make file, or another "
    "extension of one to three letters or digits\n";
inline constexpr char MAKE_NOT_REGULAR[] =
    "Error: %s is no regular file but a FIFO or a device; --make-skeleton reads files alone\n";
inline constexpr char MAKE_NO_SCRATCH[] = "Error: the template made could not be read back!\n";
inline constexpr char MAKE_OUTPUT_EXISTS[] =
    "Error: %s exists; --make-skeleton writes only a new file\n";
inline constexpr char MAKE_CANNOT_WRITE[] = "Error: couldn't write %s!\n";
// The bounds 3, 30 and 32 are written out here, while VALUE_BAD_NAME and VALUE_TOO_MANY take their
// numbers as arguments; if the limits move, this text has to be edited by hand.
inline constexpr char MAKE_BAD_VALUE_NAME[] =
    "Error: --set %s: a value's name is a capital, then capitals, digits or underscores, 3 to 30 "
    "in all, and no marker's beginning; at most 32 values\n";
// The ending follows the count, as in DRY_CREATED: from 1 file, from 3 files.
inline constexpr char MAKE_WRITTEN[] = "Template written: %s, from %llu file%s\n";

// The values of a template: a fault of its $VALUE line (VALUE_LINE_FAULT:
// the template, the line, the text of the fault), and of a value given.
inline constexpr char VALUE_LINE_FAULT[] = "Error: %s:%llu: %s\n";
// The two percent signs are spelled in words: as characters in a format each would have to be
// doubled. The bounds are passed lowest first.
inline constexpr char VALUE_BAD_NAME[] =
    "a value line is $VALUE, then a marker of two percent signs, a capital and capitals, digits "
    "or underscores (%llu to %llu characters), then its default";
inline constexpr char VALUE_TWICE[] = "%s is named a second time (first on line %llu)";
inline constexpr char VALUE_OWN_MARKER[] = "%s is a marker of the tool's own, which no value names";
// Two names clash when one is the beginning of the other: with %%AB and %%ABC, a line that holds
// %%ABC matches both, and what is left over after the shorter one would be written as text.
inline constexpr char VALUE_CLASH[] =
    "%.*s and the marker %s begin alike: a line could not tell one from the other";
// On standard error, at a terminal, while a comparison takes long.
inline constexpr char PROGRESS_LINE[] = "tarvold: %s %s: %llu %%";
// The first string of PROGRESS_LINE, a bare word; print_differences() hands it to begin_progress()
// together with the file's name.
inline constexpr char PROGRESS_COMPARING[] = "comparing";
inline constexpr char PROGRESS_MERGING[] = "merging";
// The last %s completes the sentence after "which", so it has to begin with a verb and carry no
// full stop.
inline constexpr char BASE_NAME_REFUSED[] =
    "Error: the base name %s holds %s, which %s; a skeleton's make file cannot build it\n";
inline constexpr char BASE_NAME_TOO_LONG_FOR_MAKE[] =
    "Error: the base name %s is too long for a make file once its blanks are escaped\n";
// The order is form, length and name, the place the form is for, then the marker. The form is what
// clashes here, so it comes first.
inline constexpr char VALUE_FORM_CLASH[] =
    "%s, the form of %.*s for %s, and the marker %s begin alike: a line could not tell one from "
    "the other";
// The same four things as VALUE_FORM_CLASH in another order: length and name, then the form, the
// marker it belongs to, and the place. The two argument lists cannot be exchanged.
inline constexpr char VALUE_CLASH_WITH_FORM[] =
    "%.*s and %s, the form of %s for %s, begin alike: a line could not tell one from the other";
// The number stands between the two strings: name, limit, place.
inline constexpr char VALUE_FORM_TOO_LONG[] =
    "the value of %s comes to more than %llu characters written for %s";
// Has no place for a line number, unlike VALUE_LINE_FAULT: it frames a fault that is not tied to a
// line of a file.
inline constexpr char VALUE_GIVEN_FAULT[] = "Error: %s: %s\n";
inline constexpr char VALUE_TOO_MANY[] = "more than %llu values";
inline constexpr char VALUE_TOO_LONG[] = "the value of %.*s comes to more than %llu characters";
inline constexpr char VALUE_NONE_TAKEN[] =
    "Error: %s takes no values; --set %.*s is for another template\n";
// The last %s is the full list of the names taken, joined beforehand.
inline constexpr char VALUE_UNKNOWN[] = "Error: %s takes no value %.*s; it takes %s\n";
// VALUE_TOO_LONG says the same as a piece for a frame; this one brings its own "Error:" and line
// end, so putting it into a frame would print both twice.
inline constexpr char VALUE_GIVEN_TOO_LONG[] =
    "Error: %s: the value of %.*s comes to more than %llu characters\n";
inline constexpr char VALUE_HOLDS_LINE_END[] =
    "Error: %s: the value of %s holds a line end; a value is one line\n";
inline constexpr char VALUE_HOLDS_MARKER[] =
    "Error: %s: the value of %s holds the marker %s; a value holds no marker\n";
// By this rule 1.0.0 falls short of the four numbers, and 1.0.0.65536 goes one past the largest
// that 16 bits hold.
inline constexpr char VALUE_NOT_VERSION[] =
    "Error: %s: %s is not four numbers of 0 to 65535 with dots between them, as 1.0.0.0\n";
inline constexpr char VALUES_FILE_BAD_LINE[] =
    "Error: %s:%llu: the values file holds lines NAME=VALUE, blank lines and # comments\n";
inline constexpr char VALUES_FILE_UTF16[] =
    "Error: the values file %s is UTF-16 text; TARVOLD reads UTF-8 or ANSI text!\n";
inline constexpr char VALUES_FILE_CANNOT_READ[] = "Error: couldn't read the values file %s!\n";
inline constexpr char VALUES_FILE_NOT_REGULAR[] =
    "Error: the values file %s is not a regular file!\n";
inline constexpr char VALUES_FILE_TOO_LARGE[] =
    "Error: the values file %s holds more than %llu bytes!\n";
// The arguments are the name, the value and where the value came from. The quotes make an empty
// value or a blank at its end visible.
inline constexpr char DRY_VALUE[] = "Dry run: %s is \"%s\", from %s\n";

// The command line.
inline constexpr char COMMAND_LINE_CUT[] =
    "Error: the command line fills the 126 characters that DOS passes, and may be cut; "
    "shorten it, or set CMDLINE to it whole!\n";
// Takes no arguments, so nothing has to be built, and no memory found, before it can be printed.
inline constexpr char OUT_OF_MEMORY[] =
    "Error: out of memory: the files are too large to hold; the run stops here!\n";
inline constexpr char UNKNOWN_OPTION[] =
    "Error: unknown option %s; tarvold --help lists the options\n";
inline constexpr char NEEDS_BASE_PATH[] =
    "Error: %s needs a base path; tarvold --help lists the options\n";
inline constexpr char SET_NEEDS_VALUE[] =
    "Error: --set needs NAME=VALUE; tarvold --help lists the options\n";
inline constexpr char SET_MALFORMED[] =
    "Error: --set %s is not NAME=VALUE, a name of letters, digits and underscores; tarvold --help "
    "lists the options\n";
inline constexpr char OLD_NEEDS_TEMPLATE[] =
    "Error: --old needs the old template; tarvold --help lists the options\n";
// The first %s is the option as given, since more than one spelling can lead here.
inline constexpr char OLD_WITHOUT_UPDATE[] =
    "Error: %s names the old template of --update, which is not given; tarvold --help lists "
    "the options\n";
// The limit is an argument, so the text stays right when the limit changes.
inline constexpr char SET_TOO_MANY[] =
    "Error: more than %llu --set options; tarvold --help lists the options\n";
inline constexpr char OPTIONS_CONFLICT[] =
    "Error: %s and %s do not go together; tarvold --help lists the options\n";

// What a failing run adds, one line, when standard error is a terminal.
inline constexpr char HINT_DID_YOU_MEAN[] = "tarvold: no skeleton is named %s; did you mean %s?\n";
inline constexpr char HINT_SKELETONS[] =
    "tarvold: name a template or a skeleton after the base path: %s (tarvold --list "
    "describes them)\n";
// Both strings are the same name, passed twice: the second shows it in its proper place, after the
// base path.
inline constexpr char HINT_BASE_IS_SKELETON[] =
    "tarvold: %s is a skeleton, and the base path comes first: tarvold myapp %s\n";
// Three strings: the folder, the folder again, and what must stand between it and myapp. For src
// that is a separator, as in src/myapp; for a folder typed with its separator it is an empty
// string.
inline constexpr char HINT_FOLDER[] =
    "tarvold: %s is a folder; the base path names the program's files, as %s%smyapp does\n";
inline constexpr char HINT_READ_ONLY[] = "tarvold: the file system that holds %s is read-only\n";
inline constexpr char HINT_NO_PERMISSION[] = "tarvold: you may not make files in %s\n";

// --diff: what a patch cannot say of a file.
inline constexpr char DIFF_LINE_ENDS[] =
    "%s: only the kind of line ends differs; the run writes CR LF\n";
// Takes one name, as NOT_REGULAR_PROGRAM_FILE does, so report_unreadable() can choose between the
// two with a single argument list.
inline constexpr char DIFF_CANNOT_READ[] = "Error: couldn't read %s to compare it!\n";
inline constexpr char NOT_REGULAR_PROGRAM_FILE[] =
    "Error: %s is not a regular file; it is left as it is!\n";

// --update: what each file gets, one line each; in a dry run the verb
// follows the words would be.
inline constexpr char UPDATE_UPDATED[] = "%s: %supdated\n";
// The second %s is empty in a run. In a dry run it has to end in a blank, because none stands
// between it and the verb: "would be " gives a.c: would be kept. The updated, merged and created
// texts work the same way.
inline constexpr char UPDATE_KEPT[] =
    "%s: %skept: the new template leaves it as the old one made it\n";
inline constexpr char UPDATE_MERGED[] = "%s: %smerged\n";
// Four arguments: name, the dry run's words or an empty string, the count, and the plural ending,
// as in 1 place and 2 places.
inline constexpr char UPDATE_CONFLICT[] = "%s: %smerged: CONFLICT, %llu place%s\n";
inline constexpr char UPDATE_CREATED[] = "%s: %screated\n";
// Has no slot for the dry run's words: nothing is done to the file, so the line reads the same in
// both. UPDATE_LEFT_OVER and UPDATE_UP_TO_DATE have none either.
inline constexpr char UPDATE_DELETED[] = "%s: deleted, and left deleted\n";
inline constexpr char UPDATE_LEFT_OVER[] = "%s: only the old template writes it; kept\n";
inline constexpr char UPDATE_CANNOT_WRITE[] = "Error: couldn't write %s; it is left as it was!\n";
inline constexpr char UPDATE_UP_TO_DATE[] = "%s: up to date\n";
inline constexpr char UPDATE_HOLDS_MARKS[] =
    "Error: %s holds the conflict marks of an earlier update; resolve them, then run again\n";
inline constexpr char UPDATE_LINKED[] =
    "Error: %s has other names (hard links), which a new file would leave behind; it is left as "
    "it is!\n";
inline constexpr char UPDATE_READ_ONLY[] =
    "Error: %s may not be written (read-only, immutable, append-only or held by another "
    "program); it is left as it is!\n";
inline constexpr char UPDATE_FOLDER[] =
    "Error: no new file can take the place of %s in its folder; it is left as it is!\n";
inline constexpr char UPDATE_KEEPS_NOT[] =
    "Error: a new file could not keep the owner, permissions or attributes of %s; it is left as "
    "it is!\n";
inline constexpr char UPDATE_EXISTS[] = "Error: %s came to exist meanwhile; it is left as it is!\n";
inline constexpr char UPDATE_TOO_MANY[] =
    "Error: beside --old, --update takes a base path and the new template alone; tarvold --help "
    "lists the options\n";
inline constexpr char UPDATE_OPERANDS_HINT[] =
    "Hint: --update reads OLD BASE [TEMPLATE], the old template first; or name it anywhere with "
    "--old: tarvold --update --old OLD BASE [TEMPLATE]\n";
inline constexpr char UPDATE_NO_RECORD[] =
    "Error: %s has no record of what made it (%s); name the old template with --old OLD\n";
// Four strings in this order: the file or program made, its template, the template's digest, and
// the folder of copies. All are of one type, so the compiler cannot tell when two are swapped.
inline constexpr char UPDATE_OLD_NOT_FOUND[] =
    "Error: the template that made %s (%s, sha256 %s) is found nowhere: not as it is now, "
    "nor among the skeletons' earlier versions or the copies in %s; give it with --old OLD\n";
inline constexpr char UPDATE_NOT_AS_MADE[] =
    "%s: the old template no longer gives the file it made; it is taken as the record holds "
    "it\n";
// The graver form of UPDATE_NOT_AS_MADE: here the file has changed as well, so the merge has no
// sure common ground, and the text is a warning.
inline constexpr char UPDATE_BASE_UNSURE[] =
    "Warning: %s: the old template no longer gives the file it made, and the file has changed "
    "since: a conflict may stand where you changed nothing\n";

// A program's record: .tarvold/NAME beside its files.
inline constexpr char RECORD_MALFORMED[] =
    "Error: %s:%llu: this is no line of a program's record; the record is not read\n";
// The version that wrote the record comes before the version that is running; swapped, the
// sentence would say the opposite.
inline constexpr char RECORD_NEWER[] =
    "Error: %s was written by TARVOLD %s, which is newer than this one (%s); it is not read\n";
inline constexpr char RECORD_CANNOT_READ[] = "Error: couldn't read the program's record %s!\n";
inline constexpr char RECORD_CANNOT_WRITE[] = "Error: couldn't write the program's record %s!\n";
inline constexpr char RECORD_NOT_REGULAR[] =
    "Error: the program's record %s is not a regular file; it is left as it is!\n";
inline constexpr char RERUN_EDITED[] =
    "Error: %s has changed since TARVOLD made it; a run would empty it\n";
// The base path is passed twice, once for each command shown, since a plain %s does not reuse an
// argument.
inline constexpr char RERUN_REFUSED[] =
    "Nothing was written. tarvold --diff %s shows what a run would undo, tarvold --update %s "
    "merges a new template into the changes, and --force runs over them.\n";
inline constexpr char COPY_NOT_KEPT[] =
    "Warning: couldn't keep a copy of the template as %s; an update will need it given with "
    "--old\n";

// --check: each warning and note is the text of a finding (CHECK_FINDING:
// the template, the line, warning or note, then the text, which a line end
// ends); the summary ends the check.
inline constexpr char CHECK_FINDING[] = "%s:%llu: %s: %s\n";
// Writes the word note itself and has its own line end, so it is printed beside CHECK_FINDING and
// not through it.
inline constexpr char CHECK_STOPPED[] =
    "%s:%llu: note: stopped after %llu warnings; the rest is not checked\n";
// With pieces of 255 characters, a six-character marker that begins at column 253 has three
// characters in one piece and three in the next, so neither piece holds it whole.
inline constexpr char CHECK_EDGE_CUTS_MARKER[] =
    "the piece edge at column %llu cuts the marker %s: it is not replaced";
inline constexpr char CHECK_EDGE_CUTS_DIRECTIVE[] =
    "the piece edge at column %llu cuts the directive text %s: it does not count";
inline constexpr char CHECK_NO_EXTENSION[] =
    "no letter or digit directly after %s: the segment writes %s";
inline constexpr char CHECK_EXTENSION_AT_PUNCTUATION[] =
    "the extension ends at the %s at column %llu: the segment writes %s";
// The %s at the end takes a further clause such as CHECK_KEEP_AS_TEXT, or an empty string; the
// clause brings its own semicolon, so nothing stands before it here.
inline constexpr char CHECK_TEXT_BEFORE_DIRECTIVE[] =
    "text before the directive text %s: the whole line counts as the directive and is not "
    "written%s";
inline constexpr char CHECK_LETTERS_AFTER_DIRECTIVE[] =
    "letters or digits right after %s: the line counts as %s all the same";
inline constexpr char CHECK_CHARACTERS_AFTER_DIRECTIVE[] =
    "%.*s right after %s: the line counts as %s all the same";
inline constexpr char CHECK_KEEP_AS_TEXT[] = "; begin it with $TEXT to write it as text";
inline constexpr char CHECK_TEXT_LINE_IGNORED[] =
    "%s keeps a line as text only in a template that asks for the derived names (a line %s): "
    "the line is written with its %s";
inline constexpr char CHECK_TWO_DIRECTIVES[] =
    "two directive texts on one line, %s and %s: only %s counts";
inline constexpr char CHECK_TEXT_AFTER_DIRECTIVE[] =
    "text after the directive %s at column %llu: the whole line is the directive, and the "
    "text goes into no file";
// Nine arguments: length and text, the column, then three more pairs of length and text. The
// column stands after the first pair, not at the end.
inline constexpr char CHECK_MARKERS_RUN_ON[] =
    "%.*s at column %llu runs on into %.*s: the run writes what %.*s stands for, then %.*s";
inline constexpr char CHECK_MARKERS_LINE_LATE[] =
    "%s after the first directive asks for nothing: the line is text";
inline constexpr char CHECK_DERIVED_NOT_ASKED[] =
    "%.*s at column %llu is replaced only in a template that asks for the derived names (a "
    "line %s before the first segment): it is written as it stands";
inline constexpr char CHECK_MARKER_CASE[] =
    "%.*s at column %llu is no marker (the marker is %s, in capitals): it is written as it "
    "stands";
// After length, text and column come six marker strings, one for each derived marker; another
// marker would need another %s here and another argument in the caller.
inline constexpr char CHECK_DERIVED_MARKER_CASE[] =
    "%.*s at column %llu is no marker (the markers are %s, %s, %s, %s, %s and %s): it is written "
    "as it stands";
// The marker is passed twice, each time as length and text, with the column and the directive's
// name between the two.
inline constexpr char CHECK_VALUE_NOT_NAMED[] =
    "%.*s at column %llu is no marker and no value the template names (a line %s %.*s "
    "DEFAULT before the first directive): it is written as it stands";
// For example, the value a"b written as typed between double quotes ends the string after the a.
inline constexpr char CHECK_VALUE_IN_STRING[] =
    "%.*s at column %llu writes its value as typed into %s, where a quote, a backslash, & or < "
    "in it can break the file; %s writes it escaped";
inline constexpr char CHECK_VALUE_NOT_USED[] = "the value %s is named, and no line uses it";
inline constexpr char CHECK_VALUE_LINE_IGNORED[] =
    "%s names a value only before the first directive, in a template that asks for the derived "
    "names (a line %s): the line is text";
inline constexpr char CHECK_BEGIN_SPACING[] =
    "$BEGIN followed by more than one blank or by a tab is no directive: the line is text%s";
inline constexpr char CHECK_BEGIN_UNKNOWN[] =
    "$BEGIN at column %llu is followed by none of C, HDR, DEF, MAK, RC and .EXT: it is no "
    "directive, and the line is text%s";
// The precision is fixed at 5, so there is no length argument as in CHECK_MARKER_CASE: the list is
// text, column, marker. At most five characters are read, and fewer if a NUL comes first.
inline constexpr char CHECK_MARKER_CASE_AT_EDGE[] =
    "%.5s at column %llu is no marker (the marker is %s, in capitals): it is written as it "
    "stands";
inline constexpr char CHECK_TEXT_AFTER_END[] =
    "text after the $END of line %llu goes into no file, up to the next $BEGIN";
inline constexpr char CHECK_UTF16[] =
    "the template is UTF-16 text (byte order mark %s): TARVOLD reads UTF-8 or ANSI text";
inline constexpr char CHECK_UTF8_MARK[] =
    "the template begins with a UTF-8 byte order mark (EF BB BF): its three bytes are part "
    "of the first line";
// "are" is fixed here, because the line end is dropped along with the bytes and the subject is
// plural even for one byte.
inline constexpr char CHECK_NUL_JOINS_LINES[] =
    "a NUL at column %llu ends the line's text: the %llu byte%s after it and the line end "
    "are dropped, and the next line is joined on";
// The two strings after the count must agree: an empty string and "is" for 1 byte, "s" and "are"
// otherwise.
inline constexpr char CHECK_NUL_DROPS_BYTES[] =
    "a NUL at column %llu ends the line's text: the %llu byte%s after it %s dropped";
// The same limit is passed twice. With 255, a line of 300 characters becomes a piece of 255 and
// one of 45.
inline constexpr char CHECK_LONG_LINE[] =
    "a line longer than %llu characters is read in pieces of %llu, each a line of its own";
inline constexpr char CHECK_DIRECTIVE_IN_LATER_PIECE[] =
    "the directive text %s stands in a later piece of this long line: it counts there";
// The line number is that of the first segment for the file. first_begun_line() gives 0 when there
// was none, so this text fits only a result other than 0.
inline constexpr char CHECK_BEGUN_AGAIN[] =
    "%s begins %s a second time (first on line %llu): it is emptied and keeps only the lines "
    "of the later segment";
inline constexpr char CHECK_BEGIN_WHILE_OPEN[] =
    "%s while the segment begun on line %llu is open: that segment ends here";
inline constexpr char CHECK_ILLEGAL_DIRECTIVE[] =
    "illegal directive: more than three letters or digits after %s; the line changes nothing";
inline constexpr char CHECK_END_WITHOUT_BEGIN[] = "%s without an open segment";
inline constexpr char CHECK_CTRL_Z_MORE[] =
    "a Ctrl-Z ends the template here: more than %llu bytes after it are never read";
// Ending and verb follow the count as in CHECK_NUL_DROPS_BYTES: the 1 byte after it is, the 2
// bytes after it are. CHECK_CTRL_Z_MORE is for a count that is known only as a lower bound, and
// needs neither.
inline constexpr char CHECK_CTRL_Z[] =
    "a Ctrl-Z ends the template here: the %llu byte%s after it %s never read";
inline constexpr char CHECK_NO_DIRECTIVE[] =
    "the template holds no directive: a run of it makes no file";
inline constexpr char CHECK_SUMMARY[] = "%s: %llu warning%s\n";
// Each count is followed by its own ending, so 1 warning and 2 notes take an empty string after
// the first number and an s after the second.
inline constexpr char CHECK_SUMMARY_NOTES[] = "%s: %llu warning%s, %llu note%s\n";

}  // namespace tarvold::text
