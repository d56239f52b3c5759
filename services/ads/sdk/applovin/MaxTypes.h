#pragma once
// Plain value types of the AppLovin MAX SDK shape: ad view positions, ad and
// error information, rewards, the SDK configuration and colours.
#include "services/ads/sdk/AdPresentation.h"

#include <optional>
#include <string>

namespace applovin {

// Positions of banners and MRECs, with the SDK's numbering.
enum class AdViewPosition { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 6, BottomCenter = 7, BottomRight = 8 };

const char* positionName(AdViewPosition position);  // "TopCenter", ...; "Unknown" outside the enum
std::optional<adsdk::Anchor> anchorOf(AdViewPosition position);

// Error codes the desktop SDK reports.
enum class ErrorCode {
    Unspecified = -1,
    NoFill = 204,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    SdkNotInitialized = -5603,
};

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
};

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;     // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC"
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;
};

struct Reward {
    std::string Label = "Reward";
    int Amount = 1;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
};

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

}  // namespace applovin
