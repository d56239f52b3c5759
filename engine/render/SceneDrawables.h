#pragma once
// What the renderer draws from the running scenes: the live renderables in
// tree order (the active scene, then the persistent one, depth first) and
// the first live light, environment and sky in that order. The lists are
// kept between frames and the scenes walked again only when the engine's
// live generation moves (a component came to life or left it, an object
// moved in the tree), so a steady frame walks nothing. A renderable's mesh,
// material and placement are read afresh each frame by whoever draws it.
#include <cstdint>
#include <vector>

namespace eng {

class DirectionalLight;
class Engine;
class Renderable;
class RenderEnvironment;
class Sky;

class SceneDrawables {
public:
    // Brings the lists up to date with the engine's scenes.
    void refresh(Engine& engine);

    const std::vector<Renderable*>& renderables() const { return renderables_; }
    DirectionalLight* light() const { return light_; }
    RenderEnvironment* environment() const { return environment_; }
    Sky* sky() const { return sky_; }
    // How often the scenes were walked (the cache's misses).
    std::uint64_t walks() const { return walks_; }

private:
    std::vector<Renderable*> renderables_;
    DirectionalLight* light_ = nullptr;
    RenderEnvironment* environment_ = nullptr;
    Sky* sky_ = nullptr;
    const Engine* engine_ = nullptr;
    std::uint64_t generation_ = 0;
    std::uint64_t walks_ = 0;
};

}  // namespace eng
