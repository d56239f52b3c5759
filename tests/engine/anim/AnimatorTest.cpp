// The animator: parameters, transitions (conditions, exit times, any-state,
// cross-fades), playing a state from its start, posing objects from clips,
// events, root motion and swapping controllers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

const char* kPilot = R"({
  "name": "Pilot",
  "parameters": [ { "name": "Magnitude", "type": "float" },
                  { "name": "Jump", "type": "trigger" },
                  { "name": "Grounded", "type": "bool", "default": true },
                  { "name": "Lives", "type": "int", "default": 3 } ],
  "clips": [
    { "name": "Stand", "length": 1,
      "curves": [ { "path": "Body", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
    { "name": "Bob", "length": 1, "loop": true,
      "curves": [ { "path": "Body", "property": "position",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 1, 0] },
                              { "time": 1, "value": [0, 0, 0] } ] } ],
      "events": [ { "time": 0.25, "name": "PlayFootStep" }, { "time": 0.75, "name": "PlayFootStep" } ] },
    { "name": "Hop", "length": 0.5,
      "curves": [ { "path": "Body", "property": "position",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 2, 0] } ] } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle", "clip": "Stand" }, { "name": "Walk", "clip": "Bob" },
                { "name": "Run", "clip": "Bob", "speed": 2 }, { "name": "Jump", "clip": "Hop" } ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 0.1 } ] },
      { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 0.1 } ] },
      { "from": "Walk", "to": "Run", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 1.0 } ] },
      { "from": "Run", "to": "Walk", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 1.0 } ] },
      { "from": "Any State", "to": "Jump", "conditions": [ { "parameter": "Jump", "mode": "true" },
                                                          { "parameter": "Grounded", "mode": "true" } ] },
      { "from": "Jump", "to": "Idle", "exitTime": 1.0 } ] } ]
})";

struct AnimFixture : EngineFixture {
    explicit AnimFixture(const char* json) {
        pilot = &scene->createObject("Pilot");
        body = &pilot->createChild("Body");
        animator = &pilot->addComponent<Animator>();
        animator->setController(AnimatorController::fromJson(json));
    }
    float bodyHeight() const { return body->placement().localPosition().y; }
    SceneObject* pilot = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

class AnimatorTest : public AnimFixture, public ::testing::Test {
protected:
    AnimatorTest() : AnimFixture(kPilot) {}
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndIgnoreWrongNamesAndTypes) {
    LogCapture log;
    EXPECT_FLOAT_EQ(animator->getFloat("Magnitude"), 0.0f);
    EXPECT_TRUE(animator->getBool("Grounded"));
    EXPECT_EQ(animator->getInteger("Lives"), 3);
    animator->setFloat("Magnitude", 0.75f);
    animator->setInteger("Lives", 2);
    animator->setBool("Grounded", false);
    EXPECT_FLOAT_EQ(animator->getFloat("Magnitude"), 0.75f);
    EXPECT_EQ(animator->getInteger("Lives"), 2);
    EXPECT_FALSE(animator->getBool("Grounded"));

    animator->setInteger("Magnitude", 5);  // a float: not set through the int call
    animator->setFloat("magnitude", 9.0f);  // names are case-sensitive
    EXPECT_FLOAT_EQ(animator->getFloat("Magnitude"), 0.75f);
    EXPECT_EQ(animator->getInteger("Speed"), 0);
    EXPECT_TRUE(log.contains("ANIM: parameter 'Magnitude' of the animator on 'Pilot' is a float, not a int"));
    EXPECT_TRUE(log.contains("ANIM: the animator on 'Pilot' has no parameter 'magnitude'"));
    EXPECT_TRUE(animator->hasParameter("Jump"));
    EXPECT_FALSE(animator->hasParameter("Speed"));
}

TEST_F(AnimatorTest, ConditionsMoveBetweenStatesInTheFrameTick) {
    struct Step {
        float magnitude;
        const char* state;
    };
    const Step walkUpAndDown[] = {
        {0.0f, "Idle"}, {0.1f, "Idle"}, {0.5f, "Walk"}, {1.5f, "Run"}, {0.5f, "Walk"}, {0.05f, "Idle"},
        {1.5f, "Walk"},  // one transition per frame: Idle to Walk now, Run the next frame
        {1.5f, "Run"},
    };
    step();
    for (const Step& s : walkUpAndDown) {
        animator->setFloat("Magnitude", s.magnitude);
        step();
        EXPECT_EQ(animator->currentStateName(), s.state) << "Magnitude " << s.magnitude;
    }
    EXPECT_TRUE(animator->isInState("Run"));
}

TEST_F(AnimatorTest, TriggerFiresFromAnyStateOnceAndExitTimeReturns) {
    animator->setFloat("Magnitude", 0.5f);
    step();
    ASSERT_EQ(animator->currentStateName(), "Walk");
    animator->setBool("Grounded", false);
    animator->setTrigger("Jump");
    step();  // both conditions must hold
    EXPECT_EQ(animator->currentStateName(), "Walk");
    animator->setBool("Grounded", true);
    step();
    EXPECT_EQ(animator->currentStateName(), "Jump");
    steps(15);  // 0.25 s of the 0.5 s hop: the trigger was used up, no restart
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(bodyHeight(), 1.0f, 0.01f);
    animator->setFloat("Magnitude", 0.0f);
    steps(16);  // past its end: exit time 1 returns to Idle
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(bodyHeight(), 0.0f);
}

TEST_F(AnimatorTest, ClipsPoseNamedDescendantsAndLoop) {
    animator->setFloat("Magnitude", 0.5f);
    step();  // into Walk at time 0 (the bob's start)
    EXPECT_FLOAT_EQ(bodyHeight(), 0.0f);
    steps(15);  // 0.25 s: linear half way up
    EXPECT_NEAR(bodyHeight(), 0.5f, 1e-3f);
    steps(15);
    EXPECT_NEAR(bodyHeight(), 1.0f, 1e-3f);
    steps(45);  // 1.25 s: the loop came round
    EXPECT_NEAR(bodyHeight(), 0.5f, 1e-3f);
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-3f);

    animator->setFloat("Magnitude", 2.0f);
    step();  // Run plays the same clip at double speed
    const float before = animator->normalizedTime();
    steps(6);
    EXPECT_NEAR(animator->normalizedTime() - before, 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, WalkingClipRaisesItsFootstepsEveryLoop) {
    std::vector<std::string> heard;
    animator->animationEvent.add(BasicAction<const std::string&>([&](const std::string& e) { heard.push_back(e); }));
    animator->setFloat("Magnitude", 0.5f);
    steps(121);  // Walk for two seconds: two loops, two steps each
    EXPECT_EQ(heard, std::vector<std::string>(4, "PlayFootStep"));
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsStartAtOnce) {
    animator->setFloat("Magnitude", 0.5f);
    steps(20);
    animator->play("Jump");
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    steps(9);  // 0.15 s in
    animator->play("Jump");  // again from its start
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    step();
    EXPECT_NEAR(bodyHeight(), 2.0f * (1.0f / 60.0f) / 0.5f, 1e-3f);

    animator->play("Walk", 0, 0.5f);  // from half way
    step();
    EXPECT_NEAR(bodyHeight(), 1.0f - (1.0f / 60.0f) * 2.0f, 1e-3f);

    LogCapture log;
    animator->play("Check Point");
    animator->play("Walk", 1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_TRUE(log.contains("ANIM: the animator on 'Pilot' has no state 'Check Point' on layer 0"));
    EXPECT_TRUE(log.contains("ANIM: the animator on 'Pilot' has no layer 1 to play 'Walk' on"));
}

const char* kBanner = R"({
  "name": "Banner",
  "parameters": [ { "name": "Tutorial", "type": "int" } ],
  "clips": [
    { "name": "Pop", "length": 1,
      "curves": [ { "path": "Body", "property": "scale", "interpolation": "smooth",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 1, 1] } ] },
                  { "path": "Body/Ribbon", "property": "rotation",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] } ] } ] },
    { "name": "Shown", "length": 1,
      "curves": [ { "path": "Body", "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1] } ] } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Page 0",
    "states": [ { "name": "Page 0" }, { "name": "Page 1", "clip": "Shown" }, { "name": "Page 2", "clip": "Pop" },
                { "name": "Check Point", "clip": "Pop" } ],
    "transitions": [
      { "from": "Any State", "to": "Page 1", "conditions": [ { "parameter": "Tutorial", "mode": "equals", "threshold": 1 } ],
        "duration": 0.5 },
      { "from": "Any State", "to": "Page 2", "conditions": [ { "parameter": "Tutorial", "mode": "equals", "threshold": 2 } ] } ] } ]
})";

TEST(AnimatorPose, SmoothCurvesEaseAndRotationsTurnFully) {
    AnimFixture f(kBanner);
    SceneObject& ribbon = f.body->createChild("Ribbon");
    f.animator->play("Check Point");
    f.steps(15);  // 0.25 s: a smooth two-key curve eases as 3u² − 2u³
    EXPECT_NEAR(f.body->placement().localScale().x, 0.15625f, 1e-3f);
    f.steps(30);  // 0.75 s: three quarters of a full turn, not the short way round
    EXPECT_TRUE(quatEquals(ribbon.placement().localRotation(), angleAxis(270.0f, Vec3(0, 1, 0))))
        << toEuler(ribbon.placement().localRotation()).y;
    f.steps(30);  // past the end of a clip that does not loop: it holds its last pose
    EXPECT_FLOAT_EQ(f.body->placement().localScale().x, 1.0f);
}

TEST(AnimatorPose, IntEqualsPicksPagesAndCrossFadesBlend) {
    AnimFixture f(kBanner);
    f.step();
    EXPECT_EQ(f.animator->currentStateName(), "Page 0");
    f.animator->play("Check Point", 0, 0.5f);  // scale half way: 0.5
    f.animator->setInteger("Tutorial", 1);
    f.step();  // a half-second cross-fade from the pop to "Shown"
    EXPECT_TRUE(f.animator->isInTransition());
    EXPECT_EQ(f.animator->nextStateName(), "Page 1");
    f.steps(15);  // a quarter second into the half-second fade: half way
    const float popped = [] {
        const float u = 0.5f + 16.0f / 60.0f;  // the pop's own time went on meanwhile
        return u * u * (3 - 2 * u);
    }();
    EXPECT_NEAR(f.body->placement().localScale().x, popped + (1.0f - popped) * 0.5f, 2e-3f);
    f.steps(16);
    EXPECT_FALSE(f.animator->isInTransition());
    EXPECT_EQ(f.animator->currentStateName(), "Page 1");
    f.steps(30);  // equals keeps holding, but an any-state transition does not restart its own state
    EXPECT_GT(f.animator->normalizedTime(), 0.9f);
    f.animator->setInteger("Tutorial", 2);
    f.step();
    EXPECT_EQ(f.animator->currentStateName(), "Page 2");
}

TEST(AnimatorPose, SettingAnotherControllerResetsStatesAndParameters) {
    AnimFixture f(kPilot);
    f.animator->setFloat("Magnitude", 0.5f);
    f.steps(3);
    ASSERT_EQ(f.animator->currentStateName(), "Walk");
    f.animator->setController(AnimatorController::fromJson(kBanner));
    EXPECT_EQ(f.animator->currentStateName(), "Page 0");
    EXPECT_FALSE(f.animator->hasParameter("Magnitude"));
    EXPECT_EQ(f.animator->getInteger("Tutorial"), 0);
    f.animator->setController(AnimatorController::fromJson(kPilot));
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(f.animator->getFloat("Magnitude"), 0.0f);
}

const char* kClimb = R"({
  "name": "Climb",
  "clips": [
    { "name": "Up", "length": 1,
      "curves": [ { "path": "", "property": "position",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 2] } ] } ] },
    { "name": "Stride", "length": 1, "loop": true,
      "curves": [ { "path": "", "property": "position",
                    "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 0, 1] } ] } ] } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Climb", "clip": "Up" }, { "name": "Stride", "clip": "Stride" } ] } ]
})";

TEST(AnimatorRootMotion, MovesTheObjectInItsOwnFrameAndLeavesItWhereItEnds) {
    AnimFixture f(kClimb);
    f.pilot->placement().setPosition({10, 0, 0});
    f.pilot->placement().setRotation(angleAxis(90.0f, Vec3(0, 1, 0)));  // facing +x
    f.animator->applyRootMotion = true;
    f.steps(90);  // past the 1 s climb
    EXPECT_NEAR(magnitude(f.pilot->placement().position() - Vec3(12, 1, 0)), 0.0f, 1e-3f);
    f.animator->play("Climb");  // climbing again continues from there
    f.steps(90);
    EXPECT_NEAR(magnitude(f.pilot->placement().position() - Vec3(14, 2, 0)), 0.0f, 1e-3f);

    // Without root motion the same curve sets the local position outright.
    f.animator->applyRootMotion = false;
    f.animator->play("Climb");
    f.steps(30);
    EXPECT_NEAR(magnitude(f.pilot->placement().localPosition() - Vec3(0, 0.5f, 1)), 0.0f, 1e-3f);
}

TEST(AnimatorRootMotion, LoopingStrideKeepsGoingAcrossTheSeam) {
    AnimFixture f(kClimb);
    f.animator->applyRootMotion = true;
    f.animator->play("Stride");
    f.steps(150);  // 2.5 s at one unit per loop
    EXPECT_NEAR(f.pilot->placement().position().z, 2.5f, 1e-3f);
}

// Two rotation curves on two objects in each clip; the keys start late and
// end early, so the clips hold their first and last keys for a while.
const char* kFlaps = R"({
  "name": "Flaps",
  "clips": [
    { "name": "Down", "length": 1,
      "curves": [ { "path": "Body", "property": "rotation",
                    "keys": [ { "time": 0.25, "value": [10, 0, 0] }, { "time": 0.75, "value": [40, 20, 0] } ] },
                  { "path": "Body/Tab", "property": "rotation", "interpolation": "smooth",
                    "keys": [ { "time": 0.2, "value": [0, 0, -5] }, { "time": 0.5, "value": [0, 30, 15] },
                              { "time": 0.8, "value": [0, 90, 60] } ] } ] },
    { "name": "Trim", "length": 1, "loop": true,
      "curves": [ { "path": "Body/Tab", "property": "rotation", "keys": [ { "time": 0, "value": [7, 8, 9] } ] },
                  { "path": "Body", "property": "rotation",
                    "keys": [ { "time": 0.5, "value": [0, -30, 0] }, { "time": 0.6, "value": [0, 200, 45] } ] } ] } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Down", "clip": "Down" }, { "name": "Trim", "clip": "Trim" } ] } ]
})";

// Held keys are turned into rotations once per controller; whatever the
// animator keeps must pose exactly what evaluating the curve gives, for every
// curve of every clip, before, between and after the keys, and again after
// the controller is replaced by one whose clips have other keys.
TEST(AnimatorPose, RotationsHeldAtTheEndsMatchTheCurvesExactly) {
    AnimFixture f(kFlaps);
    SceneObject& tab = f.body->createChild("Tab");
    const auto check = [&](const char* json) {
        AnimatorControllerRef controller = AnimatorController::fromJson(json);
        f.animator->setController(controller);
        for (const AnimationClipRef& clip : controller->clips)
            for (float normalized : {0.0f, 0.1f, 0.22f, 0.25f, 0.4f, 0.55f, 0.75f, 0.79f, 0.9f, 1.0f, 1.3f}) {
                SCOPED_TRACE(::testing::Message() << clip->name << " at " << normalized);
                f.animator->play(clip->name, 0, normalized);
                f.animator->update(0.0f);
                const float t = clip->localTime(normalized * clip->length);
                for (const AnimationCurve& c : clip->curves) {
                    const SceneObject& target = c.path == "Body" ? *f.body : tab;
                    EXPECT_EQ(target.placement().localRotation(), glm::normalize(c.evaluateRotation(t))) << c.path;
                }
            }
    };
    check(kFlaps);
    // The same clip names and paths with other keys: nothing of the first
    // controller may be left in what the animator keeps.
    std::string other = kFlaps;
    for (auto [from, to] : {std::pair{"[10, 0, 0]", "[-60, 5, 5]"}, std::pair{"[0, 90, 60]", "[1, 2, 3]"},
                            std::pair{"[7, 8, 9]", "[0, 45, 0]"}, std::pair{"[0, 200, 45]", "[90, 0, 0]"}})
        other.replace(other.find(from), std::string(from).size(), to);
    check(other.c_str());
}

}  // namespace
}  // namespace eng::test
