// The Test Course under input a player does not mean to give: the focus
// lost and regained in flight with the stick held, and a second scene load
// asked for while one is under way.
#include <gtest/gtest.h>

#include "content/game/TestCourseHud.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Joystick.h"
#include "play/DreloThirdPersonController.h"
#include "play/GameManager.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {

class TestCourseHostile : public TestCourseFixture {};

TEST_F(TestCourseHostile, FocusLostAndRegainedInFlightLetsGoOfTheStickAndTakesItAgain) {
    tap();
    run(0.5);
    pilot()->EnterPlanePressed();
    run(0.7);
    auto* stick = find(game::kFlightJoystickName).getComponent<eng::ui::Joystick>();
    ASSERT_TRUE(stick && stick->object().activeInHierarchy());
    const eng::Vec2 c = centre(*stick);
    input->pointerDown(3, c + eng::Vec2{40.0f, 0.0f});
    step();
    ASSERT_TRUE(stick->held());
    ASSERT_GT(stick->direction().x, 0.1f);

    input->setFocus(false);
    step();
    EXPECT_FALSE(stick->held()) << "a stick held when the window lost focus would steer for ever";
    EXPECT_EQ(stick->direction(), eng::Vec2(0.0f));
    run(1.0);  // the game goes on without focus
    input->setFocus(true);
    input->pointerUp(3, c);  // the release the window never saw
    step();
    EXPECT_FALSE(stick->held());

    input->pointerDown(4, c + eng::Vec2{0.0f, 40.0f});
    step();
    EXPECT_TRUE(stick->held()) << "the stick takes a new finger after the focus came back";
    input->pointerUp(4, c);
    step();
    EXPECT_FALSE(stick->held());
    EXPECT_TRUE(plane() != nullptr);
}

TEST_F(TestCourseHostile, ASecondLoadDuringALoadEndsWithOneSceneAndNothingDoubled) {
    // What one reload leaves, a frame after the scene shows.
    auto single = engine.scenes().loadSceneAsync("Test Course");
    ASSERT_TRUE(runUntil(10.0, [&] { return single->isDone(); }));
    step();
    const std::size_t objects = engine.scenes().liveObjectCount();
    const std::size_t components = engine.liveComponentCount();
    const std::size_t routines = engine.scheduler().routineCount();

    auto first = engine.scenes().loadSceneAsync("Test Course");
    step();
    auto second = engine.scenes().loadSceneAsync("Test Course");
    engine.scenes().loadScene("Test Course");  // and a direct reload in the same frame
    ASSERT_TRUE(runUntil(10.0, [&] { return !engine.scenes().loading(); }));
    step();
    step();
    EXPECT_FALSE(first->isDone() && second->isDone()) << "only one of the racing loads shows its scene";
    EXPECT_EQ(engine.scenes().liveObjectCount(), objects);
    EXPECT_EQ(engine.liveComponentCount(), components);
    EXPECT_EQ(engine.scheduler().routineCount(), routines);
    ASSERT_NE(play::GameManager::instance.get(), nullptr);
    tap();  // and the level still plays
    run(0.5);
    EXPECT_NE(pilot(), nullptr);
}

}  // namespace
}  // namespace content::test
