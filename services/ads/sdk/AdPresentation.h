#pragma once
// The read-only presentation model of a desktop ad network: the full-screen ad
// panel currently up and every banner or MREC view, with the layout rules that
// turn a view's size and anchor into a rectangle on a given screen. Both
// desktop networks publish this model, so one UI component can draw either.
// Screen coordinates are pixels with the origin at the top left, y down.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace adsdk {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };

const char* formatName(AdFormat format);  // "interstitial", "rewarded", ...

// Where a banner or MREC sits on the screen; both networks' positions map onto these.
enum class Anchor { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };

struct ScreenSize {
    float width = 0;    // pixels
    float height = 0;   // pixels
    float density = 1;  // pixels per dp
};

struct RectPx {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const RectPx&) const = default;
};

struct SizeDp {
    float width = 0;
    float height = 0;
    bool operator==(const SizeDp&) const = default;
};

// A view's requested size: fixed, or full screen width, or with an anchored
// adaptive height worked out from the width on the screen it is drawn on.
struct ViewSizeDp {
    float width = 320;
    float height = 50;
    bool fullWidth = false;
    bool adaptiveHeight = false;

    static ViewSizeDp fixed(float width, float height) { return {width, height, false, false}; }
    static ViewSizeDp anchoredAdaptive(float width) { return {width, 0, false, true}; }
    static ViewSizeDp fullWidthAdaptive() { return {0, 0, true, true}; }
};

// The desktop rule for an anchored adaptive banner: a sixth-and-a-bit of the
// width, at least 50 dp, at most 90 dp and at most 15 % of the screen height
// (but never under 50 dp), so the banner stays a strip in both orientations.
float adaptiveBannerHeightDp(float widthDp, float screenHeightDp);

SizeDp resolveSize(const ViewSizeDp& size, const ScreenSize& screen);
RectPx placeRect(Anchor anchor, SizeDp size, const ScreenSize& screen);

struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string network;           // "AdMob", "AppLovin MAX"
    double secondsRemaining = 0;   // of the countdown
    bool closeEnabled = false;     // the close button may be pressed
    bool rewarded = false;         // pays only when watched to the end
    bool watched = false;          // the countdown has reached zero

    RectPx rectIn(const ScreenSize& screen) const;  // the panel covers the screen
};

struct BannerAdView {
    std::string network;
    AdFormat format = AdFormat::Banner;  // Banner or MRec
    std::string unitId;
    ViewSizeDp size;
    Anchor anchor = Anchor::TopCenter;
    std::string positionName;      // the network's own position name, e.g. "TopRight"
    bool visible = false;          // drawn only when visible and loaded
    bool loaded = false;
    std::map<std::string, std::string> extras;        // request extras / extra parameters
    std::optional<std::array<float, 4>> background;   // RGBA 0..1, when the SDK set one

    RectPx rectIn(const ScreenSize& screen) const;
    std::string label() const;     // e.g. "AdMob banner 320x50 TopRight", "AdMob banner adaptive full-width Top"
};

struct AdPresentation {
    std::optional<FullScreenAdView> fullScreen;
    std::vector<BannerAdView> banners;
};

}  // namespace adsdk
