#pragma once

// What the program is given besides its files: its arguments and its
// environment, as UTF-8 on every host.
namespace tarvold::platform {

// The value of the environment variable `name`, or nullptr where it is not
// set. On Windows it is read wide and given as UTF-8, so that a folder such
// as C:\Users\Zoë\AppData arrives whole whatever the code page; elsewhere
// as the environment holds it. Each value stays while the program runs.
const char* environment_value(const char* name);

// The arguments of a Windows program started at wmain, as UTF-8: `argc`
// texts and a null pointer after them, kept while the program runs.
// (Windows only: the other hosts pass bytes to main.)
char** utf8_arguments(int argc, wchar_t** wide);

}  // namespace tarvold::platform
