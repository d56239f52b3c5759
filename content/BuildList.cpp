/*
 * Turns the library's build entries into scene entries in the same order, since an entry's
 * position is its build index. Scene data is looked up while the list is being made, but no scene
 * is built until the entry's function is called with one.
 */
#include "content/BuildList.h"

#include "content/AdsTestSceneBuilder.h"
#include "content/GameplaySceneBuilder.h"
#include "content/StartSceneBuilder.h"
#include "content/demo/DemoScene.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/SplashSceneBuilder.h"

namespace content {

std::vector<eng::SceneEntry> buildList(const std::shared_ptr<const ContentLibrary>& library) {
    std::vector<eng::SceneEntry> entries;
    for (const BuildEntry& e : library->buildList()) {
        if (e.kind == "gameplay") {
            const GameplaySceneBuilder builder(library, library->scene(e.scene));
            // The lambda keeps its own copy of the builder, because the local one is gone at the
            // end of this loop pass and a reference to it would dangle.
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else if (e.kind == "start") {
            const StartSceneBuilder builder(library, library->startScene(e.scene));
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else if (e.kind == "splash") {
            const SplashSceneBuilder builder(library->splashScene(e.scene));
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else if (e.kind == "menu") {
            const MenuSceneBuilder builder(library, library->menuScene(e.scene));
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else if (e.kind == "adstest") {
            const AdsTestSceneBuilder builder(library, library->adsTestScene(e.scene));
            entries.push_back({e.name, [builder](eng::Scene& scene) { builder.build(scene); }});
        } else {
            // Reached by any kind not matched above, not just "demo"; e.scene is not read here.
            entries.push_back({e.name, buildDemoScene});
        }
    }
    return entries;
}

}  // namespace content
