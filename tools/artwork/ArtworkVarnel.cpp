// Placeholder artwork of the Varnel editor: background, the two page layers with section
// titles, fader slots and captions, fader caps in four colours, the lever and push
// switches, LEDs, the bend wheel filmstrip (128 frames), the page slider's cap, the
// program, octave and scale buttons and the keys, at the panel's sizes.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using Draw = std::function<void(cg::Context&)>;
using artwork::picture;
using artwork::text;

// kFace serves twice: as the large plate of the background, and as the light lettering drawn
// directly on kPanel. A new value has to stay readable against kPanel and also under kInk, which
// the layers use for their titles and captions.
const cg::Color kPanel{0.17, 0.17, 0.18, 1};
const cg::Color kFace{0.82, 0.80, 0.74, 1};
const cg::Color kInk{0.1, 0.1, 0.1, 1};

std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, const cg::Color& fill,
                                const cg::Color& ink, double fontSize = 8) {
    return artwork::captionedFace(w, h, caption, fill, ink, fontSize, 3);
}

// A fader cap as seen on the panel: wider than tall, with a line across its middle.
std::shared_ptr<ui::Image> cap(const cg::Color& colour) {
    // The coloured part is inset 1.5 points on each side, which leaves the dark shape beneath
    // showing as a rim.
    return picture(34, 16, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.05));
        c.addRoundedRect({0, 0, 34, 16}, 2);
        c.fillPath();
        c.setFillColor(colour);
        c.addRoundedRect({1.5, 1.5, 31, 13}, 2);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.95));
        // Starting at 7.25 with a height of 1.5 centres the line on y = 8, half of the cap's 16
        // points.
        c.fillRect({2, 7.25, 30, 1.5});
    });
}

std::shared_ptr<ui::Image> led(bool on) {
    // The disc is centred at (11, 9), the middle of the picture, in both states, so switching
    // between them changes only the colour and nothing appears to jump.
    return picture(22, 18, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{1, 0.18, 0.1, 1} : cg::Color{0.32, 0.07, 0.05, 1});
        c.fillEllipseInRect({5, 3, 12, 12});
    });
}

// A lever switch, its lever down or up.
std::shared_ptr<ui::Image> lever(bool up) {
    return picture(26, 40, [=](cg::Context& c) {
        c.setFillColor(cg::Color::white(0.08));
        c.addRoundedRect({3, 8, 20, 24}, 3);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.85));
        // The two positions meet at y = 20, the middle of the picture: up covers 2 to 20, down
        // covers 20 to 38. Either way the lever reaches 6 points past the slot, which spans 8 to
        // 32.
        c.addRoundedRect({8, up ? 2.0 : 20.0, 10, 18}, 4);
        c.fillPath();
    });
}

std::shared_ptr<ui::Image> key(bool black, bool on) {
    // Both the size and the direction of the highlight depend on the key's colour: a held white
    // key gets darker, a held black key gets lighter.
    const double w = black ? 24 : 38, h = black ? 44 : 73;
    return picture(w, h, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        c.setFillColor(black ? (on ? cg::Color::white(0.5) : cg::Color::white(0.3))
                             : (on ? cg::Color::white(0.75) : cg::Color::white(0.96)));
        // One point is left free at the left, right and bottom, so keys placed edge to edge still
        // show a gap; the top edge is flush.
        c.addRoundedRect({1, 0, w - 2, h - 1}, 3);
        c.fillPath();
    });
}

// The bend wheel: 128 frames of 100 x 150 stacked top to bottom, frame 0 at the top of
// the travel. Ridges move with the frame; the wheel is 36 points wide in the middle.
std::shared_ptr<ui::Image> bendWheel() {
    const int frames = 128;
    const double w = 100, h = 150;
    // At 128 frames the strip is 19200 points tall. Each frame draws relative to its own top, so a
    // shape that leaves its 150 points would show up in a neighbouring frame.
    return ui::Image::imageWithSize({w, h * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const double top = h * i;
            c.setFillColor(cg::Color::white(0.05));
            c.addRoundedRect({28, top + 8, 44, h - 16}, 6);
            c.fillPath();
            c.setFillColor(cg::Color::white(0.3));
            c.addRoundedRect({32, top + 12, 36, h - 24}, 5);
            c.fillPath();
            // Ridges every 8 points, shifted by the frame; the centre mark shows the rest position.
            const double shift = std::fmod((i - 63.5) * 0.9 + 800.0, 8.0);
            c.setFillColor(cg::Color::white(0.45));
            // The 800 added to the shift is a multiple of 8, so it leaves the phase alone but
            // keeps fmod's argument positive; a negative one would give a negative result and
            // start ridges above the wheel's face. Frame 0 gives 742.85, hence a shift of 6.85 and
            // a first ridge 20.85 below the frame's top. The upper limit keeps the last 2-point
            // ridge within the face, which ends at 138.
            for (double y = top + 14 + shift; y < top + h - 14; y += 8)
                c.fillRect({33, y, 34, 2});
            // Uses the same 0.9 points per frame as the ridges, so mark and ridges move as one
            // surface. The mark runs from 17.85 in frame 0 to 132.15 in frame 127. The rest
            // position, 75, falls between frames 63 and 64, which sit 0.45 to either side of it.
            const double mark = top + h / 2 + (i - 63.5) * 0.9;
            c.setFillColor(cg::Color{0.95, 0.3, 0.15, 1});
            c.fillRect({33, mark - 2, 34, 4});
        }
    });
}

std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.setFillColor(kPanel);
        c.fillRect({0, 0, 768, 468});
        c.setFillColor(kFace);
        c.addRoundedRect({8, 44, 752, 319}, 6);
        c.fillPath();
        text(c, "VARNEL", {560, 20, 190, 30}, 22, kFace, cg::TextAlignment::Right);
        // The page slider's slot.
        c.setFillColor(cg::Color::white(0.05));
        // The radius is half the 7-point height, which rounds the ends fully. The slot ends at y =
        // 43, one point above the plate.
        c.addRoundedRect({366, 36, 72, 7}, 3.5);
        c.fillPath();
        text(c, "1", {340, 8, 22, 14}, 9, kFace);
        text(c, "2", {444, 8, 22, 14}, 9, kFace);
        c.setFillColor(cg::Color::white(0.06));
        c.fillRect({8, 372, 752, 90});
    });
}

// Used for two things: in a list of sections the frame is the outlined box and the title goes
// inside its top edge; in a list of captions the frame is the text's own rectangle. The text is a
// borrowed pointer, so it must outlive the lists; the string literals used here do.
struct Caption {
    const char* text;
    cg::Rect frame;
};

// A fader as the editor builds it: a frame laid flat, turned upright about its centre.
struct Fader {
    const char* caption;
    // Width and height swap on the panel while the centre stays. {43, 60, 120, 50} has its centre
    // at (103, 85), so upright it covers x 78 to 128 and y 25 to 145.
    cg::Rect frame;
};

std::shared_ptr<ui::Image> layer(const std::vector<Caption>& sections, const std::vector<Fader>& faders,
                                 const std::vector<Caption>& captions) {
    // No background is filled here, only outlines, slots, ticks and text. The section outlines
    // come first, so faders and captions are painted over them.
    return picture(768, 316, [=](cg::Context& c) {
        for (const auto& s : sections) {
            c.setStrokeColor(kInk);
            c.setLineWidth(1);
            c.addRoundedRect(s.frame, 4);
            c.strokePath();
            text(c, s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9, kInk);
        }
        for (const auto& f : faders) {
            const double cx = f.frame.midX(), cy = f.frame.midY();
            // The cap travels 88 points (the slider's range) about the centre.
            const double half = (f.frame.width() - 32) / 2;
            c.setFillColor(cg::Color::white(0.12));
            // The slot reaches 6 points past the travel at both ends. With a width of 120, half is
            // 44, so the slot is 100 points long around the centre.
            c.fillRect({cx - 2, cy - half - 6, 4, 2 * half + 12});
            c.setStrokeColor(cg::Color::white(0.35));
            c.setLineWidth(1);
            for (int k = 0; k <= 10; ++k) {
                // Tick 0 is at the bottom of the travel and tick 10 at the top. For a centre of 85
                // they lie at 129 and 41, 8.8 points apart.
                const double y = cy + half - 2 * half * k / 10.0;
                c.beginPath();
                c.moveToPoint({cx + 9, y});
                c.addLineToPoint({cx + 14, y});
                c.strokePath();
            }
            // Below the fader's frame, which is its width tall when upright.
            text(c, f.caption, {cx - 40, cy + f.frame.width() / 2 + 1, 80, 10}, 7, kInk);
        }
        for (const auto& k : captions)
            text(c, k.text, k.frame, 7, kInk);
    });
}

// The panels and captions a page layer paints, for the layout check.
artwork::PageLayout layerLayout(const std::vector<Caption>& sections, const std::vector<Fader>& faders,
                                const std::vector<Caption>& captions) {
    // The rectangles and font sizes repeat the arithmetic in layer() by hand. A change to a
    // title's offset, a caption's position or a size must be made in both places, or the
    // description stops matching the picture.
    artwork::PageLayout layout;
    for (const auto& s : sections) {
        layout.panels.push_back({s.text, s.frame, {}});
        layout.captions.push_back({s.text, {s.frame.minX(), s.frame.minY() + 3, s.frame.width(), 12}, 9});
    }
    for (const auto& f : faders) {
        const double cx = f.frame.midX(), cy = f.frame.midY();
        // For a fader centred at y = 85 and 120 wide, the caption starts at 85 + 60 + 1 = 146.
        layout.captions.push_back({f.caption, {cx - 40, cy + f.frame.width() / 2 + 1, 80, 10}, 7});
    }
    for (const auto& k : captions)
        layout.captions.push_back({k.text, k.frame, 7});
    return layout;
}

// A page layer and its description, drawn from the same lists.
std::shared_ptr<ui::Image> described(artwork::PageLayout& layout, const std::vector<Caption>& sections,
                                     const std::vector<Fader>& faders, const std::vector<Caption>& captions) {
    // The layout is an output: whatever the caller had in it is replaced.
    layout = layerLayout(sections, faders, captions);
    return layer(sections, faders, captions);
}

std::shared_ptr<ui::Image> layer0(artwork::PageLayout& layout) {
    // The three lists are sections, faders and captions, in that order, in the layer's own 768 by
    // 316 coordinates. Neighbouring sections leave 4 points between them (14 + 172 = 186, the next
    // starts at 190) and all end at y = 314. Faders at y = 215 have their captions at 301 to 311,
    // just inside that edge, so moving them down by more than 3 points pushes the text over the
    // outline.
    return described(layout, {{"CONTROLLERS", {14, 5, 172, 309}},
                  {"VCO", {190, 5, 276, 309}},
                  {"VCF EG", {470, 150, 110, 164}},
                  {"MG", {584, 5, 172, 309}}},
                 {{"PORTA.", {43, 60, 120, 50}},
                  {"VIB.", {96, 215, 120, 50}},
                  {"PITCH", {160, 215, 120, 50}},
                  {"WAVE", {215, 215, 120, 50}},
                  {"BALANCE", {302, 215, 120, 50}},
                  {"FM", {302, 72, 120, 50}},
                  {"X-MOD", {361, 72, 120, 50}},
                  {"ATTACK", {436, 215, 120, 50}},
                  {"DECAY", {489, 215, 120, 50}},
                  {"SHAPE", {566, 215, 120, 50}},
                  {"FREQ", {634, 215, 120, 50}}},
                 {{"BEND", {31, 300, 100, 10}},
                  {"EG", {287, 58, 50, 10}},
                  {"LFO", {287, 111, 50, 10}},
                  {"KEY", {600, 150, 50, 10}},
                  {"TEMPO", {668, 150, 50, 10}}});
}

std::shared_ptr<ui::Image> layer1(artwork::PageLayout& layout) {
    // The A, D, S and R faders stand 50 points apart while their caption boxes are 80 wide, so the
    // boxes overlap by 30. That works for single letters; longer names there could run into each
    // other.
    return described(layout, {{"VCF", {14, 5, 244, 309}},
                  {"VCA EG", {262, 5, 208, 309}},
                  {"ARPEGGIATOR", {474, 5, 90, 309}},
                  {"UNISON", {568, 5, 84, 309}},
                  {"OUTPUT", {656, 5, 98, 309}}},
                 {{"FREQ", {106, 72, 120, 50}},
                  {"RESO", {165, 72, 120, 50}},
                  {"ENV", {29, 215, 120, 50}},
                  {"LFO", {106, 215, 120, 50}},
                  {"KBD", {166, 215, 120, 50}},
                  {"A", {229, 215, 120, 50}},
                  {"D", {279, 215, 120, 50}},
                  {"S", {329, 215, 120, 50}},
                  {"R", {379, 215, 120, 50}},
                  {"TIME", {462, 215, 120, 50}},
                  {"DETUNE", {550, 215, 120, 50}},
                  {"VOLUME", {630, 215, 120, 50}}},
                 {{"ARP ON", {483, 88, 50, 10}}, {"HOLD", {483, 150, 50, 10}}});
}

bool drawVarnel(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    const cg::Color dark = cg::Color::white(0.2), lit{0.9, 0.3, 0.15, 1};
    artwork::PageLayout layout0, layout1;
    // Building this list also fills layout0 and layout1, through the calls to layer0 and layer1.
    // It therefore has to come before the layouts are written, which would otherwise go out empty.
    const std::vector<Named> images = {
        {"Varnel_background", background()},
        {"Varnel_Layer_0", layer0(layout0)},
        {"Varnel_Layer_1", layer1(layout1)},
        {"Varnel_OctButton_Up", face(24, 19, "+", dark, cg::Color::white(0.9), 11)},
        {"Varnel_OctButton_Down", face(24, 19, "-", dark, cg::Color::white(0.9), 11)},
        {"Varnel_ScaleButton", face(49, 20, "SCALE", dark, cg::Color::white(0.9))},
        {"Varnel_Key_White_Off", key(false, false)},
        {"Varnel_Key_White_On", key(false, true)},
        {"Varnel_Key_Black_Off", key(true, false)},
        {"Varnel_Key_Black_On", key(true, true)},
        {"Varnel_ProgramButton", face(97, 24, "", {0.62, 0.72, 0.55, 1}, kInk)},
        {"Varnel_Program_Inc", face(22, 22, ">", dark, cg::Color::white(0.9), 10)},
        {"Varnel_Program_Dec", face(22, 22, "<", dark, cg::Color::white(0.9), 10)},
        {"Varnel_LED_Off", led(false)},
        {"Varnel_LED_On", led(true)},
        {"Varnel_Slider_Red", cap({0.78, 0.16, 0.12, 1})},
        {"Varnel_Slider_Green", cap({0.2, 0.55, 0.3, 1})},
        {"Varnel_Slider_Yellow", cap({0.9, 0.72, 0.15, 1})},
        {"Varnel_Slider_Gray", cap(cg::Color::white(0.55))},
        {"Varnel_Toggle_Off", face(39, 25, "OFF", dark, cg::Color::white(0.8))},
        {"Varnel_Toggle_On", face(39, 25, "ON", lit, cg::Color::white(1))},
        {"Varnel_Toogle_Down", lever(false)},
        {"Varnel_Toogle_Up", lever(true)},
        {"Varnel_Bend_Control", bendWheel()},
        {"Varnel_Slider_Tab", face(30, 21, "PAGE", cg::Color::white(0.75), kInk, 7)},
    };
    // A failure on the first layout skips the second, but the images below are still attempted.
    bool ok = artwork::writeLayout(layout0, folder, "Varnel_Layer_0") &&
              artwork::writeLayout(layout1, folder, "Varnel_Layer_1");
    // The write stands to the left of && so that it runs even when ok is already false. One
    // failure does not stop the remaining images, yet the result stays false.
    for (const auto& image : images)
        ok = artwork::writeImage(image.image, folder, image.name) && ok;
    return ok;
}

// Sharing the name registration with other artwork files causes no clash, because the unnamed
// namespace keeps each one local to its file.
const artwork::Registration registration("varnel", drawVarnel);

} // namespace
