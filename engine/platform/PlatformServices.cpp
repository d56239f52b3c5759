/*
 * Builds the services object, choosing an opener from the config unless the caller supplies one.
 */
#include "engine/platform/PlatformServices.h"

namespace eng {

namespace {
std::unique_ptr<LinkOpener> defaultOpener(const PlatformConfig& config) {
    if (config.openLinksOnDesktop) return std::make_unique<DesktopLinkOpener>();
    return std::make_unique<RecordingLinkOpener>();
}
}  // namespace

// config is copied here, not moved: defaultOpener reads it in the same argument list, whose
// evaluation order is unspecified.
PlatformServices::PlatformServices(PlatformConfig config)
    : PlatformServices(config, defaultOpener(config), NetworkReachability()) {}

// A null opener becomes a recording one, so openUrl can dereference opener_ unchecked.
PlatformServices::PlatformServices(PlatformConfig config, std::unique_ptr<LinkOpener> opener, NetworkReachability network)
    : config_(std::move(config)),
      opener_(opener ? std::move(opener) : std::make_unique<RecordingLinkOpener>()),
      network_(std::move(network)) {}

}  // namespace eng
