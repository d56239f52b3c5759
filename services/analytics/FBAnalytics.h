#pragma once
// The game's one Firebase logger. It lives for the whole run (the first one
// created survives scene loads; later ones remove their object) and drops
// every event until FirebaseInit has found Firebase usable (fbStatus).
// Events go to the Firebase Analytics service in the engine's services slot;
// without one they are dropped too.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

namespace services {

class FBAnalytics : public eng::Component {
public:
    static inline eng::AppStatic<bool> fbStatus{false};
    static inline eng::AppStatic<eng::Handle<FBAnalytics>> Instance;

    void onCreate() override;

    void LevelStart(const std::string& levelD);
    void LevelComplete(const std::string& levelD);
    void LevelFail(const std::string& levelD);
    void FirstOpen();
    void BannerAdImpression();
    void InterstialAdImpression();
    void RewardedAdImpression();
    void MRECAdImpression();
    void AppOpenAdImpression();

private:
    void log(const char* name);
    void log(const char* name, const std::string& id);
};

}  // namespace services
