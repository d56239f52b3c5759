// The action-map reader: any text becomes an asset or an InputActionError,
// and every action of an asset that loaded reads a finite value from a live
// input system, enabled or not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static eng::InputSystem input;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        eng::InputActionAsset asset = eng::InputActionAsset::fromJson(text, &input);
        input.pressKey("w");
        input.pointerDown(1, {10.0f, 20.0f});
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& map : asset.maps()) {
                FUZZ_REQUIRE(asset.tryFindMap(map->name()) != nullptr);
                for (const auto& action : map->actions()) {
                    const eng::Vec2 v = action->readVector2();
                    FUZZ_REQUIRE(std::isfinite(v.x) && std::isfinite(v.y));
                    FUZZ_REQUIRE(std::isfinite(action->readFloat()));
                    (void)action->isPressed();
                    FUZZ_REQUIRE(pass == 1 || action->readFloat() == 0.0f);  // disabled maps read zero
                }
            }
            asset.enableAll();
        }
    } catch (const eng::InputActionError& e) {
        FUZZ_REQUIRE(*e.what() != '\0');
    }
    input.setFocus(false);  // lets go of everything held, for the next input
    input.setFocus(true);
    std::vector<eng::PointerInput> drained;
    input.takePointerEvents(drained);
    return 0;
}
