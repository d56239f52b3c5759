#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("CORE: waiting routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::error("CORE: waiting routine ended by an unknown exception");
    }
    kind = WaitKind::None;
}

}  // namespace eng
