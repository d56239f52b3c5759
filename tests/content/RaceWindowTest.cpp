// The race read-outs drawn in a real window (run it under xvfb-run): the
// pilot on foot with the marker over his plane, the plane in flight with the
// HUD, the next ring behind the plane with the edge arrow toward it, the
// finish moment and the result panel. The pictures go next to the test
// program to look at; each is checked where its piece must show. Skips
// without a display or OpenGL 3.3.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/game/TestCourseHud.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "play/EdgeArrow.h"
#include "play/PlaneDropManager.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "play/PlaneMarker.h"
#include "shared/GameLevel.h"
#include "tests/content/TestCourseWindowFixture.h"
#include "tests/support/WindowedSkip.h"


namespace content::test {
namespace {

struct RaceWindow : TestCourseWindowFixture {};

TEST_F(RaceWindow, OnFootInFlightARingBehindTheFinishAndTheResult) {
    if (!renderer) SKY_NO_DISPLAY("no window: " << windowError);
    tap();
    run(1.0);
    auto* marker = find(game::kPlaneMarkerName).getComponent<play::PlaneMarker>();
    EXPECT_TRUE(marker->shown());
    shoot("race_on_foot.png");

    ASSERT_TRUE(walkToPlane());
    boardThroughHud();
    const eng::Rect lever = find(game::kThrottleName).getComponent<eng::ui::UiElement>()->screenRect();
    input->pointerDown(2, {lever.x + lever.w * 0.5f, lever.y + lever.h - 2.0f});
    step();
    input->pointerUp(2, {lever.x + lever.w * 0.5f, lever.y + lever.h - 2.0f});
    ASSERT_TRUE(runUntil(40.0, [&] { return plane()->placement().position().y > 30.0f; }));
    // The hands-off climb is gentle and carries the plane far down the runway's
    // line: bring it back over the field so the rest of the run stays well
    // inside the boundary (whose contact would reload the scene).
    const eng::Vec3 climbed = plane()->placement().position();
    plane()->placement().setPosition({climbed.x, climbed.y, 0.0f});
    run(1.5);
    shoot("race_flight.png");

    // The next ring moved behind the plane: the arrow shows at the screen's edge.
    play::GameLevel& level = *gm().CurrentGameLevel;
    const eng::Vec3 back = plane()->placement().position() - plane()->placement().forward() * 300.0f;
    level.CheckPoints[0]->placement().setPosition({back.x, back.y + 40.0f, back.z});
    run(0.2);
    auto* arrow = find(game::kRingArrowName).getComponent<play::EdgeArrow>();
    EXPECT_TRUE(arrow->placement().shown) << "the ring is out of view";
    const eng::Image behind = shoot("race_ring_arrow.png");
    if (arrow->placement().shown) {
        const eng::Color tip = pixel(behind, arrow->placement().at - eng::Vec2(std::cos(arrow->placement().angle),
                                                                               std::sin(arrow->placement().angle)) * 14.0f);
        EXPECT_GT(tip.r, 0.8f) << "the arrow's magenta";
        EXPECT_GT(tip.b, 0.4f);
    }

    gm().CallGameEnd(true);
    run(1.0);
    EXPECT_TRUE(find(game::kFinishMomentName).activeInHierarchy());
    shoot("race_finish.png");
    run(4.5);
    ASSERT_TRUE(hud().VictoryPanel->activeSelf());
    shoot("race_result.png");

    // TRY A NEW PLANE: the offer in place of the panel, the card revealed by a press.
    eng::SceneObject* tryButton = hud().VictoryPanel->findChild("Try Plane Button");
    ASSERT_TRUE(tryButton && tryButton->activeInHierarchy());
    tryButton->getComponent<eng::ui::Button>()->onClick.invoke();
    eng::SceneObject& offer = find(game::kPlaneOfferName);
    ASSERT_TRUE(offer.activeInHierarchy());
    EXPECT_FALSE(hud().VictoryPanel->activeSelf());
    offer.getComponent<play::PlaneDropManager>()->onPointerDown(eng::PointerEvent{});
    run(0.5);
    shoot("race_try_plane.png");
}

}  // namespace
}  // namespace content::test
