/*
 * Routes pointers to scene objects and builds the UI's draw list. Both jobs walk the live canvases
 * in sort order and each tree parents first, so hit testing reads the same order backwards to find
 * the topmost element. beginFrame() turns queued input into down, drag and up callbacks, with one
 * Track per pointer from press to release. lateFrame() then refreshes the hovered object and
 * redraws the list that the renderer holds as an overlay. Callbacks may change the scene, so
 * targets are kept as handles and checked again before use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

namespace {

// An object counts as below itself, and a null object is below nothing.
bool isSameOrBelow(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Appends the live UI elements on an object to `out`.
void appendElements(const SceneObject& object, std::vector<UiElement*>& out) {
    for (const auto& c : object.components())
        if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->isLive()) out.push_back(e);
}

// A child object that carries its own canvas is drawn and hit-tested as
// that canvas, in its own sort order, not as part of its parent's tree.
bool ownCanvas(const SceneObject& object) {
    return exactComponent<Canvas>(object) != nullptr;
}

}  // namespace

// Every live component of the object, as it was when delivery began (a
// callback may add or remove components). The snapshot lives in a reused
// buffer, used as a stack so that a callback may deliver in turn.
template <class F>
void UiSystem::deliver(SceneObject* object, F&& f) {
    if (!object || !object->activeInHierarchy()) return;
    const std::size_t base = deliverScratch_.size();
    for (const auto& c : object->components())
        if (c->isLive()) deliverScratch_.emplace_back(c.get());
    const std::size_t end = deliverScratch_.size();
    // Runs by index up to a fixed end, because a nested delivery may grow the buffer and move its
    // storage; it trims its own entries before returning. Each component is checked again just
    // before its call, so one that an earlier callback destroyed or disabled is skipped.
    for (std::size_t i = base; i < end; ++i)
        if (Component* c = deliverScratch_[i].get(); c && c->isLive()) f(*c);
    deliverScratch_.resize(base);
}

UiSystem::UiSystem(Engine& engine, InputSystem& input, FontLibrary fonts)
    : engine_(&engine), input_(&input), fonts_(std::move(fonts)) {
    // Room for 64 entries up front, so that ordinary frames don't allocate while routing pointers.
    pointerScratch_.reserve(64);
    deliverScratch_.reserve(64);
}

UiSystem::~UiSystem() = default;

long UiSystem::addCanvas(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice. A canvas added again also gets a new,
    // higher serial, which puts it above others with the same sortOrder.
    removeCanvas(canvas);
    canvases_.emplace_back(&canvas);
    return ++canvasSerial_;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Handle<Canvas>& h) { return !h || h.get() == &canvas; }),
                    canvases_.end());
}

void UiSystem::sortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const auto& h : canvases_)
        if (Canvas* c = h.get(); c && c->isLive()) out.push_back(c);
    // Enable serials are unique, so the order is total: a plain sort, which
    // needs no buffer (stable_sort allocates one every call).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSerial() < b->enableSerial();
    });
}

// ---- hit testing ----

namespace {

// The transform an object's elements are drawn with, given its parent's.
Transform2D objectTransform(const SceneObject& object, const Transform2D& parent) {
    // An object without a RectLayout passes its parent's transform on unchanged, so its children
    // are still placed correctly.
    const RectLayout* l = exactComponent<RectLayout>(object);
    if (!l) return parent;
    const Transform2D local = l->localTransform();
    return local.isIdentity() ? parent : parent * local;
}

}  // namespace

// Lists elements in draw order, each with the clip that applies to it. `elements` is one buffer
// shared by the whole recursion: a child's call overwrites it, so everything needed from it must
// be read before the loop over the children.
void UiSystem::collect(SceneObject& object, const Transform2D& parent, Rect clip, bool clipped, bool receives,
                       std::vector<HitEntry>& out, std::vector<UiElement*>& elements) const {
    if (!object.activeInHierarchy()) return;
    const Transform2D transform = objectTransform(object, parent);
    elements.clear();
    appendElements(object, elements);
    bool clipsChildren = false;
    for (UiElement* e : elements) {
        // Recorded before this object's own clip is added: a scroll view is tested against the
        // clips of its ancestors, and only its children against its own rectangle.
        out.push_back({e, clip, clipped, receives});
        clipsChildren = clipsChildren || e->clipsChildren();
    }
    if (clipsChildren) {
        // The clip is the screen bounds of the transformed rectangle, the same area that
        // UiPainter::pushClip() uses for drawing, so a part that is clipped from view takes no
        // pointer either.
        const Rect mine = transform.bounds(elements.front()->screenRect());
        clip = clipped ? intersect(clip, mine) : mine;
        clipped = true;
    }
    for (const auto& child : object.children())
        if (!ownCanvas(*child)) collect(*child, transform, clip, clipped, receives, out, elements);
}

SceneObject* UiSystem::hitTest(Vec2 p) const {
    std::vector<HitEntry> entries;
    std::vector<Canvas*> canvases;
    std::vector<UiElement*> elements;
    sortedCanvases(canvases);
    for (Canvas* c : canvases)
        collect(c->object(), Transform2D{}, {}, false, c->receivesPointer, entries, elements);
    // Goes from the last drawn element to the first. An element that takes no pointers is passed
    // over without blocking, so a press on a button's label reaches the button behind it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const HitEntry& h = *it;
        if (!h.canvasReceives || !h.element->raycastTarget || !h.element->isLive()) continue;
        if (h.clipped && !h.clip.contains(p.x, p.y)) continue;
        if (h.element->hitTest(p)) return &h.element->object();
    }
    return nullptr;
}

bool UiSystem::isPressed(const SceneObject& object) const {
    // A track loses `eligible` once its drag goes to a scroll view, so a button stops counting as
    // pressed as soon as scrolling starts, though the finger is still down.
    for (const auto& [id, t] : tracks_)
        if (t.eligible && t.pressed.get() == &object) return true;
    return false;
}

bool UiSystem::isHovered(const SceneObject& object) const {
    const SceneObject* h = hovered_.get();
    // Hovering a child also hovers the objects above it.
    return h && isSameOrBelow(h, &object);
}

// ---- pointer routing ----

void UiSystem::beginFrame() {
    input_->takePointerEvents(pointerScratch_);
    for (const PointerInput& in : pointerScratch_) handle(in);
}

void UiSystem::handle(const PointerInput& in) {
    using Kind = PointerInput::Kind;
    switch (in.kind) {
        case Kind::Down: {
            // A second Down for a pointer still being tracked ends the old press as cancelled, so
            // the object pressed before gets its pointer-up but no click.
            if (tracks_.count(in.pointerId)) release(in.pointerId, in.position, true);
            SceneObject* hit = hitTest(in.position);
            Track t;
            t.pressed = hit;
            t.dragTarget = hit;
            t.pressPosition = t.lastPosition = in.position;
            if (hit) {
                // Unless the pressed object handles drags itself, its nearest live scroll view
                // above may claim the drag later. Until then `holdBack` keeps small movements from
                // reaching anyone.
                bool ownDrag = false;
                std::vector<UiElement*> elements;
                appendElements(*hit, elements);
                for (UiElement* e : elements) ownDrag = ownDrag || e->consumesDrag();
                if (!ownDrag)
                    for (SceneObject* o = hit->parent(); o; o = o->parent())
                        if (ScrollView* s = o->getComponent<ScrollView>(); s && s->isLive()) {
                            t.scrollView = o;
                            t.holdBack = true;
                            break;
                        }
            }
            // Stored before the callbacks run, so isPressed() is already true inside
            // onPointerDown. A press that hits nothing is stored too, with null targets that
            // deliver() ignores.
            tracks_[in.pointerId] = t;
            PointerEvent ev;
            ev.pointerId = in.pointerId;
            ev.position = ev.pressPosition = in.position;
            deliver(hit, [&](Component& c) { c.onPointerDown(ev); });
            return;
        }
        case Kind::Move: {
            auto it = tracks_.find(in.pointerId);
            if (it == tracks_.end()) return;  // hover only
            Track& t = it->second;
            if (t.holdBack) {
                // Returns without touching lastPosition, so no movement is lost. With a threshold
                // of 10, a press at x = 100 moving to 104 sends nothing; moving on to 112 sends
                // one drag with a delta of 12.
                if (glm::length(in.position - t.pressPosition) < dragThreshold) return;
                t.holdBack = false;
                // From here on the gesture is a scroll: it can no longer end as a click, and the
                // drags go to the scroll view instead of the pressed object.
                t.eligible = false;
                t.dragTarget = t.scrollView;
            }
            const Vec2 delta = in.position - t.lastPosition;
            if (delta == Vec2(0.0f)) return;
            t.lastPosition = in.position;
            PointerEvent ev;
            ev.pointerId = in.pointerId;
            ev.position = in.position;
            ev.delta = delta;
            ev.pressPosition = t.pressPosition;
            ev.eligibleForClick = t.eligible;
            deliver(t.dragTarget.get(), [&](Component& c) { c.onDrag(ev); });
            return;
        }
        case Kind::Up: release(in.pointerId, in.position, false); return;
        case Kind::Cancel: release(in.pointerId, in.position, true); return;
    }
}

void UiSystem::release(int pointerId, Vec2 position, bool cancelled) {
    auto it = tracks_.find(pointerId);
    if (it == tracks_.end()) return;
    // The track is copied and erased before any callback, so isPressed() no longer counts this
    // pointer during onPointerUp, and a nested release of the same pointer finds nothing to do.
    const Track t = it->second;
    tracks_.erase(it);
    PointerEvent ev;
    ev.pointerId = pointerId;
    ev.position = position;
    ev.pressPosition = t.pressPosition;
    ev.eligibleForClick = t.eligible && !cancelled;
    SceneObject* pressed = t.pressed.get();
    if (pressed && !cancelled) {
        // Looks again at what lies under the pointer now. Letting go over a child of the pressed
        // object still counts as being over it; a cancelled release skips the test.
        const SceneObject* over = hitTest(position);
        ev.releasedOverPressed = over && isSameOrBelow(over, pressed);
    }
    deliver(pressed, [&](Component& c) { c.onPointerUp(ev); });
    // Fetched only after the first delivery, because those callbacks may have destroyed the scroll
    // view. The comparison keeps an object that was both pressed and dragged from getting two
    // pointer-ups.
    SceneObject* dragTarget = t.dragTarget.get();
    if (dragTarget && dragTarget != pressed) deliver(dragTarget, [&](Component& c) { c.onPointerUp(ev); });
}

// ---- drawing ----

void UiSystem::drawObject(SceneObject& object, const Transform2D& parent, UiPainter& painter) {
    if (!object.activeInHierarchy()) return;
    const Transform2D transform = objectTransform(object, parent);
    painter.setTransform(transform);
    // This object's elements sit on the scratch stack above its parents'
    // (indices, not iterators: the children's push onto the same stack).
    const std::size_t first = elementScratch_.size();
    appendElements(object, elementScratch_);
    const std::size_t last = elementScratch_.size();
    // The tints of all elements on the object are multiplied together before the first one draws,
    // so a UiGroup affects its sibling widgets whatever their order on the object.
    UiTint tint;
    bool clips = false;
    for (std::size_t i = first; i < last; ++i) {
        const UiTint t = elementScratch_[i]->subtreeTint();
        tint.multiply = {tint.multiply.r * t.multiply.r, tint.multiply.g * t.multiply.g,
                         tint.multiply.b * t.multiply.b, tint.multiply.a * t.multiply.a};
        tint.saturation *= t.saturation;
        clips = clips || elementScratch_[i]->clipsChildren();
    }
    painter.pushTint(tint);
    // Checked again because an earlier element's draw may have disabled this one.
    for (std::size_t i = first; i < last; ++i)
        if (UiElement* e = elementScratch_[i]; e->isLive()) e->draw(painter);
    // Pushed after the object's own elements have drawn, so the clip cuts only the children. It
    // must happen while this object's transform is still set, since the painter transforms the
    // rectangle with it.
    if (clips) painter.pushClip(elementScratch_[first]->screenRect());
    for (const auto& child : object.children())
        if (!ownCanvas(*child)) drawObject(*child, transform, painter);
    // The children left their own transforms on the list, so this object's is put back before its
    // clip and tint are taken off.
    painter.setTransform(transform);
    if (clips) painter.popClip();
    painter.popTint();
    elementScratch_.resize(first);
}

const DrawList2D& UiSystem::drawList() {
    // Builds at most once per frame through this path; further calls in the same frame return the
    // finished list.
    if (builtFrame_ != engine_->time().frameCount()) rebuild();
    return list_;
}

void UiSystem::rebuild() {
    builtFrame_ = engine_->time().frameCount();
    list_.clear();
    fonts_.setFrame(engine_->time().frameCount());
    painter_.reset();
    elementScratch_.clear();
    sortedCanvases(canvasScratch_);
    for (Canvas* c : canvasScratch_) {
        // Each canvas has its own scale, which must be set before its tree draws because widgets
        // convert canvas units to pixels with it.
        painter_.setScale(c->scaleFactor());
        drawObject(c->object(), Transform2D{}, painter_);
    }
}

void UiSystem::lateFrame() {
    const auto mouse = input_->pointerPosition(InputSystem::kMousePointer);
    // Tested every frame, not just when the mouse moves, so hover also follows elements that move
    // or appear under a resting pointer.
    hovered_ = mouse ? hitTest(*mouse) : nullptr;
    // Headless frames draw nothing: no renderer to look for every frame.
    if (!overlayRegistered_ && !engine_->headless())
        if (Renderer* renderer = engine_->system<Renderer>()) {
            // The overlay is registered once by address, and later frames refill the same list in
            // place. If there is no renderer yet, the next frame tries again.
            renderer->addOverlay(&list_, kOverlayOrder);
            overlayRegistered_ = true;
        }
    // Rebuilds even if drawList() was already called this frame, so the picture includes changes
    // made since then.
    if (overlayRegistered_) rebuild();
}

}  // namespace eng::ui
