/*
 * Turns the recorded failure of a run into at most one extra line on standard error.
 * tell_failure_hint reads the shared `failure` and takes one of two paths: a template failure is
 * matched against the skeleton names, and any other failure has the base path and its folder
 * probed. Both `failure` and `base_path` must therefore be set before the call.
 */
#include "driver/failure_hint.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "names/path_parts.hpp"
#include "platform/error_line.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"
#include "skeletons/lookup.hpp"
#include "skeletons/skeleton_names.hpp"

namespace tarvold {
namespace {

// The edits (a character put in, taken out or changed, letter case aside)
// that make `a` of `b`.
std::size_t
edit_distance(const std::string& a, const std::string& b)
{
    // One row of the distance table is kept: after pass i, row[j] is the distance from the first i
    // characters of `a` to the first j of `b`. For "wim" and "win" the row goes 0 1 2 3, 1 0 1 2,
    // 2 1 0 1, 3 2 1 1, which gives 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs it as its diagonal.
            const std::size_t above = row[j];
            const bool same = upper_letter(a[i - 1]) == upper_letter(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string
joined(const std::vector<std::string>& names, const char* between)
{
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? "" : between;
        text += name;
    }
    return text;
}

void
hint_template(const char* argument, const std::vector<std::string>& names)
{
    if (names.empty()) {
        return;
    }
    const bool named = argument != nullptr;
    if (!named && std::find(names.begin(), names.end(), base_path) != names.end()) {
        platform::print_error_line(text::HINT_BASE_IS_SKELETON, base_path, base_path);
        return;
    }
    if (named && is_skeleton_name(argument)) {
        // The names one or two edits away, or that begin with what was typed.
        std::vector<std::string> near;
        for (const std::string& name : names) {
            // The length test comes first, so same_letters is asked only about a name longer than
            // the argument. A prefix counts at any distance: "win" is three edits from "window",
            // yet matches.
            const bool begins = std::strlen(argument) < name.size() &&
                                same_letters(name.c_str(), std::strlen(argument), argument);
            if (begins || edit_distance(argument, name) <= 2) {
                near.push_back(name);
            }
        }
        if (!near.empty()) {
            platform::print_error_line(
                text::HINT_DID_YOU_MEAN, argument, joined(near, " or ").c_str());
            return;
        }
    }
    // Reached when nothing was near, or when no template was named; an argument that
    // is_skeleton_name rejects gets no hint.
    if (!named || is_skeleton_name(argument)) {
        platform::print_error_line(text::HINT_SKELETONS, joined(names, ", ").c_str());
    }
}

void
hint_base_path()
{
    if (platform::name_is_folder(base_path)) {
        const char separator[2] = {SEPARATOR, '\0'};
        platform::print_error_line(text::HINT_FOLDER, base_path, base_path, separator);
        return;
    }
    PathParts parts;
    split_path(base_path, parts);
    std::string folder = std::string(parts.drive_part) + parts.dir_part;
    // A bare base path such as "myapp" has neither drive nor directory part, so the current folder
    // is probed.
    if (folder.empty()) {
        folder = ".";
    }
    switch (platform::folder_fault(folder.c_str())) {
    case platform::FolderFault::READ_ONLY:
        platform::print_error_line(text::HINT_READ_ONLY, folder.c_str());
        break;
    case platform::FolderFault::NO_PERMISSION:
        platform::print_error_line(text::HINT_NO_PERMISSION, folder.c_str());
        break;
    case platform::FolderFault::NONE:
        break;
    }
}

}  // namespace

void
tell_failure_hint(const char* argument)
{
    if (failure == Failure::NONE || !platform::error_is_terminal()) {
        return;
    }
    if (failure == Failure::TEMPLATE) {
        hint_template(argument, skeleton_names());
    } else {
        hint_base_path();
    }
}

}  // namespace tarvold
