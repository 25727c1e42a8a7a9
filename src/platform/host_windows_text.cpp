#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "platform/host.hpp"

// The Windows program reads its arguments and its environment wide and
// hands them on as UTF-8: it needs no code page of the system's, so that a
// name in any script passes on every Windows, also one that ignores the
// manifest's UTF-8 code page.
namespace tarvold::platform {
namespace {

// `wide` as UTF-8; an unpaired surrogate, which no UTF-8 holds, becomes
// U+FFFD.
std::string
utf8_of(const wchar_t* wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return std::string();
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

}  // namespace

char**
utf8_arguments(int argc, wchar_t** wide)
{
    static std::vector<std::string> texts;
    static std::vector<char*> arguments;
    texts.clear();
    for (int i = 0; i < argc; ++i) {
        texts.push_back(utf8_of(wide[i]));
    }
    arguments.clear();
    for (std::string& text : texts) {
        arguments.push_back(&text[0]);
    }
    arguments.push_back(nullptr);
    return arguments.data();
}

const char*
host_wide_environment(const char* name)
{
    // Each name's value is read once and kept: a caller may hold two.
    static std::map<std::string, std::string> values;
    const auto known = values.find(name);
    if (known != values.end()) {
        return known->second.c_str();
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (size <= 0) {
        return nullptr;
    }
    std::wstring wide_name(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, &wide_name[0], size);
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (value == nullptr) {
        return nullptr;
    }
    return values.emplace(name, utf8_of(value)).first->second.c_str();
}

}  // namespace tarvold::platform
