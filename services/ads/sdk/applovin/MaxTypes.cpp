/*
 * Turns an ad view position into its name as text and into the anchor type common to the ad SDKs,
 * through two switches that list the same enumerators.
 */
#include "services/ads/sdk/applovin/MaxTypes.h"

namespace applovin {

const char* positionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return "TopLeft";
        case AdViewPosition::TopCenter: return "TopCenter";
        case AdViewPosition::TopRight: return "TopRight";
        case AdViewPosition::BottomLeft: return "BottomLeft";
        case AdViewPosition::BottomCenter: return "BottomCenter";
        case AdViewPosition::BottomRight: return "BottomRight";
    }
    return "Unknown";
}

// The enum's values have gaps, so a cast integer such as 4 matches no case here and gives nullopt,
// while positionName gives "Unknown" for it.
std::optional<adsdk::Anchor> anchorOf(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return adsdk::Anchor::TopLeft;
        case AdViewPosition::TopCenter: return adsdk::Anchor::TopCenter;
        case AdViewPosition::TopRight: return adsdk::Anchor::TopRight;
        case AdViewPosition::BottomLeft: return adsdk::Anchor::BottomLeft;
        case AdViewPosition::BottomCenter: return adsdk::Anchor::BottomCenter;
        case AdViewPosition::BottomRight: return adsdk::Anchor::BottomRight;
    }
    return std::nullopt;
}

}  // namespace applovin
