#pragma once
// An image element: a sprite (a CPU RGBA image, stretched or with its
// aspect kept) or a plain colour, with the game's look options: rounded
// corners, an outline, a soft drop shadow and a glossy top highlight.
//
// Filled mode shows only part of it: Horizontal (from the left, or the
// right with fillOrigin 1), Vertical (from the bottom, or the top with
// fillOrigin 1) or Radial360 (a pie swept from fillOrigin 0 bottom,
// 1 right, 2 top, 3 left, clockwise unless fillClockwise is false). The fill
// amount is kept within 0..1 (NaN reads as 0). Radial fills are drawn from
// a mask image rebuilt when the amount, size or sprite changes (at most
// 256 pixels a side, amount in steps of 1/1024).
#include <memory>

#include "engine/render/DrawList2D.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

class Image : public UiElement {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    std::shared_ptr<const eng::Image> sprite;  // null: a plain colour
    Color color{1, 1, 1, 1};
    bool preserveAspect = false;
    float cornerRadius = 0.0f;  // canvas units; plain colours only
    float outlineWidth = 0.0f;
    Color outlineColor{0, 0, 0, 1};
    bool shadow = false;
    Vec2 shadowOffset{0.0f, -8.0f};
    float shadowBlur = 14.0f;
    Color shadowColor{0, 0, 0.08f, 0.4f};
    bool gloss = false;

    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void draw(UiPainter& painter) override;

private:
    void drawBody(UiPainter& painter, Rect r);
    void drawRadial(UiPainter& painter, Rect r);

    float fillAmount_ = 1.0f;
    struct RadialMask {
        std::unique_ptr<eng::Image> image;
        int width = 0, height = 0, amountStep = -1;
        const eng::Image* sprite = nullptr;
        std::uint64_t spriteVersion = 0;
        float radius = -1.0f;
    } radial_;
};

// A texture drawn with a UV rectangle (origin bottom-left, 0..1), tinted.
class RawImage : public UiElement {
public:
    std::shared_ptr<const eng::Image> texture;  // null: a plain colour
    Rect uvRect{0, 0, 1, 1};
    Color color{1, 1, 1, 1};

    void draw(UiPainter& painter) override;
};

}  // namespace eng::ui
