#pragma once
// Build index 1, from scenes/splash.json: the game's title on its own
// backdrop ("Splash Canvas" with "Splash Title"), shown for the file's
// seconds of game time, after which the scene loader takes the player on to
// the file's next scene (the main menu).
#include "content/menu/MenuSceneData.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kSplashCanvasName = "Splash Canvas";
inline constexpr const char* kSplashTitleName = "Splash Title";

class SplashSceneBuilder {
public:
    explicit SplashSceneBuilder(const SplashSceneData& data) : data_(data) {}

    void build(eng::Scene& scene) const;

private:
    SplashSceneData data_;
};

}  // namespace content
