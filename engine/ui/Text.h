#pragma once
// A text label: a UTF-8 string drawn with DejaVu Sans (bold optional) at a
// font size in canvas units, aligned inside its rectangle (nine ways),
// broken at '\n' and, with `wrap`, between words that would overflow the
// width. An outline and a drop shadow make it read on any background.
// Text overflowing the rectangle is drawn anyway. Labels take no pointers
// unless raycastTarget is set, so a label on a button never blocks it.
#include <string>
#include <vector>

#include "engine/ui/UiElement.h"

namespace eng::ui {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class GlyphSet;
struct Glyph;

class Text : public UiElement {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string s) : Text() { text = std::move(s); }

    std::string text;
    float fontSize = 40.0f;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // canvas units
    Color outlineColor{0, 0, 0, 1};
    Vec2 shadowOffset{0.0f, 0.0f};  // canvas units; zero: no shadow
    Color shadowColor{0, 0, 0, 0.5f};

    void draw(UiPainter& painter) override;

    // The lines the text breaks into at `glyphs`' size in `widthPx` pixels.
    static std::vector<std::u32string> breakLines(GlyphSet& glyphs, const std::u32string& text, float widthPx, bool wrap);

private:
    // The laid-out glyphs of the last draw, kept until the text, its
    // rectangle, size or layout settings change: a frame that changes none
    // of them only re-emits the quads.
    struct PlacedGlyph {
        const Glyph* glyph;
        float penX, baseline;
    };
    struct Pass {
        Vec2 offset;
        int colour;  // 0 shadow, 1 outline, 2 text
    };
    // What the layout depends on besides the text itself.
    struct LayoutKey {
        Vec4 rect{0.0f};
        const GlyphSet* glyphs = nullptr;
        std::uint64_t fontGeneration = 0;
        TextAlign alignment = TextAlign::Center;
        bool wrap = true;
        float lineSpacing = 1.0f;
        float scale = 1.0f, outlineWidth = 0.0f;
        Vec2 shadowOffset{0.0f};
        bool shadow = false, outline = false;
        bool operator==(const LayoutKey&) const = default;
    };
    void layOut(GlyphSet& glyphs, Rect r, float scale);

    std::string laidOutText_;
    LayoutKey laidOut_;
    bool haveLayout_ = false;
    std::vector<PlacedGlyph> placed_;
    std::vector<Pass> passes_;
};

}  // namespace eng::ui
