#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/file_identity.hpp"

// What the Windows host's files share: names as the wide calls take them.
namespace tarvold::platform {

// The longest name the wide file API takes, in UTF-16 units, with the
// \\?\ prefix: the limit of 260 is only that of the old calls.
constexpr std::size_t WIDE_LIMIT = 32767;

struct WideName {
    wchar_t text[WIDE_LIMIT + 1];
};

// Converts the UTF-8 name `native` (the arguments are UTF-8: the manifest
// makes it the code page) into the UTF-16 name the wide calls take; a name
// that is no UTF-8 is taken in the ANSI code page, as the old calls took it.
// A long name gets its absolute \\?\ form. Gives false when the name does
// not fit.
bool to_wide(const char* native, WideName& wide);

// Whether the access control list of `folder` lets this process add a
// file to it, as the create will be asked. Gives true where the system
// cannot say (a descriptor past the buffer, no token): the create answers.
bool folder_grants_new_file(const wchar_t* folder);

// Whether the folder that holds `native` is there to take a new entry, and
// lets this process add one.
bool folder_takes_new_entry(const char* native);

// The identity of the file that `handle` has open.
bool identity_of_handle(HANDLE handle, FileIdentity& identity);

}  // namespace tarvold::platform
