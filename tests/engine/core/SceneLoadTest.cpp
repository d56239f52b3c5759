// Build list, held-back asynchronous loads, objects that survive loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

// Keeps one copy across scenes: a second copy brought by a later scene removes itself.
class Keeper : public Component {
public:
    // A plain static handle, not a SceneStatic, so a scene switch leaves it set and the next
    // scene's copy can find the first one.
    inline static Handle<Keeper> instance;
    int* removedCopies = nullptr;
    void onCreate() override {
        // A handle whose target was destroyed reads as empty, so a new copy can take the place of
        // one that is gone.
        if (instance && instance.get() != this) {
            ++*removedCopies;
            object().destroy();
            return;
        }
        instance = this;
        object().keepAcrossScenes();
    }
};

class SceneLoadTest : public ::testing::Test, public EngineFixture {
protected:
    SceneLoadTest() {
        // Positions in this list are the build indices: Start is 0 and Menu is 1.
        engine.scenes().setBuildList({
            {"Start", [this](Scene& s) { addKeeper(s); }},
            {"Menu",
             [this](Scene& s) {
                 addKeeper(s);
                 s.createObject("MenuThing").addComponent<Recorder>(journal, "menu");
                 // Each load step adds one Piece, so loading Menu takes work beyond its build
                 // function.
                 for (int i = 0; i < 3; ++i) s.addLoadStep([](Scene& sc) { sc.createObject("Piece"); });
             }},
        });
        // The static outlives each test's engine. Left set, it could make the first Keeper of the
        // next test look like a second copy.
        Keeper::instance.reset();
    }
    // removedCopies is set only after addComponent returns, while onCreate may count through it.
    // That works because components of a scene being loaded get onCreate at activation, not while
    // the scene is built.
    void addKeeper(Scene& s) { s.createObject("Keeper").addComponent<Keeper>().removedCopies = &removed; }

    int removed = 0;
};

TEST_F(SceneLoadTest, HeldBackLoadWaitsAtNinetyPercentUntilReleased) {
    engine.scenes().loadScene(0);
    step();
    ASSERT_EQ(engine.scenes().activeBuildIndex(), 0);

    auto load = engine.scenes().loadSceneAsync("Menu");
    ASSERT_TRUE(load);
    // Set before the first step, so the load has no chance to activate early.
    load->setAllowActivation(false);
    int completions = 0;
    load->completed.addListener(Action([&] { ++completions; }));
    float last = -1.0f;
    // Ten steps are more than the load needs, so the later ones show that progress stays at 0.9
    // while held.
    for (int i = 0; i < 10; ++i) {
        step();
        EXPECT_GE(load->progress(), last) << "progress never goes back";
        EXPECT_LE(load->progress(), 0.9f);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0) << "the old scene stays while held";
    EXPECT_TRUE(journal.empty());

    load->setAllowActivation(true);
    // Loading is already complete, so a single step is enough to activate, report 1.0 and fire
    // completed once.
    step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");
    EXPECT_NE(engine.scenes().activeScene()->find("Piece"), nullptr) << "every load step ran";
    EXPECT_EQ(journal.front(), "menu.create");
}

TEST_F(SceneLoadTest, SurvivingObjectStaysAndASecondCopyRemovesItself) {
    engine.scenes().loadScene("Start");
    step();
    // A handle of its own to the first copy: comparing it later shows that instance was not handed
    // to the second one.
    Handle<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->scene(), &engine.scenes().persistentScene());

    engine.scenes().loadScene("Menu");
    // Two steps, so that both the load and the second copy's destroy() are over before the checks.
    step();
    step();
    EXPECT_TRUE(first) << "survived the load";
    EXPECT_EQ(Keeper::instance.get(), first.get());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(engine.scenes().activeScene()->find("Keeper"), nullptr) << "the copy is gone";
    EXPECT_EQ(engine.scenes().persistentScene().roots().size(), 1u);
}

TEST_F(SceneLoadTest, OldSceneObjectsAreDisabledAndDestroyedOnSwitch) {
    engine.scenes().loadScene("Menu");
    step();
    // Drops the entries from Menu's own start, so only what the switch causes is left in the
    // journal.
    journal.clear();
    engine.scenes().loadScene("Start");
    step();
    EXPECT_EQ(countOf(journal, "menu.disable"), 1);
    EXPECT_EQ(countOf(journal, "menu.destroy"), 1);
}

TEST_F(SceneLoadTest, ASecondLoadReplacesAHeldOneWhichSaysSoAndNeverActivates) {
    engine.scenes().loadScene("Start");
    step();
    auto held = engine.scenes().loadSceneAsync("Menu");
    held->setAllowActivation(false);
    steps(6);
    ASSERT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->superseded());

    auto next = engine.scenes().loadSceneAsync("Start");
    EXPECT_TRUE(held->superseded());
    EXPECT_EQ(held->sceneName(), "") << "its scene is dropped";
    // Releasing a superseded load has no effect, and isDone() stays false for good. Code that
    // waits for a load therefore has to look at superseded() too.
    held->setAllowActivation(true);  // too late: nothing of it is left to release
    steps(3);
    EXPECT_TRUE(next->isDone());
    EXPECT_FALSE(next->superseded());
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Start");
    EXPECT_FALSE(engine.scenes().loading());
    EXPECT_TRUE(journal.empty()) << "nothing of the replaced scene ever came to life";
}

TEST_F(SceneLoadTest, UnknownScenesAreRefusedWithAnError) {
    LogCapture log;
    EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
    // Index 7 lies outside the two-entry list. Either kind of refusal returns something false and
    // logs one error, which makes the two lines counted below.
    EXPECT_FALSE(engine.scenes().loadSceneAsync(7));
    EXPECT_EQ(log.errorLines().size(), 2u);
    EXPECT_EQ(engine.scenes().indexOf("Menu"), 1);
    EXPECT_EQ(engine.scenes().nameOf(0), "Start");
    EXPECT_EQ(engine.scenes().nameOf(9), "");
}

}  // namespace
}  // namespace eng::test
