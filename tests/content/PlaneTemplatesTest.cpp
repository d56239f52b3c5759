// Every plane's templates follow its own model: the player's plane, its
// victory plane and its wreck carry that plane's shape (every triangle of
// its model, its propellers) and colours, and the wreck comes apart into
// loose bodies. The AI templates are tagged for the crash check to ignore.
#include <gtest/gtest.h>

#include <string>

#include "content/game/PlaneModels.h"
#include "content/game/PlaneTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/math/Vector.h"
#include "play/AirPlaneDamage.h"
#include "play/CheckPointHandle.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {

using game::PlaneModels;

// Builds player and AI plane templates from the library's data, places copies in the Test Course
// scene and compares them with the models and data they came from. The static helpers reduce a
// scene object to facts that can be compared: triangles outside the propellers, vertex colours and
// propeller children. The first test follows the player's plane to the two prefabs its components
// hold, then lets time run to see the wreck's pieces move. Each pass destroys its copies, so
// planes do not pile up in the scene.
class PlaneTemplates : public TestCourseFixture {
protected:
    static std::size_t triangles(const eng::SceneObject& root) {
        std::size_t n = 0;
        // Propeller parts are left out by name prefix (rfind with position 0 gives 0 just when the
        // name starts with it) and blur discs by full name. What remains is compared with the
        // triangle count of PlaneModels::body.
        for (const eng::MeshRenderer* r : root.getComponentsInChildren<eng::MeshRenderer>(true))
            if (r->object().name() != game::kPropellerName && r->object().name().rfind(game::kPropellerName, 0) != 0 &&
                r->object().name() != "Blur Disc")
                n += r->mesh()->triangleCount();
        return n;
    }
    // Red, green and blue must match exactly, with no tolerance, while alpha is ignored. A mesh
    // without vertex colours gives false.
    static bool hasColor(const eng::Mesh& m, eng::Color c) {
        for (const eng::Color& v : m.colors)
            if (v.r == c.r && v.g == c.g && v.b == c.b) return true;
        return false;
    }
    // Looks at direct children only, so a propeller nested deeper would not be counted.
    static int propellers(const eng::SceneObject& root) {
        int n = 0;
        for (const auto& child : root.children()) n += child->name().rfind(game::kPropellerName, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(PlaneTemplates, VictoryPlaneAndWreckFollowEachPlanesModelAndColours) {
    tap();  // physics runs from the tap on
    for (const PlaneData& data : library()->garage()) {
        SCOPED_TRACE(data.look.name);
        const std::size_t modelTriangles = PlaneModels::body(data.look).triangleCount();
        const int mounts = static_cast<int>(PlaneModels::propellerMounts(data.look).size());
        // The plane, victory plane and wreck start at heights 400, 600 and 800, at least 200 units
        // apart.
        eng::SceneObject& plane = scene().instantiate(*game::makePlayerPlane(data, {}, *library()), {0.0f, 400.0f, 0.0f}, {1, 0, 0, 0});
        EXPECT_EQ(propellers(plane), mounts);

        const auto* finish = plane.getComponent<play::CheckPointHandle>();
        ASSERT_TRUE(finish && finish->VictoryPlanePrefab);
        eng::SceneObject& victory = scene().instantiate(*finish->VictoryPlanePrefab, {0.0f, 600.0f, 0.0f}, {1, 0, 0, 0});
        EXPECT_EQ(triangles(victory), modelTriangles);
        EXPECT_EQ(propellers(victory), mounts);

        const auto* damage = plane.getComponent<play::AirPlaneDamage>();
        ASSERT_TRUE(damage && damage->DestroyedPlane);
        const eng::Vec3 crashAt{300.0f, 800.0f, 0.0f};
        eng::SceneObject& wreck = scene().instantiate(*damage->DestroyedPlane, crashAt, {1, 0, 0, 0});
        EXPECT_EQ(triangles(wreck), modelTriangles) << "the wreck is the whole model, cut into pieces";
        // The flags gather over the whole wreck: one piece may carry the body colour and another
        // the trim.
        bool bodyPaint = false, trimPaint = false;
        int pieces = 0;
        for (const auto& piece : wreck.children()) {
            SCOPED_TRACE(piece->name());
            ++pieces;
            EXPECT_NE(piece->getComponent<eng::RigidBody>(), nullptr);
            EXPECT_NE(piece->getComponent<eng::BoxCollider>(), nullptr);
            const eng::Mesh& mesh = *piece->getComponent<eng::MeshRenderer>()->mesh();
            bodyPaint = bodyPaint || hasColor(mesh, data.look.body);
            trimPaint = trimPaint || hasColor(mesh, data.look.trim);
        }
        EXPECT_GE(pieces, 4);
        EXPECT_TRUE(bodyPaint && trimPaint);
        run(1.0);
        // Distance of the farthest piece from the crash point after one second, so a single piece
        // beyond 3 units is enough.
        float spread = 0.0f;
        for (const auto& piece : wreck.children())
            spread = std::max(spread, eng::magnitude(piece->placement().position() - crashAt));
        EXPECT_GT(spread, 3.0f) << "the pieces fly apart";
        plane.destroy();
        victory.destroy();
        wreck.destroy();
        step();
    }
}

TEST_F(PlaneTemplates, EveryAiTemplateIsTaggedAIPlane) {
    for (const auto& [name, data] : library()->aiPlanes()) {
        SCOPED_TRACE(name);
        eng::SceneObject& ai = scene().instantiate(*game::makeAiPlane(data, *library()), {0.0f, 900.0f, 0.0f}, {1, 0, 0, 0});
        EXPECT_EQ(ai.tag(), "AIPlane");
        ai.destroy();
    }
    EXPECT_GE(library()->aiPlanes().size(), 6u);
    // Both names are keys of the library's map, so renaming either rival in the data fails here.
    EXPECT_TRUE(library()->aiPlanes().count("Rival Violet") && library()->aiPlanes().count("Rival Teal"));
    step();
}

}  // namespace
}  // namespace content::test
