#include "content/game/PlaneModels.h"

#include "content/game/ContentMath.h"
#include "engine/render/MeshFactory.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

const Color kGlass{0.45f, 0.78f, 0.98f, 1.0f};
const Color kTyre{0.12f, 0.12f, 0.13f, 1.0f};
const Color kMetal{0.62f, 0.64f, 0.68f, 1.0f};
const Color kDark{0.18f, 0.19f, 0.22f, 1.0f};

void fuselage(eng::Mesh& m, const PlaneLook& look) {
    // Forward body, the tail cone behind it, the cowling and the spinner.
    m.append(MeshFactory::capsule(0.38f, 2.9f, 14, 8), pose({0, 0, 0.55f}, {90, 0, 0}, {1.0f, 1.0f, 1.08f}), look.body);
    m.append(MeshFactory::cone(0.36f, 2.3f, 14), pose({0, 0.04f, -1.35f}, {-90, 0, 0}, {1.0f, 1.0f, 1.1f}), look.body);
    m.append(MeshFactory::cylinder(0.41f, 0.42f, 16), pose({0, 0, 1.98f}, {90, 0, 0}), look.trim);
    m.append(MeshFactory::cone(0.17f, 0.34f, 12), pose({0, 0, 2.36f}, {90, 0, 0}), look.accent);
    // A band round the body and a cheat line along it.
    m.append(MeshFactory::cylinder(0.392f, 0.22f, 16), pose({0, 0, -0.55f}, {90, 0, 0}), look.accent);
    m.append(MeshFactory::box({0.80f, 0.07f, 2.6f}), pose({0, -0.05f, 0.35f}), look.trim);
    // Exhaust stubs on both sides of the cowling.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::cylinder(0.05f, 0.3f, 6), pose({side * 0.34f, -0.2f, 1.55f}, {90, 0, 0}), kDark);
}

void wing(eng::Mesh& m, const PlaneLook& look, float y, float span, float chord, float z) {
    m.append(MeshFactory::box({span, 0.1f, chord}), pose({0, y, z}), look.body);
    // Coloured tips and a leading-edge strip.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.42f, 0.11f, chord * 1.01f}), pose({side * (span * 0.5f - 0.21f), y, z}), look.trim);
    m.append(MeshFactory::box({span * 0.98f, 0.06f, 0.12f}), pose({0, y + 0.02f, z + chord * 0.5f - 0.05f}), look.accent);
}

void wings(eng::Mesh& m, const PlaneLook& look) {
    switch (look.wings) {
        case WingLayout::Low:
            wing(m, look, -0.2f, 6.6f, 1.15f, 0.1f);
            break;
        case WingLayout::High:
            wing(m, look, 0.42f, 6.8f, 1.1f, 0.2f);
            // Struts from the lower body to the wing.
            for (float side : {-1.0f, 1.0f})
                m.append(MeshFactory::box({0.06f, 1.2f, 0.12f}), pose({side * 0.95f, 0.05f, 0.25f}, {0, 0, side * 55.0f}), kMetal);
            break;
        case WingLayout::Biplane:
            wing(m, look, -0.22f, 6.0f, 1.0f, 0.15f);
            wing(m, look, 0.78f, 6.4f, 1.0f, 0.45f);
            for (float side : {-1.0f, 1.0f}) {
                // Interplane struts and the cabane struts to the body.
                m.append(MeshFactory::box({0.06f, 1.0f, 0.07f}), pose({side * 2.1f, 0.28f, 0.5f}, {-14, 0, 0}), kMetal);
                m.append(MeshFactory::box({0.06f, 1.0f, 0.07f}), pose({side * 2.1f, 0.28f, 0.0f}, {-14, 0, 0}), kMetal);
                m.append(MeshFactory::box({0.05f, 0.55f, 0.05f}), pose({side * 0.35f, 0.55f, 0.45f}, {0, 0, side * 20.0f}), kMetal);
            }
            break;
    }
}

void tail(eng::Mesh& m, const PlaneLook& look) {
    m.append(MeshFactory::box({2.3f, 0.08f, 0.72f}), pose({0, 0.08f, -1.95f}), look.body);
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.3f, 0.09f, 0.73f}), pose({side * 1.0f, 0.08f, -1.95f}), look.trim);
    // The fin: a swept block with a coloured rudder.
    m.append(MeshFactory::box({0.08f, 0.95f, 0.62f}), pose({0, 0.55f, -1.98f}, {-16, 0, 0}), look.body);
    m.append(MeshFactory::box({0.09f, 0.9f, 0.22f}), pose({0, 0.55f, -2.34f}, {-8, 0, 0}), look.trim);
    m.append(MeshFactory::box({0.1f, 0.18f, 0.6f}), pose({0, 0.78f, -2.02f}, {-16, 0, 0}), look.accent);
}

void cockpit(eng::Mesh& m, const PlaneLook& look) {
    if (look.bubbleCanopy) {
        m.append(MeshFactory::sphere(0.34f, 14, 8), pose({0, 0.32f, 0.35f}, {0, 0, 0}, {0.9f, 0.8f, 1.9f}), kGlass);
        m.append(MeshFactory::box({0.05f, 0.3f, 0.05f}), pose({0, 0.52f, 0.35f}, {0, 0, 0}), kDark);  // canopy frame
    } else {
        m.append(MeshFactory::box({0.5f, 0.26f, 0.04f}), pose({0, 0.42f, 0.75f}, {-30, 0, 0}), kGlass);
        m.append(MeshFactory::sphere(0.15f, 10, 6), pose({0, 0.5f, 0.35f}), Color{0.45f, 0.3f, 0.2f, 1.0f});  // the pilot's helmet
        m.append(MeshFactory::cylinder(0.3f, 0.06f, 14), pose({0, 0.36f, 0.35f}), kDark);                  // cockpit rim
    }
}

void gear(eng::Mesh& m, const PlaneLook& look) {
    const float y = -PlaneModels::kWheelDrop;
    const Vec3 wheels[] = {{0.0f, y, 1.4f}, {1.0f, y, -0.4f}, {-1.0f, y, -0.4f}};
    for (const Vec3& w : wheels) {
        const bool nose = w.z > 0.0f;
        m.append(MeshFactory::cylinder(0.25f, 0.14f, 14), pose(w, {0, 0, 90}), kTyre);
        m.append(MeshFactory::cylinder(0.12f, 0.16f, 10), pose(w, {0, 0, 90}), kMetal);
        const float top = nose ? -0.3f : -0.22f;
        m.append(MeshFactory::box({0.07f, top - y, 0.07f}), pose({w.x + (nose ? 0.1f : 0.0f), (top + y) * 0.5f, w.z}), kMetal);
        if (look.wheelSpats && !nose)
            m.append(MeshFactory::capsule(0.17f, 0.75f, 10, 4), pose({w.x, y + 0.06f, w.z}, {90, 0, 0}, {1.0f, 1.0f, 1.2f}),
                     look.trim);
    }
}

}  // namespace

PlaneLook PlaneModels::garage(int number) {
    switch (number) {
        case 1:
            return {"Falcon", Color{0.13f, 0.40f, 0.92f, 1.0f}, Color{1.0f, 0.82f, 0.15f, 1.0f},
                    Color{0.97f, 0.97f, 0.97f, 1.0f}, WingLayout::Low, true, true};
        case 2:
            return {"Hornet", Color{0.30f, 0.62f, 0.22f, 1.0f}, Color{0.98f, 0.93f, 0.78f, 1.0f},
                    Color{1.0f, 0.52f, 0.08f, 1.0f}, WingLayout::Biplane, false, false};
        default:
            return {"Sparrow", Color{0.90f, 0.16f, 0.14f, 1.0f}, Color{0.97f, 0.95f, 0.90f, 1.0f},
                    Color{1.0f, 0.78f, 0.12f, 1.0f}, WingLayout::High, false, true};
    }
}

PlaneLook PlaneModels::opponent(int index) {
    if (index == 1)
        return {"Rival Teal", Color{0.06f, 0.66f, 0.66f, 1.0f}, Color{0.12f, 0.14f, 0.18f, 1.0f},
                Color{1.0f, 0.86f, 0.2f, 1.0f}, WingLayout::Low, true, true};
    return {"Rival Violet", Color{0.52f, 0.24f, 0.84f, 1.0f}, Color{0.96f, 0.96f, 0.96f, 1.0f},
            Color{0.2f, 0.9f, 0.95f, 1.0f}, WingLayout::Low, true, true};
}

eng::Mesh PlaneModels::body(const PlaneLook& look) {
    eng::Mesh m;
    fuselage(m, look);
    wings(m, look);
    tail(m, look);
    cockpit(m, look);
    gear(m, look);
    return m;
}

eng::Mesh PlaneModels::propeller() {
    eng::Mesh m;
    const Color blade{0.22f, 0.2f, 0.19f, 1.0f};
    m.append(MeshFactory::box({2.1f, 0.17f, 0.05f}), pose({0, 0, 0}, {0, 8, 0}), blade);
    // Yellow tips, as on real propellers.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.18f, 0.175f, 0.055f}), pose({side * 0.96f, 0, 0}, {0, 8, 0}), Color{1.0f, 0.85f, 0.15f, 1.0f});
    return m;
}

eng::Mesh PlaneModels::propellerDisc() {
    return MeshFactory::cylinder(1.08f, 0.01f, 28, Color{1, 1, 1, 1});
}

}  // namespace content::game
