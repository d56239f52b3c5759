/*
 * Holds the GLSL bodies as string constants and assembles them into program sources. The functions
 * in `shaders` pair a vertex with a fragment body, putting precision and fog in front of the mesh
 * and effect fragments, and shaderSource() then prefixes the version line for the chosen dialect.
 * The two stages are linked by the names and types of their v_ variables, so one changed in a body
 * must change in its partner too.
 */
#include "engine/render/Shaders.h"

namespace eng {

namespace {

// Fog shared by the mesh and effect programs. u_fogParams: x mode (0 none,
// 1 linear, 2 exponential, 3 exponential squared), y start, z end, w density.
constexpr std::string_view kFog = R"(
uniform vec3 u_fogColor;
uniform vec4 u_fogParams;
float fogVisibility(float dist) {
    if (u_fogParams.x < 0.5) return 1.0;
    if (u_fogParams.x < 1.5) return clamp((u_fogParams.z - dist) / max(u_fogParams.z - u_fogParams.y, 0.0001), 0.0, 1.0);
    float d = u_fogParams.w * dist;
    if (u_fogParams.x < 2.5) return exp(-d);
    return exp(-d * d);
}
)";

// The uv transform scales by xy, then offsets by zw: (2, 2, 0.5, 0) takes uv (0.25, 0.25) to (1,
// 0.5). The fragment stage normalizes the normal, because interpolation changes its length.
constexpr std::string_view kLitVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
// The model matrix, then the normal matrix in the upper 3x3 of the second
// (one upload a mesh).
uniform mat4 u_pose[2];
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_pose[0] * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(u_pose[1]) * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    gl_Position = u_viewProj * world;
}
)";

// Ambient blends by the normal's height: n.y of 1 gives pure sky, -1 pure ground, 0 an even mix.
// Back faces flip the normal so that each side is lit by its own facing. Linear fog from 50 to 150
// leaves a visibility of 0.5 at distance 100. Additive surfaces fade to black, since adding the
// fog colour would brighten what lies behind.
constexpr std::string_view kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform float u_lit;
uniform float u_additive;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = u_color * v_color * texture(u_tex, v_uv);
    vec3 rgb = base.rgb;
    if (u_lit > 0.5) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, u_toLight), 0.0);
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        rgb *= ambient + u_lightColor * diffuse;
    }
    float visibility = fogVisibility(distance(v_worldPos, u_cameraPos));
    if (u_additive > 0.5) rgb *= visibility;
    else rgb = mix(u_fogColor, rgb, visibility);
    fragColor = vec4(rgb, base.a);
}
)";

// Positions arrive in world space, so no model matrix is applied.
constexpr std::string_view kFxVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
out vec3 v_worldPos;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_worldPos = a_position;
    v_color = a_color;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Fog changes only the colour, so the discard of alpha under 0.004 (about 1/255) does not depend
// on distance.
constexpr std::string_view kFxFragment = R"(
in vec3 v_worldPos;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform float u_additive;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = u_color * v_color * texture(u_tex, v_uv);
    float visibility = fogVisibility(distance(v_worldPos, u_cameraPos));
    if (u_additive > 0.5) c.rgb *= visibility;
    else c.rgb = mix(u_fogColor, c.rgb, visibility);
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Needs a draw of three vertices and reads no attributes. With z and w both 1 the depth is the
// farthest value, so over a buffer cleared to 1 the depth test has to accept equality.
constexpr std::string_view kSkyVertex = R"(
precision highp float;
out vec2 v_ndc;
void main() {
    // One triangle covering the screen: (-1,-1) (3,-1) (-1,3), on the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// The matrix must leave out the camera's translation, or dir would not be a pure view direction.
// u_rotation is in radians, unlike the material's property. Below the horizon the fog colour is
// complete at h = -0.125. The four noise octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, hence
// the division. A cover of 0.45 puts the threshold at 0.564: noise below it is clear sky, from
// 0.684 on it is full cloud. The 0.12 added to r.y keeps the layer coordinates finite near the
// horizon, where the clouds also fade out.
constexpr std::string_view kSkyFragment = R"(
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProjRot;
uniform float u_rotation;
uniform float u_cloudCover;
uniform float u_sunSize;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_fogColor;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_cloudColor;
layout(location = 0) out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = hash(i);
    float b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0));
    float d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
float clouds(vec2 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amp * valueNoise(p);
        p = p * 2.07 + vec2(13.1, 7.7);
        amp *= 0.5;
    }
    return sum / 0.9375;
}

void main() {
    vec4 far = u_invViewProjRot * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float h = dir.y;

    vec3 col = mix(u_horizon, u_zenith, pow(clamp(h, 0.0, 1.0), 0.55));
    col = mix(col, u_fogColor, clamp(-h * 8.0, 0.0, 1.0));

    float toSun = max(dot(dir, u_toSun), 0.0);
    col += u_sunColor * (0.28 * pow(toSun, 10.0) + 0.25 * pow(toSun, 120.0));
    float size = max(u_sunSize, 0.01);
    float disc = smoothstep(cos(0.05 * size), cos(0.04 * size), toSun);
    col = mix(col, vec3(1.0, 0.99, 0.94), disc);

    if (h > 0.0) {
        // The clouds turn with u_rotation about the vertical axis.
        float c = cos(u_rotation);
        float s = sin(u_rotation);
        vec3 r = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
        vec2 layer = r.xz / (r.y + 0.12) * 1.6;
        float n = clouds(layer);
        float threshold = mix(0.78, 0.30, clamp(u_cloudCover, 0.0, 1.0));
        float cover = smoothstep(threshold, threshold + 0.12, n) * smoothstep(0.0, 0.18, h);
        float shade = 0.82 + 0.18 * smoothstep(threshold, threshold + 0.35, n);
        vec3 cloud = u_cloudColor * shade + u_sunColor * 0.12 * pow(toSun, 6.0);
        col = mix(col, cloud, cover * 0.92);
    }
    fragColor = vec4(col, 1.0);
}
)";

// On an 800 x 600 screen pixel (0, 0) becomes (-1, -1), the bottom left, and (400, 300) the
// centre. The position's z is ignored, so all quads share one depth.
constexpr std::string_view kOverlayVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform vec2 u_screen;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kOverlayFragment = R"(
precision highp float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = v_color * texture(u_tex, v_uv);
}
)";

// The mesh and effect fragment programs begin with the precision and the fog.
std::string withFog(std::string_view body) {
    // GLSL ES gives fragment floats no default precision, so this must stand before the fog's
    // uniforms, and the fog before the body that calls fogVisibility().
    std::string s = "precision highp float;\n";
    s += kFog;
    s += body;
    return s;
}

}  // namespace

namespace shaders {

ShaderBodies lit() { return {std::string(kLitVertex), withFog(kLitFragment)}; }
ShaderBodies fx() { return {std::string(kFxVertex), withFog(kFxFragment)}; }
// Goes without withFog(): the sky body declares its own precision and u_fogColor, and declaring
// that uniform twice would not compile.
ShaderBodies sky() { return {std::string(kSkyVertex), std::string(kSkyFragment)}; }
ShaderBodies overlay() { return {std::string(kOverlayVertex), std::string(kOverlayFragment)}; }

}  // namespace shaders

std::string shaderSource(GlslDialect dialect, std::string_view body) {
    // GLSL allows only comments and white space before #version, so nothing else may be put in
    // front of it.
    std::string s = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    s += body;
    return s;
}

}  // namespace eng
