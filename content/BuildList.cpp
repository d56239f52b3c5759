#include "content/BuildList.h"

#include "content/GameplaySceneBuilder.h"
#include "content/demo/DemoScene.h"

namespace content {

std::vector<eng::SceneEntry> buildList(const std::shared_ptr<const ContentLibrary>& library) {
    std::vector<eng::SceneEntry> entries;
    for (const BuildEntry& e : library->buildList()) {
        if (e.kind == "gameplay") {
            const GameplaySceneBuilder builder(library, library->scene(e.scene));
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else {
            entries.push_back({e.name, buildDemoScene});
        }
    }
    return entries;
}

}  // namespace content
