// Statics that say their lifetime: per-scene ones start over when the active
// scene unloads, app ones keep their values, and both start over on resetAll.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

struct Manager : Component {
    // A static outlives the scenes that fill it. As a SceneStatic this one is registered with
    // StaticLifetimes and goes back to an empty handle when the active scene unloads.
    static inline SceneStatic<Handle<Manager>> instance;
    int value = 7;
    void onCreate() override { instance = this; }
};

// A handle kept in a base that lower layers read, republished typed.
struct SharedState : Component {
    static inline SceneStatic<Handle<SharedState>> instance;
};
struct Controller : SharedState {
    // The view is constexpr and is bound to SharedState::instance, so it holds no handle of its
    // own. Reads and writes through it go to the base's handle, and a read gives empty when the
    // target is not a Controller.
    static constexpr StaticHandleAs<Controller, SharedState::instance> instance{};
    int value = 3;
};
struct OtherState : SharedState {};

SceneStatic<int> perScene{5};
AppStatic<int> acrossScenes{1};
AppStatic<std::vector<int>> list;
// The lambda runs for each reset. A plain shared_ptr as the start value would be copied back still
// pointing at the same vector, with whatever had been pushed into it.
SceneStatic<std::shared_ptr<std::vector<int>>> shared{MakeEach{[] { return std::make_shared<std::vector<int>>(); }}};

class LifetimeTest : public ::testing::Test, public EngineFixture {
protected:
    // The statics above live as long as the process, so each test resets them on both sides and
    // does not depend on which test ran before. The destructor body runs before the EngineFixture
    // base is torn down.
    LifetimeTest() { StaticLifetimes::resetAll(); }
    ~LifetimeTest() override { StaticLifetimes::resetAll(); }
};

TEST_F(LifetimeTest, SceneStaticsStartOverWhenTheSceneUnloadsAppStaticsDoNot) {
    engine.scenes().setBuildList({
        {"One", [](Scene& s) { s.createObject("M").addComponent<Manager>(); }},
        {"Two", [](Scene&) {}},
    });
    engine.scenes().loadScene("One");
    step();
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(Manager::instance->value, 7);
    // All three statics are moved off their start values, so the checks after the switch can tell
    // a reset value from a kept one.
    perScene = 9;
    acrossScenes = 3;
    list->push_back(4);

    engine.scenes().loadScene("Two");
    step();
    EXPECT_FALSE(Manager::instance) << "the handle itself is cleared, not only its target";
    EXPECT_EQ(Manager::instance.value(), Handle<Manager>());
    EXPECT_EQ(perScene, 5);
    EXPECT_EQ(acrossScenes, 3);
    EXPECT_EQ(list, std::vector<int>{4});

    // Unlike the scene switch, resetAll reaches the app statics too: acrossScenes goes from 3 back
    // to 1 and the list from {4} to empty.
    StaticLifetimes::resetAll();
    EXPECT_EQ(acrossScenes, 1);
    EXPECT_TRUE(list->empty());
}

TEST_F(LifetimeTest, AMakerGivesAFreshValueOnEveryReset) {
    // This copy keeps the old vector alive, so its address cannot be reused and the comparison
    // below really tells two lists apart.
    const std::shared_ptr<std::vector<int>> before = shared;
    shared->push_back(1);
    StaticLifetimes::sceneUnloaded();
    EXPECT_TRUE(shared->empty()) << "a reset does not hand back the list filled since";
    EXPECT_NE(shared.value(), before);
    EXPECT_EQ(*before, std::vector<int>{1}) << "whoever kept the old list still has it";
}

TEST_F(LifetimeTest, ReadsAndWritesLikeTheBareValue) {
    // Starting from 1: plus 2 is 3, the increment makes 4, and minus 1 gives 3.
    acrossScenes += 2;
    ++acrossScenes;
    acrossScenes -= 1;
    EXPECT_EQ(acrossScenes, 3);
    EXPECT_TRUE(acrossScenes > 2);
    list->assign({1, 2, 3});
    int sum = 0;
    for (int v : list) sum += v;
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list->size(), 3u);
}

TEST_F(LifetimeTest, ADerivedClassReadsTheBasesHandleAsItsOwnType) {
    auto& controller = scene->createObject("C").addComponent<Controller>();
    Controller::instance = &controller;
    EXPECT_EQ(SharedState::instance.get(), &controller) << "one handle, written through the typed view";
    EXPECT_EQ(Controller::instance->value, 3);
    auto& other = scene->createObject("O").addComponent<OtherState>();
    // The base handle accepts either kind of state, so the typed view has to check the type on
    // reading.
    SharedState::instance = &other;
    EXPECT_FALSE(Controller::instance) << "another kind of state is not a Controller";
    // With the Controller back in the handle, the last check can only turn false through the
    // destruction, not through a wrong type.
    SharedState::instance = &controller;
    controller.object().destroy();
    step();
    EXPECT_FALSE(Controller::instance);
}

TEST(Lifetime, AStaticMadeInAScopeLeavesTheRegistryWithIt) {
    // The scene statics at namespace scope are registered as well, so the counts are compared with
    // this starting number and not with zero.
    const std::size_t before = StaticLifetimes::count(StaticLifetimes::Kind::Scene);
    {
        SceneStatic<int> local{2};
        EXPECT_EQ(StaticLifetimes::count(StaticLifetimes::Kind::Scene), before + 1);
        local = 4;
        StaticLifetimes::sceneUnloaded();
        EXPECT_EQ(local, 2);
    }
    EXPECT_EQ(StaticLifetimes::count(StaticLifetimes::Kind::Scene), before);
    StaticLifetimes::resetAll();  // would touch the gone static if it were still listed
}

}  // namespace
}  // namespace eng::test
