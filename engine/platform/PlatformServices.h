#pragma once
// The small platform services the game asks for, in one object that the
// composition root creates and hands to the engine
// (engine.setService<PlatformServices>(...)); components look it up with
// engine.service<PlatformServices>() when they need it and treat a missing
// one as "nothing to do".
//   - the app's identity and store links (PlatformConfig);
//   - opening a link (recorded; on the desktop build also handed to
//     xdg-open, http and https only);
//   - network reachability (the interface probe, overridable).
// The target frame rate lives in the engine's time, not here.
#include <memory>
#include <string_view>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PlatformConfig.h"

namespace eng {

class PlatformServices {
public:
    // With config.openLinksOnDesktop the links go to DesktopLinkOpener,
    // otherwise to a RecordingLinkOpener.
    explicit PlatformServices(PlatformConfig config = {});
    PlatformServices(PlatformConfig config, std::unique_ptr<LinkOpener> opener, NetworkReachability network);

    const PlatformConfig& config() const { return config_; }
    const std::string& packageId() const { return config_.packageId; }

    bool openUrl(std::string_view url) { return opener_->open(url); }
    const std::vector<std::string>& openedLinks() const { return opener_->openedLinks(); }
    LinkOpener& linkOpener() { return *opener_; }

    bool networkReachable() const { return network_.reachable(); }
    NetworkReachability& network() { return network_; }

private:
    PlatformConfig config_;
    std::unique_ptr<LinkOpener> opener_;
    NetworkReachability network_;
};

}  // namespace eng
