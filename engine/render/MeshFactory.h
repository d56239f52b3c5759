#pragma once
// Procedural meshes for the flat-shaded look: primitives (box, sphere,
// cylinder, cone, capsule, torus, quad, ground plane) and a terrain built from
// a HeightField and coloured by height and slope. Every mesh comes out flat
// (one face normal per triangle), centred on the local origin unless said
// otherwise, white unless a colour is given, with outward-facing triangles
// by Mesh's winding rule. Parts are combined with Mesh::append.
//
// Axes: cylinder, cone and capsule stand along local +y; the torus goes round
// local +z (a ring to fly through along z); the quad lies in the xy plane
// facing -z; the ground plane lies in the xz plane facing +y.
#include <vector>

#include "engine/render/HeightField.h"
#include "engine/render/Mesh.h"

namespace eng {

// How the terrain picks a colour for each triangle.
struct TerrainPalette {
    float sandHeight = 1.5f;     // at or below: beach sand
    float snowHeight = 55.0f;    // at or above: snow
    float rockSlope = 0.72f;     // a triangle whose normal's y is below this is rock
    Color sand{0.93f, 0.84f, 0.58f, 1.0f};
    Color grassLow{0.36f, 0.72f, 0.24f, 1.0f};
    Color grassHigh{0.22f, 0.55f, 0.20f, 1.0f};
    Color rock{0.55f, 0.50f, 0.46f, 1.0f};
    Color snow{0.96f, 0.97f, 1.0f, 1.0f};
    float variation = 0.06f;     // per-triangle brightness jitter (deterministic)
};

struct MeshFactory {
    static Mesh box(Vec3 size, Color color = {});
    // `segments` around, `rings` from pole to pole.
    static Mesh sphere(float radius, int segments = 16, int rings = 10, Color color = {});
    static Mesh cylinder(float radius, float height, int segments = 16, Color color = {});
    // Base at -height/2, tip at +height/2.
    static Mesh cone(float radius, float height, int segments = 16, Color color = {});
    // `height` is the full length, caps included (at least 2 * radius).
    static Mesh capsule(float radius, float height, int segments = 16, int rings = 8, Color color = {});
    // majorRadius: centre of the tube to the axis; minorRadius: tube radius.
    static Mesh torus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 10,
                      Color color = {});
    static Mesh quad(float width, float height, Color color = {});
    static Mesh plane(float sizeX, float sizeZ, Color color = {});
    // Two triangles per grid cell, split along the (x0,z0)-(x1,z1) diagonal
    // as HeightField::heightAt interpolates; the corner sample (0, 0) sits at
    // the local origin. An invalid field gives an empty mesh.
    static Mesh terrain(const HeightField& field, const TerrainPalette& palette = {});
    // The same surface cut into square pieces of `chunkCells` cells a side
    // (the last ones smaller), in the same local frame: drawn as separate
    // meshes, the pieces out of view are culled.
    static std::vector<Mesh> terrainChunks(const HeightField& field, int chunkCells,
                                           const TerrainPalette& palette = {});
    // The colour the terrain gives a triangle of mean height `height` whose
    // face normal has y component `normalY` (before the jitter).
    static Color terrainColor(const TerrainPalette& palette, float height, float normalY);
};

}  // namespace eng
