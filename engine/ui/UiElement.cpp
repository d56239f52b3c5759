/*
 * Answers a widget's questions about its geometry by looking up the RectLayout on its own object
 * at each call and forwarding to it; without one, the default hitTest reports no hit, so the
 * element takes no pointers.
 */
#include "engine/ui/UiElement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

RectLayout* UiElement::layout() const { return exactComponent<RectLayout>(object()); }

Rect UiElement::screenRect() const {
    const RectLayout* l = layout();
    return l ? l->screenRect() : Rect{};
}

bool UiElement::toLayout(Vec2 p, Vec2& out) const {
    const RectLayout* l = layout();
    if (!l) {
        out = p;
        return true;
    }
    return l->screenToLayout(p, out);
}

UiSystem* UiElement::ui() const { return engine().system<UiSystem>(); }

bool UiElement::hitTest(Vec2 p) const {
    const RectLayout* l = layout();
    return l && l->containsScreenPoint(p);
}

}  // namespace eng::ui
