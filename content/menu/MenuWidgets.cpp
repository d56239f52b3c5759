/*
 * Turns the rectangle keys of the menu data into placed widgets: the keyed makers look up a
 * MenuRect and pass its anchor, offset and size to the engine's UI builder with the shared theme.
 * Buttons made through button() are also collected in clickButtons, so the caller can hand the
 * whole group over once the screens are built. A pop-up is a dimmer with a panel as its child:
 * show() switches the dimmer, and panelOf() finds the panel to fill.
 */
#include "content/menu/MenuWidgets.h"

#include "content/game/ContentArt.h"
#include "meta/SoundManager.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

namespace {

// Shared by popup(), which creates the child, and panelOf(), which finds it by this name and
// dereferences the result, so panelOf() may only be given an object that popup() returned.
constexpr const char* kPopupPanel = "Panel";

}  // namespace

ui::RectLayout& MenuWidgets::element(SceneObject& parent, const std::string& name, const std::string& rectKey) const {
    // The lookup is a map at(), so an unknown key throws instead of giving a default rectangle.
    const MenuRect& r = data.rect(rectKey);
    return ui::makeElement(parent, name, r.anchor, r.at, r.size);
}

ui::Text& MenuWidgets::label(SceneObject& parent, const std::string& name, const std::string& text, const std::string& rectKey,
                             bool bold) const {
    const MenuRect& r = data.rect(rectKey);
    return ui::makeLabel(parent, name, text, theme, r.anchor, r.at, r.size, r.font > 0.0f ? r.font : theme.bodySize, bold);
}

ui::Button& MenuWidgets::button(SceneObject& parent, const std::string& name, const std::string& text, const std::string& rectKey,
                                ui::ButtonStyle style) {
    const MenuRect& r = data.rect(rectKey);
    ui::Button& b = ui::makeButton(parent, name, text, theme, r.anchor, r.at, r.size, style);
    // makeButton takes no font size, so a rectangle's own size is set afterwards on the "Label"
    // child; font 0 keeps what the theme gave.
    if (r.font > 0.0f)
        if (SceneObject* l = b.object().findChild("Label"))
            if (auto* t = l->getComponent<ui::Text>()) t->fontSize = r.font;
    clickButtons.emplace_back(&b);
    return b;
}

ui::Image& MenuWidgets::panel(SceneObject& parent, const std::string& name, const std::string& rectKey) const {
    const MenuRect& r = data.rect(rectKey);
    return ui::makePanel(parent, name, theme, r.anchor, r.at, r.size);
}

ui::Image& MenuWidgets::icon(SceneObject& parent, const std::string& name, std::shared_ptr<const eng::Image> sprite,
                             eng::Color color, eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) const {
    ui::RectLayout& r = ui::makeElement(parent, name, anchor, at, size);
    ui::Image& img = r.object().addComponent<ui::Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    img.preserveAspect = true;
    // Icons lie on top of buttons and counters, so they must not take the pointer from what is
    // beneath them.
    img.raycastTarget = false;
    return img;
}

SceneObject& MenuWidgets::group(SceneObject& parent, const std::string& name) const {
    return ui::makeStretched(parent, name).object();
}

SceneObject& MenuWidgets::popup(SceneObject& parent, const std::string& name, const std::string& title,
                                const std::string& rectKey) const {
    SceneObject& dim = ui::makeStretched(parent, name).object();
    dim.addComponent<ui::Image>().color = data.color("dim");
    ui::Image& p = panel(dim, kPopupPanel, rectKey);
    label(p.object(), "Title", title, "popup.title");
    // Hiding the dimmer hides the title and panel with it, so one setActive on the returned object
    // opens or closes the whole pop-up.
    dim.setActive(false);
    return dim;
}

MenuWidgets::CoinHeader MenuWidgets::coinHeader(SceneObject& parent, const std::string& prefix) {
    const MenuRect& r = data.rect("header.coins");
    ui::Image& pill = ui::makePanel(parent, prefix + " Coin Counter", theme, r.anchor, r.at, r.size);
    pill.color = data.color("header");
    // Half the height as radius rounds the ends fully: a counter 80 high gets radius 40.
    pill.cornerRadius = r.size.y * 0.5f;
    pill.raycastTarget = false;
    // Leaves 10 units around the coin: at height 80 it is 60 wide and spans 10 to 70 from the left
    // edge.
    icon(pill.object(), "Coin", game::ContentArt::coin(), data.color("coins"), {0.0f, 0.5f}, {10.0f, 0.0f},
         {r.size.y - 20.0f, r.size.y - 20.0f});
    // The width keeps the amount clear of the coin: for 300 x 80 it is 300 - 80 - 24 = 196,
    // spanning 80 to 276 from the left.
    ui::Text& coins = ui::makeLabel(pill.object(), "Coins", "0", theme, {1.0f, 0.5f}, {-24.0f, 0.0f},
                                    {r.size.x - r.size.y - 24.0f, r.size.y}, r.font > 0.0f ? r.font : theme.bodySize * 1.1f, true);
    coins.alignment = ui::TextAlign::Right;
    coins.color = data.color("coins");
    ui::Button& plus = button(parent, prefix + " Coin Plus Button", text("coinPlus"), "header.coinPlus", ui::ButtonStyle::Success);
    return {&coins, &plus};
}

void MenuWidgets::clickOnPress(ui::Button& button) const {
    // The effect's name is copied into the listener, and the sound manager is looked up at each
    // press, so a press without one is silent.
    button.onClick.addConfigured(eng::Action(std::function<void()>([name = data.buttonSound] {
        if (meta::SoundManager* sound = meta::SoundManager::instance.get()) sound->PlaySound(name, 1.0f);
    })));
}

eng::Action MenuWidgets::show(SceneObject& object, bool shown) {
    return eng::Action(std::function<void()>([target = eng::Handle<SceneObject>(&object), shown] {
        if (SceneObject* o = target.get()) o->setActive(shown);
    }));
}

SceneObject& MenuWidgets::panelOf(SceneObject& popup) { return *popup.findChild(kPopupPanel); }

}  // namespace content
