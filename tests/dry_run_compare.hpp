#pragma once

// What the end-to-end runner and the fuzz target share to hold a dry run to
// its run: which command lines run a template, and how the names that the
// messages show compare with the names in a folder.

#include <filesystem>
#include <string>
#include <vector>

namespace dry_run_compare {

// A name as the messages show output names: upper-cased, slashes for
// backslashes, without separators at its end, padding blanks or a dot left
// alone at its end. A folder's entry and a message's name of one file
// compare equal this way.
inline std::string
effect_name(std::string name)
{
    for (char& c : name) {
        c = c == '\\' ? '/' : c;
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    name = std::filesystem::path(name).lexically_normal().generic_string();
    // A directory's name may end in separators, which name no further entry.
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    // A base path's own trailing blanks, compared alike on both sides.
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

// Whether `arguments` are those of a run of a template, or of its dry run:
// a base path, and no option but --no-clobber and --dry-run. Sets `run` to
// them without --dry-run.
inline bool
template_run(const std::vector<std::string>& arguments, std::vector<std::string>& run)
{
    bool operand = false;
    bool options_ended = false;
    run.clear();
    for (const std::string& word : arguments) {
        if (!options_ended && word == "--") {
            options_ended = true;
        } else if (!options_ended && word.size() > 1 && (word[0] == '-' || word == "/?")) {
            if (word == "--dry-run") {
                continue;
            }
            if (word != "--no-clobber") {
                return false;
            }
        } else {
            operand = true;
        }
        run.push_back(word);
    }
    return operand;
}

}  // namespace dry_run_compare
