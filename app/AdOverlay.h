#pragma once
// Draws what the desktop ad networks show, in the game window, above the UI:
// every visible, loaded banner and MREC as a labelled rectangle at the
// rectangle its network gives it, and a full-screen ad as a panel over the
// whole screen (dimmed background, a card with the network, the format, the
// ad-unit id, a big countdown, "Reward in N s" for rewarded ads, and a close
// button at the top right that looks disabled until the network enables it).
//
// Each late frame it rebuilds its own DrawList2D from the networks'
// presentation models (AdDisplay) with the UI's painter and fonts, so it
// matches the game's look, and registers the list with the renderer, when
// there is one, at kOverlayOrder (above the UI's list). Headless it keeps
// the list all the same (tests read it).
//
// Pointers: while a full-screen panel is up, a catcher takes every press
// before the game's UI does: it is a UI element covering the screen on a
// canvas above every other (sort order INT_MAX) in the persistent scene, so
// the UI system's own routing hands it the presses (and their drags and
// releases) and nothing below sees them. Pointers pressed before the panel
// came up keep going to what they pressed, so nothing stays held. A press
// on the close button calls that network's closeFullScreen(), which
// refuses while the button is disabled. The catcher is active only while a
// panel is up (it follows the presentation every late frame, so a panel
// drawn in step 5 takes the presses of the next frame). Banners take no
// pointers.
//
// Screen pixels here have the origin at the bottom left and y up, like the
// draw list; the networks' rectangles (top-left origin) are converted.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTheme.h"
#include "services/ads/sdk/AdDisplay.h"

namespace eng {
class Engine;
class SceneObject;
struct ScreenSize;
}  // namespace eng

namespace app {

// Where the parts of a full-screen panel go on a screen.
struct AdPanelLayout {
    float scale = 1;         // of the 1920x1080 reference, as the game's canvases scale
    eng::Rect screen;        // the dimmed background
    eng::Rect card;          // the panel with the texts
    eng::Rect closeButton;   // also where a press closes the ad

    static AdPanelLayout on(const eng::ScreenSize& screen);
};

class AdOverlay final : public eng::EngineSystem {
public:
    static constexpr int kOverlayOrder = eng::ui::UiSystem::kOverlayOrder + 100;

    // One text put into the list in the last rebuild, with its box.
    struct Label {
        std::string text;
        eng::Rect box;
    };

    // The networks must outlive the overlay; later ones draw on top.
    AdOverlay(eng::Engine& engine, std::vector<adsdk::AdDisplay*> networks);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void lateFrame() override;

    // Rebuilds the draw list now and brings the catcher in line with it
    // (lateFrame does this every frame).
    void rebuild();

    // Without a renderer nothing draws the list, so lateFrame only follows
    // the full-screen panel and these rebuild on demand.
    const eng::DrawList2D& drawList() const;
    const std::vector<Label>& labels() const;
    // Whether a full-screen panel was up at the last rebuild.
    bool fullScreenShowing() const { return topmost_ != nullptr; }
    // The close button of the panel on top, at the last rebuild.
    std::optional<eng::Rect> closeButton() const;

    // A press of the player at a screen point while a panel is up (the
    // catcher calls it): on the close button it asks the topmost panel's
    // network to close. Returns whether the network closed it.
    bool press(eng::Vec2 at);

private:
    class Catcher;

    void drawBanner(eng::ui::UiPainter& painter, const adsdk::BannerAdView& view, const adsdk::ScreenSize& screen);
    void drawPanel(eng::ui::UiPainter& painter, const adsdk::FullScreenAdView& view, const AdPanelLayout& layout);
    // One line of text centred on `centre`; recorded in labels_.
    void text(eng::ui::UiPainter& painter, const std::string& text, eng::Vec2 centre, float pixels, bool bold,
              eng::Color color, float outlinePixels = 0.0f, eng::Color outline = {});
    void syncCatcher();
    void followFullScreen();

    eng::Engine& engine_;
    std::vector<adsdk::AdDisplay*> networks_;
    eng::ui::FontLibrary fonts_;
    eng::ui::ShapeCache shapes_;
    eng::ui::UiTheme theme_;
    eng::DrawList2D list_;
    std::vector<Label> labels_;
    std::vector<std::pair<adsdk::AdDisplay*, adsdk::AdPresentation>> shown_;  // reused every frame
    bool stale_ = false;  // the list lags the networks (no renderer draws it)
    adsdk::AdDisplay* topmost_ = nullptr;  // the network whose panel is on top, at the last rebuild
    AdPanelLayout layout_;
    eng::Handle<eng::SceneObject> catcherObject_;
    eng::Handle<Catcher> catcher_;
    bool overlayRegistered_ = false;
};

}  // namespace app
