/*
 * Models a plane from simple shapes and tapered slabs, with the nose toward +z, up as +y and the
 * body's axis at x = y = 0. The pieces are built one after another from the look and a small
 * layout worked out first, and the whole body is those pieces merged. Propellers are left out of
 * the body and made separately. Their mounting points use the same wing-engine position as the
 * nacelles, so the two stay lined up when the wing changes.
 */
#include "content/game/PlaneModels.h"

#include <array>
#include <cmath>

#include "content/game/ContentMath.h"
#include "engine/math/Vector.h"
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

constexpr float kDeg = 0.0174532924f;

// A six-faced solid from its eight corners, indexed by bits (1: +x side,
// 2: +y side, 4: +z side). Each face is oriented away from the solid's
// centre, so mirrored or skewed corner sets still face outward.
eng::Mesh hexahedron(const std::array<Vec3, 8>& c, Color color) {
    // Each row goes round the rim of its face, so splitting it into corners 0, 1, 2 and 0, 2, 3
    // gives two triangles that fill it without overlapping.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    Vec3 centre(0.0f);
    for (const Vec3& p : c) centre += p * 0.125f;
    eng::Mesh m;
    for (const auto& f : kFaces) {
        const Vec3 q[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        const Vec3 faceCentre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            Vec3 a = q[tri[0]], b = q[tri[1]], d = q[tri[2]];
            Vec3 n = eng::faceNormal(a, b, d);
            // A normal pointing toward the solid's centre means the winding is reversed, as
            // happens when a wing is mirrored to the other side. Swapping two corners and negating
            // the normal keeps both in agreement.
            if (eng::dot(n, faceCentre - centre) < 0.0f) {
                std::swap(b, d);
                n = -n;
            }
            // A triangle with a zero normal faces nowhere and is dropped.
            if (eng::sqrMagnitude(n) <= 0.0f) continue;
            // Vertices are not shared between triangles, so each triangle keeps its own flat
            // normal and edges look sharp.
            const auto i0 = m.addVertex(a, n, color), i1 = m.addVertex(b, n, color), i2 = m.addVertex(d, n, color);
            m.addTriangle(i0, i1, i2);
        }
    }
    return m;
}

// A flying surface's half: a tapered, swept, tilted slab from the root (at
// x = rootX) out to the tip (at |x| = tipX) on side `side`.
struct Surface {
    float side = 1.0f;
    float rootX = 0.3f, tipX = 3.3f;
    float y = 0.0f, z = 0.0f;  // root chord's centre
    // Taper is the tip chord divided by the root chord, so 1 means no taper. Sweep and dihedral
    // are in degrees: positive sweep moves the tip back and positive dihedral raises it.
    float chord = 1.0f, taper = 1.0f, sweep = 0.0f, dihedral = 0.0f;
    float thickness = 0.1f;

    // Span 0..1 root to tip; chord 0..1 leading to trailing edge.
    Vec3 at(float span, float along, float up) const {
        // Traced for the canard's tip: reach is 1.25 - 0.3 = 0.95 and the chord 0.45 * 0.6 = 0.27.
        // The leading edge starts at 1.45 + 0.225 and moves back by tan(25) * 0.95 = 0.443, to
        // 1.232, and the trailing edge is at 0.962. The slab also thins to 65 percent at the tip.
        const float reach = (tipX - rootX) * span;
        const float c = chord * (1.0f + (taper - 1.0f) * span);
        const float leading = z + chord * 0.5f - std::tan(sweep * kDeg) * reach;
        const float t = thickness * (1.0f - 0.35f * span);
        return {side * (rootX + reach), y + std::tan(dihedral * kDeg) * reach + up * t * 0.5f, leading - c * along};
    }
    // The slab between two span and two chord fractions, raised by `lift`.
    eng::Mesh slab(float s0, float s1, float c0, float c1, Color color, float lift = 0.0f, float thin = 1.0f) const {
        std::array<Vec3, 8> corners;
        // The bits must match the corner numbering hexahedron expects. On the left side the
        // outboard corners lie toward -x, which mirrors the solid, and hexahedron turns its faces
        // outward again. `thin` scales the thickness about the middle of the slab, while `lift`
        // shifts the whole slab.
        for (int i = 0; i < 8; ++i) {
            // bit 1: outboard, bit 2: top, bit 4: leading (toward +z)
            const float s = (i & 1) ? s1 : s0;
            const float a = (i & 4) ? c0 : c1;
            Vec3 p = at(s, a, (i & 2) ? thin : -thin);
            p.y += lift;
            corners[static_cast<std::size_t>(i)] = p;
        }
        return hexahedron(corners, color);
    }
};

// The wing half on one side, with a coloured tip and a leading-edge strip.
void wingHalf(eng::Mesh& m, const PlaneLook& look, const Surface& s) {
    const float span = s.tipX - s.rootX;
    // The coloured tip is 0.42 long whatever the span: a half of length 3 changes colour at 1 -
    // 0.14 = 0.86. A half shorter than 0.42 is clamped to 0 and becomes all tip.
    const float tipFrom = std::max(0.0f, 1.0f - 0.42f / span);
    m.append(s.slab(0.0f, tipFrom, 0.0f, 1.0f, look.body));
    m.append(s.slab(tipFrom, 1.0f, 0.0f, 1.0f, look.trim, 0.0f, 1.1f));
    m.append(s.slab(0.0f, 0.98f, 0.0f, 0.1f, look.accent, 0.02f, 0.6f));
}

struct Layout {
    float tailCone = 1.0f;  // the tail cone's length scale
    float tailZ = -1.95f;   // the tail surfaces' centre
};

Layout layoutOf(const PlaneLook& look) {
    Layout l;
    // Twin booms carry the tail themselves, so the cone behind the body is cut to 0.55 of its
    // length. The tail surfaces keep their distance either way: a fuselage length of 1 puts them
    // at -0.2 - 1.75 = -1.95.
    l.tailCone = look.shape.fuselageLength * (look.shape.tail == TailLayout::TwinBoom ? 0.55f : 1.0f);
    l.tailZ = -0.2f - 1.75f * look.shape.fuselageLength;
    return l;
}

// Heights are relative to the body's axis. For a biplane this is the lower wing, and wings() sets
// the upper one itself. Low leaves the switch and shares the final return, so the function also
// returns a height for a value without a case.
float wingY(WingLayout w) {
    switch (w) {
        case WingLayout::High: return 0.42f;
        case WingLayout::Mid: return 0.05f;
        case WingLayout::Biplane: return -0.22f;
        case WingLayout::Low: break;
    }
    return -0.2f;
}

float wingZ(WingLayout w) {
    switch (w) {
        case WingLayout::High: return 0.2f;
        case WingLayout::Biplane: return 0.15f;
        default: return 0.1f;
    }
}

// Where the wing engines sit (their nacelle's centre), right side.
Vec3 wingEngine(const PlaneLook& look) {
    // Only x needs mirroring for the left side, which callers do by multiplying it by the side.
    // The factor applies to the full span, so the engine sits at 54 percent of the half span.
    return {look.shape.wingSpan * 0.27f, wingY(look.wings) - 0.06f, wingZ(look.wings) + 0.3f};
}

void fuselage(eng::Mesh& m, const PlaneLook& look, const Layout& l) {
    // Forward body and the tail cone behind it.
    m.append(MeshFactory::capsule(0.38f, 2.9f, 14, 8), pose({0, 0, 0.55f}, {90, 0, 0}, {1.0f, 1.0f, 1.08f}), look.body);
    // The cone is 2.3 long before scaling, and its centre moves back by half the scaled length, so
    // its base stays at z = -0.2 inside the body. At scale 1 the tip reaches -2.5, and at 0.55 it
    // reaches -1.465.
    m.append(MeshFactory::cone(0.36f, 2.3f, 14), pose({0, 0.04f, -0.2f - 1.15f * l.tailCone}, {-90, 0, 0}, {1.0f, l.tailCone, 1.1f}),
             look.body);
    // A band round the body and a cheat line along it.
    m.append(MeshFactory::cylinder(0.392f, 0.22f, 16), pose({0, 0, -0.55f}, {90, 0, 0}), look.accent);
    // At 0.80 wide the box reaches x = 0.40, just beyond the body's radius of 0.38, so only a thin
    // line shows along either flank.
    m.append(MeshFactory::box({0.80f, 0.07f, 2.6f}), pose({0, -0.05f, 0.35f}), look.trim);
    if (look.shape.canard) {
        for (float side : {-1.0f, 1.0f}) {
            Surface s;
            s.side = side;
            s.rootX = 0.3f;
            s.tipX = 1.25f;
            s.y = 0.02f;
            s.z = 1.45f;
            s.chord = 0.45f;
            s.taper = 0.6f;
            s.sweep = 25.0f;
            s.thickness = 0.07f;
            m.append(s.slab(0.0f, 0.8f, 0.0f, 1.0f, look.body));
            m.append(s.slab(0.8f, 1.0f, 0.0f, 1.0f, look.accent));
        }
    }
}

void nose(eng::Mesh& m, const PlaneLook& look) {
    if (look.shape.nose == NoseShape::Pointed) {
        // A slim cowling tapering into a long spinner.
        m.append(MeshFactory::cylinder(0.36f, 0.42f, 16), pose({0, 0, 1.98f}, {90, 0, 0}), look.trim);
        // The cowling ends at 1.98 + 0.21 = 2.19 and this spinner starts at 2.52 - 0.36 = 2.16, so
        // the two overlap without a gap. Moving one means moving the other.
        m.append(MeshFactory::cone(0.3f, 0.72f, 14), pose({0, 0, 2.52f}, {90, 0, 0}), look.accent);
    } else {
        m.append(MeshFactory::cylinder(0.41f, 0.42f, 16), pose({0, 0, 1.98f}, {90, 0, 0}), look.trim);
        m.append(MeshFactory::cone(0.17f, 0.34f, 12), pose({0, 0, 2.36f}, {90, 0, 0}), look.accent);
    }
    // Exhaust stubs on both sides of the cowling.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::cylinder(0.05f, 0.3f, 6), pose({side * 0.34f, -0.2f, 1.55f}, {90, 0, 0}), kDark);
}

void engines(eng::Mesh& m, const PlaneLook& look, float side) {
    // propellerMounts() uses the same threshold, and both must change together or propellers would
    // turn without nacelles. Any count from three up gives one engine on each wing.
    if (look.shape.engines < 3) return;
    const Vec3 e = wingEngine(look);
    const Vec3 at{side * e.x, e.y, e.z};
    m.append(MeshFactory::capsule(0.22f, 1.4f, 12, 6), pose(at, {90, 0, 0}), look.body);
    m.append(MeshFactory::cylinder(0.25f, 0.26f, 14), pose(at + Vec3(0, 0, 0.5f), {90, 0, 0}), look.trim);
    // This spinner covers 0.62 to 0.86 ahead of the nacelle's centre, which puts the wing
    // propeller, mounted at 0.8, inside it.
    m.append(MeshFactory::cone(0.11f, 0.24f, 10), pose(at + Vec3(0, 0, 0.74f), {90, 0, 0}), look.accent);
}

void wings(eng::Mesh& m, const PlaneLook& look, float side) {
    const PlaneShape& shape = look.shape;
    Surface s;
    s.side = side;
    s.sweep = shape.wingSweep;
    s.taper = shape.wingTaper;
    s.dihedral = shape.wingDihedral;
    s.chord = shape.wingChord;
    // The look gives the span from tip to tip, while a Surface measures from the middle of the
    // plane.
    s.tipX = shape.wingSpan * 0.5f;
    s.y = wingY(look.wings);
    s.z = wingZ(look.wings);
    switch (look.wings) {
        case WingLayout::Low:
        case WingLayout::Mid:
            wingHalf(m, look, s);
            break;
        case WingLayout::High:
            wingHalf(m, look, s);
            // A strut from the lower body to the wing.
            m.append(MeshFactory::box({0.06f, 1.2f, 0.12f}), pose({side * 0.95f, 0.05f, 0.25f}, {0, 0, side * 55.0f}), kMetal);
            break;
        case WingLayout::Biplane: {
            // The lower wing is a little shorter than the upper: for a span of 6 the tips are at
            // 2.82 and 3.0. This has to come before the copy below, which takes over sweep, taper,
            // chord and side for the upper wing.
            s.tipX = shape.wingSpan * 0.47f;
            wingHalf(m, look, s);
            Surface top = s;
            top.tipX = shape.wingSpan * 0.5f;
            // The upper wing passes above the body, so its halves start at x = 0 and meet there.
            // The lower ones start inside the fuselage.
            top.rootX = 0.0f;
            top.y = 0.78f;
            top.z = s.z + 0.3f;
            wingHalf(m, look, top);
            // Interplane struts and the cabane strut to the body.
            const float strutX = side * shape.wingSpan * 0.32f;
            // The struts' height comes from the two wings: they lie at -0.22 and 0.78, so the gap
            // is 1.0 and its middle 0.28. Moving either wing means adjusting these.
            m.append(MeshFactory::box({0.06f, 1.0f, 0.07f}), pose({strutX, 0.28f, s.z + 0.35f}, {-14, 0, 0}), kMetal);
            m.append(MeshFactory::box({0.06f, 1.0f, 0.07f}), pose({strutX, 0.28f, s.z - 0.15f}, {-14, 0, 0}), kMetal);
            m.append(MeshFactory::box({0.05f, 0.55f, 0.05f}), pose({side * 0.35f, 0.55f, 0.45f}, {0, 0, side * 20.0f}), kMetal);
            break;
        }
    }
    engines(m, look, side);
}

// A fin: a swept block with a coloured rudder and a coloured cap.
void fin(eng::Mesh& m, const PlaneLook& look, float x, float y, float z, float height) {
    // `y` is the middle of the fin, not its foot: the conventional fin at 0.55 with height 0.95
    // starts near 0.08, level with its tailplane. The negative angle leans the top back. Rudder
    // and cap are each 0.01 wider than the part before, so their colours show on the sides where
    // they overlap.
    m.append(MeshFactory::box({0.08f, height, 0.62f}), pose({x, y, z - 0.03f}, {-16, 0, 0}), look.body);
    m.append(MeshFactory::box({0.09f, height * 0.95f, 0.22f}), pose({x, y, z - 0.39f}, {-8, 0, 0}), look.trim);
    m.append(MeshFactory::box({0.1f, 0.18f, 0.6f}), pose({x, y + height * 0.5f - 0.1f, z - 0.07f - height * 0.1f}, {-16, 0, 0}),
             look.accent);
}

void tailplane(eng::Mesh& m, const PlaneLook& look, float y, float z, float span) {
    m.append(MeshFactory::box({span, 0.08f, 0.72f}), pose({0, y, z}), look.body);
    // The tips end flush with the span and are 0.01 thicker and longer than the plane under them,
    // which hides its colour there.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.3f, 0.09f, 0.73f}), pose({side * (span * 0.5f - 0.15f), y, z}), look.trim);
}

void tail(eng::Mesh& m, const PlaneLook& look, const Layout& l) {
    const float z = l.tailZ;
    switch (look.shape.tail) {
        case TailLayout::Conventional:
            tailplane(m, look, 0.08f, z, 2.3f);
            fin(m, look, 0.0f, 0.55f, z, 0.95f);
            break;
        case TailLayout::TTail:
            fin(m, look, 0.0f, 0.68f, z + 0.05f, 1.25f);
            // The fin's upper end is near 0.68 + 0.625 = 1.3, so the tailplane sits at its top,
            // moved back because the fin leans that way.
            tailplane(m, look, 1.28f, z - 0.28f, 2.1f);
            break;
        case TailLayout::Twin:
            tailplane(m, look, 0.1f, z, 2.6f);
            // Half the tailplane's span of 2.6 is 1.3, so the fins stand at its ends.
            for (float side : {-1.0f, 1.0f}) fin(m, look, side * 1.3f, 0.3f, z, 0.9f);
            break;
        case TailLayout::TwinBoom: {
            // The booms follow the wing up to a limit: a span of 6 puts them at 1.44, and from
            // about 6.7 on they stay at 1.6.
            const float boomX = std::min(1.6f, look.shape.wingSpan * 0.24f);
            const float front = wingZ(look.wings) + 0.9f;
            const float back = z - 0.1f;
            for (float side : {-1.0f, 1.0f}) {
                m.append(MeshFactory::capsule(0.16f, front - back, 10, 5),
                         pose({side * boomX, wingY(look.wings) + 0.05f, (front + back) * 0.5f}, {90, 0, 0}), look.body);
                m.append(MeshFactory::box({0.34f, 0.05f, 0.5f}), pose({side * boomX, wingY(look.wings) + 0.2f, front - 0.6f}),
                         look.accent);
                fin(m, look, side * boomX, 0.45f, z, 0.9f);
            }
            // The tailplane joins the two fins and extends 0.1 past each boom's centre line: with
            // booms at 1.44 it is 3.08 wide.
            tailplane(m, look, 0.75f, z - 0.05f, boomX * 2.0f + 0.2f);
            break;
        }
    }
}

void cockpit(eng::Mesh& m, const PlaneLook& look) {
    if (look.bubbleCanopy) {
        // The glass spans y 0.05 to 0.59, so its lower part is hidden in the body, whose radius is
        // 0.38, and only the dome shows.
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
        // The wheel ahead of the origin is the nose wheel. Its strut is shifted 0.1 sideways to
        // run beside the wheel, and it gets no spat.
        const bool nose = w.z > 0.0f;
        m.append(MeshFactory::cylinder(0.25f, 0.14f, 14), pose(w, {0, 0, 90}), kTyre);
        m.append(MeshFactory::cylinder(0.12f, 0.16f, 10), pose(w, {0, 0, 90}), kMetal);
        const float top = nose ? -0.3f : -0.22f;
        // y is negative, so the strut's length is kWheelDrop plus top. That needs kWheelDrop above
        // 0.3, or the nose strut would have no length.
        m.append(MeshFactory::box({0.07f, top - y, 0.07f}), pose({w.x + (nose ? 0.1f : 0.0f), (top + y) * 0.5f, w.z}), kMetal);
        if (look.wheelSpats && !nose)
            m.append(MeshFactory::capsule(0.17f, 0.75f, 10, 4), pose({w.x, y + 0.06f, w.z}, {90, 0, 0}, {1.0f, 1.0f, 1.2f}),
                     look.trim);
    }
}

}  // namespace

std::vector<ModelPiece> PlaneModels::pieces(const PlaneLook& look) {
    const Layout layout = layoutOf(look);
    // The slots are filled by index, so adding a piece means raising this size as well. Wing
    // engines have no slot of their own: wings() appends them, and they belong to the wing piece
    // on their side.
    std::vector<ModelPiece> out(7);
    out[0].name = "Fuselage";
    fuselage(out[0].mesh, look, layout);
    out[1].name = "Engine";
    nose(out[1].mesh, look);
    out[2].name = "Left Wing";
    wings(out[2].mesh, look, -1.0f);
    out[3].name = "Right Wing";
    wings(out[3].mesh, look, 1.0f);
    out[4].name = "Tail";
    tail(out[4].mesh, look, layout);
    out[5].name = "Cockpit";
    cockpit(out[5].mesh, look);
    out[6].name = "Gear";
    gear(out[6].mesh, look);
    return out;
}

// Builds all the pieces anew on every call. PlaneMeshes keeps the result so that a look pays for
// this once.
eng::Mesh PlaneModels::body(const PlaneLook& look) {
    eng::Mesh m;
    for (const ModelPiece& p : pieces(look)) m.append(p.mesh);
    return m;
}

// The nose mount comes first and is always there. Wing mounts follow, left then right, 0.8 ahead
// of the nacelle's centre.
std::vector<PropellerMount> PlaneModels::propellerMounts(const PlaneLook& look) {
    std::vector<PropellerMount> mounts{{{0.0f, 0.0f, kPropellerZ}, 1.0f}};
    if (look.shape.engines >= 3) {
        const Vec3 e = wingEngine(look);
        for (float side : {-1.0f, 1.0f}) mounts.push_back({{side * e.x, e.y, e.z + 0.8f}, 0.68f});
    }
    return mounts;
}

// One bar through the hub forms both blades, reaching 1.05 from the centre. The blur disc's radius
// of 1.08 is chosen just past that, so a change to the blade length should be matched there.
eng::Mesh PlaneModels::propeller() {
    eng::Mesh m;
    const Color blade{0.22f, 0.2f, 0.19f, 1.0f};
    m.append(MeshFactory::box({2.1f, 0.17f, 0.05f}), pose({0, 0, 0}, {0, 8, 0}), blade);
    // Yellow tips, as on real propellers.
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.18f, 0.175f, 0.055f}), pose({side * 0.96f, 0, 0}, {0, 8, 0}), Color{1.0f, 0.85f, 0.15f, 1.0f});
    return m;
}

// The cylinder's axis is y, while the propeller faces along z, so the disc needs a quarter turn
// about x to lie in the blades' plane.
eng::Mesh PlaneModels::propellerDisc() {
    return MeshFactory::cylinder(1.08f, 0.01f, 28, Color{1, 1, 1, 1});
}

}  // namespace content::game
