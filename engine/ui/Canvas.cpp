/*
 * Works out how many screen pixels one canvas unit takes, and enters the canvas in the UiSystem
 * while it is enabled. The size in units is the screen size divided by that factor, which each
 * path keeps above zero.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

float Canvas::scaleFactor() const {
    const ScreenSize& screen = engine().screen();
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(0.01f, scale * screen.dpiScale);
    // A screen or reference side of zero would break the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1.0f;
    const float byWidth = static_cast<float>(screen.width) / referenceResolution.x;
    const float byHeight = static_cast<float>(screen.height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::max(0.01f, std::min(byWidth, byHeight));
        case ScreenMatchMode::Shrink: return std::max(0.01f, std::max(byWidth, byHeight));
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float logW = std::log2(byWidth);
    const float logH = std::log2(byHeight);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference on a 3840x1080 screen the ratios are 2 and 1, their logarithms 1
    // and 0; m = 0.5 gives exp2(0.5), about 1.41.
    return std::max(0.01f, std::exp2(logW + (logH - logW) * m));
}

Vec2 Canvas::sizeInUnits() const {
    const ScreenSize& screen = engine().screen();
    return Vec2{static_cast<float>(screen.width), static_cast<float>(screen.height)} / scaleFactor();
}

void Canvas::onEnable() {
    if (UiSystem* ui = engine().system<UiSystem>()) enableSerial_ = ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace eng::ui
