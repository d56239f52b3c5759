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
};

}  // namespace eng::ui
