/*
 * Turns a view's requested size and anchor into a pixel rectangle, and its settings into a text
 * label. For a banner, rectIn() first resolves the size in dp with resolveSize(), then placeRect()
 * converts it to pixels and aligns it to the screen edges. Nothing is cached, so a changed screen
 * takes effect on the next call.
 */
#include "services/ads/sdk/AdPresentation.h"

#include <algorithm>
#include <cmath>

namespace adsdk {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
        case AdFormat::Banner: return "banner";
        case AdFormat::MRec: return "MREC";
    }
    return "ad";
}

float adaptiveBannerHeightDp(float widthDp, float screenHeightDp) {
    // The outer max keeps the cap at 50 or more, because std::clamp needs an upper bound no lower
    // than its lower one. A 360 dp width on a 640 dp high screen gives round(56.25) = 56 under a
    // cap of 90; at 300 dp high, 15 % is 45 and the cap becomes 50.
    const float cap = std::max(50.0f, std::min(90.0f, std::floor(screenHeightDp * 0.15f)));
    return std::clamp(std::round(widthDp / 6.4f), 50.0f, cap);
}

SizeDp resolveSize(const ViewSizeDp& size, const ScreenSize& screen) {
    // A zero or negative density falls back to 1, which keeps the divisions below defined.
    const float density = screen.density > 0 ? screen.density : 1.0f;
    const float screenWidthDp = screen.width / density;
    const float width = size.fullWidth ? screenWidthDp : size.width;
    const float height = size.adaptiveHeight ? adaptiveBannerHeightDp(width, screen.height / density) : size.height;
    return {width, height};
}

RectPx placeRect(Anchor anchor, SizeDp size, const ScreenSize& screen) {
    const float density = screen.density > 0 ? screen.density : 1.0f;
    RectPx rect{0, 0, size.width * density, size.height * density};
    switch (anchor) {
        case Anchor::TopLeft:
        case Anchor::BottomLeft: rect.x = 0; break;
        case Anchor::TopCenter:
        case Anchor::BottomCenter: rect.x = (screen.width - rect.width) / 2; break;
        case Anchor::TopRight:
        case Anchor::BottomRight: rect.x = screen.width - rect.width; break;
    }
    const bool bottom = anchor == Anchor::BottomLeft || anchor == Anchor::BottomCenter || anchor == Anchor::BottomRight;
    rect.y = bottom ? screen.height - rect.height : 0;
    return rect;
}

RectPx FullScreenAdView::rectIn(const ScreenSize& screen) const { return {0, 0, screen.width, screen.height}; }

RectPx BannerAdView::rectIn(const ScreenSize& screen) const {
    return placeRect(anchor, resolveSize(size, screen), screen);
}

std::string BannerAdView::label() const {
    std::string text = network + " " + formatName(format) + " ";
    const std::string width = size.fullWidth ? "full-width" : std::to_string(static_cast<int>(size.width));
    if (size.adaptiveHeight)
        text += "adaptive " + width;
    else
        text += width + "x" + std::to_string(static_cast<int>(size.height));
    text += " " + positionName;
    for (const auto& [key, value] : extras) text += " " + key + "=" + value;
    return text;
}

}  // namespace adsdk
