#pragma once
// The scene's light and atmosphere, as components so that scene builders set
// them without reaching the renderer:
//   - DirectionalLight: one sun-like light shining along its object's +z
//     (forward); the renderer uses the first live one, or a default sun from
//     above when there is none.
//   - RenderEnvironment: fog (none, linear, exponential, exponential
//     squared; colour and range) and the hemispheric ambient light (a colour
//     from the sky above, another from the ground below). The first live one
//     counts; without one the renderer uses the defaults below.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng {

class Engine;

class DirectionalLight : public Component {
public:
    DirectionalLight() = default;
    DirectionalLight(Color color, float intensity) : color_(color), intensity_(intensity) {}

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    // The way the light travels, in the world (the object's forward).
    Vec3 direction() const;

    static DirectionalLight* main(Engine& engine);

private:
    Color color_{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity_ = 1.0f;
};

enum class FogMode { None, Linear, Exponential, ExponentialSquared };

struct FogSettings {
    FogMode mode = FogMode::Linear;
    Color color{0.72f, 0.84f, 0.96f, 1.0f};
    float start = 150.0f;   // linear: fully clear up to here (world units from the camera)
    float end = 900.0f;     // linear: fully fogged from here
    float density = 0.003f;  // exponential modes

    // Share of an object's own colour left at `distance` (1 clear, 0 fogged),
    // as the shaders compute it.
    float visibility(float distance) const;
};

struct EnvironmentSettings {
    FogSettings fog;
    Color ambientSky{0.50f, 0.58f, 0.70f, 1.0f};
    Color ambientGround{0.30f, 0.28f, 0.24f, 1.0f};
};

class RenderEnvironment : public Component {
public:
    RenderEnvironment() = default;
    explicit RenderEnvironment(EnvironmentSettings settings) : settings_(settings) {}

    EnvironmentSettings& settings() { return settings_; }
    const EnvironmentSettings& settings() const { return settings_; }

    static RenderEnvironment* find(Engine& engine);

private:
    EnvironmentSettings settings_;
};

}  // namespace eng
