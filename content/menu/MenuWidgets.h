#pragma once
// What every menu screen is built with: the theme, the menu's data (texts,
// colours and rectangles by key) and one-line makers for its labels, buttons,
// panels and pop-ups, each placed by a rectangle key of the menu file. Every
// button made here joins `clickButtons`, the group the sound manager gives
// the click effect (level buttons play it themselves).
#include <string>
#include <vector>

#include "content/menu/MenuSceneData.h"
#include "engine/core/Action.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiBuilder.h"

namespace content {

class ContentLibrary;

class MenuWidgets {
public:
    MenuWidgets(eng::Scene& scene, const ContentLibrary& library, const MenuSceneData& data, const eng::ui::UiTheme& theme)
        : scene(scene), library(library), data(data), theme(theme) {}

    eng::Scene& scene;
    const ContentLibrary& library;
    const MenuSceneData& data;
    const eng::ui::UiTheme& theme;
    std::vector<eng::Handle<eng::ui::Button>> clickButtons;

    const std::string& text(const std::string& key) const { return data.text(key); }

    // An element, label or button placed by the rectangle `rectKey`.
    eng::ui::RectLayout& element(eng::SceneObject& parent, const std::string& name, const std::string& rectKey) const;
    eng::ui::Text& label(eng::SceneObject& parent, const std::string& name, const std::string& text, const std::string& rectKey,
                         bool bold = true) const;
    eng::ui::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& text,
                            const std::string& rectKey, eng::ui::ButtonStyle style = eng::ui::ButtonStyle::Primary);
    // A rounded panel that lets pointers through to nothing behind it.
    eng::ui::Image& panel(eng::SceneObject& parent, const std::string& name, const std::string& rectKey) const;
    eng::ui::Image& icon(eng::SceneObject& parent, const std::string& name, std::shared_ptr<const eng::Image> sprite,
                         eng::Color color, eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) const;
    // A full-screen object without a look, to group a screen's widgets.
    eng::SceneObject& group(eng::SceneObject& parent, const std::string& name) const;
    // A hidden pop-up: a full-screen dimmer that takes every pointer, with a
    // panel (returned) placed by `rectKey` and a title.
    eng::SceneObject& popup(eng::SceneObject& parent, const std::string& name, const std::string& title,
                            const std::string& rectKey = "popup.panel") const;
    // The coin counter with its "+" button (the label and the button are returned).
    struct CoinHeader {
        eng::ui::Text* coins;
        eng::ui::Button* plus;
    };
    // Named `prefix` + " Coin Counter" and `prefix` + " Coin Plus Button".
    CoinHeader coinHeader(eng::SceneObject& parent, const std::string& prefix);

    // The click for a button whose component replaces its run-time actions
    // (so the sound manager's group would lose it): a configured listener.
    void clickOnPress(eng::ui::Button& button) const;

    // Listeners that show or hide an object (nothing once it is gone).
    static eng::Action show(eng::SceneObject& object, bool shown);
    // The object of a pop-up's panel, for widgets on it.
    static eng::SceneObject& panelOf(eng::SceneObject& popup);
};

}  // namespace content
