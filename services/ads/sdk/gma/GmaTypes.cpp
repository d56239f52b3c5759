/*
 * Converts the ad value types into what the rest of the program uses: anchors, view sizes and text
 * for logs. An adaptive size keeps only its width here, and toViewSize decides between the
 * full-width and given-width forms.
 */
#include "services/ads/sdk/gma/GmaTypes.h"

namespace gma {

bool isTestUnit(const std::string& unitId) {
    return unitId == kTestBannerUnit || unitId == kTestInterstitialUnit || unitId == kTestRewardedUnit ||
           unitId == kTestAppOpenUnit;
}

const char* positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
    }
    // Reached only by an integer cast to AdPosition that matches no enumerator.
    return "Unknown";
}

std::optional<adsdk::Anchor> anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return adsdk::Anchor::TopCenter;
        case AdPosition::Bottom: return adsdk::Anchor::BottomCenter;
        case AdPosition::TopLeft: return adsdk::Anchor::TopLeft;
        case AdPosition::TopRight: return adsdk::Anchor::TopRight;
        case AdPosition::BottomLeft: return adsdk::Anchor::BottomLeft;
        case AdPosition::BottomRight: return adsdk::Anchor::BottomRight;
    }
    return std::nullopt;
}

// The height of 0 is a placeholder that toViewSize never reads for an adaptive size.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return AdSize{width, 0, true};
}

// Width 360 with the adaptive flag gives anchoredAdaptive(360), and FullWidth (-1) gives the
// full-width form. Without the flag both numbers pass through unchanged, so Banner becomes
// fixed(320, 50).
adsdk::ViewSizeDp AdSize::toViewSize() const {
    if (AnchoredAdaptive)
        return Width <= 0 ? adsdk::ViewSizeDp::fullWidthAdaptive()  // FullWidth, or no usable width
                                  : adsdk::ViewSizeDp::anchoredAdaptive(static_cast<float>(Width));
    return adsdk::ViewSizeDp::fixed(static_cast<float>(Width), static_cast<float>(Height));
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(Code) + ", Message: " + Message + ", Domain: " + Domain;
}

// An empty ResponseId gives an empty string, even if the adapter name is set.
std::string ResponseInfo::ToString() const {
    if (ResponseId.empty()) return {};
    return "{ \"Response ID\": \"" + ResponseId + "\", \"Mediation Adapter Class Name\": \"" +
           MediationAdapterClassName + "\" }";
}

}  // namespace gma
