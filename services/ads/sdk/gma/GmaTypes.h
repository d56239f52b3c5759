#pragma once
// Plain value types of the Google Mobile Ads SDK shape: banner positions and
// sizes, ad requests with their extras, errors, rewards, response and
// initialisation information, and the network's published test units.
#include "services/ads/sdk/AdPresentation.h"

#include <map>
#include <optional>
#include <string>

namespace gma {

// The network's published test units; the desktop network always fills them.
inline constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kTestAppOpenUnit = "ca-app-pub-3940256099942544/9257395921";

bool isTestUnit(const std::string& unitId);

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

// "Top", "BottomRight", ...; "Unknown" for a value outside the enum.
const char* positionName(AdPosition position);
// The screen anchor of a position; nullopt for a value outside the enum.
std::optional<adsdk::Anchor> anchorOf(AdPosition position);

struct AdSize {
    static constexpr int FullWidth = -1;

    int Width = 320;
    int Height = 50;
    bool AnchoredAdaptive = false;  // the height follows the width on the screen

    static const AdSize Banner;           // 320x50
    static const AdSize MediumRectangle;  // 300x250

    // An anchored adaptive banner for the current orientation: pass a width in
    // dp, or FullWidth (any width of 0 or less) for the screen's width; the
    // height is worked out when the view is laid out on the screen.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    adsdk::ViewSizeDp toViewSize() const;
    bool isMediumRectangle() const { return !AnchoredAdaptive && Width == 300 && Height == 250; }
    bool operator==(const AdSize&) const = default;
};

inline const AdSize AdSize::Banner{320, 50, false};
inline const AdSize AdSize::MediumRectangle{300, 250, false};

struct AdRequest {
    std::map<std::string, std::string> Extras;  // e.g. "collapsible" -> "top"
};

struct AdError {
    int Code = 0;
    std::string Message;
    std::string Domain = "com.google.android.gms.ads";
    std::string ToString() const;  // "Code: 3, Message: No fill"
};

struct LoadAdError : AdError {};

// Error codes the desktop network reports, with the SDK's numbering.
inline constexpr int kErrorInternal = 0;
inline constexpr int kErrorInvalidRequest = 1;
inline constexpr int kErrorNoFill = 3;

struct Reward {
    std::string Type = "Reward";
    double Amount = 1;
};

struct ResponseInfo {
    std::string ResponseId;
    std::string MediationAdapterClassName;
    std::string ToString() const;
};

struct InitializationStatus {
    std::map<std::string, std::string> AdapterStatusMap;  // adapter name -> "Ready"
};

}  // namespace gma
