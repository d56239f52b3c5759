/*
 * Builds one fixed widget tree under a given canvas and hands back pointers into it, so a test can
 * change a widget or check what is drawn. buildTestPanel adds a backdrop and a panel to the
 * canvas's object, hangs the widgets from the panel, and hangs the level buttons from the scroll
 * view's content. The plain pointers in the result refer to components of scene objects, so they
 * must not be used once those objects are destroyed. The checker image is the one member with
 * shared ownership.
 */
#pragma once
// A test panel with each widget on it, built with the theme's builders:
// title and wrapped body text, buttons (primary, success, danger and one
// not pressable), a slider, a horizontal gauge, a radial fill, a raw image
// with a UV rectangle, a level strip in a scroll view and a joystick.
// Used by the drawing tests and the windowed screenshot test.
#include <memory>

#include "engine/ui/UiBuilder.h"

namespace eng::ui::test {

// All members start out null; buildTestPanel sets each of them before it returns.
struct TestPanel {
    Image* panel = nullptr;
    Text* title = nullptr;
    Button* play = nullptr;
    Button* locked = nullptr;
    Slider* slider = nullptr;
    Image* gauge = nullptr;
    Image* radial = nullptr;
    RawImage* raw = nullptr;
    ScrollView* levels = nullptr;
    Joystick* joystick = nullptr;
    std::shared_ptr<eng::Image> checker;
};

inline std::shared_ptr<eng::Image> makeChecker() {
    auto img = std::make_shared<eng::Image>();
    img->width = img->height = 64;
    img->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Cells are 8 pixels wide, 8 by 8 of them, and the parity of the cell indices picks
            // the colour: pixel (7, 0) is light, (8, 0) gives 1 + 0 and is dark, (8, 8) gives 1 +
            // 1 and is light again.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            const std::size_t i = static_cast<std::size_t>((y * 64 + x) * 4);
            img->rgba[i] = light ? 255 : 40;
            img->rgba[i + 1] = light ? 220 : 120;
            img->rgba[i + 2] = light ? 90 : 200;
            img->rgba[i + 3] = 255;
        }
    img->smooth = false;
    return img;
}

inline TestPanel buildTestPanel(Canvas& canvas, const UiTheme& theme) {
    TestPanel t;
    SceneObject& root = canvas.object();
    // A sky-coloured backdrop so the panel reads as it would over the game.
    RectLayout& sky = makeStretched(root, "Sky");
    Image& skyImage = sky.object().addComponent<Image>();
    skyImage.color = Color{0.42f, 0.70f, 0.95f, 1.0f};
    // The backdrop is stretched over the whole canvas, so as a pointer target it would be hit
    // wherever the panel does not cover it.
    skyImage.raycastTarget = false;

    t.panel = &makePanel(root, "TestPanel", theme, {0.5f, 0.5f}, {0, 0}, {1700, 960});
    SceneObject& p = t.panel->object();
    t.title = &makeLabel(p, "Title", "Skyrace UI", theme, {0.5f, 1}, {0, -30}, {1200, 110}, theme.titleSize, true);
    t.title->color = theme.gold;
    makeLabel(p, "Body", "Every widget on one panel: tap a button, drag the slider, fly with the stick.", theme,
              {0, 1}, {60, -150}, {900, 120}, 34.0f)
        .alignment = TextAlign::TopLeft;

    t.play = &makeButton(p, "Play", "PLAY", theme, {0, 1}, {60, -300}, {330, 110}, ButtonStyle::Primary);
    makeButton(p, "Coins", "+1000", theme, {0, 1}, {420, -300}, {330, 110}, ButtonStyle::Success);
    makeButton(p, "Close", "X", theme, {1, 1}, {-40, -40}, {100, 100}, ButtonStyle::Danger);
    t.locked = &makeButton(p, "Locked", "LOCKED", theme, {0, 1}, {780, -300}, {330, 110}, ButtonStyle::Secondary);
    t.locked->interactable = false;

    makeLabel(p, "VolumeLabel", "Music", theme, {0, 1}, {60, -450}, {200, 60}, 36.0f, true).alignment = TextAlign::Left;
    t.slider = &makeSlider(p, "Volume", theme, {0, 1}, {270, -450}, {560, 60});
    t.slider->setValue(0.65f);

    makeLabel(p, "NitroLabel", "Nitro", theme, {0, 1}, {60, -540}, {200, 60}, 36.0f, true).alignment = TextAlign::Left;
    t.gauge = &makeGauge(p, "Nitro", theme, {0, 1}, {270, -545}, {560, 50}, theme.success);
    t.gauge->setFillAmount(0.7f);

    RectLayout& radial = makeElement(p, "Radial", {0, 1}, {1180, -300}, {180, 180});
    Image& ring = radial.object().addComponent<Image>();
    ring.color = theme.track;
    // Half of the 180 unit side, which rounds the square into a disc.
    ring.cornerRadius = 90;
    RectLayout& pie = makeStretched(radial.object(), "Pie", 12);
    t.radial = &pie.object().addComponent<Image>();
    t.radial->color = theme.gold;
    // The pie is inset by 12 on each side, leaving 180 - 24 = 156 units, so 78 makes it a full
    // disc too. The track-coloured disc behind it shows as a rim and through the unfilled part.
    t.radial->cornerRadius = 78;
    t.radial->fillMethod = Image::FillMethod::Radial360;
    t.radial->fillOrigin = 2;
    t.radial->setFillAmount(0.62f);

    t.checker = makeChecker();
    RectLayout& raw = makeElement(p, "Raw", {0, 1}, {1400, -300}, {180, 180});
    t.raw = &raw.object().addComponent<RawImage>();
    t.raw->texture = t.checker;
    // The middle half in each direction: pixels 16 to 48 of 64, which is exactly 4 by 4 cells of
    // the checker.
    t.raw->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};

    t.levels = &makeHorizontalScrollView(p, "Levels", theme, {0, 0}, {60, 50}, {1180, 300}, 2300);
    SceneObject& content = t.levels->content->object();
    // Buttons start 225 units apart and are 190 wide, so the tenth starts at 30 + 9 * 225 = 2055
    // and ends at 2245, inside the content width of 2300. Changing the count or the spacing means
    // changing that width as well.
    for (int i = 0; i < 10; ++i) {
        // Levels 1 to 4 can be pressed; the fourth, the last open one, gets the primary style.
        const bool open = i < 4;
        Button& level = makeButton(content, "Level" + std::to_string(i + 1), std::to_string(i + 1), theme, {0, 0.5f},
                                   {30.0f + 225.0f * static_cast<float>(i), 0}, {190, 190},
                                   i == 3 ? ButtonStyle::Primary : ButtonStyle::Secondary);
        level.interactable = open;
    }
    t.levels->setHorizontalNormalizedPosition(0.0f);

    t.joystick = &makeJoystick(p, "Stick", theme, {1, 0}, {-60, 50}, 300);
    return t;
}

}  // namespace eng::ui::test
