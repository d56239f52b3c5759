/*
 * Turns one level's course data into a template that builds the whole course tree. makeCourse
 * first prepares what the instances share: the ring and gate meshes, the smoothed course line and
 * the moment of touchdown. The template function then creates rings, finish, line, intro and,
 * given landing data, the landing sequence, and hands pointers to them to the GameLevel on the
 * root. Rings and finish must be appended to its list in flying order.
 */
#include "content/game/CourseTemplate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/ContentLibrary.h"
#include "flight/ArrowAnimator.h"
#include "content/game/ContentMath.h"
#include "play/LandingRollout.h"
#include "play/NextRingHighlight.h"
#include "content/game/PlaneModels.h"
#include "engine/anim/Timeline.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "shared/GameLevel.h"
#include "play/TimeLineEndCheck.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

constexpr float kRunwayHeight = PlaneModels::kGroundClearance;  // a plane's origin when its wheels are on the runway

Vec3 flat(Vec3 v) { return eng::normalized(Vec3(v.x, 0.0f, v.z)); }

// The direction a plane flies through point i of `route`.
Vec3 throughDirection(const std::vector<Vec3>& route, std::size_t i) {
    // An end point has only one neighbour, so the missing one is mirrored through the point: at i
    // = 0, next - prev is twice the first leg and the direction is that leg's. The route needs at
    // least two points, which start and finish guarantee here.
    const Vec3 prev = i > 0 ? route[i - 1] : route[i] - (route[i + 1] - route[i]);
    const Vec3 next = i + 1 < route.size() ? route[i + 1] : route[i] + (route[i] - route[i - 1]);
    return flat(next - prev);
}

eng::Mesh finishGateMesh() {
    eng::Mesh m;
    const Color pillar{0.95f, 0.95f, 0.97f, 1.0f};
    const Color red{0.92f, 0.16f, 0.16f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        // The mesh origin is at half the pillar height: the pillars reach from -14 to 14 and the
        // finish point lies in the middle of the opening.
        m.append(MeshFactory::box({2.0f, 28.0f, 2.0f}), pose({side * 19.0f, 0.0f, 0.0f}), pillar);
        for (int i = 0; i < 4; ++i)
            m.append(MeshFactory::box({2.05f, 1.6f, 2.05f}), pose({side * 19.0f, -11.0f + 7.0f * static_cast<float>(i), 0.0f}), red);
        // Pennants on top.
        m.append(MeshFactory::cylinder(0.12f, 4.0f, 6), pose({side * 19.0f, 16.0f, 0.0f}), pillar);
        m.append(MeshFactory::box({0.08f, 1.4f, 2.4f}), pose({side * 19.0f, 17.2f, -1.2f}), Color{1.0f, 0.82f, 0.15f, 1.0f});
    }
    // The chequered banner across the top.
    const int cols = 16, rows = 2;
    // Sixteen cells of 2.25 fill the 36 units between the inner pillar faces at -18 and 18, the
    // first centred at -16.875. The two rows are centred at 12 and 14, so the banner covers
    // heights 11 to 15.
    const float cw = 36.0f / static_cast<float>(cols), ch = 2.0f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const bool dark = (r + c) % 2 == 0;
            m.append(MeshFactory::box({cw, ch, 0.8f}),
                     pose({-18.0f + cw * (static_cast<float>(c) + 0.5f), 11.0f + ch * (static_cast<float>(r) + 0.5f), 0.0f}),
                     dark ? Color{0.08f, 0.08f, 0.1f, 1.0f} : Color{0.98f, 0.98f, 0.98f, 1.0f});
        }
    return m;
}


}  // namespace

std::vector<Vec3> smoothPath(const std::vector<Vec3>& p, int perSegment) {
    std::vector<Vec3> out;
    // Too short for a segment, so the input comes back as it is; an empty list must not reach
    // p.back() below.
    if (p.size() < 2) return p;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // The curve needs a point on either side of the segment. At the ends it is extrapolated in
        // a straight line: p[0] = 0 and p[1] = 10 give p0 = -10.
        const Vec3 p0 = i > 0 ? p[i - 1] : p[i] * 2.0f - p[i + 1];
        const Vec3 p1 = p[i], p2 = p[i + 1];
        const Vec3 p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1] * 2.0f - p[i];
        // t stops short of 1 because the next segment's t = 0 emits that point, which avoids
        // doubles; the very last point is added after the loop. Three points at 12 per segment
        // give 2 * 12 + 1 = 25.
        for (int s = 0; s < perSegment; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(perSegment);
            const float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(p.back());
    return out;
}

eng::TemplateRef makeCourse(const std::string& name, const CourseData& layout, const ContentLibrary& library) {
    auto ringMesh = std::make_shared<eng::Mesh>(MeshFactory::torus(layout.ringRadius, layout.ringTube, 44, 10));
    auto gateMesh = std::make_shared<eng::Mesh>(finishGateMesh());
    auto litMaterial = eng::Material::make();
    // With five rings the route has seven points, hence six segments and 6 * 12 + 1 = 73 line
    // points.
    const std::vector<Vec3> linePoints = [&] {
        std::vector<Vec3> route{layout.start};
        route.insert(route.end(), layout.checkPoints.begin(), layout.checkPoints.end());
        route.push_back(layout.finish);
        return smoothPath(route, 12);
    }();
    // When the victory plane meets the runway: the approach part of the
    // landing path at the cart's approach speed.
    float touchdown = 0.0f;
    eng::ParticleSettings dust;
    if (layout.landing) {
        const LandingData& landing = *layout.landing;
        float approachLength = 0.0f;
        // Adds up straight legs for as long as a leg begins more than 0.5 above the rolling
        // height, so the leg that comes down to the runway still counts and the roll-out does not.
        // An approach of 300 units at speed 50 puts the touchdown at 6.
        for (std::size_t i = 1; i < landing.path.size() && landing.path[i - 1].y > kRunwayHeight + 0.5f; ++i)
            approachLength += glm::length(landing.path[i] - landing.path[i - 1]);
        touchdown = approachLength / landing.speed;
        dust = library.particles(landing.dust);
    }

    // Captures by value: the function owns a copy of the layout and may run after makeCourse has
    // returned, while the meshes and the material are shared pointers, so instances draw the same
    // ones.
    return eng::makeTemplate(name, [=](eng::SceneObject& root) {
        root.setTag("Level");
        auto& level = root.addComponent<play::GameLevel>();
        auto& highlight = root.addComponent<play::NextRingHighlight>();

        // Check points in flying order; the route for facing includes the start and the finish.
        std::vector<Vec3> route{layout.start};
        route.insert(route.end(), layout.checkPoints.begin(), layout.checkPoints.end());
        route.push_back(layout.finish);
        // Generous trigger boxes: the AI's wander and slow pitch control
        // thread a ring only roughly, and an arcade ring should forgive too.
        const float box = layout.ringRadius * 3.0f;
        for (std::size_t i = 0; i < layout.checkPoints.size(); ++i) {
            eng::SceneObject& cp = root.createChild("Check Point " + std::to_string(i + 1));
            cp.setTag("Check Point");
            cp.placement().setPosition(layout.checkPoints[i]);
            // The route has the start in front, so check point i is route point i + 1.
            cp.placement().setRotation(eng::lookRotation(throughDirection(route, i + 1)));
            cp.addComponent<eng::BoxCollider>(Vec3(box, box, 20.0f)).setTrigger(true);
            eng::SceneObject& ring = addMeshChild(cp, "Ring", ringMesh, litMaterial);
            level.CheckPoints.emplace_back(&cp);
            highlight.rings.push_back({&cp, ring.getComponent<eng::MeshRenderer>()});
        }

        eng::SceneObject& start = root.createChild("Start Point");
        start.placement().setPosition(layout.start);
        level.StartPoint = &start;

        eng::SceneObject& finish = root.createChild(kFinishName);
        finish.setTag("Finish Point");
        finish.placement().setPosition(layout.finish);
        finish.placement().setRotation(eng::lookRotation(throughDirection(route, route.size() - 1)));
        finish.addComponent<eng::BoxCollider>(Vec3(38.0f, 34.0f, 10.0f)).setTrigger(true);
        addMeshChild(finish, "Gate", gateMesh, litMaterial);
        level.FinishPoint = &finish;
        // The AI steers from check point to check point only; with the finish
        // as the last element of the list it is the AI's last target (and the
        // race-position reference). It carries no "Check Point" tag, so it
        // counts toward no star.
        level.CheckPoints.emplace_back(&finish);

        eng::SceneObject& lineObject = root.createChild(kCourseLineName);
        eng::LineStyle style;
        style.width = layout.lineWidth;
        style.color = layout.lineColor;
        auto& line = lineObject.addComponent<eng::LineRenderer>(linePoints, style);
        // The chevrons run in the flying direction, a step per frame.
        auto& arrows = lineObject.addComponent<flight::ArrowAnimator>();
        arrows.offsetWay = flight::OffsetWay::x;
        arrows.speed = layout.lineScroll;
        level.pathLine = &line;

        // The camera run over the course (switched on by the level controller).
        eng::SceneObject& introObject = root.createChild(kIntroTrackName);
        auto& introTrack = introObject.addComponent<eng::DollyTrack>();
        introTrack.setWaypoints(layout.flyThrough);
        eng::SceneObject& introCartObject = introObject.createChild(kIntroCartName);
        auto& introCart = introCartObject.addComponent<eng::DollyCart>();
        introCart.track = &introTrack;
        introCart.speed = layout.flyThroughSpeed;
        auto& introCam = introCartObject.addComponent<eng::VirtualCamera>();
        introCam.priority = 50;
        introCam.fieldOfView = 62.0f;
        introObject.addComponent<play::TimeLineEndCheck>().cart = &introCart;
        introObject.setActive(false);
        level.DollyTrack = &introObject;
        level.CineDolly = &introCart;

        level.TotalCheckPoints = layout.totalCheckPoints;

        // The landing sequence, when the level has one.
        level.HaveLandingTimeline = layout.landing.has_value();
        // Without landing data LandingTimelineObject and CartTransform are not set here;
        // HaveLandingTimeline tells the two cases apart.
        if (!layout.landing) return;
        const LandingData& data = *layout.landing;
        eng::SceneObject& landing = root.createChild(kLandingName);
        auto& landingTrack = landing.createChild("Landing Track").addComponent<eng::DollyTrack>();
        landingTrack.setWaypoints(data.path);
        eng::SceneObject& cartObject = landing.createChild(kLandingCartName);
        auto& cart = cartObject.addComponent<eng::DollyCart>();
        cart.track = &landingTrack;
        cart.speed = data.speed;
        // The cart, the roll-out and the touchdown time all rest on the same data.speed; changing
        // it for one alone would pull the dust and the camera cut away from the real touchdown.
        cartObject.addComponent<play::LandingRollout>().approachSpeed = data.speed;
        // A chase view of the approach, behind and left of the victory plane.
        eng::SceneObject& approachCamObject = cartObject.createChild("Approach Camera");
        auto& approachCam = approachCamObject.addComponent<eng::VirtualCamera>();
        approachCam.priority = 60;
        approachCam.fieldOfView = 55.0f;
        approachCam.body = eng::VirtualCamera::Body::Follow;
        approachCam.followOffset = data.approachCameraOffset;
        approachCam.followDamping = {0.6f, 0.6f, 0.4f};
        approachCam.lookAtDamping = 0.1f;
        approachCam.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 1.0f};
        approachCam.setFollow(&cartObject);
        approachCam.setLookAt(&cartObject);
        eng::SceneObject& rolloutCamObject = landing.createChild("Roll-out Camera");
        rolloutCamObject.placement().setPosition(data.rolloutCamera);
        auto& rolloutCam = rolloutCamObject.addComponent<eng::VirtualCamera>();
        // Lowest priority of the course's cameras: this view is meant to come in through the
        // timeline's cut, not by itself.
        rolloutCam.priority = 0;
        rolloutCam.fieldOfView = 50.0f;
        rolloutCam.lookAtDamping = 0.1f;
        rolloutCam.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 1.5f};
        rolloutCam.setLookAt(&cartObject);
        eng::SceneObject& dustObject = cartObject.createChild("Touchdown Dust");
        // The cart carries the plane's origin, so going down by the ground clearance reaches the
        // wheels; the dust starts 0.2 above that.
        dustObject.placement().setLocalPosition({0.0f, -PlaneModels::kGroundClearance + 0.2f, -0.4f});
        dustObject.addComponent<eng::ParticleSystem>(dust);
        dustObject.setActive(false);
        auto& timeline = landing.addComponent<eng::Timeline>();
        // The dust object, inactive until then, is on for 1.2 from the touchdown. The cut below
        // lasts 600, so the roll-out view is held long past the landing: a touchdown at 6 gives 6
        // to 606.
        timeline.addActivation(dustObject, touchdown, touchdown + 1.2f);
        timeline.addCameraCut(rolloutCam, touchdown, touchdown + 600.0f);
        // Switched off only after everything is wired up; the level gets the object through
        // LandingTimelineObject.
        landing.setActive(false);
        level.LandingTimelineObject = &landing;
        level.CartTransform = &cartObject;
    });
}

}  // namespace content::game
