/*
 * Fills the level panel from the level selection records. For each record, build stores a scene
 * reference in the LevelSelection component and makes one button in a horizontal scroll, whose
 * Level component receives its marker, number, stars, lock and reward button. All buttons belong
 * to a single mode that refers to the scroll and its content. The home button and the coin counter
 * go to the main menu, the back button to the selection.
 */
#include "content/menu/LevelSelectionScreen.h"

#include <charconv>

#include "content/ContentLibrary.h"
#include "content/game/ContentArt.h"
#include "play/UiMotion.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "engine/anim/Animator.h"
#include "meta/Level.h"
#include "meta/LevelSelection.h"
#include "meta/MainMenu.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

namespace {

// The numbered gameplay scenes are "Scene " + number; any other scene (a
// developer course) is named in full.
meta::GameMangerHandler record(const LevelSelectionRecord& r) {
    // Either SceneNumber or SceneName is set below, and the other keeps its default.
    meta::GameMangerHandler h;
    h.LevelIndex = r.level;
    constexpr std::string_view prefix = "Scene ";
    const std::string_view name = r.scene;
    int number = 0;
    const char* end = name.data() + name.size();
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        // Takes the rest of the name as a number only if it is written the plain way. "Scene 7"
        // gives 7, but "Scene 7b" stops before the end and "Scene 07" turns back into "7", so both
        // keep their full name. A number too large for int fails through ec.
        const auto [at, ec] = std::from_chars(name.data() + prefix.size(), end, number);
        if (ec == std::errc() && at == end && number >= 0 && std::to_string(number) == name.substr(prefix.size())) {
            h.SceneNumber = number;
            return h;
        }
    }
    h.SceneName = r.scene;
    return h;
}

void buildLevelButton(MenuWidgets& w, SceneObject& content, int index) {
    const MenuSceneData& d = w.data;
    const eng::Vec2 size = d.levelButtonSize;
    // This x is the button's centre: with a width of 300 and a gap of 40, index 0 lies at 40 + 150
    // = 190 and index 1 at 530. The content width in build relies on the same spacing.
    const eng::Vec2 at{d.levelButtonGap + float(index) * (size.x + d.levelButtonGap) + size.x * 0.5f, 0.0f};
    ui::RectLayout& holder = ui::makeElement(content, levelName(index), {0.0f, 0.5f}, at, size);
    // Pivot in the middle: snapping to a level puts its centre at the content's
    // anchor, the middle of the view, and the pulse grows it from its centre.
    holder.pivot = {0.5f, 0.5f};
    auto& level = holder.object().addComponent<meta::Level>();

    // Behind the button: a gold halo with a tab below it.
    const float tab = d.rect("level.state").size.y + 8.0f;
    ui::RectLayout& marker = ui::makeStretched(holder.object(), kLevelCurrentMarkerName);
    // Negative insets push the halo out past the button: by 12 on three sides and by the tab's
    // height on the side where the state text sits.
    marker.stretch(-12.0f, -tab, -12.0f, -12.0f);
    auto& halo = marker.object().addComponent<ui::Image>();
    halo.color = d.color("current");
    halo.cornerRadius = w.theme.buttonRadius + 12.0f;
    halo.gloss = true;
    halo.raycastTarget = false;
    ui::Text& play = w.label(marker.object(), "Text", w.text("current"), "level.state");
    play.color = w.theme.text;
    level.CurrentLevelActiveObject = &marker.object();

    // The reward button sits beside the level's button, not on it, so a
    // closed level's grey does not grey it too.
    ui::Button& button = ui::makeButton(holder.object(), levelButtonName(index), "", w.theme, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    button.layout()->stretch();
    SceneObject& o = button.object();
    level.LevelButton = &button;
    level.LevelNoText = &w.label(o, "Number", "", "level.number");

    const MenuRect& s = d.rect("level.stars");
    for (int j = 0; j < 3; ++j) {
        // At a width of 60 the stars lie 63 apart, with the middle one raised by 14. Each lit star
        // covers a grey slot at the same spot, so hiding the lit one reveals the slot.
        const eng::Vec2 starAt{s.at.x + (float(j) - 1.0f) * s.size.x * 1.05f, s.at.y + (j == 1 ? 14.0f : 0.0f)};
        w.icon(o, "Star Slot " + std::to_string(j + 1), game::ContentArt::star(), d.color("starOff"), s.anchor, starAt, s.size);
        level.Stars.emplace_back(
            &w.icon(o, "Star " + std::to_string(j + 1), game::ContentArt::star(), d.color("starOn"), s.anchor, starAt, s.size));
    }

    ui::RectLayout& lock = ui::makeStretched(o, kLevelLockedName);
    auto& shade = lock.object().addComponent<ui::Image>();
    shade.color = d.color("locked");
    shade.cornerRadius = w.theme.buttonRadius;
    // The shade covers the whole button but takes no pointer, so it does not catch presses meant
    // for what lies under it.
    shade.raycastTarget = false;
    ui::makeLabel(lock.object(), "Text", w.text("locked"), w.theme, {0.5f, 0.5f}, {0.0f, 10.0f}, {size.x - 20.0f, 90.0f},
                  d.rect("level.state").font > 0.0f ? d.rect("level.state").font : w.theme.bodySize, true);
    level.Locked = &lock.object();

    ui::Button& reward = ui::makeButton(holder.object(), kLevelRewardButtonName, w.text("unlockLevel"), w.theme, d.rect("level.reward").anchor,
                                        d.rect("level.reward").at, d.rect("level.reward").size, ui::ButtonStyle::Success);
    if (SceneObject* l = reward.object().findChild("Label"))
        if (auto* t = l->getComponent<ui::Text>(); t && d.rect("level.reward").font > 0.0f) t->fontSize = d.rect("level.reward").font;
    w.clickOnPress(reward);
    reward.object().setActive(false);
    level.RewardedButton = &reward;

    // The animator and UiMotion sit on the holder, so marker, button and reward button pulse
    // together.
    auto& animator = holder.object().addComponent<eng::Animator>();
    animator.setController(w.library.controller(d.levelPulse));
    holder.object().addComponent<play::UiMotion>().target = &holder;
}

}  // namespace

void LevelSelectionScreen::build(MenuWidgets& w, meta::MainMenu& menu, SceneObject& panel) {
    auto& selection = panel.addComponent<meta::LevelSelection>();
    w.label(panel, "Title", w.text("levelsTitle"), "levels.title");

    const std::vector<LevelSelectionRecord>& records = w.library.levelSelection();
    const eng::Vec2 size = w.data.levelButtonSize;
    // One gap before the first button and one after each: three buttons of 300 with gaps of 40
    // need 40 + 3 * 340 = 1060.
    const float width = w.data.levelButtonGap + float(records.size()) * (size.x + w.data.levelButtonGap);
    const MenuRect& r = w.data.rect("levels.scroll");
    ui::ScrollView& scroll = ui::makeHorizontalScrollView(panel, kLevelScrollName, w.theme, r.anchor, r.at, r.size, width);
    // Content anchored at the view's middle (see the buttons' pivot).
    scroll.content->anchorMin.x = scroll.content->anchorMax.x = 0.5f;
    // Makes up for the anchor in the middle by moving the content back half a view, such as -800
    // for a view 1600 wide.
    scroll.content->anchoredPosition.x = -r.size.x * 0.5f;
    meta::Mode mode;
    mode.Name = "Career";
    mode.Parent = &scroll.content->object();
    mode.scroll = &scroll;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Record and button are added in the same pass, so Levels[i] and the i-th button belong
        // together; skipping one of them would shift all that follow.
        selection.Levels.push_back(record(records[i]));
        buildLevelButton(w, scroll.content->object(), int(i));
    }
    selection.Modes.push_back(std::move(mode));

    selection.BackButton = &w.button(panel, kLevelsBackButtonName, w.text("levelsBack"), "levels.back", ui::ButtonStyle::Secondary);
    menu.MainMenuButtons.emplace_back(&w.button(panel, kLevelsHomeButtonName, w.text("home"), "levels.home", ui::ButtonStyle::Secondary));
    const MenuWidgets::CoinHeader header = w.coinHeader(panel, "Levels");
    menu.TotalCoins->emplace_back(header.coins);
    menu.PlusCoins.emplace_back(header.plus);
}

}  // namespace content
