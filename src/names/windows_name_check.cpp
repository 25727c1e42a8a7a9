/*
 * Turns the first fault that find_name_fault meets into one printed error line and a false result.
 * Under NameRules::NONE a name passes without a search.
 */
#include "names/windows_name_check.hpp"

#include "messages/messages.hpp"
#include "names/windows_names.hpp"
#include "platform/console.hpp"

namespace tarvold {

bool
check_windows_name(const char* name)
{
    if (HOST_NAME_RULES == NameRules::NONE) {
        return true;
    }
    const NamePart found = find_name_fault(name, HOST_NAME_RULES);
    // The part points into the name and has no NUL at its own end, so its length is passed along
    // with it.
    const int length = static_cast<int>(found.length);
    switch (found.fault) {
    case NameFault::NONE:
        return true;
    case NameFault::DEVICE:
        if (WINDOWS_NAME_RULES) {
            platform::console_print(text::WINDOWS_DEVICE, length, found.part, name);
        } else {
            platform::console_print(text::DOS_DEVICE, length, found.part, name);
        }
        break;
    case NameFault::TRAILING:
        platform::console_print(text::WINDOWS_TRAILING, length, found.part, name);
        break;
    case NameFault::COLON:
        platform::console_print(text::NAME_COLON, length, found.part, name);
        break;
    case NameFault::WILDCARD:
        platform::console_print(text::NAME_WILDCARD, length, found.part, name);
        break;
    case NameFault::NAMESPACE:
        // This fault concerns the name as a whole, so no part or length is passed.
        platform::console_print(text::WINDOWS_NAMESPACE, name);
        break;
    }
    return false;
}

}  // namespace tarvold
