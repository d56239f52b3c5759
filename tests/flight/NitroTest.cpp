// The nitro button: gauge, stock of charges, hold-and-release, reward.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "flight/NosScript.h"
#include "flight/warp.h"
#include "meta/GameCurrency.h"
#include "meta/Prefs.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight {
namespace {

class NitroTest : public test::FlightFixture {
protected:
    // The plane, the wind effect and the nitro button with its gauge, label
    // and ad button, with `stock` charges stored; runs the first frame.
    void build(int stock) {
        meta::prefs().setInt("PlaneNOs", stock);
        eng::Log::setConsoleEnabled(false);
        plane = test::buildTestPlane(*scene, {0.0f, 100.0f, 0.0f}, eng::Quat(1, 0, 0, 0), {.wheels = false, .gravity = false});
        eng::SceneObject& wind = scene->createObject("Wind");
        wind.setTag(warp::kTag);
        windLines = &wind.createChild("Lines").addComponent<eng::ParticleSystem>();
        wind.addComponent<warp>().WindParticles = {windLines};

        eng::SceneObject& hud = scene->createObject("NitroButton");
        button = &hud.addComponent<eng::ui::Button>();
        gauge = &hud.createChild("Gauge").addComponent<eng::ui::Image>();
        label = &hud.createChild("Count").addComponent<eng::ui::Text>();
        adButton = &hud.createChild("AdButton");
        adButton->addComponent<eng::ui::Button>();
        nitro = &hud.addComponent<NosScript>();
        nitro->NOsSliderImage = gauge;
        nitro->NosTxt = label;
        nitro->AdButton = adButton;
        step();
    }

    void press() { nitro->OnPointerDown(eng::PointerEvent{}); }
    void release() { nitro->OnPointerUp(eng::PointerEvent{}); }
    bool boosting() const { return plane.controller->Bost(); }
    int stock() const { return meta::GameCurrency::GetTotalNOs(); }
    // Frames until the boost goes off (at most `limit`).
    int framesWhileBoosting(int limit) {
        int frames = 0;
        while (boosting() && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
    // Shown with the button usable and the ad hidden, or the other way round.
    void expectButtons(bool usable) const {
        EXPECT_EQ(button->interactable, usable);
        EXPECT_EQ(adButton->activeSelf(), !usable);
    }

    eng::LogCapture log;
    test::TestPlane plane;
    eng::ParticleSystem* windLines = nullptr;
    eng::ui::Button* button = nullptr;
    eng::ui::Image* gauge = nullptr;
    eng::ui::Text* label = nullptr;
    eng::SceneObject* adButton = nullptr;
    NosScript* nitro = nullptr;
};

TEST_F(NitroTest, WithoutChargesTheButtonOffersTheAdAndAPressDoesNothing) {
    build(0);
    EXPECT_EQ(nitro->PlaneController.get(), plane.controller);
    EXPECT_EQ(label->text, "0");
    expectButtons(false);
    EXPECT_FALSE(log.contains("Off"));

    press();
    steps(10);
    EXPECT_FALSE(boosting());
    EXPECT_FALSE(windLines->isPlaying());
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);

    // A release stops the boost and the wind whatever the stock.
    plane.controller->setBost(true);
    windLines->play();
    release();
    EXPECT_FALSE(boosting());
    EXPECT_FALSE(windLines->isPlaying());
}

TEST_F(NitroTest, HoldingAFullChargeLastsTenSecondsThenTakesOneCharge) {
    build(2);
    EXPECT_EQ(label->text, "2");
    expectButtons(true);
    EXPECT_EQ(log.count("Off"), 1);

    press();
    EXPECT_TRUE(boosting());
    EXPECT_TRUE(windLines->isPlaying());
    steps(495);  // 9.9 s
    EXPECT_TRUE(boosting());
    EXPECT_NEAR(gauge->fillAmount(), 0.01f, 1e-3f);
    EXPECT_EQ(stock(), 2);

    const int more = framesWhileBoosting(20);
    EXPECT_NEAR(495 + more, 500, 1) << "empty after 10 s of held boost";
    // All in the frame the gauge ran empty:
    EXPECT_EQ(stock(), 1);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_FALSE(windLines->isPlaying());
    EXPECT_EQ(label->text, "1");
    expectButtons(true);
    EXPECT_EQ(log.count("Off"), 2);
}

TEST_F(NitroTest, ReleasingKeepsTheGaugeAndTheLastChargeEndsWhileStillHeld) {
    build(1);
    press();
    steps(200);  // 4 s
    release();
    EXPECT_FALSE(boosting());
    EXPECT_FALSE(windLines->isPlaying());
    EXPECT_NEAR(gauge->fillAmount(), 0.6f, 1e-3f);
    steps(100);
    EXPECT_NEAR(gauge->fillAmount(), 0.6f, 1e-3f) << "the gauge stays put while released";
    EXPECT_EQ(stock(), 1);

    press();
    steps(295);  // 5.9 s of the second press
    EXPECT_TRUE(boosting());
    const int more = framesWhileBoosting(20);
    EXPECT_NEAR(295 + more, 300, 1) << "empty after 4 + 6 s";
    EXPECT_EQ(stock(), 0);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_FALSE(windLines->isPlaying());
    EXPECT_EQ(label->text, "0");
    expectButtons(false);

    steps(100);  // still held: the next charge needs a new press, and there is none
    EXPECT_FALSE(boosting());
    EXPECT_EQ(stock(), 0);
}

TEST_F(NitroTest, ARewardedChargeRefillsTheGaugeWithoutTakingOne) {
    build(1);
    press();
    steps(350);  // 7 s
    ASSERT_NEAR(gauge->fillAmount(), 0.3f, 1e-3f);

    nitro->AddNOs();
    EXPECT_EQ(stock(), 2);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    EXPECT_EQ(label->text, "2");
    release();

    // From an empty stock the reward brings the button back.
    meta::prefs().setInt("PlaneNOs", 0);
    nitro->AddNOs();
    EXPECT_EQ(stock(), 1);
    expectButtons(true);
}

TEST_F(NitroTest, TheDrainFollowsTheFrameTime) {
    build(1);
    press();
    const double frame = 1.0 / 30.0;
    step(frame);
    EXPECT_NEAR(gauge->fillAmount(), 1.0f - 0.1f / 30.0f, 1e-5f);
    steps(89, frame);  // 3 s in all
    EXPECT_NEAR(gauge->fillAmount(), 0.7f, 1e-4f);
}

}  // namespace
}  // namespace flight
