// The level's result plays its jingle through the scene's sound manager,
// and going back to the first scene passes through the scene loader.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "meta/SoundManager.h"
#include "play/ABCTest.h"
#include "tests/play/LoaderTestSupport.h"

namespace play::test {
namespace {

// The clips are silent, so the name given here is what tells the two jingles apart when the test
// asks which one was set.
eng::ClipRef jingle(const std::string& name) {
    return std::make_shared<const eng::AudioClip>(eng::AudioClip::silent(name, 1, eng::AudioClip::kSampleRate));
}

class ResultJingleTest : public PlayFixture, public ::testing::WithParamInterface<bool> {};

// The bool chooses both the result passed to CallGameEnd and the clip expected in return, so
// mixing up the two sounds fails in both runs.
TEST_P(ResultJingleTest, LevelResultPlaysItsJingle) {
    const bool won = GetParam();
    auto& sound = scene->createObject("Sound").addComponent<meta::SoundManager>();
    sound.VictorySound = jingle("Victory");
    sound.FailedSound = jingle("Failed");
    startRun();
    gm->CallGameEnd(won);
    // 4.9 s and then 0.2 s more bracket the five-second mark: no clip may be set at 4.9 s, and by
    // 5.1 s it must be set and playing.
    runFor(4.9);
    EXPECT_FALSE(sound.Music->clip) << "nothing before the result is shown";
    runFor(0.2);
    ASSERT_TRUE(sound.Music->clip);
    EXPECT_EQ(sound.Music->clip->name(), won ? "Victory" : "Failed");
    EXPECT_TRUE(sound.Music->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Result, ResultJingleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

class BackToFirstSceneTest : public LoaderFixture {};

TEST_F(BackToFirstSceneTest, ABCTestButtonLoadsBuildIndexZeroThroughTheLoader) {
    launch();
    // Leaves the first scene before the click, so that finding "Start" active at the end proves a
    // real change of scene.
    loader().LoadSceneNo(1);
    ASSERT_TRUE(finishLoad());
    ASSERT_EQ(activeName(), "Scene 1");
    // Taken after the move to Scene 1, so the one extra build counted at the end can only come
    // from the button.
    const int startsBefore = startBuilds;

    eng::SceneObject& o = scene->createObject("Back");
    auto& button = o.addComponent<eng::ui::Button>();
    o.addComponent<ABCTest>();
    step();
    button.onClick.invoke();
    step();
    EXPECT_TRUE(loader().isLoading()) << "the loader's panel and wait, not a direct load";
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), "Start");
    EXPECT_EQ(startBuilds, startsBefore + 1);
}

}  // namespace
}  // namespace play::test
