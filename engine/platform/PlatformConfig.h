#pragma once
// The build's platform settings: the app's package identifier, the store's
// host and the maker's developer id, from which the store links are formed.
// Defaults are the desktop build's; the app may replace them.
#include <string>

namespace eng {

struct PlatformConfig {
    std::string packageId = "com.skyrace.arcadeflight";
    std::string storeHost = "https://play.google.com";
    std::string developerId = "Skyrace+Games";
    // Whether the desktop link opener hands links to the desktop (xdg-open);
    // tests and headless runs only record them.
    bool openLinksOnDesktop = false;

    // "<host>/store/apps/details?id=<packageId>": this app's store page.
    std::string storePageUrl() const { return storeHost + "/store/apps/details?id=" + packageId; }
    // "<host>/store/apps/dev?id=<developerId>": the maker's developer page.
    std::string developerPageUrl() const { return storeHost + "/store/apps/dev?id=" + developerId; }
};

}  // namespace eng
