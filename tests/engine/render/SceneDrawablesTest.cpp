// The renderer's cached view of the scenes against a fresh walk of them:
// after each kind of change (an object switched on, a component disabled or
// added, a light, sky or environment arriving, an object moved in the tree
// or across scenes, destroyed, a new scene) the lists match the walk, in
// order, and the scenes are walked again only when something changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawables.h"
#include "engine/render/SceneWalk.h"
#include "engine/render/Sky.h"

namespace eng {
namespace {

EngineConfig headless() {
    EngineConfig c;
    c.clock = std::make_unique<FakeClock>();
    return c;
}

std::vector<Renderable*> freshWalk(Engine& engine) {
    std::vector<Renderable*> out;
    forEachLive<Renderable>(engine, [&out](Renderable& r) {
        out.push_back(&r);
        return true;
    });
    return out;
}

TEST(SceneDrawablesTest, FollowsEveryChangeToWhatIsLiveAndWalksOnlyAfterOne) {
    Engine engine(headless());
    Scene* scene = &engine.scenes().createActiveScene("Drawables");
    auto mesh = std::make_shared<Mesh>(MeshFactory::box({1, 1, 1}));
    auto paint = Material::make();
    auto meshOn = [&](SceneObject& o) -> MeshRenderer& { return o.addComponent<MeshRenderer>(mesh, paint); };

    SceneObject& a = scene->createObject("A");
    meshOn(a);
    SceneObject& hidden = scene->createObject("Hidden");
    hidden.setActive(false);
    meshOn(hidden);
    SceneObject& holder = hidden.createChild("Sky holder");
    SceneObject& b = scene->createObject("B");
    MeshRenderer& bMesh = meshOn(b);
    SceneObject* doomed = &scene->createObject("Doomed");
    meshOn(*doomed);

    SceneDrawables drawables;
    struct Step {
        std::string what;
        std::function<void()> change;
        bool walks;
    };
    const std::vector<Step> steps = {
        {"the first look", [] {}, true},
        {"nothing changes", [] {}, false},
        {"an object switched on", [&] { hidden.setActive(true); }, true},
        {"a component disabled", [&] { bMesh.setEnabled(false); }, true},
        {"a component added to a live object", [&] { b.addComponent<LineRenderer>(); }, true},
        {"a light arrives", [&] { scene->createObject("Sun").addComponent<DirectionalLight>(); }, true},
        {"a light earlier in the tree", [&] { a.addComponent<DirectionalLight>(); }, true},
        {"a sky and an environment", [&] {
             holder.addComponent<Sky>();
             b.addComponent<RenderEnvironment>();
         }, true},
        {"an object moved under another", [&] { a.setParent(&b); }, true},
        {"a root kept across scenes", [&] { b.keepAcrossScenes(); }, true},
        {"an object destroyed", [&] { doomed->destroy(); }, true},
        {"a new active scene", [&] {
             scene = &engine.scenes().createActiveScene("Next");
             meshOn(scene->createObject("C"));
         }, true},
        {"nothing changes again", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        engine.run(1, 1.0 / 60.0);  // destruction happens at the end of the step
        const std::uint64_t walksBefore = drawables.walks();
        drawables.refresh(engine);
        EXPECT_EQ(drawables.walks() != walksBefore, step.walks);
        EXPECT_EQ(drawables.renderables(), freshWalk(engine));
        EXPECT_EQ(drawables.light(), findFirstLive<DirectionalLight>(engine));
        EXPECT_EQ(drawables.environment(), findFirstLive<RenderEnvironment>(engine));
        EXPECT_EQ(drawables.sky(), findFirstLive<Sky>(engine));
    }
    // The steps did reach every kind of thing the lists hold.
    EXPECT_EQ(drawables.renderables().size(), 3u);  // C's mesh, then B's line and A's mesh kept across
    EXPECT_NE(drawables.light(), nullptr);
    EXPECT_NE(drawables.environment(), nullptr);
}

}  // namespace
}  // namespace eng
