#pragma once
// The engine's vector, quaternion and matrix types and its angle units.
// Everything is GLM underneath, configured for a left-handed world with
// y up, z forward and x right (GLM_FORCE_LEFT_HANDED on the sky_glm target).
// A positive rotation about +y turns +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kDeg2Rad = 0.0174532924f;
constexpr float kRad2Deg = 57.29578f;

}  // namespace eng
