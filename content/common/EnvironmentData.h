#pragma once
// A scene's sky, sun, ambient light and fog, as the level files and the
// demo's file give them.
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace content {

struct SkyData {
    eng::Color horizon, zenith;
    float cloudCover = 0.4f;
    float rotation = 0.0f;  // the sky material's "_Rotation" at the start
    float turnSpeed = 0.0f;  // degrees per second; 0: still
    eng::Vec3 sunDirection{0.5f, -0.6f, 0.6f};
    eng::Color sunColor{1, 1, 1, 1};
    float sunIntensity = 1.0f;
    eng::Color ambientSky, ambientGround;
};

struct FogData {
    eng::Color color;
    float start = 300.0f;
    float end = 3000.0f;
};

}  // namespace content
