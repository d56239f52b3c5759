// Where the Test Course's tutorial card sits against the rest of the HUD: on
// every page, through its pop, at landscape, wide, tall and narrow screens,
// it covers no instrument, readout or control (whether or not that one shows
// at the moment: the pages and the phases are not tied to each other here);
// the check point banner and the boundary warning, which share its band of
// the screen, draw over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/game/TestCourseHud.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectLayout.h"
#include "play/HUDHandle.h"
#include "play/TutorialPages.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {

struct Screen {
    int width;
    int height;
    const char* what;
};

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    constexpr float kTouch = 0.5f;  // pixels: sharing an edge is not covering
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h && b.y + kTouch < a.y + a.h;
}

std::string describe(const eng::Rect& r) {
    std::ostringstream out;
    out << "(" << int(r.x) << ", " << int(r.y) << ", " << int(r.w) << " x " << int(r.h) << ")";
    return out.str();
}

struct TutorialCardLayout : TestCourseFixture {
    // One HUD element and everything drawn on it (key hints and captions stick out of their buttons).
    struct Drawn {
        std::string name;
        std::vector<const eng::ui::RectLayout*> parts;
    };

    std::vector<Drawn> instruments() {
        std::vector<Drawn> out;
        const auto add = [&](eng::SceneObject& o) {
            Drawn d{o.name(), {}};
            for (const eng::ui::RectLayout* r : o.getComponentsInChildren<eng::ui::RectLayout>(true)) d.parts.push_back(r);
            out.push_back(std::move(d));
        };
        // The group itself fills the screen: its gauges are what is drawn.
        for (const auto& child : find(game::kInstrumentsName).children()) add(*child);
        for (const char* name : {"Race Info", game::kPauseButtonName, game::kCameraButtonName, game::kWalkJoystickName,
                                 game::kFlightJoystickName, game::kThrottleName, game::kBrakeButtonName, game::kNitroName,
                                 game::kEnterPlaneButtonName})
            add(find(name));
        return out;
    }
};

TEST_F(TutorialCardLayout, NoPageCoversAnInstrumentReadoutOrControlAtAnyScreenShape) {
    const Screen screens[] = {
        {1280, 720, "16:9 landscape"}, {2400, 1080, "wide phone"}, {2560, 1080, "21:9"},  {1024, 768, "4:3 tablet"},
        {800, 720, "narrow window"},   {720, 1280, "tall phone"},  {480, 800, "small tall phone"},
    };
    tap();  // the first run: the tutorial shows from here
    ASSERT_TRUE(hud().TutorialObject->activeInHierarchy());
    auto* pages = hud().TutorialObject->getComponent<play::TutorialPages>();
    auto* animator = hud().TutorialObject->getComponent<eng::Animator>();
    ASSERT_TRUE(pages && animator);
    const std::vector<Drawn> drawn = instruments();
    ASSERT_GE(drawn.size(), 12u);
    const eng::ScreenSize played = engine.screen();

    for (int page = 0; page < static_cast<int>(pages->pages.size()); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        animator->setInteger("Tutorial", page);
        eng::SceneObject& pageObject = *pages->pages[static_cast<std::size_t>(page)].get();
        const auto* card = pageObject.findChild("Card")->getComponent<eng::ui::RectLayout>();
        const eng::SceneObject* pointer = pageObject.findChild("Pointer");
        float largest = 0.0f;
        // Past the pop's overshoot and its settling.
        for (int frame = 0; frame < 30; ++frame) {
            step();
            ASSERT_EQ(pages->shownPage(), page);
            largest = std::max(largest, card->sizeDelta.x);
            for (const Screen& s : screens) {
                engine.screen().width = s.width;
                engine.screen().height = s.height;
                const eng::Rect c = card->screenBounds();
                std::string covered;
                for (const Drawn& d : drawn)
                    for (const eng::ui::RectLayout* part : d.parts)
                        if (covered.empty() && overlaps(c, part->screenBounds()))
                            covered = d.name + "'s " + part->object().name() + " " + describe(part->screenBounds());
                if (pointer && covered.empty() && overlaps(c, pointer->getComponent<eng::ui::RectLayout>()->screenBounds()))
                    covered = "the page's own pointer";
                EXPECT_TRUE(covered.empty()) << s.what << ", frame " << frame << ": the card " << describe(c) << " covers " << covered;
                // Readable: the whole card on the screen.
                EXPECT_GE(c.x, 0.0f) << s.what;
                EXPECT_LE(c.x + c.w, float(s.width)) << s.what;
                EXPECT_GE(c.y, 0.0f) << s.what;
                EXPECT_LE(c.y + c.h, float(s.height)) << s.what;
            }
            engine.screen() = played;
            if (HasFailure()) return;
        }
        EXPECT_GT(largest, card->sizeDelta.x) << "the pop was checked at its largest";
    }
}

TEST_F(TutorialCardLayout, TheCheckPointBannerAndTheBoundaryWarningDrawOverTheCard) {
    // They share the card's band of the screen; the HUD draws its children in order.
    const auto& children = find(game::kHudName).children();
    const auto drawnAt = [&](const std::string& name) {
        const auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c->name() == name; });
        EXPECT_NE(it, children.end()) << name;
        return it - children.begin();
    };
    EXPECT_LT(drawnAt(game::kTutorialName), drawnAt(game::kCheckPointBannerName));
    EXPECT_LT(drawnAt(game::kTutorialName), drawnAt("Boundary Warning"));
}

}  // namespace
}  // namespace content::test
