// Placeholder artwork of the Dallow editor: background, the two page layers (oscillator
// sections with their LCD windows, the XY pad's field with its axis names and the depth
// slots on page 0; filter, envelopes and effect on page 1), the knob filmstrip (128
// frames), the pad point, pad and depth LEDs, the page switch and tab LEDs, the filter
// selector, the program, octave and scale buttons and the keys, at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

const cg::Color kPanel{0.11, 0.12, 0.14, 1};
const cg::Color kFace{0.23, 0.25, 0.29, 1};
const cg::Color kInk{0.86, 0.87, 0.9, 1};
const cg::Color kAmber{0.98, 0.62, 0.1, 1};
const cg::Color kLcd{0.09, 0.05, 0.03, 1};
// Positions on the panel become page positions by subtracting this: the pad field at 104 on the
// panel lies at 52 on a page. background() has the same 52 as a literal for the top of its page
// area, so the two have to change together.
const double kPageTop = 52; // the pages' offset in the panel

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 4);
}

// Square frames stacked top to bottom, the pointer sweeping 300 degrees from lower left.
std::shared_ptr<ui::Image> knobStrip(double side) {
    const int frames = 128;
    // With a side of 55 the strip is 55 wide and 7040 high, and frame i occupies y from 55 * i to
    // 55 * (i + 1).
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            // Leaves room for the rim, which is 2 wider than the cap. At side 55 the cap's radius
            // is 23.5 and the rim's 25.5, so 2 points stay clear at each frame edge and no frame
            // paints into its neighbour.
            const double radius = side / 2 - 4;
            c.setFillColor(cg::Color::white(0.05));
            c.fillEllipseInRect(
                {centre.x - radius - 2, centre.y - radius - 2, 2 * radius + 4, 2 * radius + 4});
            c.setFillColor(cg::Color::white(0.32));
            c.fillEllipseInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
            // Angles grow clockwise because y runs downwards: frame 0 points to 120 degrees (lower
            // left), frame 127 to 420, which is 60 (lower right), leaving a gap of 60 degrees at
            // the bottom. Dividing by frames - 1 makes the last frame reach the end of the sweep,
            // and 300.0 keeps the division out of integers.
            const double a = (120.0 + 300.0 * i / (frames - 1)) * M_PI / 180.0;
            c.setStrokeColor(kAmber);
            c.setLineWidth(3);
            c.beginPath();
            c.moveToPoint({centre.x + radius * 0.3 * std::cos(a), centre.y + radius * 0.3 * std::sin(a)});
            c.addLineToPoint({centre.x + (radius - 3) * std::cos(a), centre.y + (radius - 3) * std::sin(a)});
            c.strokePath();
        }
    });
}

// Centres a disc in a square image. The glow reaches 2 points beyond the disc, so `side` must be
// at least `diameter` + 4 or it is cut off: 15 and 9 put the disc at 3 and the glow from 1 to 14.
std::shared_ptr<ui::Image> lamp(double side, double diameter, bool on, const cg::Color& lit) {
    return picture(side, side, [=](cg::Context& c) {
        const double o = (side - diameter) / 2;
        if (on) {
            c.setFillColor(lit.withAlpha(0.3));
            c.fillEllipseInRect({o - 2, o - 2, diameter + 4, diameter + 4});
        }
        // The unlit colour is the lit one at 30 percent with full opacity, so {1, 0.2, 0.1}
        // becomes {0.3, 0.06, 0.03}; a new lamp colour needs no second value.
        c.setFillColor(on ? lit : cg::Color{lit.red * 0.3, lit.green * 0.3, lit.blue * 0.3, 1});
        c.fillEllipseInRect({o, o, diameter, diameter});
    });
}

// Both states have the same size and the same centred bar (2 points free at the sides, 6 above and
// below), so switching between them moves nothing.
std::shared_ptr<ui::Image> depthLed(bool on) {
    return picture(18, 18, [=](cg::Context& c) {
        c.setFillColor(on ? kAmber : cg::Color{0.25, 0.15, 0.05, 1});
        c.addRoundedRect({2, 6, 14, 6}, 1.5);
        c.fillPath();
    });
}

// The translucent disc and the solid one share the centre (12, 12), which makes the middle of the
// image the spot it marks.
std::shared_ptr<ui::Image> padPoint() {
    return picture(24, 24, [](cg::Context& c) {
        c.setFillColor(kAmber.withAlpha(0.35));
        c.fillEllipseInRect({0, 0, 24, 24});
        c.setFillColor(kAmber);
        c.fillEllipseInRect({6, 6, 12, 12});
    });
}

// A pressed black key gets lighter (0.3 to 0.5) while a pressed white key gets darker (0.96 to
// 0.75), so both presses show against the key's own resting shade.
std::shared_ptr<ui::Image> key(bool black, bool on) {
    const double w = black ? 24 : 38, h = black ? 54 : 90;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3))
                             : (on ? cg::Color::white(0.75) : cg::Color::white(0.96)));
        // The shape starts at the top edge and stays 1 point short of the other three, which
        // leaves a 2-point gap between keys placed side by side.
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kPanel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kFace);
        c.addRoundedRect({8, 52, 752, 320}, 6);
        c.fillPath();
        text(c, "DALLOW", {560, 14, 190, 30}, 22, kAmber, cg::TextAlignment::Right);
        text(c, "OSC", {452, 6, 40, 12}, 8, kInk, cg::TextAlignment::Left);
        text(c, "FILTER", {452, 22, 50, 12}, 8, kInk, cg::TextAlignment::Left);
        c.setFillColor(cg::Color::white(0.05));
        c.fillRect({8, 376, 752, 90});
    });
}

// For a section the frame is the outlined box, not the place of the text; section() and
// pageLayout() each work out the title's place from it.
struct Caption {
    const char* text;
    cg::Rect frame; // page coordinates
};

// The title goes 6 points in and 3 down from the box's corner: {18, 18, 140, 124} gives a text
// frame of {24, 21, 128, 12}. pageLayout() repeats this arithmetic, so a change here belongs there
// too.
void section(cg::Context& c, const Caption& s) {
    c.setStrokeColor(kInk.withAlpha(0.6));
    c.setLineWidth(1);
    c.addRoundedRect(s.frame, 5);
    c.strokePath();
    text(c, s.text, {s.frame.minX() + 6, s.frame.minY() + 3, s.frame.width() - 12, 12}, 8, kInk,
         cg::TextAlignment::Left);
}

// The window an LCD button draws its text into.
void lcdWindow(cg::Context& c, const cg::Rect& frame) {
    c.setFillColor(kLcd);
    // The painted window is 2 points smaller than the given frame on each side: 92 x 32 is filled
    // as 88 x 28.
    c.addRoundedRect(frame.insetBy(2, 2), 3);
    c.fillPath();
}

// A knob's caption under its 55-point frame.
void knobCaption(cg::Context& c, const char* caption, double x, double y) {
    // The text frame is 75 wide and starts 10 to the left, so its middle, x + 27.5, is the middle
    // of the 55-point knob. It begins 3 points above the bottom of the knob's frame.
    text(c, caption, {x - 10, y + 52, 75, 10}, 7, kInk);
}

// The pad's field, in page coordinates, with the names of its two axes.
const cg::Rect kPadField{262, 104 - kPageTop, 220, 220};

// The captions of the pad's four edges, for the layout check.
std::vector<artwork::PageCaption> padFieldCaptions(const char* left, const char* right, const char* bottom,
                                                   const char* top) {
    const cg::Rect& field = kPadField;
    std::vector<artwork::PageCaption> captions;
    const auto add = [&](const char* text, const cg::Rect& frame, cg::TextAlignment alignment) {
        // An edge without a name adds no entry: the call with only CUTOFF and RESONANCE returns
        // two captions, not four.
        if (*text)
            captions.push_back({text, frame, 8, 700, alignment});
    };
    // These four frames are the ones padField() draws its names in, written out a second time;
    // move both together, or the layout describes text that is painted elsewhere.
    add(left, {field.minX() + 4, field.midY() - 6, 60, 12}, cg::TextAlignment::Left);
    add(right, {field.maxX() - 64, field.midY() - 6, 60, 12}, cg::TextAlignment::Right);
    add(bottom, {field.midX() - 40, field.maxY() - 14, 80, 12}, cg::TextAlignment::Center);
    add(top, {field.midX() - 40, field.minY() + 3, 80, 12}, cg::TextAlignment::Center);
    return captions;
}

// A depth slot's caption over it.
artwork::PageCaption depthCaption(const cg::Rect& frame, const char* caption) {
    // For the slot {182, 45, 33, 189} this is {172, 34, 53, 10}: 10 points wider on either side
    // and ending 1 point above the slot. depthSlot() paints its caption with the same numbers.
    return {caption, {frame.minX() - 10, frame.minY() - 11, frame.width() + 20, 10}, 7};
}

void padField(cg::Context& c, const char* left, const char* right, const char* bottom, const char* top) {
    const cg::Rect field = kPadField;
    c.setFillColor(cg::Color::white(0.08));
    c.addRoundedRect(field, 4);
    c.fillPath();
    c.setStrokeColor(cg::Color::white(0.22));
    c.setLineWidth(1);
    // Three lines each way split the field into quarters, at x 317, 372 and 427 and y 107, 162 and
    // 217; the middle pair crosses at the field's centre. The names are drawn after the grid so
    // that its lines do not run over them.
    for (int k = 1; k < 4; ++k) {
        const double x = field.minX() + field.width() * k / 4, y = field.minY() + field.height() * k / 4;
        c.beginPath();
        c.moveToPoint({x, field.minY()});
        c.addLineToPoint({x, field.maxY()});
        c.moveToPoint({field.minX(), y});
        c.addLineToPoint({field.maxX(), y});
        c.strokePath();
    }
    text(c, left, {field.minX() + 4, field.midY() - 6, 60, 12}, 8, kAmber, cg::TextAlignment::Left);
    text(c, right, {field.maxX() - 64, field.midY() - 6, 60, 12}, 8, kAmber, cg::TextAlignment::Right);
    text(c, bottom, {field.midX() - 40, field.maxY() - 14, 80, 12}, 8, kAmber);
    text(c, top, {field.midX() - 40, field.minY() + 3, 80, 12}, 8, kAmber);
}

void depthSlot(cg::Context& c, const cg::Rect& frame, const char* caption) {
    c.setFillColor(cg::Color::white(0.06));
    // Narrows the slot by 4 points on each side and keeps its full height, so a 33-point frame
    // shows a 25-point track.
    c.addRoundedRect(frame.insetBy(4, 0), 3);
    c.fillPath();
    text(c, caption, {frame.minX() - 10, frame.minY() - 11, frame.width() + 20, 10}, 7, kInk);
}

struct KnobCaption {
    const char* text;
    // The caption's place follows from this origin: the first PITCH knob, at (60, 80), has its
    // caption at {50, 132, 75, 10}, ending on the bottom edge of the OSC A box at 142.
    double x, y; // the knob's frame origin, page coordinates
};

// What a page layer paints: its sections and the captions under its knobs.
struct PageSpec {
    // paintPage() and pageLayout() both read these lists, so a section or knob added to a page is
    // painted and described from one entry.
    std::vector<Caption> sections;
    std::vector<KnobCaption> knobs;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The boxes leave x from 240 to 506 free, where the pad field (262 to 482) goes.
const PageSpec& page0() {
    static const PageSpec spec = {{{"OSC A", {18, 18, 140, 124}},
                                   {"OSC B", {18, 144, 140, 178}},
                                   {"OSC C", {608, 16, 148, 126}},
                                   {"OSC D", {608, 144, 148, 178}},
                                   {"A-B", {168, 16, 72, 306}},
                                   {"C-D", {506, 16, 72, 306}}},
                                  {{"PITCH", 60, 80},
                                   {"PITCH", 31, 207},
                                   {"TUNE", 98, 207},
                                   {"PITCH", 617, 81},
                                   {"TUNE", 684, 81},
                                   {"PITCH", 618, 207},
                                   {"TUNE", 684, 207},
                                   {"RATE", 173, 238},
                                   {"RATE", 518, 238}}};
    return spec;
}

// The boxes leave x from 244 to 530 free, so the pad field fits at the same place as on the other
// page. The envelope knobs share their letters, and only their positions tell the two groups
// apart.
const PageSpec& page1() {
    static const PageSpec spec = {{{"FILTER", {18, 10, 226, 130}},
                                   {"FILTER EG", {18, 144, 226, 178}},
                                   {"EFFECT", {530, 10, 226, 128}},
                                   {"AMP EG", {530, 144, 226, 178}}},
                                  {{"ENV", 88, 74},
                                   {"A", 38, 159},
                                   {"D", 138, 159},
                                   {"S", 38, 233},
                                   {"R", 138, 233},
                                   {"A", 546, 161},
                                   {"D", 672, 161},
                                   {"S", 546, 233},
                                   {"R", 672, 233},
                                   {"EDIT1", 547, 65},
                                   {"EDIT2", 611, 65},
                                   {"OUTPUT", 681, 17}}};
    return spec;
}

// The panels (each section's box, its header the title in its top left corner) and
// captions a page layer paints, for the layout check.
artwork::PageLayout pageLayout(const PageSpec& spec) {
    artwork::PageLayout layout;
    for (const auto& s : spec.sections) {
        cg::TextAttributes title;
        title.size = 8;
        title.weight = 700;
        // The header is as wide as its title, so the width is measured with the size and weight
        // given to the caption below. The extra 12 is the 6-point indent plus 6 after the text: a
        // title 30 wide gets a header of 42.
        const double width = cg::Context::measureText(s.text, title).width;
        layout.panels.push_back({s.text, s.frame, {s.frame.minX(), s.frame.minY(), width + 12, 15}});
        layout.captions.push_back({s.text,
                                   {s.frame.minX() + 6, s.frame.minY() + 3, s.frame.width() - 12, 12},
                                   8,
                                   700,
                                   cg::TextAlignment::Left});
    }
    // Has to match the frame in knobCaption(), which paints the text this entry describes.
    for (const auto& k : spec.knobs)
        layout.captions.push_back({k.text, {k.x - 10, k.y + 52, 75, 10}, 7});
    return layout;
}

// Sections come first, so a knob caption that meets a box's outline is painted over it.
void paintPage(cg::Context& c, const PageSpec& spec) {
    for (const auto& s : spec.sections)
        section(c, s);
    for (const auto& k : spec.knobs)
        knobCaption(c, k.text, k.x, k.y);
}

// Everything here is in page coordinates, without kPageTop. The shared spec is painted first; the
// windows, slots and pad field go on top, inside or between its boxes.
std::shared_ptr<ui::Image> layer0() {
    return picture(768, 325, [](cg::Context& c) {
        paintPage(c, page0());
        for (const cg::Rect& r : {cg::Rect{28, 36, 92, 32}, cg::Rect{28, 162, 92, 32},
                                  cg::Rect{640, 33, 92, 32}, cg::Rect{640, 162, 92, 32}})
            lcdWindow(c, r);
        // The slot frames and the pad's names are given again in drawDallow() for the layout, so a
        // slot moved here must be moved there as well.
        depthSlot(c, {182, 45, 33, 189}, "DEPTH");
        depthSlot(c, {528, 45, 33, 189}, "DEPTH");
        padField(c, "A", "B", "C", "D");
    });
}

std::shared_ptr<ui::Image> layer1() {
    return picture(768, 325, [](cg::Context& c) {
        paintPage(c, page1());
        for (int i = 0; i < 3; ++i) {
            static const char* const kTypes[] = {"LPF", "HPF", "BPF"};
            // The tops are uneven steps of 16 and 17, hence the list instead of a formula. The
            // text sits 11 points lower and is 11 high, the same rows as the disc of a 33-point
            // lamp whose image starts at y.
            const double y = i == 0 ? 9.0 : i == 1 ? 25.0 : 42.0;
            text(c, kTypes[i], {183, y + 11, 40, 11}, 8, kInk, cg::TextAlignment::Left);
        }
        lcdWindow(c, {542, 30, 92, 32});
        // The arguments run left, right, bottom, top, so only the right and top edges get a name
        // on this page.
        padField(c, "", "CUTOFF", "", "RESONANCE");
    });
}

bool drawDallow(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color button = cg::Color::white(0.3), red{1, 0.2, 0.1, 1};
    const std::vector<Named> images = {
        {"Dallow_background", background()},
        {"Dallow_Layer_0", layer0()},
        {"Dallow_Layer_1", layer1()},
        {"Dallow_Knob", knobStrip(55)},
        {"Dallow_Pad_Point", padPoint()},
        {"Dallow_PadLed_Off", lamp(15, 9, false, red)},
        {"Dallow_PadLed_On", lamp(15, 9, true, red)},
        {"Dallow_DepthLed_Off", depthLed(false)},
        {"Dallow_DepthLed_On", depthLed(true)},
        {"Dallow_Led_Off", lamp(33, 11, false, red)},
        {"Dallow_Led_On", lamp(33, 11, true, red)},
        {"Dallow_PageSwitch", face(102, 36, "PAGE", button, kInk, 10)},
        {"Dallow_FilterSelect", face(48, 39, "TYPE", button, kInk, 8)},
        {"Dallow_OctButton_Down", face(25, 33, "-", button, kInk, 12)},
        {"Dallow_OctButton_Up", face(25, 33, "+", button, kInk, 12)},
        {"Dallow_ScaleButton", face(53, 33, "SCALE", button, kInk, 8)},
        {"Dallow_Key7_White_Off", key(false, false)},
        {"Dallow_Key7_White_On", key(false, true)},
        {"Dallow_Key7_Black_Off", key(true, false)},
        {"Dallow_Key7_Black_On", key(true, true)},
        {"Dallow_ProgramButton_Dec", face(37, 38, "<", button, kInk, 12)},
        {"Dallow_ProgramButton_Inc", face(37, 38, ">", button, kInk, 12)},
        {"Dallow_ProgramDisplay", face(143, 32, "", {0.85, 0.62, 0.2, 1}, kLcd)},
    };
    // pageLayout() covers only what the page specs hold. The pad's names and the depth captions
    // are painted separately by the layers, so they are added by hand below.
    artwork::PageLayout layout0 = pageLayout(page0()), layout1 = pageLayout(page1());
    for (const auto& caption : padFieldCaptions("A", "B", "C", "D"))
        layout0.captions.push_back(caption);
    layout0.captions.push_back(depthCaption({182, 45, 33, 189}, "DEPTH"));
    layout0.captions.push_back(depthCaption({528, 45, 33, 189}, "DEPTH"));
    for (const auto& caption : padFieldCaptions("", "CUTOFF", "", "RESONANCE"))
        layout1.captions.push_back(caption);
    // The second layout is written only if the first succeeded. A failure does not stop the
    // images, which are still written below.
    bool ok = artwork::writeLayout(layout0, folder, "Dallow_Layer_0") &&
              artwork::writeLayout(layout1, folder, "Dallow_Layer_1");
    // writeImage() stands before `ok` so that it runs for each image even after an earlier
    // failure; with the operands swapped, the first failure would skip the rest. The result is
    // true only when both layouts and all images were written.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Nothing here calls drawDallow() directly; it is reached through this object, which hands over
// the name and the function when it is constructed. Everything in the file has internal linkage,
// so a linker taking it from a static library would find no symbol to pull it in by.
const artwork::Registration registration("dallow", drawDallow);

} // namespace
