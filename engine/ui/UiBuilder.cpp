/*
 * Builds standard widgets as child objects. Nearly every builder goes through makeElement or
 * makeStretched, which create the object and place its RectLayout, then adds the widget component
 * and copies colours, radii and outline widths out of the theme. The values are copied at build
 * time, so a later change to the theme's fields leaves finished widgets as they are. Builders
 * return a reference to the main component, and the caller sets anything else on it afterwards.
 */
#include "engine/ui/UiBuilder.h"

namespace eng::ui {

Color styleColor(const UiTheme& t, ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary: return t.primary;
        case ButtonStyle::Secondary: return t.secondary;
        case ButtonStyle::Success: return t.success;
        case ButtonStyle::Danger: return t.danger;
    }
    // Reached only by a value outside the four enumerators, which then looks like Primary.
    return t.primary;
}

// The RectLayout goes on before the Canvas, so the canvas already finds its layout on the object
// when it is added.
Canvas& makeCanvas(Scene& scene, const std::string& name, int sortOrder) {
    SceneObject& o = scene.createObject(name);
    o.addComponent<RectLayout>();
    Canvas& c = o.addComponent<Canvas>();
    c.sortOrder = sortOrder;
    // Built screens are laid out for the reference resolution: on any other
    // shape all of it stays on screen, nothing crowds into anything else.
    c.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    return c;
}

RectLayout& makeElement(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = parent.createChild(name);
    RectLayout& r = o.addComponent<RectLayout>();
    r.place(anchor, position, size);
    return r;
}

ViewImage& makeView(SceneObject& parent, const std::string& name, Camera& camera, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    ViewImage& v = makeElement(parent, name, anchor, position, size).object().addComponent<ViewImage>();
    v.camera = &camera;
    return v;
}

// The inset is in canvas units and the same on all four sides, so the child follows its parent's
// size: in a 200 x 80 parent, inset 8 leaves 184 x 64.
RectLayout& makeStretched(SceneObject& parent, const std::string& name, float inset) {
    SceneObject& o = parent.createChild(name);
    RectLayout& r = o.addComponent<RectLayout>();
    r.stretch(inset, inset, inset, inset);
    return r;
}

Image& makePanel(SceneObject& parent, const std::string& name, const UiTheme& t, Vec2 anchor, Vec2 position, Vec2 size) {
    RectLayout& r = makeElement(parent, name, anchor, position, size);
    Image& img = r.object().addComponent<Image>();
    img.color = t.panel;
    img.cornerRadius = t.panelRadius;
    img.outlineWidth = t.outlineWidth;
    img.outlineColor = t.panelOutline;
    img.shadow = true;
    // A panel's shadow falls half as far again as a button's and is twice as soft, though both
    // start from the same theme values.
    img.shadowOffset = t.shadowOffset * 1.5f;
    img.shadowBlur = t.shadowBlur * 2.0f;
    img.shadowColor = t.shadow;
    return img;
}

Text& makeLabel(SceneObject& parent, const std::string& name, const std::string& text, const UiTheme& t, Vec2 anchor,
                Vec2 position, Vec2 box, float size, bool bold) {
    RectLayout& r = makeElement(parent, name, anchor, position, box);
    Text& label = r.object().addComponent<Text>(text);
    label.fontSize = size;
    label.bold = bold;
    label.color = t.text;
    label.outlineWidth = t.textOutlineWidth;
    label.outlineColor = t.textOutline;
    return label;
}

Button& makeButton(SceneObject& parent, const std::string& name, const std::string& label, const UiTheme& t,
                   Vec2 anchor, Vec2 position, Vec2 size, ButtonStyle style) {
    RectLayout& r = makeElement(parent, name, anchor, position, size);
    Image& img = r.object().addComponent<Image>();
    img.color = styleColor(t, style);
    img.cornerRadius = t.buttonRadius;
    img.outlineWidth = t.outlineWidth;
    img.outlineColor = Color{1, 1, 1, 0.95f};
    img.shadow = true;
    img.shadowOffset = t.shadowOffset;
    img.shadowBlur = t.shadowBlur;
    img.shadowColor = t.shadow;
    img.gloss = true;
    Button& b = r.object().addComponent<Button>();
    b.applyTheme(t);
    // An empty label creates no child at all, so code that looks for "Label" must allow for its
    // absence.
    if (!label.empty()) {
        RectLayout& lr = makeStretched(r.object(), "Label", 8.0f);
        Text& text = lr.object().addComponent<Text>(label);
        // The text shrinks with buttons lower than the theme's standard height but never grows on
        // taller ones. With a standard height of 100, a button 60 high gets 0.6 of the text size
        // and one 150 high gets the full size. The theme's height must not be zero.
        text.fontSize = t.buttonTextSize * std::min(1.0f, size.y / t.buttonSize.y);
        text.bold = true;
        text.wrap = false;
        text.color = t.text;
        text.outlineWidth = t.textOutlineWidth;
        text.outlineColor = t.textOutline;
    }
    return b;
}

Slider& makeSlider(SceneObject& parent, const std::string& name, const UiTheme& t, Vec2 anchor, Vec2 position, Vec2 size) {
    RectLayout& r = makeElement(parent, name, anchor, position, size);
    Slider& s = r.object().addComponent<Slider>();
    s.trackColor = t.track;
    s.fillColor = t.primary;
    s.handleOutline = t.textOutline;
    return s;
}

Image& makeGauge(SceneObject& parent, const std::string& name, const UiTheme& t, Vec2 anchor, Vec2 position, Vec2 size,
                 Color fill) {
    RectLayout& r = makeElement(parent, name, anchor, position, size);
    Image& track = r.object().addComponent<Image>();
    track.color = t.track;
    // Half the height as corner radius turns the ends of the track into half circles.
    track.cornerRadius = size.y * 0.5f;
    track.outlineWidth = t.outlineWidth * 0.75f;
    track.outlineColor = Color{1, 1, 1, 0.9f};
    track.raycastTarget = false;
    // The gap between track and bar is 14% of the height but at least 4 units: 5.6 at height 40,
    // and 4 at height 20, where 14% would be 2.8.
    const float inset = std::max(4.0f, size.y * 0.14f);
    RectLayout& fr = makeStretched(r.object(), "Fill", inset);
    Image& bar = fr.object().addComponent<Image>();
    bar.color = fill;
    // Taking the inset off the track's radius keeps both curves concentric: at height 40 the track
    // has 20 and the bar 14.4.
    bar.cornerRadius = size.y * 0.5f - inset;
    bar.gloss = true;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.raycastTarget = false;
    return bar;
}

Joystick& makeJoystick(SceneObject& parent, const std::string& name, const UiTheme& t, Vec2 anchor, Vec2 position,
                       float diameter) {
    RectLayout& r = makeElement(parent, name, anchor, position, {diameter, diameter});
    Joystick& j = r.object().addComponent<Joystick>();
    j.knobAccent = t.secondary;
    return j;
}

ScrollView& makeHorizontalScrollView(SceneObject& parent, const std::string& name, const UiTheme& t, Vec2 anchor,
                                     Vec2 position, Vec2 size, float contentWidth) {
    RectLayout& r = makeElement(parent, name, anchor, position, size);
    ScrollView& s = r.object().addComponent<ScrollView>();
    s.background = Color{t.track.r, t.track.g, t.track.b, t.track.a * 0.5f};
    SceneObject& content = r.object().createChild("Content");
    RectLayout& c = content.addComponent<RectLayout>();
    // Both anchors lie on the parent's left edge, one at each end of it. Across, the anchors span
    // nothing, so sizeDelta.x is the whole width; down, they span the full height, so a
    // sizeDelta.y of 0 adds nothing to it. The pivot on the left edge makes a wider content grow
    // to the right.
    c.anchorMin = {0, 0};
    c.anchorMax = {0, 1};
    c.pivot = {0, 0.5f};
    c.sizeDelta = {contentWidth, 0};
    c.anchoredPosition = {0, 0};
    // The scroll view refers to this child's layout, so whatever is to scroll must be created
    // below "Content", not directly below the returned view.
    s.content = &c;
    return s;
}

}  // namespace eng::ui
