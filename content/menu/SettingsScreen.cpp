/*
 * Fills the settings panel with two volume sliders, the pitch toggle and a close button. The
 * sliders are only created and returned, so connecting them to the volumes is left to the caller,
 * while the toggle is complete here: it reads and writes the settings store itself.
 */
#include "content/menu/SettingsScreen.h"

#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "meta/MainMenu.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

namespace {

// A label on the left of the row and the slider on its right.
ui::Slider& volumeRow(MenuWidgets& w, SceneObject& panel, const char* name, const std::string& label, const std::string& rectKey) {
    // Label and slider share the row's width as 36% and 60%, anchored to opposite edges, which
    // leaves 4% between them: in a row 1000 wide, 360 and 600 with a gap of 40.
    const MenuRect& r = w.data.rect(rectKey);
    SceneObject& row = ui::makeElement(panel, std::string(name) + " Row", r.anchor, r.at, r.size).object();
    ui::Text& text = ui::makeLabel(row, "Label", label, w.theme, {0.0f, 0.5f}, {0.0f, 0.0f}, {r.size.x * 0.36f, r.size.y},
                                   r.font > 0.0f ? r.font : w.theme.bodySize, true);
    text.alignment = ui::TextAlign::Left;
    ui::Slider& slider = ui::makeSlider(row, name, w.theme, {1.0f, 0.5f}, {0.0f, 0.0f}, {r.size.x * 0.6f, r.size.y * 0.8f});
    slider.setRange(0.0f, 1.0f);
    return slider;
}

}  // namespace

SettingsScreen::Sliders SettingsScreen::build(MenuWidgets& w, meta::MainMenu& menu, SceneObject& panel) {
    w.label(panel, "Title", w.text("settingsTitle"), "settings.title");
    ui::Image& box = w.panel(panel, "Box", "settings.panel");
    box.raycastTarget = false;
    Sliders sliders;
    sliders.music = &volumeRow(w, box.object(), kMusicSliderName, w.text("music"), "settings.music");
    sliders.sound = &volumeRow(w, box.object(), kSoundSliderName, w.text("sound"), "settings.sound");

    const MenuRect& r = w.data.rect("settings.invert");
    SceneObject& row = ui::makeElement(box.object(), "Invert Pitch Row", r.anchor, r.at, r.size).object();
    ui::Text& text = ui::makeLabel(row, "Label", w.text("invertPitch"), w.theme, {0.0f, 0.5f}, {0.0f, 0.0f},
                                   {r.size.x * 0.6f, r.size.y}, r.font > 0.0f ? r.font : w.theme.bodySize, true);
    text.alignment = ui::TextAlign::Left;
    ui::Button& toggle = ui::makeButton(row, kInvertPitchToggleName, "", w.theme, {1.0f, 0.5f}, {0.0f, 0.0f},
                                        {r.size.x * 0.3f, r.size.y}, ui::ButtonStyle::Secondary);
    // Made directly with the UI builder because it sits inside the row without a rectangle key of
    // its own, so it is added to the click group by hand.
    w.clickButtons.emplace_back(&toggle);
    ui::Text& state = ui::makeLabel(toggle.object(), "Label", "", w.theme, {0.5f, 0.5f}, {0.0f, 0.0f}, {r.size.x * 0.28f, r.size.y},
                                    r.font > 0.0f ? r.font : w.theme.bodySize, true);
    // The label follows the stored value: read now, flipped and stored on each press.
    eng::Engine& engine = w.scene.engine();
    const std::string on = w.text("on"), off = w.text("off");
    // Holds copies of the texts and colours plus handles to the widgets, so it does not depend on
    // this function's locals when a press runs it later, and it skips a widget that is gone.
    auto show = [on, off, onColor = w.theme.success, offColor = w.theme.secondary, toggle = eng::Handle<ui::Button>(&toggle),
                 label = eng::Handle<ui::Text>(&state)](bool inverted) {
        if (ui::Text* t = label.get()) t->text = inverted ? on : off;
        if (ui::Button* b = toggle.get())
            if (auto* img = b->getComponent<ui::Image>()) img->color = inverted ? onColor : offColor;
    };
    // Sets the first label and colour from the store; a missing key counts as 0, so the toggle
    // starts off.
    show(engine.settings().getInt(kInvertPitchKey, 0) != 0);
    // The engine is captured by reference and must outlive the button; show is copied into the
    // listener.
    toggle.onClick.addConfigured(eng::Action(std::function<void()>([&engine, show] {
        // This is the new state, not the stored one: a stored 0 gives true and writes 1, while any
        // other value gives false and writes 0. Reading the store at each press keeps the toggle
        // right even if the value was changed elsewhere.
        const bool inverted = engine.settings().getInt(kInvertPitchKey, 0) == 0;
        engine.settings().setInt(kInvertPitchKey, inverted ? 1 : 0);
        show(inverted);
    })));

    ui::Button& close = w.button(panel, kSettingsCloseButtonName, w.text("close"), "settings.close", ui::ButtonStyle::Secondary);
    // Closing goes through MainMenu instead of a plain MenuWidgets::show listener, because this
    // panel is passed in by the caller and is not a pop-up made here.
    close.onClick.addConfigured(eng::Action(&menu, &meta::MainMenu::SettinCrosButton));
    return sliders;
}

}  // namespace content
