// The workstation editor's theme, standard views, toggle images, message texts and error
// sink. Every standard view and both toggle images are also drawn into
// <build>/frameworks/ZoltryPlugin/editor_utility/ for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "ui/ImageView.h"
#include "ui/Q9LocalizedMessage.h"
#include "ui/Q9UIFactory.h"
#include "ui/Rendering.h"
#include "ui/Screen.h"

namespace {

// Channels come in as 0..255 and are scaled to the 0..1 range of ui::Color, while alpha is already
// a fraction and passes through: rgba(66, 80, 52, 0.6) has a red of 66 / 255, about 0.259, and an
// alpha of 0.6.
ui::Color rgba(int red, int green, int blue, double alpha) {
    return ui::Color::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

// The tolerance of 1e-9 absorbs rounding in the division by 255 but is far below one 8-bit step
// (about 0.0039), so a channel that is off by one still fails.
void expectColor(const ui::Color& actual, const ui::Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.red(), expected.red(), 1e-9) << what;
    EXPECT_NEAR(actual.green(), expected.green(), 1e-9) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), 1e-9) << what;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1e-9) << what;
}

void expectFrame(const cg::Rect& actual, const cg::Rect& expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(actual.minX(), expected.minX()) << what;
    EXPECT_DOUBLE_EQ(actual.minY(), expected.minY()) << what;
    EXPECT_DOUBLE_EQ(actual.width(), expected.width()) << what;
    EXPECT_DOUBLE_EQ(actual.height(), expected.height()) << what;
}

// Unpremultiplied red, green, blue (0..255) and alpha (0..1) of a pixel.
struct Pixel {
    double red, green, blue, alpha;
};
// x and y count pixels of the bitmap, not points. The packed value holds alpha in its top byte,
// then red, green and blue, each colour already multiplied by alpha.
Pixel pixelAt(const ui::Image& image, int x, int y) {
    const uint32_t p = image.cgImage()->pixel(x, y);
    const double a = (p >> 24) / 255.0;
    // Dividing the stored byte by alpha undoes the premultiplication. A red of 66 at alpha 0.6 is
    // stored as about 40 and comes back as 40 / 0.6 = 66.7. A fully transparent pixel has no
    // colour to recover and gives 0 instead of a division by zero.
    auto channel = [&](int shift) { return a > 0 ? ((p >> shift) & 0xFF) / a : 0.0; };
    return {channel(16), channel(8), channel(0), a};
}

// Colours are compared on the 0..255 scale. One step in a stored byte grows to 1 / alpha once
// unpremultiplied, about 1.67 at alpha 0.6, which the tolerance of 2 still covers; a much fainter
// colour would need a wider one.
void expectPixel(const ui::Image& image, int x, int y, const ui::Color& expected, const std::string& what) {
    const Pixel p = pixelAt(image, x, y);
    EXPECT_NEAR(p.alpha, expected.alpha(), 1.0 / 255) << what;
    EXPECT_NEAR(p.red, expected.red() * 255, 2.0) << what;
    EXPECT_NEAR(p.green, expected.green() * 255, 2.0) << what;
    EXPECT_NEAR(p.blue, expected.blue() * 255, 2.0) << what;
}

// Written out here rather than taken from Q9UIFactory::titleLabelColor, so the caption checks do
// not follow the theme if that getter changes.
const ui::Color kTitleColor = rgba(255, 255, 255, 0.9);

// What a caption label shows and says.
struct Caption {
    // The test tables fill this struct by position, so the order of the fields matters. The frame
    // is in the coordinates of the label's superview.
    cg::Rect frame;
    double fontSize;
    // Compared together with the text, as one ui::AttributedString.
    double kern;
    ui::TextAlignment alignment;
    ui::Color textColor;
    // The accessibility label, which may differ from the text on screen: a title showing "Pitch"
    // is spoken as "Pitch section", and "A" as "attack".
    std::string spoken;
};

// The background is left to the callers, since it differs between kinds of caption. A null view or
// one that is not a ui::Label fails the cast; the ASSERT then leaves this helper only, and the
// calling test goes on.
void expectCaption(const ui::View* view, const std::string& what, const std::string& text, const Caption& c) {
    const auto* label = dynamic_cast<const ui::Label*>(view);
    ASSERT_NE(label, nullptr) << what;
    expectFrame(label->frame(), c.frame, what);
    EXPECT_EQ(label->font().fontName(), "Futura") << what;
    // The font keeps the name that was asked for, while the family is the one that really draws
    // it, so both are checked: the family alone would not show which name the factory requested.
    EXPECT_EQ(label->font().familyName(), ui::Font::kFallbackFamily) << what;
    EXPECT_DOUBLE_EQ(label->font().pointSize(), c.fontSize) << what;
    EXPECT_EQ(label->attributedText(), (ui::AttributedString{text, c.kern})) << what;
    EXPECT_EQ(label->textAlignment(), c.alignment) << what;
    expectColor(label->textColor(), c.textColor, what);
    EXPECT_TRUE(label->isAccessibilityElement()) << what;
    EXPECT_EQ(label->accessibilityLabel(), c.spoken) << what;
    EXPECT_EQ(label->accessibilityLanguage(), "en-US") << what;
}

// Draws `view` on the editor's panel colour into the look-at folder.
void drawForALook(const std::shared_ptr<ui::View>& view, const std::string& name) {
    // The last drawing test builds this same path to write the toggle images and read
    // GroupTitle.png back, so the two must change together.
    const auto folder = std::filesystem::path(SORVIK_BINARY_DIR) / "frameworks/ZoltryPlugin/editor_utility";
    std::filesystem::create_directories(folder);
    const cg::Rect frame = view->frame();
    // The backdrop starts at the origin and ends 8 points past the view, so a view placed at (8,
    // 8) gets an even margin. The 200 x 24 group title gives 216 x 40 points.
    auto backdrop = std::make_shared<ui::View>(cg::Rect{0, 0, frame.maxX() + 8, frame.maxY() + 8});
    backdrop->setBackgroundColor(Q9UIFactory::subgroupBackgroundColor());
    backdrop->addSubview(view);
    // Drawn at scale 2, so a point covers two pixels each way. The brightness check on
    // GroupTitle.png counts in these pixels.
    ASSERT_TRUE(ui::renderToPNG(*backdrop, (folder / (name + ".png")).string(), 2)) << name;
    // The backdrop lives only for this call, while the caller still holds the view; detaching it
    // hands it back without a superview.
    view->removeFromSuperview();
}

} // namespace

// The sixteen values are thirteen colours, the function label font and the two toggle images. The
// instance is shared by the whole process, so an earlier test may already have made it; the checks
// hold either way.
TEST(EditorUtility, TheThemeHoldsItsSixteenValuesInOneInstanceMadeByTheFirstGetter) {
    // Whatever is asked first makes the instance; asking again keeps it and its values.
    const ui::Color first = Q9UIFactory::knobColor();
    Q9UIFactory* instance = Q9UIFactory::ensureSingleton();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Q9UIFactory::ensureSingleton(), instance);
    EXPECT_EQ(instance->knobColorObject, first);
    const auto onImage = Q9UIFactory::toggleButtonDefaultOnImage();
    // This compares the image objects, not their pixels: a getter that drew a new, equal image on
    // every call would fail.
    EXPECT_EQ(Q9UIFactory::toggleButtonDefaultOnImage(), onImage);
    EXPECT_EQ(instance->toggleButtonDefaultOnImageObject, onImage);

    // The getters are held as plain function pointers, so one loop can call them all. Several
    // entries expect equal colours, yet each getter has its own row, so a change to one theme
    // value is reported under its own name.
    const struct {
        const char* what;
        ui::Color (*getter)();
        ui::Color expected;
    } colors[] = {
        {"backgroundColor", Q9UIFactory::backgroundColor, rgba(32, 36, 41, 0)},
        {"transparentBackgroundColor", Q9UIFactory::transparentBackgroundColor, rgba(255, 255, 255, 0.15)},
        {"knobBackgroundColor", Q9UIFactory::knobBackgroundColor, rgba(66, 80, 52, 0.6)},
        {"knobTipColor", Q9UIFactory::knobTipColor, rgba(132, 177, 39, 1)},
        {"knobColor", Q9UIFactory::knobColor, rgba(216, 255, 134, 1)},
        {"envelopeBackgroundColor", Q9UIFactory::envelopeBackgroundColor, rgba(6, 7, 8, 0.4)},
        {"titleLabelColor", Q9UIFactory::titleLabelColor, rgba(255, 255, 255, 0.9)},
        {"subgroupHeaderColor", Q9UIFactory::subgroupHeaderColor, rgba(66, 80, 52, 0.6)},
        {"subgroupBackgroundColor", Q9UIFactory::subgroupBackgroundColor, rgba(20, 20, 20, 1)},
        {"subgroupDisableBackgroundColor", Q9UIFactory::subgroupDisableBackgroundColor, rgba(7, 7, 7, 1)},
        {"toggleButtonBackgroundColor", Q9UIFactory::toggleButtonBackgroundColor, rgba(66, 80, 52, 0.6)},
        {"toggleButtonHighlightedTextColor", Q9UIFactory::toggleButtonHighlightedTextColor,
         rgba(216, 255, 134, 1)},
        {"toggleButtonTextColor", Q9UIFactory::toggleButtonTextColor, rgba(66, 80, 52, 1)},
    };
    for (const auto& c : colors)
        expectColor(c.getter(), c.expected, c.what);

    // "Futura" is not installed: DejaVu draws it at the size asked for.
    const ui::Font font = Q9UIFactory::functionLabelFont();
    EXPECT_EQ(font.fontName(), "Futura");
    EXPECT_EQ(font.familyName(), ui::Font::kFallbackFamily);
    EXPECT_DOUBLE_EQ(font.pointSize(), 12);

    // Sizes are in points and stay 20 x 20 whatever the screen scale; the number of pixels behind
    // them depends on that scale.
    for (const auto& image :
         {Q9UIFactory::toggleButtonDefaultOnImage(), Q9UIFactory::toggleButtonDefaultOffImage()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->size().width, 20);
        EXPECT_DOUBLE_EQ(image->size().height, 20);
    }
    EXPECT_FALSE(Q9UIFactory::toggleButtonDefaultOnImage()->cgImage()->samePixels(
        *Q9UIFactory::toggleButtonDefaultOffImage()->cgImage()));
}

// Every label gets the same rectangle and text, so the rows differ only in what each factory
// method adds: size, kern, alignment, colour and spoken text. The calls without an alignment must
// come out left-aligned.
TEST(EditorUtility, CaptionsCarryTheirFrameFontKernColourAndSpokenLabel) {
    const ui::Color gray = ui::Color::colorWithWhite(1, 0.6);
    const cg::Rect at{10, 20, 120, 16};
    using A = ui::TextAlignment;
    const struct {
        const char* what;
        std::shared_ptr<ui::Label> label;
        Caption caption;
    } cases[] = {
        {"subgroup title",
         Q9UIFactory::generateSubgroupTitleAt(at, "Pitch"),
         {at, 12, 0.6, A::Center, kTitleColor, "Pitch section"}},
        {"function label",
         Q9UIFactory::generateFunctionLabelAt(at, "Pitch"),
         {at, 10, 0.5, A::Left, kTitleColor, "Pitch"}},
        {"aligned function label",
         Q9UIFactory::generateFunctionLabelAt(at, "Pitch", A::Right),
         {at, 10, 0.5, A::Right, kTitleColor, "Pitch"}},
        {"gray function label",
         Q9UIFactory::generateGrayFunctionLabelAt(at, "Pitch"),
         {at, 10, 0.5, A::Left, gray, "Pitch"}},
        {"aligned gray function label",
         Q9UIFactory::generateGrayFunctionLabelAt(at, "Pitch", A::Center),
         {at, 10, 0.5, A::Center, gray, "Pitch"}},
        {"global label",
         Q9UIFactory::generateGlobalLabelAt(at, "Pitch", A::Right),
         {at, 12, 0.5, A::Right, kTitleColor, "Pitch"}},
    };
    for (const auto& c : cases) {
        // The factory hands out a free label; adding it to a view is up to the caller.
        EXPECT_EQ(c.label->superview(), nullptr) << c.what;
        expectCaption(c.label.get(), c.what, "Pitch", c.caption);
    }
    // Function labels take as many lines as their text needs; the subgroup title is a strip.
    EXPECT_EQ(cases[1].label->numberOfLines(), 0);
    // Rows are picked by their place in the table: 0 is the subgroup title, 1 the plain function
    // label. A row inserted before them shifts these indexes.
    expectColor(*cases[0].label->backgroundColor(), ui::Color::colorWithWhite(0, 0.2), "subgroup strip");
    expectColor(*cases[1].label->backgroundColor(), ui::Color::clearColor(), "function label background");
}

TEST(EditorUtility, GroupViewsAreFramedStripsAndTheTitleIsInsetFromTheLeft) {
    const auto group = Q9UIFactory::generateGroupFrameAt({4, 8, 300, 200});
    expectFrame(group->frame(), {4, 8, 300, 200}, "group frame");
    expectColor(*group->backgroundColor(), rgba(255, 255, 255, 0.15), "group frame");
    EXPECT_DOUBLE_EQ(group->layer()->cornerRadius(), 6);

    const auto subgroup = Q9UIFactory::generateSubgroupFrameAt({4, 8, 140, 90});
    expectFrame(subgroup->frame(), {4, 8, 140, 90}, "subgroup frame");
    expectColor(*subgroup->backgroundColor(), rgba(255, 255, 255, 0.15), "subgroup frame");

    const auto strip = Q9UIFactory::generateGroupTitleAt({4, 8, 300, 24}, "Filter");
    expectFrame(strip->frame(), {4, 8, 300, 24}, "group title strip");
    expectColor(*strip->backgroundColor(), ui::Color::colorWithWhite(0, 0.2), "group title strip");
    // Fatal on purpose: front() on an empty list is undefined behaviour.
    ASSERT_EQ(strip->subviews().size(), 1u);
    const auto& label = strip->subviews().front();
    // The label's frame is relative to the strip, so its y is 0 and not 8. It starts 12 points in
    // and keeps the rest of the width, 300 - 12 = 288, at the full height of 24.
    expectCaption(label.get(), "group title", "Filter",
                  {{12, 0, 288, 24}, 14, 0.6, ui::TextAlignment::Left, kTitleColor, "Filter section"});
    expectColor(*label->backgroundColor(), ui::Color::clearColor(), "group title label");
}

// The caption is 80 points wide and ends at the right edge less the shift, so x = width - 80 -
// int((height - 10) / 2). That gives 200 - 80 - 10 = 110, then 160 - 80 - 7 = 73 with 7.5 cut to
// 7, and 100 - 80 - 0 = 20 when the height leaves no shift.
TEST(EditorUtility, TheFootMarkerHasTwoBarsAndItsCaptionBeforeTheCorner) {
    // The caption moves left by int((height - 10) / 2): 7 points for a height of 25.
    const struct { double width, height, captionX; } cases[] = {{200, 30, 110}, {160, 25, 73}, {100, 10, 20}};
    for (const auto& c : cases) {
        const std::string what =
            "foot marker " + std::to_string(int(c.width)) + " x " + std::to_string(int(c.height));
        const auto marker = Q9UIFactory::generateFootMarkerAt({5, 6, c.width, c.height}, "Velocity");
        expectFrame(marker->frame(), {5, 6, c.width, c.height}, what);
        // The subviews are then read by position: bottom bar, right bar, caption. The count has to
        // be right before they are indexed.
        ASSERT_EQ(marker->subviews().size(), 3u) << what;
        const auto& bottom = marker->subviews()[0];
        const auto& right = marker->subviews()[1];
        // Both bars are 2 points thick and lie inside the marker. At 200 x 30 the bottom bar
        // starts at y 28 and the right one at x 198, and they meet in the lower right corner.
        expectFrame(bottom->frame(), {0, c.height - 2, c.width, 2}, what + " bottom bar");
        expectFrame(right->frame(), {c.width - 2, 0, 2, c.height}, what + " right bar");
        for (const auto& bar : {bottom, right})
            expectColor(*bar->backgroundColor(), rgba(66, 80, 52, 0.6), what + " bar");
        expectCaption(
            marker->subviews()[2].get(), what + " caption", "Velocity",
            {{c.captionX, 0, 80, c.height}, 10, 0.5, ui::TextAlignment::Right, kTitleColor, "Velocity"});
    }
}

// The captions are 22 points wide but start 21 apart, so neighbours overlap by one point, and the
// last ends at 63 + 22 = 85, exactly the width of the view.
TEST(EditorUtility, TheADSRCaptionsStandSideBySideAndAreSpokenInFull) {
    const auto adsr = Q9UIFactory::generateADSRLabelAt({30, 40, 85, 12});
    expectFrame(adsr->frame(), {30, 40, 85, 12}, "ADSR");
    const struct {
        const char* text;
        const char* spoken;
        double x;
    } captions[] = {{"A", "attack", 0}, {"D", "decay", 21}, {"S", "sustain", 42}, {"R", "release", 63}};
    ASSERT_EQ(adsr->subviews().size(), std::size(captions));
    for (size_t i = 0; i < std::size(captions); ++i)
        expectCaption(adsr->subviews()[i].get(), captions[i].text, captions[i].text,
                      {{captions[i].x, 0, 22, 12},
                       10,
                       0.5,
                       ui::TextAlignment::Center,
                       kTitleColor,
                       captions[i].spoken});
}

// Both factory methods must give the same button apart from the font: the titled button takes its
// size from the caller, here 11, while the effect button has a fixed 14.
TEST(EditorUtility, TitledButtonsAreSystemButtonsInTheToggleColours) {
    const struct {
        const char* what;
        std::shared_ptr<ui::Button> button;
        double fontSize;
    } cases[] = {
        {"titled button", Q9UIFactory::generateTitledButtonAt({1, 2, 60, 24}, "Write", 11), 11},
        {"effect button", Q9UIFactory::generateFxButtonAt({1, 2, 60, 24}, "Write"), 14},
    };
    for (const auto& c : cases) {
        const ui::Button& b = *c.button;
        expectFrame(b.frame(), {1, 2, 60, 24}, c.what);
        EXPECT_EQ(b.buttonType(), ui::ButtonType::System) << c.what;
        expectColor(*b.backgroundColor(), rgba(66, 80, 52, 0.6), c.what);
        EXPECT_EQ(b.contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Center) << c.what;
        EXPECT_TRUE(b.isUserInteractionEnabled()) << c.what;
        EXPECT_EQ(b.titleForState(ui::ControlState::Normal), "Write") << c.what;
        expectColor(b.titleColorForState(ui::ControlState::Normal), rgba(216, 255, 134, 1), c.what);
        EXPECT_EQ(b.titleLabel()->font().fontName(), "Futura") << c.what;
        EXPECT_DOUBLE_EQ(b.titleLabel()->font().pointSize(), c.fontSize) << c.what;
        EXPECT_EQ(b.accessibilityLabel(), "Write") << c.what;
        EXPECT_EQ(b.accessibilityLanguage(), "en-US") << c.what;
    }
}

// The images take their scale from the main screen at the moment they are made, so the test sets
// it to 3 around the two calls.
TEST(EditorUtility, ToggleImagesAreTheToggleSquareLitWhenOnAtTheScreenScale) {
    const double scale = ui::Screen::mainScreen().scale();
    ui::Screen::mainScreen().setScale(3);
    const auto on = Q9UIFactory::createToggleButtonImage({16, 12}, true);
    const auto off = Q9UIFactory::createToggleButtonImage({16, 12}, false);
    // Restored before the first ASSERT, because a fatal failure returns from the test at once and
    // would leave later tests with a scale of 3.
    ui::Screen::mainScreen().setScale(scale);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    for (const auto& image : {on, off}) {
        EXPECT_DOUBLE_EQ(image->scale(), 3);
        // 16 x 12 points at scale 3 make 48 x 36 pixels.
        EXPECT_EQ(image->cgImage()->width(), 48);
        EXPECT_EQ(image->cgImage()->height(), 36);
    }
    // The whole square is drawn; the unlit one lets the background through.
    const struct { int x, y; } points[] = {{1, 1}, {24, 18}, {46, 34}};
    // These are pixel positions: near the top left corner, the centre, and one pixel in from the
    // bottom right, whose last pixel is (47, 35).
    for (const auto& p : points) {
        expectPixel(*on, p.x, p.y, rgba(216, 255, 134, 1), "on");
        expectPixel(*off, p.x, p.y, rgba(66, 80, 52, 0.6), "off");
    }

    // The theme's own toggles are 20 x 20 at the scale the screen had when it was made.
    const auto defaultOn = Q9UIFactory::toggleButtonDefaultOnImage();
    // Pixel (10, 10) lies inside a 20-point square at any scale of 1 or more, so the check does
    // not depend on the scale the theme was made at.
    expectPixel(*defaultOn, 10, 10, rgba(216, 255, 134, 1), "default on");
    expectPixel(*Q9UIFactory::toggleButtonDefaultOffImage(), 10, 10, rgba(66, 80, 52, 0.6), "default off");
}

TEST(EditorUtility, EveryStandardViewAndBothTogglesDrawForALook) {
    const auto folder = std::filesystem::path(SORVIK_BINARY_DIR) / "frameworks/ZoltryPlugin/editor_utility";
    using A = ui::TextAlignment;
    const std::pair<const char*, std::shared_ptr<ui::View>> views[] = {
        {"GroupFrame", Q9UIFactory::generateGroupFrameAt({8, 8, 200, 80})},
        {"GroupTitle", Q9UIFactory::generateGroupTitleAt({8, 8, 200, 24}, "Oscillator")},
        {"SubgroupFrame", Q9UIFactory::generateSubgroupFrameAt({8, 8, 120, 60})},
        {"SubgroupTitle", Q9UIFactory::generateSubgroupTitleAt({8, 8, 120, 18}, "Pitch EG")},
        {"FunctionLabel", Q9UIFactory::generateFunctionLabelAt({8, 8, 80, 14}, "Cutoff")},
        {"FunctionLabelCentred",
         Q9UIFactory::generateFunctionLabelAt({8, 8, 80, 14}, "Resonance", A::Center)},
        {"GrayFunctionLabel", Q9UIFactory::generateGrayFunctionLabelAt({8, 8, 80, 14}, "Key Track")},
        {"GrayFunctionLabelRight",
         Q9UIFactory::generateGrayFunctionLabelAt({8, 8, 80, 14}, "Depth", A::Right)},
        {"GlobalLabel", Q9UIFactory::generateGlobalLabelAt({8, 8, 100, 16}, "Master Tune", A::Left)},
        {"FootMarker", Q9UIFactory::generateFootMarkerAt({8, 8, 160, 24}, "Velocity")},
        {"ADSRLabel", Q9UIFactory::generateADSRLabelAt({8, 8, 85, 12})},
        {"TitledButton", Q9UIFactory::generateTitledButtonAt({8, 8, 70, 26}, "Compare", 12)},
        {"FxButton", Q9UIFactory::generateFxButtonAt({8, 8, 70, 26}, "IFX 1")},
    };
    // A failed ASSERT inside drawForALook ends only that call, so the remaining views are still
    // drawn.
    for (const auto& [name, view] : views)
        drawForALook(view, name);
    // The loop above has already created the folder, so these writes must come after it.
    ASSERT_TRUE(Q9UIFactory::toggleButtonDefaultOnImage()->writePNG((folder / "ToggleOn.png").string()));
    ASSERT_TRUE(Q9UIFactory::toggleButtonDefaultOffImage()->writePNG((folder / "ToggleOff.png").string()));

    // The title's text shows: its strip has pixels far brighter than the dark strip.
    const auto title = cg::Image::loadPNG((folder / "GroupTitle.png").string());
    ASSERT_NE(title, nullptr);
    int bright = 0;
    // The range is in pixels at scale 2. Rows 16 to 63 are points 8 to 32, the full height of the
    // strip; columns from 40 start at point 20, where the label begins (8 + 12), and stop at point
    // 100.
    for (int y = 16; y < 64; ++y)
        for (int x = 40; x < 200; ++x)
            bright += ((title->pixel(x, y) >> 8) & 0xFF) > 160;
    // The green byte stands for brightness. The panel's 20 under a 0.2 black strip is about 16,
    // while solid title text at 0.9 white reaches about 231, so the threshold of 160 counts only
    // pixels largely covered by a letter.
    EXPECT_GT(bright, 0);
}

// The main bundle and the preferred languages are process-wide, so this fixture swaps in a
// temporary bundle with two small string tables and puts the old state back afterwards. Each test
// sets the languages it needs itself.
class EditorMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // Both old values are saved before anything is changed, as TearDown has nothing else to
        // restore from.
        previousMain_ = fnd::Bundle::main().bundlePath();
        previousLanguages_ = fnd::Bundle::preferredLanguages();
        // Each table has just two keys: "FileNew", reached by index 0, and "MiscRanking", reached
        // by index 32. Other keys count as lacking a text, which the second test relies on.
        writeTable("ja", "\"FileNew\" = \"新規作成\";\n\"MiscRanking\" = \"ランキング\";\n");
        // The leading comment makes the reader of the table skip it before it can find the first
        // key.
        writeTable("en", "/* The hosting extension's English texts. */\n"
                         "\"FileNew\" = \"New\";\n\"MiscRanking\" = \"Ranking\";\n");
        fnd::Bundle::setMain(bundle_.path());
    }
    // GoogleTest runs this even after a failed assertion in the test body, and before bundle_ is
    // destroyed, so the main bundle no longer points at the temporary folder by then.
    void TearDown() override {
        fnd::Bundle::setMain(previousMain_);
        fnd::Bundle::setPreferredLanguages(previousLanguages_);
    }
    void writeTable(const std::string& language, const std::string& text) {
        const auto folder = std::filesystem::path(bundle_.path()) / "Resources" / (language + ".lproj");
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any lookup can read it.
        std::ofstream(folder / "Localizable.strings") << text;
    }

    TempDir bundle_;
    std::string previousMain_;
    std::vector<std::string> previousLanguages_;
};

// Only the first entry counts, and its region is dropped: "ja-JP" becomes "ja". With "fr" first
// the language is still reported as "fr" but the texts are English, even though Japanese comes
// second. An empty list counts as "en".
TEST_F(EditorMessages, TheFirstPreferredLanguageChoosesJapaneseOrEnglish) {
    const struct {
        std::vector<std::string> languages;
        const char* language;
        const char* fileNew;
        const char* ranking;
    } cases[] = {
        {{"ja-JP", "en-US"}, "ja", "新規作成", "ランキング"},
        {{"ja"}, "ja", "新規作成", "ランキング"},
        {{"en-GB"}, "en", "New", "Ranking"},
        {{"fr", "ja-JP"}, "fr", "New", "Ranking"},
        {{}, "en", "New", "Ranking"},
    };
    for (const auto& c : cases) {
        fnd::Bundle::setPreferredLanguages(c.languages);
        // front() must not be called on an empty list, hence the separate name for that case.
        const std::string what = c.languages.empty() ? "no languages" : c.languages.front();
        EXPECT_EQ(Q9LocalizedMessage::retrievePreferredLanguage(), c.language) << what;
        EXPECT_EQ(Q9LocalizedMessage::isPreferredLanguageJapanese(), std::string(c.language) == "ja") << what;
        EXPECT_EQ(Q9LocalizedMessage::getText(0), c.fileNew) << what;
        EXPECT_EQ(Q9LocalizedMessage::getText(32), c.ranking) << what;
    }
}

// A text can be missing in two ways: the index lies outside the table, or it is valid but its key
// has no entry for the chosen language. Both give an empty string, not the key.
TEST_F(EditorMessages, IndexesOutsideTheTableAndKeysTheTableLacksGiveEmptyTexts) {
    for (const auto& languages : {std::vector<std::string>{"ja-JP"}, std::vector<std::string>{"en"}}) {
        fnd::Bundle::setPreferredLanguages(languages);
        for (const int index : {39, -1, 1000})
            EXPECT_EQ(Q9LocalizedMessage::getText(index), "") << index;
        // "FileOpen" (index 1) has no text in either table.
        EXPECT_EQ(Q9LocalizedMessage::getText(1), "") << languages.front();
    }
    // This call names its key and language directly, so the preferred languages play no part in
    // it.
    EXPECT_EQ(Q9LocalizedMessage::retrieveLocalizableString("FileOpen", "en"), "");
    EXPECT_EQ(Q9LocalizedMessage::retrieveLocalizableString("FileNew", "en"), "New");
    // A language the bundle has no folder for has no texts.
    EXPECT_EQ(Q9LocalizedMessage::retrieveLocalizableString("FileNew", "de"), "");
}
