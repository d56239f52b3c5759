#pragma once
// A material: how a mesh, line or particle system is drawn. A colour, an
// optional main texture with its offset and scale (uv' = uv * scale +
// offset; textures repeat, so a scrolling offset scrolls the pattern), named
// float properties ("_Rotation" on the sky material, for instance), a
// shading model and a blend mode. Materials are shared by pointer
// (std::shared_ptr<Material>): changing one changes everything drawn with it;
// clone() makes an own instance.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng {

enum class Shading {
    Lit,    // directional light, hemispheric ambient, fog
    Unlit,  // colour only, fog
};

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blended, drawn after the opaque pass, no depth writes
    Additive,     // added onto what is behind (glows, sparks)
};

class Material {
public:
    Material() = default;
    explicit Material(Color color, Shading shading = Shading::Lit) : color_(color), shading_(shading) {}

    static std::shared_ptr<Material> make(Color color = {}, Shading shading = Shading::Lit) {
        return std::make_shared<Material>(color, shading);
    }
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    const std::shared_ptr<Image>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Image> image) { mainTexture_ = std::move(image); }
    Vec2 mainTextureOffset() const { return offset_; }
    void setMainTextureOffset(Vec2 offset) { offset_ = offset; }
    Vec2 mainTextureScale() const { return scale_; }
    void setMainTextureScale(Vec2 scale) { scale_ = scale; }

    // Named float properties; a missing name reads 0 (or the given fallback).
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name, float fallback = 0.0f) const {
        const auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }

    Shading shading() const { return shading_; }
    void setShading(Shading s) { shading_ = s; }
    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode b) { blend_ = b; }
    bool doubleSided() const { return doubleSided_; }
    void setDoubleSided(bool d) { doubleSided_ = d; }
    bool fogged() const { return fogged_; }
    void setFogged(bool f) { fogged_ = f; }

private:
    Color color_{};
    Shading shading_ = Shading::Lit;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
    bool fogged_ = true;
    std::shared_ptr<Image> mainTexture_;
    Vec2 offset_{0.0f};
    Vec2 scale_{1.0f};
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace eng
