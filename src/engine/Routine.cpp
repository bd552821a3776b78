#include "engine/Routine.h"

#include <string>

#include "engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // A routine that throws ends there; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::error("a routine ended with an exception");
    }
}

}  // namespace engine
