/*
 * The target's original look is captured once, and every tick computes the new look from that, so
 * offsets and scales never build up from tick to tick.
 */
#include "play/UiMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace play {

// Without a target nothing is marked as captured, so the next late tick tries again.
void UiMotion::capture() {
    eng::ui::RectLayout* r = target.get();
    if (!r) return;
    basePosition_ = r->anchoredPosition;
    baseSize_ = r->sizeDelta;
    for (eng::ui::Text* t : r->object().getComponentsInChildren<eng::ui::Text>(true))
        texts_.push_back({t, t->fontSize, t->outlineWidth});
    for (eng::ui::Image* i : r->object().getComponentsInChildren<eng::ui::Image>(true)) images_.push_back({i, i->cornerRadius});
    captured_ = true;
}

void UiMotion::onLateTick() {
    if (!captured_) capture();
    eng::ui::RectLayout* r = target.get();
    if (!r || !captured_) return;
    const eng::Vec3 p = placement().localPosition();
    const eng::Vec3 s = placement().localScale();
    const bool visible = s.x >= 0.01f && s.y >= 0.01f;
    if (r->object().activeSelf() != visible) r->object().setActive(visible);
    // A hidden target keeps its last layout; it is brought up to date in the same tick that shows
    // it again.
    if (!visible) return;
    r->anchoredPosition = basePosition_ + eng::Vec2(p.x, p.y);
    r->sizeDelta = baseSize_ * eng::Vec2(s.x, s.y);
    // Text follows the vertical scale alone: font size 30 at 1.25 gives 37.5, rounded to 38.
    const float k = s.y;
    for (TextSize& t : texts_)
        if (eng::ui::Text* text = t.text.get()) {
            // Whole canvas units: every new size is a new glyph set to rasterise.
            text->fontSize = std::round(t.size * k);
            text->outlineWidth = t.outline * k;
        }
    // The smaller scale is used so that corners shrink with the side squeezed most: radius 12 at
    // scale (0.5, 1) becomes 6.
    for (ImageLook& i : images_)
        if (eng::ui::Image* img = i.image.get()) img->cornerRadius = i.corner * std::min(s.x, s.y);
}

}  // namespace play
