#pragma once
// Builders that put together the game's standard pieces of UI from the
// theme, so that scene builders write one line per widget and every screen
// looks alike. Each creates child objects with a RectLayout placed by
// anchor (pivot = anchor; e.g. {0.5, 1} is the top centre, the position
// is the offset from there in canvas units) and returns the main
// component; its object is component.object(). Panels and other objects
// are shown and hidden with setActive.
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/ViewImage.h"

namespace eng::ui {

enum class ButtonStyle { Primary, Secondary, Success, Danger };

// A root object with a Canvas scaled from the 1920x1080 reference, expanded
// to the screen's shape (Canvas::ScreenMatchMode::Expand).
Canvas& makeCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
// A child object with a RectLayout placed at `anchor`.
RectLayout& makeElement(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// A child object stretched over its parent, inset by `inset`.
RectLayout& makeStretched(SceneObject& parent, const std::string& name, float inset = 0.0f);

// A rounded panel with an outline and a soft shadow.
Image& makePanel(SceneObject& parent, const std::string& name, const UiTheme& theme, Vec2 anchor, Vec2 position,
                 Vec2 size);
// A label; `size` is the font size in canvas units.
Text& makeLabel(SceneObject& parent, const std::string& name, const std::string& text, const UiTheme& theme,
                Vec2 anchor, Vec2 position, Vec2 box, float size, bool bold = false);
// A glossy rounded button with a bold outlined label (child "Label").
Button& makeButton(SceneObject& parent, const std::string& name, const std::string& label, const UiTheme& theme,
                   Vec2 anchor, Vec2 position, Vec2 size, ButtonStyle style = ButtonStyle::Primary);
Slider& makeSlider(SceneObject& parent, const std::string& name, const UiTheme& theme, Vec2 anchor, Vec2 position,
                   Vec2 size);
// A gauge: a dark rounded track with a filled image on it (returned).
Image& makeGauge(SceneObject& parent, const std::string& name, const UiTheme& theme, Vec2 anchor, Vec2 position,
                 Vec2 size, Color fill);
Joystick& makeJoystick(SceneObject& parent, const std::string& name, const UiTheme& theme, Vec2 anchor, Vec2 position,
                       float diameter);
// A horizontal scroll view with a content child "Content" of the given
// width, anchored to the left and as tall as the viewport.
ScrollView& makeHorizontalScrollView(SceneObject& parent, const std::string& name, const UiTheme& theme, Vec2 anchor,
                                     Vec2 position, Vec2 size, float contentWidth);

// A 3D view showing what `camera` sees (see ViewImage).
ViewImage& makeView(SceneObject& parent, const std::string& name, Camera& camera, Vec2 anchor, Vec2 position,
                    Vec2 size);

Color styleColor(const UiTheme& theme, ButtonStyle style);

}  // namespace eng::ui
