/*
 * Turns the platform's verdict on a name into a yes or no, printing one error line for a name that
 * Windows rules refuse.
 */
#include "target/windows_name_check.hpp"

#include "platform/console.hpp"
#include "platform/windows_names.hpp"
#include "run_state/messages.hpp"

namespace tarvold {

bool
check_windows_name(const char* name)
{
    // Where these rules do not apply, every name passes unexamined.
    if (!platform::WINDOWS_NAME_RULES) {
        return true;
    }
    const platform::NamePart found = platform::find_windows_name_fault(name);
    if (found.fault == platform::NameFault::NONE) {
        return true;
    }
    // Both texts must accept the same arguments in this order: length as int, part, whole name.
    // `failure` is not set here.
    platform::console_print(found.fault == platform::NameFault::DEVICE ? text::WINDOWS_DEVICE
                                                                       : text::WINDOWS_TRAILING,
                            static_cast<int>(found.length),
                            found.part,
                            name);
    return false;
}

}  // namespace tarvold
