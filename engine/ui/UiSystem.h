#pragma once
// The UI system: routes pointers to UI elements and draws every canvas into
// one DrawList2D each frame.
//
// Step 0 (beginFrame): it takes the InputSystem's queued pointer changes,
// in order, and delivers them:
//   - a press goes to the topmost element under the pointer that takes
//     pointers (UiElement::raycastTarget; hidden objects, disabled
//     components and canvases that are disabled or do not receive pointers
//     take nothing; clipped-away parts of scroll views neither); every live
//     component on that element's object gets onPointerDown;
//   - the element keeps that pointer until it is released: every move of it
//     is an onDrag to that object (delta = movement since the previous drag
//     event, the first since the press), even outside the element;
//   - a press inside a scroll view on something that does not consume
//     drags itself holds its drags back until the pointer has moved
//     dragThreshold pixels, then hands them to the scroll view and makes
//     the press ineligible for a click;
//   - the release is an onPointerUp to the pressed object (and to the
//     scroll view that took its drags), telling whether it ended over the
//     pressed element; a cancelled pointer releases with no click.
// Step 4 (lateFrame): with a Renderer among the engine's systems it redraws
// all canvases in sort order into drawList() and, the first time, registers
// that list as an overlay (order kOverlayOrder) for the renderer to draw in
// step 5. The list lives as long as the UI system; the renderer only draws
// inside engine steps, so teardown needs no removal. Without a renderer
// (headless) nothing is drawn each frame: drawList() builds the list when
// someone asks for it, once per frame at most.
//
// Add it after the InputSystem: engine.addSystem<UiSystem>(engine, input).
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Transform2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTheme.h"

namespace eng {
class Component;
class Engine;
class SceneObject;
}  // namespace eng

namespace eng::ui {

class Canvas;
class UiElement;

class UiSystem : public EngineSystem {
public:
    static constexpr int kOverlayOrder = 100;

    UiSystem(Engine& engine, InputSystem& input, FontLibrary fonts = FontLibrary());
    ~UiSystem() override;

    void beginFrame() override;
    void lateFrame() override;

    // Rebuilds the draw list now (lateFrame does this every frame when a
    // renderer shows it).
    void rebuild();
    // The draw list as of this frame (built now if nobody has drawn yet).
    const DrawList2D& drawList();

    UiTheme& theme() { return theme_; }
    FontLibrary& fonts() { return fonts_; }
    InputSystem& input() { return *input_; }

    float dragThreshold = 10.0f;  // pixels

    // The object of the topmost element under a screen point that takes
    // pointers, or null.
    SceneObject* hitTest(Vec2 screenPoint) const;
    // Whether a pointer that can still click holds `object` pressed.
    bool isPressed(const SceneObject& object) const;
    // Whether the mouse hovers over `object` or something on it.
    bool isHovered(const SceneObject& object) const;

    // Canvas registration (Canvas does this when enabled and disabled).
    long addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Track {
        Handle<SceneObject> pressed;
        Handle<SceneObject> dragTarget;
        Handle<SceneObject> scrollView;  // the scroll view that may take the drag over
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        bool holdBack = false;  // drags wait for the threshold, then go to the scroll view
        bool eligible = true;
    };
    struct HitEntry {
        UiElement* element;
        Rect clip;
        bool clipped;
        bool canvasReceives;
    };

    // The live canvases in drawing order, into `out`.
    void sortedCanvases(std::vector<Canvas*>& out) const;
    void collect(SceneObject& object, const Transform2D& parent, Rect clip, bool clipped, bool receives,
                 std::vector<HitEntry>& out, std::vector<UiElement*>& elements) const;
    void drawObject(SceneObject& object, const Transform2D& parent, UiPainter& painter);
    void handle(const PointerInput& in);
    template <class F>
    void deliver(SceneObject* object, F&& f);
    void release(int pointerId, Vec2 position, bool cancelled);

    Engine* engine_;
    InputSystem* input_;
    FontLibrary fonts_;
    ShapeCache shapes_;
    UiTheme theme_;
    DrawList2D list_;
    UiPainter painter_{list_, shapes_, fonts_};
    std::vector<Handle<Canvas>> canvases_;
    long canvasSerial_ = 0;
    std::map<int, Track> tracks_;
    Handle<SceneObject> hovered_;
    bool overlayRegistered_ = false;
    long builtFrame_ = -1;  // frame the list was last built in
    std::vector<PointerInput> pointerScratch_;
    std::vector<Handle<Component>> deliverScratch_;
    // Reused by every redraw, so that drawing an unchanged UI allocates nothing:
    // the canvases in order, and a stack of each drawn object's elements.
    std::vector<Canvas*> canvasScratch_;
    std::vector<UiElement*> elementScratch_;
};

}  // namespace eng::ui
