/*
 * Picks the worker's form at compile time, so only the chosen header is included and a build
 * without threads never pulls in the thread headers.
 */
#include "platform/Worker.h"

#ifdef ONESTROKE_NO_THREADS
#include "platform/MainThreadWorker.h"
#else
#include "platform/ThreadWorker.h"
#endif

namespace platform {

std::unique_ptr<Worker> Worker::make() {
#ifdef ONESTROKE_NO_THREADS
    return std::make_unique<MainThreadWorker>();
#else
    return std::make_unique<ThreadWorker>();
#endif
}

}  // namespace platform
