#pragma once
// Conversions between world space and an object's local frame, given the
// object's world position, rotation and scale. Directions ignore position and
// scale; points use all three (scale applies first, then rotation, then
// position, the usual order of a placement).
#include "engine/math/Types.h"

namespace eng {

Vec3 transformDirection(Quat rot, Vec3 localDir);
Vec3 inverseTransformDirection(Quat rot, Vec3 worldDir);

Vec3 transformPoint(Vec3 pos, Quat rot, Vec3 scale, Vec3 localPoint);
// A scale component of ~0 flattens that axis, so no point maps back along it:
// that coordinate reads 0 instead of an infinity.
Vec3 inverseTransformPoint(Vec3 pos, Quat rot, Vec3 scale, Vec3 worldPoint);

}  // namespace eng
