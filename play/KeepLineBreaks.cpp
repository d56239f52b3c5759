/*
 * Wraps the label once and stores the result: the text is decoded to code points, broken against
 * the glyphs and the box width, then joined with newlines and encoded as UTF-8 again. Since
 * wrapping must be on to start and is switched off at the end, running it twice would not break
 * the text again.
 */
#include "play/KeepLineBreaks.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace play {

namespace {

// Writes a lead byte holding the top bits, then six bits per following byte: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void KeepLineBreaks::onCreate() {
    eng::ui::Text* text = getComponent<eng::ui::Text>();
    eng::ui::UiSystem* system = engine().system<eng::ui::UiSystem>();
    const eng::ui::RectLayout* box = text ? text->layout() : nullptr;
    if (!text || !text->wrap || !system || !box) return;
    // In canvas units at scale 1: the breaks depend only on the ratio of box to font.
    eng::ui::GlyphSet* glyphs = system->fonts().glyphs(text->bold, text->fontSize);
    if (!glyphs) return;
    const auto lines = eng::ui::Text::breakLines(*glyphs, eng::ui::decodeUtf8(text->text), box->size().x, true);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Newlines go only between lines, so a single line gains none and no blank line is added
        // at the end.
        if (i > 0) joined += '\n';
        for (char32_t cp : lines[i]) appendUtf8(joined, cp);
    }
    text->text = joined;
    text->wrap = false;
}

}  // namespace play
