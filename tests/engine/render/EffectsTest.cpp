// Headless behaviour of the render components: particle systems play, stop
// and fade out in the frame tick (no renderer needed); line ribbons get their
// width and texture coordinates; the camera projects the left-handed world
// onto the screen; the sky material and fog read as the renderer uses them.
#include <gtest/gtest.h>

#include <functional>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sky.h"

namespace eng {
namespace {

// A fixed frame length, passed to the engine explicitly, keeps the particle counts below the same
// on a fast or a slow machine.
constexpr double kFrame = 1.0 / 60.0;

struct HeadlessScene {
    HeadlessScene() : engine(config()) { scene = &engine.scenes().createActiveScene("Effects"); }
    static EngineConfig config() {
        EngineConfig c;
        c.clock = std::make_unique<FakeClock>();
        return c;
    }
    // Rounds to whole frames, since s / kFrame can land just under an integer and truncation would
    // then lose a frame: 0.5 gives 30 frames, kFrame gives 1.
    void seconds(double s) { engine.run(static_cast<int>(std::lround(s / kFrame)), kFrame); }

    Engine engine;
    Scene* scene;
};

ParticleSettings steady(float rate, float lifetime) {
    ParticleSettings s;
    s.emissionRate = rate;
    s.lifetime = lifetime;
    return s;
}

// Expected counts are rate times time while nothing has died: 50 a second for 0.5 s is 25. Once
// the 1 s lifetime has passed the count levels off at rate times lifetime, 50. The tolerance of 1
// allows for births and deaths that fall on either side of a frame.
TEST(ParticleSystemTest, PlayEmitsAtItsRateStopEndsEmissionAndTheLiveOnesFadeOut) {
    HeadlessScene h;
    auto& ps = h.scene->createObject("Exhaust").addComponent<ParticleSystem>(steady(50.0f, 1.0f));
    // Time passes before play() to show that a system without playOnAwake stays idle.
    h.seconds(0.5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.aliveCount(), 0u);

    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    h.seconds(0.5);
    EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 25.0, 1.0);
    h.seconds(1.0);  // lifetime reached: births and deaths balance
    EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 50.0, 1.0);

    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    const std::size_t atStop = ps.aliveCount();
    float alphaAtStop = 1.0f;
    for (const Particle& p : ps.particles()) alphaAtStop = std::min(alphaAtStop, ps.colorOf(p).a);
    h.seconds(0.5);
    EXPECT_LT(ps.aliveCount(), atStop);
    EXPECT_GT(ps.aliveCount(), 0u);
    for (const Particle& p : ps.particles()) EXPECT_LT(ps.colorOf(p).a, 0.5f);  // all past half their lives
    // Together with the half second above this is one frame more than a full lifetime, so even a
    // particle born on the last frame before stop() has died.
    h.seconds(0.5 + kFrame);
    EXPECT_EQ(ps.aliveCount(), 0u);

    ps.play();  // playing again starts afresh
    h.seconds(0.2);
    EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 10.0, 1.0);
}

// An explosion: the burst comes out on the first step, the rate runs for the
// duration only, and the system stops by itself; the cap holds for the burst.
TEST(ParticleSystemTest, ABurstOnStartThenEmissionForItsDurationOnly) {
    HeadlessScene h;
    // The 5 s lifetime outlasts the whole test, so no particle dies and the live count equals the
    // number emitted so far.
    ParticleSettings s = steady(100.0f, 5.0f);
    s.burstCount = 30;
    s.duration = 0.5f;
    auto& ps = h.scene->createObject("Blast").addComponent<ParticleSystem>(s);
    ps.play();
    h.seconds(kFrame);
    EXPECT_GE(ps.aliveCount(), 30u);
    // One frame at 100 a second adds 1.67 particles to the burst of 30, hence at most 32.
    EXPECT_LE(ps.aliveCount(), 32u);
    h.seconds(1.0);
    EXPECT_FALSE(ps.isPlaying());
    // The burst of 30 plus 100 a second for the 0.5 s duration, although a full second has gone
    // by.
    EXPECT_NEAR(static_cast<double>(ps.aliveCount()), 30.0 + 50.0, 1.0);
    const std::size_t ended = ps.aliveCount();
    h.seconds(0.5);
    EXPECT_EQ(ps.aliveCount(), ended) << "nothing more once the duration is over";

    ps.play();  // again: a new burst and a new duration
    h.seconds(kFrame);
    EXPECT_GE(ps.aliveCount(), ended + 30u);
    EXPECT_LE(ps.aliveCount(), ended + 32u);

    ParticleSettings capped = s;
    capped.burstCount = 500;
    capped.maxParticles = 40;
    auto& small = h.scene->createObject("Small").addComponent<ParticleSystem>(capped);
    small.play();
    // The burst of 500 is cut to the 40 that fit, and the rate adds none on top.
    h.seconds(kFrame);
    EXPECT_EQ(small.aliveCount(), 40u);
}

TEST(ParticleSystemTest, FollowsScaledTimeAndPlaysOnAwakeWhenAsked) {
    HeadlessScene h;
    ParticleSettings s = steady(40.0f, 5.0f);
    s.playOnAwake = true;
    auto& ps = h.scene->createObject("Smoke").addComponent<ParticleSystem>(s);
    // Checked before any frame has run: adding the component to an active object is enough to
    // start it.
    EXPECT_TRUE(ps.isPlaying());
    h.seconds(0.5);
    const std::size_t before = ps.aliveCount();
    EXPECT_NEAR(static_cast<double>(before), 20.0, 1.0);
    // Frames still run at scale 0 but carry no scaled time, so nothing is born, ages or dies and
    // the count must match exactly.
    h.engine.time().setTimeScale(0.0f);  // a paused game freezes its effects
    h.seconds(0.5);
    EXPECT_EQ(ps.aliveCount(), before);
}

TEST(ParticleSystemTest, EmitsInsideItsShapeAlongItsObjectsFacingAndRepeatably) {
    HeadlessScene h;
    auto& emitter = h.scene->createObject("Emitter");
    emitter.placement().setPosition({10, 0, 0});
    emitter.placement().setRotation(angleAxis(90.0f, {0, 1, 0}));  // +z now points to +x
    // At 200 a second the cap of 60 is reached well within the second, and the 10 s lifetime keeps
    // all of them alive for the checks. A jitter of 0.25 on a speed of 4 allows speeds from 3 to
    // 5.
    ParticleSettings cone = steady(200.0f, 10.0f);
    cone.coneAngle = 15.0f;
    cone.startSpeed = 4.0f;
    cone.speedJitter = 0.25f;
    cone.radius = 0.0f;
    cone.maxParticles = 60;
    auto& ps = emitter.addComponent<ParticleSystem>(cone);
    ps.play();
    h.seconds(1.0);
    ASSERT_EQ(ps.aliveCount(), 60u);  // capped
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(angleBetween(p.velocity, Vec3(1, 0, 0)), 15.0f + 1e-3f);
        EXPECT_GE(magnitude(p.velocity), 3.0f - 1e-4f);
        EXPECT_LE(magnitude(p.velocity), 5.0f + 1e-4f);
    }

    ParticleSettings sphere = steady(100.0f, 10.0f);
    sphere.shape = EmitterShape::Sphere;
    sphere.radius = 2.0f;
    // With no speed the particles stay where they were born, so their positions still show the
    // emitter's shape after half a second.
    sphere.startSpeed = 0.0f;
    sphere.seed = 7;
    auto& a = h.scene->createObject("A").addComponent<ParticleSystem>(sphere);
    auto& b = h.scene->createObject("B").addComponent<ParticleSystem>(sphere);
    // Both systems start together and run the same frames, so equal seeds must give equal
    // particles index by index, compared without tolerance.
    a.play();
    b.play();
    h.seconds(0.5);
    ASSERT_EQ(a.aliveCount(), b.aliveCount());
    ASSERT_GT(a.aliveCount(), 40u);
    Vec3 mean{0.0f};
    for (std::size_t i = 0; i < a.aliveCount(); ++i) {
        EXPECT_LE(magnitude(a.particles()[i].position), 2.0f + 1e-4f);
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);  // same seed, same particles
        mean += a.particles()[i].position;
    }
    // Guards against filling only part of the sphere: an evenly filled half of radius 2 would have
    // its mean 0.75 from the centre.
    EXPECT_LT(magnitude(mean / static_cast<float>(a.aliveCount())), 0.6f);  // spread all round
}

TEST(ParticleSystemTest, LocalSpaceParticlesMoveWithTheirObject) {
    HeadlessScene h;
    auto& o = h.scene->createObject("Emitter");
    ParticleSettings s = steady(20.0f, 5.0f);
    s.worldSpace = false;
    s.startSpeed = 0.0f;
    // Zero radius and zero speed keep each particle at the object's origin, so the quad's place
    // depends only on the object and the particle size.
    s.radius = 0.0f;
    auto& ps = o.addComponent<ParticleSystem>(s);
    ps.play();
    h.seconds(0.25);
    ASSERT_GT(ps.aliveCount(), 0u);
    // Moved after the particles were born and with no frame in between, so the new height can only
    // come from placing them when the quads are built.
    o.placement().setPosition({0, 50, 0});
    FxGeometry quads;
    ps.buildQuads({1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.vertices.size(), 4 * ps.aliveCount());
    // Vertex 0 is a bottom corner, half a particle size below the centre along the up vector
    // passed in.
    EXPECT_NEAR(quads.vertices[0].position.y, 50.0f - s.startSize * 0.5f, 1e-4f);
}

// One texture mode with the u coordinate expected at the far end of the 10 long test line.
struct RibbonCase {
    LineTextureMode mode;
    float tileLength;
    float uAtEnd;
};

class LineRibbonTest : public ::testing::TestWithParam<RibbonCase> {};

TEST_P(LineRibbonTest, SpansTheWidthAcrossTheViewAndRunsUAlongTheLine) {
    LineStyle style;
    style.width = 2.0f;
    style.textureMode = GetParam().mode;
    style.tileLength = GetParam().tileLength;
    // The middle point lies 4 along a line of 10, which is where the factor 0.4 below comes from.
    // Uneven spacing tells u by distance apart from u by point index, which would give 0.5.
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 4}, {0, 0, 10}};
    FxGeometry g;
    buildLineRibbon(points, style, /*camera*/ {0, 20, 5}, g);
    // Two vertices for each of three points, and two triangles, six indices, for each of the two
    // segments.
    ASSERT_EQ(g.vertices.size(), 6u);
    ASSERT_EQ(g.indices.size(), 12u);
    for (std::size_t i = 0; i < 3; ++i) {
        const FxVertex& left = g.vertices[2 * i];
        const FxVertex& right = g.vertices[2 * i + 1];
        EXPECT_NEAR(magnitude(right.position - left.position), 2.0f, 1e-5f);
        EXPECT_NEAR(right.position.y, 0.0f, 1e-5f);  // seen from above: flat on the ground plane
        EXPECT_FLOAT_EQ(left.uv.y, 0.0f);
        EXPECT_FLOAT_EQ(right.uv.y, 1.0f);
    }
    EXPECT_FLOAT_EQ(g.vertices[0].uv.x, 0.0f);
    EXPECT_NEAR(g.vertices[2].uv.x, GetParam().uAtEnd * 0.4f, 1e-5f);
    EXPECT_NEAR(g.vertices[4].uv.x, GetParam().uAtEnd, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, LineRibbonTest,
                         ::testing::Values(RibbonCase{LineTextureMode::Stretch, 0.0f, 1.0f},
                                           RibbonCase{LineTextureMode::Tile, 0.0f, 2.5f},  // tile = 2 x width
                                           RibbonCase{LineTextureMode::Tile, 5.0f, 2.0f}));

TEST(LineRendererTest, LocalPointsFollowTheObjectAndLoopsClose) {
    HeadlessScene h;
    auto& o = h.scene->createObject("Path");
    o.placement().setPosition({100, 0, 0});
    LineStyle style;
    style.loop = true;
    auto& line = o.addComponent<LineRenderer>(std::vector<Vec3>{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, style);
    EXPECT_FLOAT_EQ(line.length(), 12.0f);  // 3 + 4 + the closing 5
    line.setUseWorldSpace(false);
    // The second point, 3 along x, is now read relative to the object at 100.
    EXPECT_EQ(line.worldPoints()[1], Vec3(103, 0, 0));
    FxGeometry g;
    line.buildRibbon({101, 10, 1}, g);
    // Four points at two vertices each, joined by three segments of six indices.
    EXPECT_EQ(g.vertices.size(), 8u);  // the first point repeated to close it
    EXPECT_EQ(g.indices.size(), 18u);
    // The line's material is its own, textured and blended; its offset is what scrolls.
    ASSERT_TRUE(line.material());
    EXPECT_TRUE(line.material()->mainTexture());
    EXPECT_EQ(line.material()->blend(), BlendMode::Transparent);
    auto& other = h.scene->createObject("Other").addComponent<LineRenderer>();
    // Scrolling one line must leave another at its zero offset, which fails if both were handed
    // one shared default material.
    line.material()->setMainTextureOffset({0.25f, 0.0f});
    EXPECT_EQ(other.material()->mainTextureOffset(), Vec2(0.0f));
}

TEST(CameraTest, ProjectsTheLeftHandedWorldOntoScreenPixels) {
    HeadlessScene h;
    auto& o = h.scene->createObject("Camera");
    o.setTag(std::string(Camera::kMainCameraTag));
    o.placement().setPosition({0, 10, 0});
    auto& camera = o.addComponent<Camera>();
    camera.setFieldOfView(90.0f);
    const ScreenSize screen{800, 400, 1.0f};
    ASSERT_EQ(Camera::main(h.engine), &camera);

    struct Case {
        Vec3 world;
        float x, y, depth;
    };
    // 90 degrees vertical: the top edge is 45 degrees up; aspect 2 doubles x.
    for (const Case& c : {Case{{0, 10, 5}, 400, 200, 5}, Case{{0, 15, 5}, 400, 400, 5}, Case{{10, 10, 5}, 800, 200, 5},
                          Case{{-5, 5, 5}, 200, 0, 5}}) {
        const Vec3 s = camera.worldToScreenPoint(c.world, screen);
        EXPECT_NEAR(s.x, c.x, 0.01f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.y, 0.01f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, c.depth, 1e-4f);
    }
    // The sign of z is how a caller tells that a point is behind the camera.
    EXPECT_LT(camera.worldToScreenPoint({0, 10, -5}, screen).z, 0.0f);  // behind

    o.placement().setRotation(angleAxis(90.0f, {0, 1, 0}));  // now looking along +x
    const Vec3 s = camera.worldToScreenPoint({5, 10, 0}, screen);
    EXPECT_NEAR(s.x, 400.0f, 0.01f);
    EXPECT_NEAR(s.z, 5.0f, 1e-4f);
}

// The camera keeps its matrices while nothing they come from changes: each
// change (a parent's move, the lens, the clip planes, the screen) must show
// in the next projection, as the matrices worked out afresh give it.
TEST(CameraTest, ProjectionFollowsEveryChangeOfPoseLensAndScreen) {
    HeadlessScene h;
    auto& rig = h.scene->createObject("Rig");
    auto& o = rig.createChild("Camera");
    o.placement().setLocalPosition({0, 2, 0});
    auto& camera = o.addComponent<Camera>();
    const Vec3 point(3, 4, 20);
    ScreenSize screen{800, 400, 1.0f};
    // The order matters, as the changes add up and each is compared with the one before. The empty
    // first entry makes the camera work out its matrices once, so the later ones find kept values
    // that must be renewed.
    const std::function<void()> changes[] = {
        [] {},
        [&] { rig.placement().setPosition({1, 0, -3}); },
        [&] { rig.placement().setRotation(angleAxis(10.0f, {0, 1, 0})); },
        [&] { camera.setFieldOfView(40.0f); },
        [&] { camera.setClipPlanes(1.0f, 100.0f); },
        [&] { screen = {800, 800, 1.0f}; },
    };
    Vec4 before(-1.0f);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        // Built from the separate matrices in the same order of multiplication, so the comparison
        // can be exact. The whole clip vector is compared because new clip planes alter its depth,
        // which the x and y on screen would not show.
        const Vec4 clip = camera.projectionMatrix(aspectOf(screen)) * camera.viewMatrix() * Vec4(point, 1.0f);
        EXPECT_EQ(camera.viewProjection(screen) * Vec4(point, 1.0f), clip) << "change " << i;
        const Vec3 s = camera.worldToScreenPoint(point, screen);
        // Dividing by w gives -1 to 1 across the screen, which is then mapped to 0 to the width in
        // pixels.
        EXPECT_FLOAT_EQ(s.x, (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(screen.width)) << "change " << i;
        EXPECT_FLOAT_EQ(s.y, (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(screen.height)) << "change " << i;
        // A change that left this point where it was could not reveal a stale matrix, so each one
        // has to move it. The first pass has nothing to compare with.
        if (i > 0) {
            EXPECT_NE(clip, before) << "change " << i << " changes nothing here";
        }
        before = clip;
    }
}

TEST(CameraTest, TheMainCameraIsTheFirstLiveOneOnATaggedActiveObject) {
    HeadlessScene h;
    const std::string tag(Camera::kMainCameraTag);
    auto tagged = [&](SceneObject& o) -> Camera& {
        o.setTag(tag);
        return o.addComponent<Camera>();
    };
    // Made first, so it would win the search if inactive objects counted; switching it on later
    // proves that it does.
    SceneObject& off = h.scene->createObject("Switched off");
    tagged(off);
    off.setActive(false);
    SceneObject& rig = h.scene->createObject("Rig");
    // A disabled camera on a tagged object must not end the search, which has to go on to the
    // children below it.
    tagged(rig).setEnabled(false);                         // tagged, but its camera is off
    Camera& untagged = rig.createChild("Untagged").addComponent<Camera>();
    Camera& inner = tagged(rig.createChild("Inner"));  // below a tagged object without a live camera
    SceneObject& keeper = h.engine.scenes().persistentScene().createObject("Kept");
    Camera& kept = tagged(keeper);

    // Live but untagged, and created before the inner one, so only the missing tag keeps it from
    // being chosen.
    EXPECT_TRUE(untagged.isLive());
    EXPECT_EQ(Camera::main(h.engine), &inner);
    inner.object().destroy();  // gone already, though destroyed only at the end of the step
    EXPECT_EQ(Camera::main(h.engine), &kept);  // the persistent scene comes after the active one
    off.setActive(true);
    EXPECT_EQ(Camera::main(h.engine), off.getComponent<Camera>());
    // Switches off what is left one by one, so that the search has nothing to find and must return
    // null.
    rig.setActive(false);
    off.setActive(false);
    keeper.setActive(false);
    EXPECT_EQ(Camera::main(h.engine), nullptr);
}

TEST(SkyTest, TheScenesSkyMaterialCarriesRotationAndIsShared) {
    HeadlessScene h;
    EXPECT_EQ(Sky::sceneMaterial(h.engine), nullptr);
    auto& o = h.scene->createObject("Sky");
    auto& sky = o.addComponent<Sky>();
    auto material = Sky::sceneMaterial(h.engine);
    ASSERT_EQ(material, sky.material());
    EXPECT_TRUE(material->hasFloat(Sky::kRotation));
    EXPECT_FLOAT_EQ(material->getFloat(Sky::kRotation), 0.0f);
    // Changed through the scene lookup and read back through the component, which shows that both
    // hand out one material and not a copy.
    material->setFloat(Sky::kRotation, material->getFloat(Sky::kRotation) + 1.0f);
    EXPECT_FLOAT_EQ(sky.material()->getFloat(Sky::kRotation), 1.0f);
    // An unknown name reads as 0, or as the fallback the caller gives.
    EXPECT_FLOAT_EQ(material->getFloat("_Missing"), 0.0f);
    EXPECT_FLOAT_EQ(material->getFloat("_Missing", 3.0f), 3.0f);
    o.setActive(false);
    EXPECT_EQ(Sky::find(h.engine), nullptr);
}

TEST(MeshRendererTest, SharedMaterialsChangeTogetherUntilOneTakesItsOwnCopy) {
    HeadlessScene h;
    auto mesh = std::make_shared<Mesh>(MeshFactory::box({1, 1, 1}));
    auto paint = Material::make({1, 1, 1, 1});
    auto& a = h.scene->createObject("A").addComponent<MeshRenderer>(mesh, paint);
    auto& b = h.scene->createObject("B").addComponent<MeshRenderer>(mesh, paint);
    // Changed after both renderers were built, so it shows in them only if they hold the material
    // itself.
    paint->setColor({0, 0, 0, 1});  // painting a plane's materials black
    EXPECT_FLOAT_EQ(a.material()->color().r, 0.0f);
    EXPECT_FLOAT_EQ(b.material()->color().r, 0.0f);

    // From here on this renderer has a copy, so its red must reach neither the other renderer nor
    // the shared paint.
    Material& own = a.ownMaterial();
    EXPECT_EQ(&own, &a.ownMaterial());  // copied once
    own.setColor({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(b.material()->color().r, 0.0f);
    EXPECT_FLOAT_EQ(paint->color().r, 0.0f);

    // A line's material is already its own.
    auto& line = h.scene->createObject("Line").addComponent<LineRenderer>();
    const Material* before = line.material().get();
    EXPECT_EQ(&line.ownMaterial(), before);
}

TEST(FogTest, VisibilityFallsWithDistanceByMode) {
    struct Case {
        FogMode mode;
        float distance, visibility;
    };
    // Linear fog fades from 100 to 500, so 300 gives (500 - 300) / 400 = 0.5, and distances
    // outside that range clamp to 1 and 0. The other two use density alone: 0.002 * 500 = 1, and
    // since 1 squared is still 1 both give exp(-1).
    for (const Case& c : {Case{FogMode::None, 5000, 1}, Case{FogMode::Linear, 50, 1}, Case{FogMode::Linear, 300, 0.5f},
                          Case{FogMode::Linear, 900, 0}, Case{FogMode::Exponential, 500, std::exp(-1.0f)},
                          Case{FogMode::ExponentialSquared, 500, std::exp(-1.0f)}}) {
        FogSettings fog;
        fog.mode = c.mode;
        fog.start = 100;
        fog.end = 500;
        fog.density = 0.002f;
        EXPECT_NEAR(fog.visibility(c.distance), c.visibility, 1e-5f) << static_cast<int>(c.mode) << " " << c.distance;
    }
}

}  // namespace
}  // namespace eng
