/*
 * Turns a string into placed glyphs and draws them in layers: shadow, outline, then face. draw()
 * builds a key from what affects the layout and calls layOut() only when the key or the text
 * differs from the last one. layOut() breaks the lines and fills placed_ with glyph positions and
 * passes_ with offsets and colour numbers. Drawing then repeats the glyphs once per pass, so
 * colours can change without a new layout.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/UiPainter.h"

namespace eng::ui {

// Each paragraph yields at least one line, even an empty one, so the result is never empty and a
// final newline adds a blank line. A word wider than widthPx is not split; it overruns on its own
// line.
std::vector<std::u32string> Text::breakLines(GlyphSet& g, const std::u32string& text, float widthPx, bool wrap) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flushParagraph = [&] {
        if (!wrap || widthPx <= 0.0f) {
            lines.push_back(paragraph);
            return;
        }
        std::u32string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            // Next word with its leading spaces.
            std::size_t j = i;
            while (j < paragraph.size() && paragraph[j] == U' ') ++j;
            while (j < paragraph.size() && paragraph[j] != U' ') ++j;
            const std::u32string word = paragraph.substr(i, j - i);
            if (word.empty()) break;
            const std::u32string candidate = line + word;
            // The empty-line test lets a too-wide first word through instead of pushing a blank
            // line before it. Spaces are dropped only where a line wraps, so a paragraph's
            // indentation survives.
            if (!line.empty() && g.measure(candidate) > widthPx) {
                lines.push_back(line);
                std::size_t k = 0;
                while (k < word.size() && word[k] == U' ') ++k;
                line = word.substr(k);
            } else {
                line = candidate;
            }
            i = j;
        }
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph();
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph.push_back(c);
        }
    }
    flushParagraph();
    return lines;
}

void Text::layOut(GlyphSet& g, Rect r, float s) {
    placed_.clear();
    passes_.clear();
    const std::vector<std::u32string> lines = breakLines(g, decodeUtf8(text), r.w, wrap);
    const float lineHeight = g.lineHeight() * lineSpacing;
    // The first line takes ascent less descent and each further one a line height: with 30, -10
    // and 50, three lines make 140. Centred in a rectangle 200 high, that leaves 30 above and
    // below.
    const float blockHeight = g.ascent() - g.descent() + lineHeight * static_cast<float>(lines.size() - 1);

    const int a = static_cast<int>(alignment);
    // Relies on the alignment values running in rows of three from the top left: 5 gives column 2,
    // row 1.
    const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
    float top = r.y + r.h;
    if (row == 1) top = r.y + (r.h + blockHeight) * 0.5f;
    else if (row == 2) top = r.y + blockHeight;

    if (laidOut_.shadow) passes_.push_back({shadowOffset * s, 0});
    if (laidOut_.outline) {
        const float w = std::max(1.0f, outlineWidth * s);
        // Eight copies stand 45 degrees apart on a circle of radius w. From 3 pixels up, a second
        // ring at 0.6 w, turned by half a step, fills the gaps between them, at the price of
        // sixteen passes.
        for (int k = 0; k < 8; ++k) {
            const float ang = static_cast<float>(k) * 0.785398f;
            passes_.push_back({Vec2{std::cos(ang), std::sin(ang)} * w, 1});
            if (w >= 3.0f) passes_.push_back({Vec2{std::cos(ang + 0.3927f), std::sin(ang + 0.3927f)} * (w * 0.6f), 1});
        }
    }
    // The face goes last so that it covers the shadow and outline; 2 is its index in the colours
    // array in draw().
    passes_.push_back({Vec2(0.0f), 2});

    float baseline = std::round(top - g.ascent());
    for (const auto& line : lines) {
        const float width = g.measure(line);
        float x = r.x;
        if (column == 1) x = r.x + (r.w - width) * 0.5f;
        else if (column == 2) x = r.x + r.w - width;
        x = std::round(x);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& gl = g.glyph(line[i]);
            if (gl.page) placed_.push_back({&gl, x, baseline});
            x += gl.advance;
            if (i + 1 < line.size()) x += g.kerning(line[i], line[i + 1]);
        }
        baseline -= std::round(lineHeight);
    }
}

void Text::draw(UiPainter& p) {
    if (text.empty() || fontSize <= 0.0f) return;
    const Rect r = screenRect();
    GlyphSet* g = p.fonts().glyphs(bold, fontSize * p.scale());
    if (!g) return;  // the font is missing (reported once by the library)
    const float s = p.scale();

    LayoutKey key;
    key.rect = Vec4(r.x, r.y, r.w, r.h);
    key.glyphs = g;
    // placed_ keeps pointers to glyphs, so a new font generation must force a fresh layout even
    // when the set's address is unchanged.
    key.fontGeneration = p.fonts().generation();
    key.alignment = alignment;
    key.wrap = wrap;
    key.lineSpacing = lineSpacing;
    key.scale = s;
    key.outlineWidth = outlineWidth;
    key.shadowOffset = shadowOffset;
    key.shadow = shadowOffset != Vec2(0.0f) && shadowColor.a > 0;
    key.outline = outlineWidth > 0 && outlineColor.a > 0;
    if (!haveLayout_ || !(key == laidOut_) || laidOutText_ != text) {
        laidOutText_ = text;
        // Stored before layOut() runs, because layOut() reads the shadow and outline flags from
        // laidOut_.
        laidOut_ = key;
        haveLayout_ = true;
        layOut(*g, r, s);
    }

    // As painter.image() for each glyph, with the tint applied once a pass.
    if (p.clippedAway()) return;
    const Color colours[3] = {p.apply(shadowColor), p.apply(outlineColor), p.apply(color)};
    DrawList2D& list = p.list();
    for (const Pass& pass : passes_) {
        const Color colour = colours[pass.colour];
        if (colour.a <= 0.0f) continue;
        for (const PlacedGlyph& pg : placed_) {
            const Glyph& gl = *pg.glyph;
            const Rect q{pg.penX + gl.x0 + pass.offset.x, pg.baseline + gl.y0 + pass.offset.y, gl.x1 - gl.x0, gl.y1 - gl.y0};
            if (q.w <= 0 || q.h <= 0) continue;
            // Only the corner is rounded, which keeps copies with fractional shadow or outline
            // offsets on whole pixels without resizing the glyph.
            list.addImage({std::round(q.x), std::round(q.y), q.w, q.h}, *gl.page, gl.uv, colour);
        }
    }
}

}  // namespace eng::ui
