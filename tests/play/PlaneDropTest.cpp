// The try-a-plane offer after a win: which plane is offered, the delayed
// close button, and the trial a watched ad pays for.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/PlayerSelection.h"
#include "meta/Prefs.h"
#include "play/PlaneDropManager.h"
#include "services/ads/AdManager.h"
#include "tests/play/LoaderTestSupport.h"

namespace play {
namespace {

// Works in the bare scene that PlayFixture creates, with neither launch() nor a level, so the
// offer is tested apart from the run that would lead to it.
class PlaneDropTest : public test::LoaderFixture {
protected:
    // The offer panel with five planes; planes 0 and 4 are unlocked by content.
    PlaneDropManager& makeOffer() {
        eng::SceneObject& panel = scene->createObject("RewardPanel");
        // Inactive while the fields are filled in, so the manager comes to life at setActive(true)
        // below with its references in place.
        panel.setActive(false);
        auto& offer = panel.addComponent<PlaneDropManager>();
        offer.RewardPanel = &panel;
        offer.PlaneCard = &panel.createChild("PlaneCard");
        offer.PlaneCard->setActive(false);
        offer.TapText = &panel.createChild("TapText");
        // Created beside the offer panel and not under it, so it can be shown while the offer is
        // hidden.
        offer.WonPanel = &scene->createObject("WonPanel");
        offer.WonPanel->setActive(false);
        eng::SceneObject& cross = panel.createChild("Cross");
        cross.setActive(false);
        offer.CrossButton = &cross.addComponent<eng::ui::Button>();
        offer.PlayerToUnlock = &offer.PlaneCard->createChild("Picture").addComponent<eng::ui::Image>();
        offer.PlayerToUnlock2 = &offer.PlaneCard->createChild("Picture2").addComponent<eng::ui::Image>();
        for (int i = 0; i < 5; ++i) {
            // One pixel per picture is enough, since the tests tell pictures apart by pointer and
            // not by content.
            auto picture = std::make_shared<eng::Image>();
            picture->width = picture->height = 1;
            picture->rgba.assign(4, std::uint8_t(40 * i));
            pictures.push_back(picture);
            // The list index is the plane number, the same index that pictures uses.
            offer.Planes.push_back({pictures.back(), i == 0 || i == 4});
        }
        panel.setActive(true);
        step();
        return offer;
    }
    // Calls the handler directly, so no pointer position or layout is involved.
    void pressPanel(PlaneDropManager& offer) { offer.onPointerDown(eng::PointerEvent{}); }
    bool crossShown(PlaneDropManager& offer) const { return offer.CrossButton->object().activeSelf(); }

    std::vector<std::shared_ptr<const eng::Image>> pictures;
};

TEST_F(PlaneDropTest, OffersTheFirstPlaneNotYetReached) {
    struct Case {
        std::optional<int> stored;
        int offered;
    };
    // The absent case has to come first: the number stored by a later case stays in the prefs for
    // the rest of the loop.
    for (const Case c : {Case{std::nullopt, 1}, Case{2, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) meta::prefs().setInt("LevelUnlockNumber", *c.stored);
        PlaneDropManager& offer = makeOffer();
        EXPECT_EQ(offer.PlaneNumber, c.offered);
        EXPECT_EQ(offer.PlayerToUnlock->sprite, pictures[std::size_t(c.offered)]);
        EXPECT_EQ(offer.PlayerToUnlock2->sprite, pictures[std::size_t(c.offered)]);
        // With 2 stored, planes 1 and 2 are locked by content, so the offer itself must have
        // marked them as unlocked.
        for (int i = 0; i < c.offered; ++i) EXPECT_TRUE(offer.Planes[std::size_t(i)].IsUnlock) << i;
        EXPECT_TRUE(offer.RewardPanel->activeSelf());
        offer.object().destroy();
        // makeOffer appends five pictures on each call; without clearing, the indices would still
        // point at the pictures of the previous case.
        pictures.clear();
        step();
    }
}

TEST_F(PlaneDropTest, StoredNumberPastTheLastPlaneGivesWayToTheWinPanel) {
    // Five planes have the indices 0 to 4, so 7 leaves nothing to offer.
    meta::prefs().setInt("LevelUnlockNumber", 7);
    PlaneDropManager& offer = makeOffer();
    EXPECT_FALSE(offer.RewardPanel->activeSelf());
    EXPECT_TRUE(offer.WonPanel->activeSelf());
    EXPECT_EQ(meta::prefs().getInt("LevelUnlockNumber"), 7) << "nothing rewritten";
}

TEST_F(PlaneDropTest, CloseButtonAppearsFiveSecondsAfterTheFirstPress) {
    PlaneDropManager& offer = makeOffer();
    EXPECT_FALSE(offer.PlaneCard->activeSelf());
    pressPanel(offer);
    EXPECT_TRUE(offer.PlaneCard->activeSelf());
    EXPECT_FALSE(offer.TapText->activeSelf());
    // The presses and waits add up to 4.9 s without the button and 5.1 s with it. Had the second
    // press restarted the wait, it would not appear before 8 s.
    runFor(3.0);
    pressPanel(offer);  // does not start the wait again
    EXPECT_FALSE(crossShown(offer));
    runFor(1.9);
    EXPECT_FALSE(crossShown(offer));
    runFor(0.2);
    EXPECT_TRUE(crossShown(offer));

    offer.CrossButton->onClick.invoke();
    EXPECT_FALSE(offer.RewardPanel->activeSelf());
    EXPECT_TRUE(offer.WonPanel->activeSelf());
}

TEST_F(PlaneDropTest, DeclinedAdChangesNothingAndAWatchedOneStartsTheTrial) {
    startAds();
    meta::prefs().setInt("LevelUnlockNumber", 2);
    meta::CarPrefs::SelectCar(1);
    PlaneDropManager& offer = makeOffer();
    ASSERT_EQ(offer.PlaneNumber, 3);

    // The ad has to be loaded before the button is pressed, because endRewarded expects one on
    // screen a frame later.
    rewardedReady();
    offer.RewardButton();
    step();
    endRewarded(false);
    // All four values are checked against their state before the ad, since the same offer is used
    // again for the watched one.
    EXPECT_FALSE(meta::GameCurrency::TryPlane);
    EXPECT_EQ(meta::CarPrefs::GetSelectedCar(), 1);
    EXPECT_EQ(meta::prefs().getInt("LevelUnlockNumber"), 2);
    EXPECT_FALSE(offer.Planes[3].IsUnlock);

    runFor(0.2);  // the handler asks for the next ad
    rewardedReady();
    offer.RewardButton();
    step();
    endRewarded(true);
    EXPECT_TRUE(meta::GameCurrency::TryPlane);
    EXPECT_TRUE(offer.Planes[3].IsUnlock);
    EXPECT_EQ(meta::prefs().getInt("LevelUnlockNumber"), 3);
    EXPECT_EQ(meta::PlayerSelection::Var, 3);
    EXPECT_EQ(meta::CarPrefs::GetSelectedCar(), 3);
    // The plane selected before the trial is kept here; the default of -1 tells a missing entry
    // from a stored 1.
    EXPECT_EQ(meta::prefs().getInt("LastCar", -1), 1);
}

}  // namespace
}  // namespace play
