// Two level runs one after another in one process, as a player who restarts
// gets them: what the first scene left in the per-scene statics is gone when
// the second one starts, and the statics kept across scene loads still hold
// the first run's values.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/math/Rotation.h"
#include "engine/ui/PointerEvent.h"
#include "flight/HandleArrowMovement.h"
#include "flight/HandleTiltMovement.h"
#include "flight/PlaneAiManager.h"
#include "flight/PlaneInfoHud.h"
#include "flight/TouchDragInput.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "play/DreloThirdPersonController.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {

using LevelRuns = TestCourseFixture;

struct EventCounts {
    std::size_t look, tilt, arrow;
    bool operator==(const EventCounts&) const = default;
};
EventCounts eventCounts() {
    return {flight::TouchDragInput::ActiveFreeLookCamera->listenerCount(),
            flight::HandleTiltMovement::GetStickInput->listenerCount(),
            flight::HandleArrowMovement::GetStickInput->listenerCount()};
}

TEST_F(LevelRuns, PerSceneStaticsStartOverWhileTheKeptOnesCarryIntoTheNextRun) {
    // ---- first run: board, fly one ring, look around, leave choices behind ----
    tap();
    run(0.5);
    pilot()->EnterPlanePressed();
    run(0.7);
    const EventCounts firstRunListeners = eventCounts();
    const std::size_t firstRunCoinTexts = meta::GameCurrency::DisplayCurrencyTexts->size();
    ASSERT_GT(firstRunListeners.look, 0u);

    eng::SceneObject* ring = play::GameManager::instance->CurrentGameLevel->CheckPoints[0].get();
    auto* body = plane()->getComponent<eng::RigidBody>();
    const eng::Vec3 dir = ring->placement().forward();
    body->setPosition(ring->placement().position() - dir * 40.0f);
    body->setRotation(eng::lookRotation(dir));
    body->setVelocity(dir * 60.0f);
    run(1.2);
    ASSERT_EQ(play::GameManager::StarPick, 1);

    eng::PointerEvent drag;
    drag.delta = {20.0f, 40.0f};
    flight::TouchDragInput* look = nullptr;
    for (const auto& root : scene().roots())
        if (!look) look = root->getComponentInChildren<flight::TouchDragInput>(true);
    ASSERT_TRUE(look);
    look->OnDrag(drag);
    ASSERT_NE(flight::TouchDragInput::YAxisValue, 0.0f);
    ASSERT_TRUE(play::GameManager::Planes->size() == library()->garage().size());
    play::HUDHandle::TryAgain = true;           // the loss panel's retry
    meta::GameCurrency::TryPlane = true;        // a plane on trial
    meta::LevelPrefs::CanUnlockLevel = false;   // a replayed, already unlocked level
    const eng::Handle<play::GameManager> firstController = play::GameManager::instance.get();
    const eng::Handle<play::HUDHandle> firstHud = play::HUDHandle::instance;

    // ---- the same level again ----
    engine.scenes().loadScene("Test Course");
    step();  // the old scene goes, the new one activates
    step();  // first frames

    EXPECT_FALSE(firstController) << "the first run's level controller is gone";
    EXPECT_FALSE(firstHud);
    ASSERT_TRUE(play::GameManager::instance) << "the new scene published its own";
    EXPECT_NE(play::GameManager::instance.get(), firstController.get());
    EXPECT_TRUE(play::HUDHandle::instance);
    EXPECT_EQ(flight::TouchDragInput::YAxisValue, 0.0f);
    EXPECT_EQ(flight::TouchDragInput::XAxisValue, 0.0f);
    EXPECT_EQ(flight::HandleArrowMovement::inputDirection, eng::Vec2(0.0f));
    EXPECT_EQ(meta::GameCurrency::DisplayCurrencyTexts->size(), firstRunCoinTexts)
        << "only the new scene's coin labels are listed";

    EXPECT_EQ(play::GameManager::StarPick, 1) << "kept until the next run starts";
    EXPECT_EQ(play::GameManager::Level, 0);
    EXPECT_EQ(play::GameManager::Planes->size(), library()->garage().size());
    EXPECT_TRUE(play::HUDHandle::TryAgain);
    EXPECT_TRUE(meta::GameCurrency::TryPlane);
    EXPECT_FALSE(meta::LevelPrefs::CanUnlockLevel);

    // ---- second run: it starts and binds exactly what the first one did ----
    tap();
    run(0.5);
    pilot()->EnterPlanePressed();
    run(0.7);
    EXPECT_EQ(play::GameManager::StarPick, 0) << "a new run counts its rings afresh";
    EXPECT_TRUE(flight::PlaneAiManager::instance);
    EXPECT_TRUE(flight::PlaneInfoHud::instance);
    EXPECT_EQ(eventCounts(), firstRunListeners) << "no listener of the first run is still bound";
}

}  // namespace
}  // namespace content::test
