#pragma once

#include <cstddef>
#include <cstring>

#include "run_state/run_state.hpp"
#include "text/string_forms.hpp"

// The markers that text lines carry, and the one rule by which every path
// finds them: the line loop, the fast path's marker steps, the derived
// substitution, --check and --make-skeleton's inverse. A marker is matched
// with regard to case.
namespace tarvold {

struct Marker {
    const char* text;     // "%%APP"
    std::size_t length;   // its characters
    const char* meaning;  // what it stands for, for --check and the docs
};

// %%APP, the base path as typed, first; then the derived markers, which a
// template that asks for the derived names has besides it (derived_markers.hpp).
// Each begins with MARKER_START twice and is at least five characters, and
// no one of them begins another: a line of LINE_LIMIT characters holds at
// most LINE_LIMIT / 5 markers of any kind.
constexpr std::size_t MARKER_COUNT = 6;
extern const Marker markers[MARKER_COUNT];

// %%APP, for what knows no other marker (the fast path, the usage screen).
constexpr const char* marker = "%%APP";
constexpr std::size_t MARKER_LENGTH = 5;
constexpr char MARKER_START = '%';

// The forms of a value, each a marker of its own: the value's name behind
// the form's prefix, %%RC_COMPANY for %%COMPANY as a resource script's
// string holds it. A value's own marker gives its text as typed.
struct ValueForm {
    const char* prefix;  // "RC_"
    std::size_t length;
    text::StringForm form;
    const char* meaning;  // where the form is written, for --check and the docs
};
extern const ValueForm value_forms[VALUE_FORMS_EACH];
static_assert(VALUE_FORMS_EACH == text::STRING_FORM_COUNT, "a form of each value for each string");

// The marker of index `index`: markers[index], or past them the values a
// template names (values.hpp), which follow them in the order named, and
// past those the values' forms.
inline const char*
marker_text(std::size_t index)
{
    if (index < MARKER_COUNT) {
        return markers[index].text;
    }
    index -= MARKER_COUNT;
    return index < template_values.count
               ? template_values.names[index]
               : template_values.form_names[index - template_values.count];
}
inline std::size_t
marker_length(std::size_t index)
{
    if (index < MARKER_COUNT) {
        return markers[index].length;
    }
    index -= MARKER_COUNT;
    return index < template_values.count
               ? template_values.name_lengths[index]
               : template_values.form_name_lengths[index - template_values.count];
}

// The value that the marker `index` (a value's or a form's) gives the text
// of.
inline std::size_t
value_of_marker(std::size_t index)
{
    index -= MARKER_COUNT;
    return index < template_values.count
               ? index
               : template_values.form_of_value[index - template_values.count];
}

// The index of the marker among the first `count` markers that the
// `length` bytes at `text` begin with, or `count` when they begin with none.
inline std::size_t
marker_at(const char* text, std::size_t length, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = marker_length(i);
        if (length >= size && std::memcmp(text, marker_text(i), size) == 0) {
            return i;
        }
    }
    return count;
}

// The marker rule: walks the `length` bytes of `text`, finding the markers
// among the first `count` markers from left to right, byte for byte,
// the first of the table where two could begin at one byte, the search
// resuming behind the marker just found (so markers never overlap). Hands
// each stretch of text between markers, in order, to copy(start, length)
// (empty stretches too), and each marker to replace(index). What replace()
// puts out is never searched.
template <typename Copy, typename Replace>
void
walk_markers(
    const char* text, std::size_t length, std::size_t count, Copy&& copy, Replace&& replace)
{
    const char* reading = text;
    const char* const end = text + length;
    const char* candidate = reading;
    while (count != 0 && static_cast<std::size_t>(end - candidate) >= MARKER_LENGTH) {
        const void* first =
            std::memchr(candidate, MARKER_START, static_cast<std::size_t>(end - candidate));
        if (first == nullptr) {
            break;
        }
        candidate = static_cast<const char*>(first);
        // Every marker begins with MARKER_START twice: a lone one (%d, %ls)
        // begins none.
        if (candidate[1] != MARKER_START) {
            ++candidate;
            continue;
        }
        const std::size_t found =
            marker_at(candidate, static_cast<std::size_t>(end - candidate), count);
        if (found == count) {
            ++candidate;
            continue;
        }
        copy(reading, static_cast<std::size_t>(candidate - reading));
        replace(found);
        reading = candidate + marker_length(found);
        candidate = reading;
    }
    copy(reading, static_cast<std::size_t>(end - reading));
}

}  // namespace tarvold
