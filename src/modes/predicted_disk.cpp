/*
 * Stacks a MemoryDisk on the door in use and later puts the lower door back.
 */
#include "modes/predicted_disk.hpp"

#include <memory>

namespace tarvold {
namespace {

std::unique_ptr<platform::MemoryDisk> predicting;
platform::Disk* below = nullptr;

}  // namespace

platform::MemoryDisk&
predict_on_door_in_use(bool keep_bytes, bool every_output)
{
    // A predicting door still in use is taken off first; otherwise the new one would stand on the
    // door that the assignment to predicting destroys.
    if (predicting != nullptr && below != nullptr && &platform::disk() == predicting.get()) {
        platform::use_disk(*below);
    }
    below = &platform::disk();
    predicting = std::make_unique<platform::MemoryDisk>(*below, keep_bytes, every_output);
    platform::use_disk(*predicting);
    return *predicting;
}

platform::MemoryDisk&
predicted_disk()
{
    return *predicting;
}

void
stop_predicting()
{
    if (below != nullptr && predicting != nullptr && &platform::disk() == predicting.get()) {
        platform::use_disk(*below);
    }
}

}  // namespace tarvold
