// The Test Course drawn in a real window (run it under xvfb-run): screenshots
// of the tap-to-continue screen, the pilot at the plane with the on-foot
// controls, and the plane in the air with the flight controls, each checked
// where the HUD must show (the pictures go next to the test program to look
// at). Skips without a display or OpenGL 3.3.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/game/TestCourseHud.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiElement.h"
#include "flight/InstrumentStrip.h"
#include "play/HUDHandle.h"
#include "play/PlaneDropManager.h"
#include "tests/content/TestCourseWindowFixture.h"
#include "tests/support/WindowedSkip.h"

// Mesa's software driver and SDL's D-Bus link keep allocations to process
// exit; the same content is leak-checked by the headless content_tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace content::test {
namespace {

struct TestCourseWindow : TestCourseWindowFixture {
    eng::Color at(const eng::Image& img, const std::string& element, float fx = 0.5f, float fy = 0.5f) {
        const eng::Rect r = find(element).getComponent<eng::ui::UiElement>()->screenRect();
        return pixel(img, {r.x + r.w * fx, r.y + r.h * fy});
    }
};

TEST_F(TestCourseWindow, TapScreenPilotPhaseAndFlightAreDrawnWithTheirHud) {
    if (!renderer) SKY_NO_DISPLAY("no window: " << windowError);
    run(0.5);
    const eng::Image tapScreen = shoot("test_course_tap.png");
    ASSERT_EQ(tapScreen.width, 1280);
    // The orange tap button (sampled below its label) and a blue sky above the hills.
    const eng::Color button = at(tapScreen, game::kTapButtonName, 0.5f, 0.12f);
    EXPECT_GT(button.r, 0.85f);
    EXPECT_GT(button.g, 0.45f);
    EXPECT_LT(button.b, 0.35f);
    const eng::Color sky = pixel(tapScreen, {1180.0f, 700.0f});
    EXPECT_GT(sky.b, sky.r);

    tap();
    run(0.5);
    ASSERT_TRUE(walkToPlane());
    run(0.3);
    const eng::Image pilotPhase = shoot("test_course_pilot.png");
    const eng::Color enter = at(pilotPhase, game::kEnterPlaneButtonName, 0.5f, 0.12f);
    EXPECT_GT(enter.g, enter.r) << "the green enter-plane button";
    EXPECT_GT(enter.g, enter.b);

    boardThroughHud();
    // Full throttle on the lever and off down the runway.
    const eng::Rect lever = find(game::kThrottleName).getComponent<eng::ui::UiElement>()->screenRect();
    input->pointerDown(2, {lever.x + lever.w * 0.5f, lever.y + lever.h - 2.0f});
    step();
    input->pointerUp(2, {lever.x + lever.w * 0.5f, lever.y + lever.h - 2.0f});
    ASSERT_TRUE(runUntil(40.0, [&] { return plane()->placement().position().y > 30.0f; }));
    run(1.0);
    const eng::Image flight = shoot("test_course_flight.png");
    const eng::Color brake = at(flight, game::kBrakeButtonName, 0.5f, 0.15f);
    EXPECT_GT(brake.r, 0.7f) << "the red brake button";
    EXPECT_LT(brake.g, 0.45f);
}

// The pictures are painted only for a renderer: drawn, every one the HUD
// shows has its pixels (the stars, the coin, the pointer, both ladders and
// every plane card of the try-a-plane offer).
TEST_F(TestCourseWindow, EveryHudPictureIsPaintedWhenTheHudIsDrawn) {
    if (!renderer) SKY_NO_DISPLAY("no window: " << windowError);
    std::vector<std::pair<std::string, const eng::Image*>> pictures;
    for (const char* name : {"Star Slot 1", "Star 1", "Coin", "Star L", "Star R", "Pointer"})
        pictures.emplace_back(name, find(name).getComponent<eng::ui::Image>()->sprite.get());
    for (const char* name : {"Altitude Strip", "Bank Strip"})
        pictures.emplace_back(name, find(name).getComponent<flight::InstrumentStrip>()->texture.get());
    const auto& offer = *find(game::kPlaneOfferName).getComponent<play::PlaneDropManager>();
    ASSERT_FALSE(offer.Planes.empty());
    for (const play::PlaneData& p : offer.Planes) pictures.emplace_back("a plane card", p.PlaneImage.get());
    for (const auto& [name, image] : pictures) {
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GT(image->width, 0) << name;
        EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4)) << name;
        EXPECT_TRUE(std::any_of(image->rgba.begin(), image->rgba.end(), [](std::uint8_t v) { return v != 0; })) << name;
    }
}

}  // namespace
}  // namespace content::test
