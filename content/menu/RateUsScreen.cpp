/*
 * Builds the rating pop-up under a holder that carries the RateUs component, and fills that
 * component's references: the opening button, the star buttons, their lit stars and the panel. The
 * dimmer is a child of the holder, so hiding the pop-up leaves the component's own object active.
 */
#include "content/menu/RateUsScreen.h"

#include "content/game/ContentArt.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "meta/RateUs.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

void RateUsScreen::build(MenuWidgets& w, SceneObject& root, ui::Button& openButton) {
    SceneObject& holder = w.group(root, kRateUsName);
    auto& rate = holder.addComponent<meta::RateUs>();
    rate.RateUsButton = &openButton;

    SceneObject& popup = w.popup(holder, kRateUsPanelName, w.text("rateTitle"));
    // RateUs hides it on its first frame; until then it is hidden already.
    SceneObject& panel = MenuWidgets::panelOf(popup);
    ui::Text& text = w.label(panel, "Text", w.text("rateText"), "popup.text", false);
    text.alignment = ui::TextAlign::Top;
    const MenuRect& s = w.data.rect("rate.stars");
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star with steps of 1.15 widths: for stars 100 wide the
        // offsets are -230, -115, 0, 115 and 230.
        const eng::Vec2 at{s.at.x + (float(i) - 2.0f) * s.size.x * 1.15f, s.at.y};
        ui::RectLayout& r = ui::makeElement(panel, rateStarButtonName(i), s.anchor, at, s.size);
        ui::Image& slot = r.object().addComponent<ui::Image>();
        slot.sprite = game::ContentArt::star();
        slot.color = w.data.color("starOff");
        slot.preserveAspect = true;
        ui::Button& b = r.object().addComponent<ui::Button>();
        b.applyTheme(w.theme);
        // This button is not made by MenuWidgets::button(), so it has to join the click group
        // here.
        w.clickButtons.emplace_back(&b);
        rate.StarActiveButton.emplace_back(&b);
        // The lit star covers the dark slot at the same size and starts hidden. It is added to
        // Stars in the same pass as its button, so index i means the same star in both lists.
        ui::Image& star = w.icon(r.object(), "Star", game::ContentArt::star(), w.data.color("starOn"), {0.5f, 0.5f}, {0.0f, 0.0f}, s.size);
        star.object().setActive(false);
        rate.Stars.emplace_back(&star.object());
    }
    w.button(panel, "Rate Us Later Button", w.text("later"), "popup.single", ui::ButtonStyle::Secondary)
        .onClick.addConfigured(MenuWidgets::show(popup, false));
    rate.RateUsPanel = &popup;
}

}  // namespace content
