#pragma once
// The renderer's GLSL programs. Bodies are written once, inside what both
// GLSL 3.30 core and GLSL ES 3.00 accept (explicit precision, layout
// locations on vertex inputs and the fragment output, no desktop-only
// built-ins); the version line is prepended per platform.
//
// Vertex attribute locations shared by all programs: 0 position, 1 normal,
// 2 colour, 3 texture coordinate.
#include <string>
#include <string_view>

namespace eng {

enum class GlslDialect { Desktop330, Es300 };

struct ShaderBodies {
    std::string vertex;
    std::string fragment;
};

namespace shaders {
// Meshes: flat-shaded lit or unlit, per-vertex colour, main texture, fog.
ShaderBodies lit();
// Lines and particles: world-space vertices with colour and uv, fog.
ShaderBodies fx();
// The procedural sky, a full-screen triangle at the far plane.
ShaderBodies sky();
// Screen-space overlay quads in pixels.
ShaderBodies overlay();
}  // namespace shaders

// The version line for a dialect followed by the body.
std::string shaderSource(GlslDialect dialect, std::string_view body);

}  // namespace eng
