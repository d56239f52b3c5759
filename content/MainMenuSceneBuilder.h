#pragma once
// "2 - Main Menu" until the real menus take its place, from its scene file:
// a backdrop, the title and "Play Button", which loads the file's playScene
// through the scene loader (straight through the engine when the menu was
// started on its own, without the start scene's loader).
#include "content/ContentData.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kMenuPlayButtonName = "Play Button";

class MainMenuSceneBuilder {
public:
    explicit MainMenuSceneBuilder(const MenuSceneData& data) : data_(data) {}

    void build(eng::Scene& scene) const;

private:
    MenuSceneData data_;
};

}  // namespace content
