// Rate-us, more games and the header shift.
#include <gtest/gtest.h>

#include "engine/ui/RectLayout.h"
#include "meta/AdjustHeader.h"
#include "meta/MoreGames.h"
#include "meta/RateUs.h"
#include "tests/meta/ScreenTestSupport.h"

namespace meta {
namespace {

// Builds the rate-us dialog, the more-games button and the header shifter as bare scene objects
// and checks what a player would cause through them. Each case wires a component's fields by hand,
// steps a frame where start-up code has to run first, then presses buttons or calls the component.
// Results are read back from active flags, anchored positions and the links recorded by the
// platform services.
class SmallMenusTest : public test::ScreenFixture {
protected:
    RateUs& makeRateUs() {
        auto& r = scene->createObject("RateUs").addComponent<RateUs>();
        r.RateUsButton = &scene->createObject("Open").addComponent<eng::ui::Button>();
        r.RateUsPanel = &scene->createObject("Panel");
        // Both lists are filled in the same order, so index i of each belongs to the rating of i +
        // 1 stars.
        for (int i = 0; i < 5; ++i) {
            r.Stars.push_back(&r.RateUsPanel->createChild("Star"));
            r.StarActiveButton.push_back(&r.RateUsPanel->createChild("StarButton").addComponent<eng::ui::Button>());
        }
        step();
        return r;
    }
    int starsShown(const RateUs& r) const {
        int n = 0;
        // Counts each star's own flag, because the panel is already closed when the count is taken
        // and that must not hide the result.
        for (const auto& s : r.Stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(SmallMenusTest, RateUsOpensTheStorePageOnlyForFourStarsOrMore) {
    struct Case {
        int button;
        bool opensStore;
    };
    for (const Case c : {Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.button + 1);
        // The recorder is shared by the rounds, so it is emptied first; otherwise the link opened
        // for four stars would still be listed when five are pressed.
        platform->linkOpener().clearOpenedLinks();
        RateUs& r = makeRateUs();
        EXPECT_FALSE(r.RateUsPanel->activeSelf());
        press(*r.RateUsButton);
        EXPECT_TRUE(r.RateUsPanel->activeSelf());
        press(*r.StarActiveButton[std::size_t(c.button)]);
        EXPECT_EQ(starsShown(r), c.button + 1);
        EXPECT_FALSE(r.RateUsPanel->activeSelf());
        const std::vector<std::string> expected =
            c.opensStore ? std::vector<std::string>{platform->config().storePageUrl()} : std::vector<std::string>{};
        EXPECT_EQ(platform->openedLinks(), expected);
        r.object().destroy();
    }
    EXPECT_EQ(platform->config().storePageUrl(), platform->config().storeHost + "/store/apps/details?id=" +
                                                     platform->config().packageId);
}

TEST_F(SmallMenusTest, MoreGamesOpensTheDeveloperPageOrItsOwnLink) {
    eng::SceneObject& o = scene->createObject("MoreGames");
    auto& button = o.addComponent<eng::ui::Button>();
    auto& more = o.addComponent<MoreGames>();
    EXPECT_EQ(more.MoreGamesLink, platform->config().developerPageUrl());
    step();
    press(button);
    // The link is replaced between two presses to show that it is read at press time and not fixed
    // at start.
    more.MoreGamesLink = "https://example.org/games";
    press(button);
    EXPECT_EQ(platform->openedLinks(),
              (std::vector<std::string>{platform->config().developerPageUrl(), "https://example.org/games"}));
}

TEST_F(SmallMenusTest, HeaderShiftsDownAndBack) {
    auto& header = scene->createObject("Header").addComponent<AdjustHeader>();
    std::vector<eng::Vec2> start = {{10.0f, -40.0f}, {-300.0f, 25.5f}};
    for (eng::Vec2 p : start) {
        auto& rect = scene->createObject("Element").addComponent<eng::ui::RectLayout>();
        rect.anchoredPosition = p;
        header.rectTransforms.push_back(&rect);
    }
    EXPECT_EQ(AdjustHeader::instance.get(), &header);
    // Moves down by subtracting from y alone: -40 - 50 = -90 and 25.5 - 50 = -24.5.
    header.SetHeight(50.0f);
    EXPECT_EQ(header.rectTransforms[0]->anchoredPosition, eng::Vec2(10.0f, -90.0f));
    EXPECT_EQ(header.rectTransforms[1]->anchoredPosition, eng::Vec2(-300.0f, -24.5f));
    header.ResetDefaultHeight(50.0f);
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(header.rectTransforms[i]->anchoredPosition, start[i]);
}

}  // namespace
}  // namespace meta
