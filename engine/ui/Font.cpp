/*
 * Loads fonts and turns code points into glyphs on atlas pages; the define compiles the
 * stb_truetype implementation into this source file. FontLibrary reads a face on first use and
 * keeps one GlyphSet for each weight and rounded pixel size; the set rasterises a glyph when it is
 * first asked for. Sets point into their face's data and glyphs into their set's pages, so
 * evicting a set invalidates its glyphs, which generation() makes visible. Eviction goes by the
 * frame number given to setFrame().
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"

namespace eng::ui {

namespace {
constexpr int kPageSize = 512;
constexpr int kPadding = 1;
}  // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: E2 82
// AC starts with 2, becomes 0x82, then 0x20AC.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) {  // cut short
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so the byte that broke the sequence is looked at
            // again as a possible start.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// ---- GlyphSet ----

GlyphSet::GlyphSet(const stbtt_fontinfo& font, float pixelSize) : font_(&font), pixelSize_(pixelSize) {
    // The pixel size is that of the em square, as with font sizes elsewhere, not the height from
    // ascent to descent.
    scale_ = stbtt_ScaleForMappingEmToPixels(font_, pixelSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(font_, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
}

// Starts a page large enough for the glyph at hand, even one bigger than kPageSize, and puts the
// pen in its corner. Earlier pages are kept, since stored glyphs point to them.
void GlyphSet::newPage(int minWidth, int minHeight) {
    auto page = std::make_unique<eng::Image>();
    page->width = std::max(kPageSize, minWidth + 2 * kPadding);
    page->height = std::max(kPageSize, minHeight + 2 * kPadding);
    page->rgba.assign(static_cast<std::size_t>(page->width * page->height * 4), 0);
    // White even where alpha is zero, so that blending between neighbouring pixels changes the
    // coverage and not the colour.
    for (std::size_t i = 0; i < page->rgba.size(); i += 4) page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
    pages_.push_back(std::move(page));
    penX_ = kPadding;
    penY_ = kPadding;
    rowHeight_ = 0;
}

// Returns a reference that holds for as long as the set lives. A glyph without pixels, such as the
// space, is stored too, with its advance and a null page.
const Glyph& GlyphSet::glyph(char32_t cp) {
    if (cp < ascii_.size() && ascii_[cp]) return *ascii_[cp];
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    int index = stbtt_FindGlyphIndex(font_, static_cast<int>(cp));
    // A character the font lacks is shown as the replacement character, if the font has that one.
    // Control characters and the space are left out of this.
    if (index == 0 && cp != 0xFFFD && cp > 0x20) index = stbtt_FindGlyphIndex(font_, 0xFFFD);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(font_, index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale_;

    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(font_, index, scale_, scale_, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w > 0 && h > 0) {
        if (pages_.empty()) newPage(w, h);
        eng::Image* page = pages_.back().get();
        // With the pen at x = 500 on a 512 wide page, a 20 pixel glyph would need 521, so it goes
        // to the next shelf, below the tallest glyph of this one.
        if (penX_ + w + kPadding > page->width) {  // next shelf
            penX_ = kPadding;
            penY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        // A new page always has room for this glyph, as it is made at least that large plus
        // padding.
        if (penY_ + h + kPadding > page->height) {
            newPage(w, h);
            page = pages_.back().get();
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w * h));
        stbtt_MakeGlyphBitmap(font_, bitmap.data(), w, h, w, scale_, scale_, index);
        // The bitmap's rows run top to bottom; the page's bottom to top.
        for (int row = 0; row < h; ++row) {
            const int pageRow = page->height - 1 - (penY_ + row);
            for (int col = 0; col < w; ++col)
                page->rgba[static_cast<std::size_t>((pageRow * page->width + penX_ + col) * 4 + 3)] =
                    bitmap[static_cast<std::size_t>(row * w + col)];
        }
        ++page->version;
        const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
        // On a 512 high page, a 10 pixel glyph at penY_ = 1 fills rows 501 to 510, so its uv
        // starts at row 501.
        const int bottomRow = page->height - (penY_ + h);  // in bottom-up rows
        g.page = page;
        g.uv = {static_cast<float>(penX_) / pw, static_cast<float>(bottomRow) / ph, static_cast<float>(w) / pw,
                static_cast<float>(h) / ph};
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        g.y0 = static_cast<float>(-iy1);  // stb's y runs down
        g.y1 = static_cast<float>(-iy0);
        penX_ += w + kPadding;
        rowHeight_ = std::max(rowHeight_, h);
    }
    const Glyph& stored = glyphs_.emplace(cp, g).first->second;  // map nodes stay put
    if (cp < ascii_.size()) ascii_[cp] = &stored;
    return stored;
}

float GlyphSet::kerning(char32_t a, char32_t b) const {
    // The order of the pair counts: the first code point takes the upper 32 bits, so "AV" and "VA"
    // are separate entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const float k =
        static_cast<float>(stbtt_GetCodepointKernAdvance(font_, static_cast<int>(a), static_cast<int>(b))) * scale_;
    kerning_.emplace(key, k);
    return k;
}

// Kerning is added between neighbours only, so the widths of two pieces measured apart leave out
// the kerning where they join.
float GlyphSet::measure(std::u32string_view text) {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += glyph(text[i]).advance;
        if (i + 1 < text.size()) w += kerning(text[i], text[i + 1]);
    }
    return w;
}

// ---- FontLibrary ----

struct FontLibrary::Face {
    // stb_truetype does not copy the file but reads from this buffer, so it must stay unchanged
    // for as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : paths_{std::move(regularPath), std::move(boldPath)} {}

FontLibrary::~FontLibrary() = default;
// Moving is sound for the glyph sets because each Face lives on the heap: its address, which the
// sets hold, stays the same.
FontLibrary::FontLibrary(FontLibrary&&) noexcept = default;
FontLibrary& FontLibrary::operator=(FontLibrary&&) noexcept = default;

FontLibrary::Face* FontLibrary::face(bool bold) {
    const int i = bold ? 1 : 0;
    if (faces_[i] || tried_[i]) return faces_[i].get();
    // Set before the file is opened, so a font that fails is reported once and not read again on
    // later calls.
    tried_[i] = true;
    std::ifstream in(paths_[i], std::ios::binary);
    if (!in) {
        Log::error("UI: font file {} is missing; text in it is not drawn", paths_[i]);
        return nullptr;
    }
    auto f = std::make_unique<Face>();
    // In blocks straight into the buffer, not a character at a time: a font
    // runs to hundreds of kilobytes.
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::size_t got = 0;
    do {
        f->data.resize(got + kBlock);
        in.read(reinterpret_cast<char*>(f->data.data() + got), static_cast<std::streamsize>(kBlock));
        got += static_cast<std::size_t>(in.gcount());
    } while (in);
    // The last read comes up short, which ends the loop, but its bytes are counted: 150000 bytes
    // arrive as 65536, 65536 and 18928, and the unused rest of the block is cut off here.
    f->data.resize(got);
    const int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
        Log::error("UI: font file {} is not a readable TrueType font; text in it is not drawn", paths_[i]);
        return nullptr;
    }
    faces_[i] = std::move(f);
    return faces_[i].get();
}

bool FontLibrary::available(bool bold) { return face(bold) != nullptr; }

GlyphSet* FontLibrary::glyphs(bool bold, float pixelSize) {
    Face* f = face(bold);
    if (!f) return nullptr;
    // Rounding lets close sizes share a set: 17.6 and 18.2 both use 18.
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512);
    auto& slot = sets_[{bold ? 1 : 0, px}];
    if (!slot) {
        slot.reset(new GlyphSet(f->info, static_cast<float>(px)));
        // Too many sizes (a window being resized): drop those unused longest.
        while (sets_.size() > kMaxSizes) {
            auto oldest = sets_.end();
            for (auto it = sets_.begin(); it != sets_.end(); ++it)
                if (it->second.get() != slot.get() &&
                    (oldest == sets_.end() || it->second->lastUsedFrame < oldest->second->lastUsedFrame))
                    oldest = it;
            // A set used in this frame may already have glyphs waiting to be drawn, so it stays,
            // and the count may go over kMaxSizes for a while.
            if (oldest == sets_.end() || oldest->second->lastUsedFrame >= frame_) break;  // all in use this frame
            sets_.erase(oldest);
            ++generation_;
        }
    }
    slot->lastUsedFrame = frame_;
    return slot.get();
}

}  // namespace eng::ui
