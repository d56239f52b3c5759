// The collider components: registration with the world, and the Bullet
// shape each kind builds.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Contact.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainShape.h"

namespace eng {

namespace {
// At or below this size a scale component, box half extent or radius counts as zero and the
// collider gets no shape.
constexpr float kMinScale = 1e-6f;
constexpr float kPi = std::numbers::pi_v<float>;

// Tests each axis by magnitude, so a mirrored scale such as (-1, 1, 1) passes, while one flat
// axis, as in (1, 0, 1), is enough to fail.
bool usable(Vec3 scale) {
    return std::abs(scale.x) > kMinScale && std::abs(scale.y) > kMinScale && std::abs(scale.z) > kMinScale;
}
// A sphere cannot be stretched along one axis, so its radius follows the biggest magnitude: a
// scale of (1, -3, 2) gives 3.
float largest(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

SceneObject& Contact::otherObject() const { return other->object(); }

// ---- Collider ----

Collider::~Collider() {
    // A live collider always leaves in onDisable; this only guards odd teardown.
    if (record_ && world_) world_->impl_->removeCollider(*this);
}

// With no world to join, the collider stays without a record, so later calls to onDisable and
// shapeChanged do nothing.
void Collider::onEnable() {
    world_ = engine().system<PhysicsWorld>();
    if (!world_) {
        Log::error("PHYSICS: collider on '{}' has no physics world to join", object().name());
        return;
    }
    world_->impl_->addCollider(*this);
}

void Collider::onDisable() {
    if (record_ && world_) world_->impl_->removeCollider(*this);
}

void Collider::setCenter(Vec3 center) {
    // Setting the same centre again returns early and spares the world a rebuild.
    if (center_ == center) return;
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

// While there is no record the setters just store their values; buildShape reads the members when
// a shape is next needed.
void Collider::shapeChanged() {
    if (record_ && world_) world_->impl_->rebuildCollider(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

// ---- Box ----

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

bool BoxCollider::buildShape(detail::ShapeParts& out, Vec3 scale) const {
    // Bullet's box takes half extents, and these must be positive, hence the abs. Size (2, 1, 4)
    // at scale (1, -2, 1) gives (1, 1, 2) and a volume of 16.
    const Vec3 half = glm::abs(size_ * scale) * 0.5f;
    if (!usable(half)) return false;
    out.shape = std::make_unique<btBoxShape>(detail::toBt(half));
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

// ---- Sphere ----

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

bool SphereCollider::buildShape(detail::ShapeParts& out, Vec3 scale) const {
    const float r = std::abs(radius_) * largest(scale);
    if (r <= kMinScale) return false;
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

// ---- Capsule ----

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    // The axis is used to index the scale vector in buildShape, so it has to stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

namespace detail {
// An upright (or x / z) capsule of full length `height`; a sphere when the
// caps leave no cylinder.
bool buildCapsule(ShapeParts& out, float radius, float height, int axis) {
    if (radius <= kMinScale) return false;
    // Bullet wants the distance between the cap centres, not the full length. Radius 0.5 and
    // height 2 leave 1; height 0.8 would give -0.2, becomes 0, and so yields a sphere 1 unit tall.
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    if (cylinder < 1e-4f)
        out.shape = std::make_unique<btSphereShape>(radius);
    else if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    // Cylinder plus one whole sphere for the two caps; with a cylinder of 0 this is also the right
    // volume for the sphere case.
    out.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
    return true;
}
}  // namespace detail

bool CapsuleCollider::buildShape(detail::ShapeParts& out, Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction_, 0, 2);
    const float along = s[axis];
    // The cross-section must stay round, so the larger of the two other axes scales the radius.
    // For axis 1 and scale (2, 1, 3) the radius grows by 3 and the height by 1.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    if (!usable(s)) return false;
    return detail::buildCapsule(out, std::abs(radius_) * across, std::abs(height_) * along, axis);
}

// ---- Mesh ----

MeshCollider::MeshCollider() : Collider(Kind::StaticOnly) {}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

bool MeshCollider::buildShape(detail::ShapeParts& out, Vec3 scale) const {
    // An empty mesh is the state before setMesh, so it gives no shape without logging an error.
    if (!usable(scale) || indices_.empty()) return false;
    if (indices_.size() % 3 != 0 ||
        std::any_of(indices_.begin(), indices_.end(), [&](std::uint32_t i) { return i >= vertices_.size(); })) {
        Log::error("PHYSICS: mesh collider on '{}' has bad triangle indices; it has no shape", object().name());
        return false;
    }
    // Bullet keeps raw pointers into out.floats and out.ints instead of copying them. Both must be
    // completely filled before the vertex array below is made, and must neither reallocate nor be
    // freed while the shape lives.
    out.floats.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) {
        const Vec3 scaled = v * scale;  // baked in: the tree is built once
        out.floats.insert(out.floats.end(), {scaled.x, scaled.y, scaled.z});
    }
    out.ints.assign(indices_.begin(), indices_.end());
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.ints.size() / 3), out.ints.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), out.floats.data(), static_cast<int>(3 * sizeof(float)));
    // The shape refers to the vertex array by address, so the array is handed to out.mesh to live
    // alongside it; moving the unique_ptr leaves that address unchanged.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
    return true;
}

// ---- Height field ----

HeightFieldCollider::HeightFieldCollider() : Collider(Kind::StaticOnly) {}

void HeightFieldCollider::setHeights(int width, int depth, float cellSize, std::vector<float> heights) {
    width_ = width;
    depth_ = depth;
    cellSize_ = cellSize;
    heights_ = std::move(heights);
    shapeChanged();
}

bool HeightFieldCollider::buildShape(detail::ShapeParts& out, Vec3 scale) const {
    // A grid of 0 x 0 is the state before setHeights and is not worth an error.
    if (width_ == 0 && depth_ == 0) return false;
    // The negated comparison also rejects a NaN cell size. The small and negative dimensions are
    // ruled out before the casts, and multiplying as size_t avoids overflowing int.
    if (width_ < 2 || depth_ < 2 || !(cellSize_ > 0.0f) ||
        heights_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_)) {
        Log::error("PHYSICS: height field on '{}' needs at least 2 x 2 samples, a positive cell size and "
                   "width x depth heights; it has no shape",
                   object().name());
        return false;
    }
    if (!usable(scale)) return false;
    // The terrain shape is given a pointer to these samples, so they are copied into storage that
    // travels with the shape.
    out.floats = heights_;
    const auto [lowest, highest] = std::minmax_element(out.floats.begin(), out.floats.end());
    const float minHeight = *lowest;
    // Flat ground would have no height range at all, so the top is raised slightly: samples all at
    // 5 give a range of 5 to 5.001.
    const float maxHeight = std::max(*highest, minHeight + 1e-3f);
    // Bullet centres the field on the middle of its bounds; `offset` puts the
    // object's origin back on the corner sample (0, 0).
    auto field = std::make_unique<detail::TerrainShape>(width_, depth_, out.floats.data(), minHeight, maxHeight);
    // Samples are one unit apart before scaling, so x and z take the cell size as well as the
    // object's scale, while heights take the scale alone.
    field->setLocalScaling(btVector3(cellSize_ * scale.x, scale.y, cellSize_ * scale.z));
    // Half the extent of the grid, counted in cells and not samples: width 5 with cell size 2 at
    // scale 1 spans 8 units, so x is 4.
    out.offset = Vec3(0.5f * static_cast<float>(width_ - 1) * cellSize_ * scale.x,
                      0.5f * (minHeight + maxHeight) * scale.y,
                      0.5f * static_cast<float>(depth_ - 1) * cellSize_ * scale.z);
    out.shape = std::move(field);
    return true;
}

}  // namespace eng
