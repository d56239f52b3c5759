#pragma once
// Text through stb_truetype with DejaVu Sans (regular and bold, from the
// fonts-dejavu-core package). Glyphs are rasterised on demand at the exact
// pixel size a label needs on screen (font size in canvas units times the
// canvas scale), into atlas pages of RGBA images (white, coverage in
// alpha), so text is crisp at any window size. A size that has not been
// used for a while is dropped when many sizes pile up (window resizes).
//
// A font file that is missing or unreadable is reported once on the error
// log; text in that font then draws nothing.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList2D.h"

struct stbtt_fontinfo;

namespace eng::ui {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Glyph {
    const eng::Image* page = nullptr;  // null: nothing to draw (space)
    Rect uv;                      // in the page, origin bottom-left
    // The bitmap relative to the pen on the baseline, pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
};

// One font at one pixel size: metrics and its glyphs.
class GlyphSet {
public:
    float pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    // above the baseline, > 0
    float descent() const { return descent_; }  // below the baseline, < 0
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t a, char32_t b) const;
    // The advance width of a run of text, kerning included.
    float measure(std::u32string_view text);
    long lastUsedFrame = 0;

private:
    friend class FontLibrary;
    GlyphSet(const stbtt_fontinfo& font, float pixelSize);
    void newPage(int minWidth, int minHeight);

    const stbtt_fontinfo* font_;
    float pixelSize_;
    float scale_;
    float ascent_, descent_, lineGap_;
    std::map<char32_t, Glyph> glyphs_;
    std::array<const Glyph*, 128> ascii_{};  // the common glyphs without a map look-up
    // Kerning by pair of code points, as the font gives it (stb_truetype
    // searches its tables on every call).
    mutable std::unordered_map<std::uint64_t, float> kerning_;
    std::vector<std::unique_ptr<eng::Image>> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing in the last page
};

class FontLibrary {
public:
    static constexpr std::size_t kMaxSizes = 48;

    explicit FontLibrary(std::string regularPath = kDejaVuSans, std::string boldPath = kDejaVuSansBold);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    FontLibrary(FontLibrary&&) noexcept;
    FontLibrary& operator=(FontLibrary&&) noexcept;

    // The glyphs of a font at a pixel size (rounded, 4..512); null when the
    // font cannot be loaded.
    GlyphSet* glyphs(bool bold, float pixelSize);
    bool available(bool bold);
    // Marks the frame for the eviction of unused sizes.
    void setFrame(long frame) { frame_ = frame; }
    std::size_t sizeCount() const { return sets_.size(); }
    // Changes whenever a size is dropped (its glyphs go with it).
    std::uint64_t generation() const { return generation_; }

private:
    struct Face;
    Face* face(bool bold);

    std::unique_ptr<Face> faces_[2];
    std::string paths_[2];
    bool tried_[2] = {false, false};
    std::map<std::pair<int, int>, std::unique_ptr<GlyphSet>> sets_;
    long frame_ = 0;
    std::uint64_t generation_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace eng::ui
