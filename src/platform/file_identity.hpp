#pragma once

#include <cstdint>

#include "text/letters.hpp"

namespace tarvold::platform {

// What tells one file from another whatever name reaches it: on POSIX its
// device and inode, on Windows its volume's serial number and file index,
// on DOS a hash of the full name that DOS gives it (DOS has no links, so
// that name is the file's one name). A file that a dry run would make has
// none yet: it is known by its folder's identity and a hash of its name,
// `name` (0 for a file that exists; a folder that does not exist yet counts
// as 0, 0). The hashes can only make two files the same, never two
// names of one file different: a false match refuses a file, and never
// writes one.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t name = 0;
};

inline bool
same_file(const FileIdentity& a, const FileIdentity& b)
{
    return a.volume == b.volume && a.index == b.index && a.name == b.name;
}

// The 64-bit FNV-1a hash of the `length` bytes of `text`, with the letters
// a to z taken as A to Z when `fold_case`; never 0.
inline std::uint64_t
name_hash(const char* text, std::uint64_t length, bool fold_case)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::uint64_t i = 0; i < length; ++i) {
        const char c = fold_case ? text::upper_letter(text[i]) : text[i];
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash == 0 ? 1 : hash;
}

}  // namespace tarvold::platform
