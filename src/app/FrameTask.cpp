/*
 * Joins a list of tasks into one.
 */
#include "app/FrameTask.h"

namespace app {

// Taken by value, since the body starts only after this call returns.
FrameTask FrameTask::inOrderOf(std::vector<FrameTask> parts) {
    for (FrameTask& part : parts) {
        if (!co_await std::move(part)) co_return false;
    }
    co_return true;
}

}  // namespace app
