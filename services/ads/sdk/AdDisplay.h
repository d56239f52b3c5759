#pragma once
// What the UI layer needs of a desktop ad network to draw it: the current
// presentation model, and the player's press of the full-screen close button.
#include <optional>

#include "services/ads/sdk/AdPresentation.h"

namespace adsdk {

class AdDisplay {
public:
    virtual ~AdDisplay() = default;

    virtual AdPresentation presentation() const = 0;
    // The full-screen panel alone, without building the banner views: what a
    // caller that draws nothing checks every frame.
    virtual std::optional<FullScreenAdView> fullScreenView() const { return presentation().fullScreen; }

    // The player pressed the close button of the full-screen panel. Returns
    // false (and changes nothing) when no panel is up or its close button is
    // not enabled yet.
    virtual bool closeFullScreen() = 0;
};

}  // namespace adsdk
