// What the UI draws: text from a glyph atlas at the on-screen pixel size,
// a missing font reported once and drawing nothing, canvases in sort order,
// the disabled look, fills, and a rasterised test panel with every widget.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC  // a private copy: the renderer links its own
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "tests/engine/ui/SoftRaster.h"
#include "tests/engine/ui/TestPanel.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

// The drawing tests change widgets, call step(), and then read ui->drawList(). The list shows the
// latest frame, so a change is not visible in it before the next step().
class DrawingTest : public ::testing::Test, public UiFixture {
protected:
    std::set<const eng::Image*> textures() const {
        std::set<const eng::Image*> out;
        for (const auto& q : ui->drawList().quads())
            if (q.image) out.insert(q.image);
        return out;
    }
};

TEST_F(DrawingTest, TextIsDrawnFromAGlyphAtlasAtTheScreenPixelSize) {
    Text& label = makeLabel(canvas->object(), "Title", "Hi", ui->theme(), {0.5f, 0.5f}, {0, 0}, {600, 200}, 90.0f);
    // Without an outline each letter is one quad, so "Hi" gives exactly two.
    label.outlineWidth = 0;
    step();
    // 90 units at 2/3 scale: glyphs rasterised at 60 pixels.
    GlyphSet* at60 = ui->fonts().glyphs(false, 60.0f);
    ASSERT_NE(at60, nullptr);
    const Glyph& h = at60->glyph(U'H');
    ASSERT_NE(h.page, nullptr);
    const auto& quads = ui->drawList().quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].image, h.page);
    // The quad is as high as the glyph's own bitmap, so the letter is drawn pixel for pixel and
    // not stretched.
    EXPECT_FLOAT_EQ(quads[0].rect.h, h.y1 - h.y0);
    EXPECT_NEAR(quads[0].rect.h, 0.73f * 60.0f, 3.0f) << "a capital is about 0.73 em in DejaVu Sans";
    // Centred in its box.
    const float left = quads[0].rect.x, right = quads[1].rect.x + quads[1].rect.w;
    // 640 is the middle of the 1280 pixel screen. The measure runs from the left edge of H to the
    // right edge of i, and the spacing around the letters may shift it a little.
    EXPECT_NEAR((left + right) * 0.5f, 640.0f, 4.0f);

    engine.screen() = {1920, 1080, 1.0f};  // a bigger window: new glyphs at 90 pixels, not scaled ones
    step();
    const Glyph& big = ui->fonts().glyphs(false, 90.0f)->glyph(U'H');
    EXPECT_EQ(ui->drawList().quads()[0].image, big.page);
    EXPECT_FLOAT_EQ(ui->drawList().quads()[0].rect.h, big.y1 - big.y0);
}

// A label keeps its layout between frames: whatever changes in between
// (text, rectangle, colour, alignment) must show in the next frame's quads.
TEST_F(DrawingTest, TextFollowsEveryChangeBetweenFrames) {
    Text& label = makeLabel(canvas->object(), "Title", "Hi", ui->theme(), {0.5f, 0.5f}, {0, 0}, {600, 200}, 60.0f);
    label.outlineWidth = 0;
    step();
    ASSERT_EQ(ui->drawList().quads().size(), 2u);
    const float firstX = ui->drawList().quads()[0].rect.x;
    step();  // nothing changed: the same quads
    ASSERT_EQ(ui->drawList().quads().size(), 2u);
    EXPECT_FLOAT_EQ(ui->drawList().quads()[0].rect.x, firstX);

    label.text = "Hello";
    step();
    ASSERT_EQ(ui->drawList().quads().size(), 5u);
    // Taken again after the text change, because a longer centred text starts further left and
    // firstX no longer applies.
    const float helloX = ui->drawList().quads()[0].rect.x;

    label.layout()->anchoredPosition = {150.0f, 0.0f};  // 100 pixels at 2/3 scale
    step();
    ASSERT_EQ(ui->drawList().quads().size(), 5u);
    const float movedX = ui->drawList().quads()[0].rect.x;
    EXPECT_NEAR(movedX - helloX, 100.0f, 1.0f);

    label.alignment = TextAlign::Left;
    label.color = Color{1, 0, 0, 1};
    step();
    ASSERT_EQ(ui->drawList().quads().size(), 5u);
    // The box is 600 units, 400 pixels, wide and the word is much narrower, so moving from centred
    // to left must shift the first letter left.
    EXPECT_LT(ui->drawList().quads()[0].rect.x, movedX) << "left-aligned in its box";
    EXPECT_FLOAT_EQ(ui->drawList().quads()[0].color.g, 0.0f);

    label.outlineWidth = 2.0f;  // eight outline passes under the text
    step();
    // Five letters, each drawn eight times for the outline and once for the text: 45 quads.
    EXPECT_EQ(ui->drawList().quads().size(), 5u * 9u);
}

TEST_F(DrawingTest, LongTextWrapsBetweenWordsAndKeepsNewlines) {
    GlyphSet* g = ui->fonts().glyphs(false, 20.0f);
    ASSERT_NE(g, nullptr);
    // The limit is built from the measured word, so the test does not depend on the font's real
    // widths. At 2.5 words, two words and a space fit and a third does not.
    const float word = g->measure(U"word");
    const auto lines = Text::breakLines(*g, U"word word word\nend", word * 2.5f, true);
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"word word", U"word", U"end"}));
    // With the last argument false the width is ignored, and the same text stays on one line.
    EXPECT_EQ(Text::breakLines(*g, U"word word word", word * 2.5f, false).size(), 1u);
    // C3 A9 decodes to E9 and E2 82 AC to 20AC. The byte FF can never occur in UTF-8 and becomes
    // the replacement character FFFD.
    EXPECT_EQ(decodeUtf8("K\xc3\xa9 \xe2\x82\xac\xff"), (std::u32string{U'K', 0xE9, U' ', 0x20AC, 0xFFFD}));
}

TEST(DrawingNoFontTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    // Must exist before the engine and its font library, so that an error logged while they are
    // set up is caught too.
    LogCapture log;
    EngineConfig config = UiFixture::makeConfig();
    Engine engine(std::move(config));
    auto& input = engine.addSystem<InputSystem>();
    auto& ui = engine.addSystem<UiSystem>(engine, input, FontLibrary("/nonexistent/Sans.ttf", "/nonexistent/Bold.ttf"));
    Scene& scene = engine.scenes().createActiveScene("NoFont");
    Canvas& canvas = makeCanvas(scene, "Canvas");
    makeLabel(canvas.object(), "A", "Hello", ui.theme(), {0.5f, 0.5f}, {0, 0}, {400, 100}, 40.0f);
    // The bold label makes the second font file needed as well, which accounts for the second
    // error line.
    makeLabel(canvas.object(), "B", "Bold", ui.theme(), {0.5f, 0.5f}, {0, 100}, {400, 100}, 40.0f, true);
    // Several frames show that a failed load is remembered: reporting it for both labels in each
    // frame would give ten lines, not two.
    for (int i = 0; i < 5; ++i) engine.advance(1.0 / 60.0);
    EXPECT_TRUE(ui.drawList().quads().empty());
    ASSERT_EQ(log.errorLines().size(), 2u);  // one per font file
    EXPECT_NE(log.errorLines()[0].find("/nonexistent/Sans.ttf"), std::string::npos);
}

TEST_F(DrawingTest, CanvasesDrawInSortOrderAndAHiddenOneDrawsNothing) {
    Canvas& top = makeCanvas(*scene, "Top", 10);
    Canvas& bottom = makeCanvas(*scene, "Bottom", -1);
    // One colour per canvas lets a quad be traced back to its canvas: red for top, green for the
    // fixture's, blue for bottom.
    auto colourBox = [&](Canvas& c, Color col) {
        RectLayout& r = makeElement(c.object(), "Box", {0, 0}, {0, 0}, {100, 100});
        r.object().addComponent<Image>().color = col;
    };
    colourBox(top, {1, 0, 0, 1});
    colourBox(*canvas, {0, 1, 0, 1});
    colourBox(bottom, {0, 0, 1, 1});
    step();
    // Spells the draw list as one letter per quad, first drawn first, so the last letter is the
    // one on top.
    auto order = [&] {
        std::string s;
        for (const auto& q : ui->drawList().quads()) s += q.color.r > 0.5f ? 'R' : q.color.g > 0.5f ? 'G' : 'B';
        return s;
    };
    EXPECT_EQ(order(), "BGR");
    // Hiding is tried in two ways: here the Canvas component is disabled, further down the whole
    // object is made inactive.
    top.setEnabled(false);
    step();
    EXPECT_EQ(order(), "BG");
    top.setEnabled(true);
    canvas->object().setActive(false);
    step();
    EXPECT_EQ(order(), "BR");

    // A canvas nested under another draws once, in its own order.
    canvas->object().setActive(true);
    Canvas& nested = *[&] {
        SceneObject& o = bottom.object().createChild("Nested");
        o.addComponent<RectLayout>();
        Canvas& c = o.addComponent<Canvas>();
        c.sortOrder = 20;
        return &c;
    }();
    RectLayout& r = makeElement(nested.object(), "Box", {0, 0}, {0, 0}, {100, 100});
    r.object().addComponent<Image>().color = {0, 1, 0, 1};
    step();
    // The nested box is the last G, since its order 20 is above top's 10. Had it also been drawn
    // with its parent, another G would follow the B.
    EXPECT_EQ(order(), "BGRG");
}

TEST_F(DrawingTest, ANonPressableButtonIsDrawnGreyedAndFaded) {
    // The empty label keeps text quads out of the search for the body.
    Button& b = makeButton(canvas->object(), "B", "", ui->theme(), {0, 0}, {100, 100}, {300, 100});
    auto bodyColour = [&] {
        // The body: the largest quad tinted with the button's colour (not the white outline or gloss).
        Color best{};
        float area = 0;
        // On equal areas the first quad wins, and with no match the default Color comes back. The
        // faded body must stay above half opacity, or it would be passed over here.
        for (const auto& q : ui->drawList().quads())
            if (q.rect.w * q.rect.h > area && !(q.color.r > 0.99f && q.color.g > 0.99f && q.color.b > 0.99f) &&
                q.color.a > 0.5f) {
                area = q.rect.w * q.rect.h;
                best = q.color;
            }
        return best;
    };
    step();
    const Color normal = bodyColour();
    EXPECT_GT(normal.r - normal.b, 0.5f) << "orange when pressable";
    b.interactable = false;
    step();
    const Color off = bodyColour();
    // Grey has equal channels, so red minus blue falls from over 0.5 to near zero, while the lower
    // alpha shows the fading.
    EXPECT_LT(std::fabs(off.r - off.b), 0.15f) << "nearly grey when not";
    EXPECT_LT(off.a, normal.a);
}

TEST_F(DrawingTest, HorizontalFillClipsToTheFilledPart) {
    RectLayout& r = makeElement(canvas->object(), "Bar", {0, 0}, {0, 0}, {600, 60});
    Image& bar = r.object().addComponent<Image>();
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.setFillAmount(0.5f);
    step();
    // The fill does not split the image: it stays one quad, and only its clip rectangle changes.
    ASSERT_EQ(ui->drawList().quads().size(), 1u);
    EXPECT_NEAR(ui->drawList().quads()[0].clip.w, 200.0f, 1e-3f);  // half of 400 pixels
    bar.fillOrigin = 1;
    step();
    // Origin 1 fills from the right, so the visible half of the 400 pixels starts at 200.
    EXPECT_NEAR(ui->drawList().quads()[0].clip.x, 200.0f, 1e-3f);
    bar.setFillAmount(0.0f);
    step();
    // An empty bar adds no quad at all, not one with a clip of zero width.
    EXPECT_TRUE(ui->drawList().quads().empty());
}

TEST_F(DrawingTest, TestPanelRasterisesWithEveryWidgetVisible) {
    TestPanel t = buildTestPanel(*canvas, ui->theme());
    step();
    const Picture pic = rasterize(ui->drawList(), 1280, 720, {0, 0, 0, 1});
    // PNG rows run from the top down while y grows upwards on screen, hence topDownRgb. Three
    // bytes a pixel give a stride of width * 3. The checks below read `pic`, not the file.
    stbi_write_png(SKYRACE_UI_TEST_OUTPUT_DIR "/ui_test_panel_soft.png", pic.width, pic.height, 3, pic.topDownRgb().data(), pic.width * 3);

    // Samples halfway across but only a quarter of the way up, where the label does not cover the
    // body.
    auto centreOf = [&](const UiElement& e) {
        const Rect r = e.screenRect();
        return pic.at(static_cast<int>(r.x + r.w * 0.5f), static_cast<int>(r.y + r.h * 0.25f));
    };
    const Color play = centreOf(*t.play);  // the lower half of the orange body, below the label
    EXPECT_GT(play.r, 0.85f);
    EXPECT_GT(play.r, play.b + 0.5f);
    const Color locked = centreOf(*t.locked);
    EXPECT_LT(std::fabs(locked.r - locked.b), 0.2f) << "the locked button is greyed";
    // The title's letters are drawn in gold over the navy panel.
    const Rect title = t.title->screenRect();
    int gold = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.h); ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.w); ++x) {
            const Color c = pic.at(x, y);
            // The comparison adds 1 for a pixel strong in red and green but weak in blue, and 0
            // otherwise.
            gold += c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
        }
    // The threshold asks for real letter shapes; a few stray pixels at an edge would not reach it.
    EXPECT_GT(gold, 500);
}

}  // namespace
}  // namespace eng::ui::test
