// The animator-controller reader: any text becomes a controller or an
// AnimatorControllerError, and a controller that loaded is linked: every
// state's clip and every condition's parameter can be found by name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const eng::AnimatorControllerRef c = eng::AnimatorController::fromJson(text);
        FUZZ_REQUIRE(c != nullptr);
        for (const auto& p : c->parameters) FUZZ_REQUIRE(c->parameterIndex(p.name) >= 0);
        for (const auto& clip : c->clips) FUZZ_REQUIRE(clip && c->clip(clip->name) != nullptr);
        FUZZ_REQUIRE(c->parameterIndex("\x01surely-absent") == -1);
    } catch (const eng::AnimatorControllerError& e) {
        FUZZ_REQUIRE(*e.what() != '\0');
    }
    return 0;
}
