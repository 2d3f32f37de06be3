// Placeholder artwork of the Palvio editor: background, page layers with the section
// titles and knob captions, glare layers, knob filmstrips, selector and toggle buttons,
// keys, octave, scale, program and tab buttons, at the sizes the panel lays out.
#include <cmath>
#include <string>
#include <vector>

#include "ArtworkRegistry.h"

namespace {

using artwork::writeImage;
using Draw = std::function<void(cg::Context&)>;

// The same blue appears again in key() with an alpha of 0.5, written out by hand, so a new accent
// has to be entered there as well.
const cg::Color kAccent{0.35, 0.75, 0.95, 1};
const cg::Color kPanel{0.16, 0.17, 0.19, 1};

std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

// Labels in this file are drawn through here. The defaults, centred and weight 700, suit button
// faces and captions; section titles pass Left. Wrapping is off, so a long label stays on one
// line.
void text(cg::Context& c, const std::string& s, const cg::Rect& r, double size, const cg::Color& color,
          cg::TextAlignment alignment = cg::TextAlignment::Center, int weight = 700) {
    cg::TextAttributes a;
    a.size = size;
    a.weight = weight;
    a.color = color;
    a.alignment = alignment;
    a.wraps = false;
    c.drawText(s, r, a);
}

// `frames` square frames stacked top to bottom over a 290-degree sweep from lower left.
std::shared_ptr<ui::Image> knobStrip(int frames, double side) {
    // The strip passes 1.0 where picture() passes 2.0. The lambda captures by reference, so it
    // must not be kept beyond this call.
    return ui::Image::imageWithSize({side, side * frames}, 1.0, false, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            const cg::Point centre{side / 2, side * i + side / 2};
            const double radius = side / 2 - 3;
            c.setFillColor(cg::Color::white(0.08));
            // Two discs make the rim: for a side of 48 the radius is 21, the dark disc reaches 22
            // and the lighter cap on top 19, which leaves a dark ring 3 wide.
            c.fillEllipseInRect({centre.x - radius - 1, centre.y - radius - 1, 2 * radius + 2, 2 * radius + 2});
            c.setFillColor(cg::Color::white(0.28));
            c.fillEllipseInRect({centre.x - radius + 2, centre.y - radius + 2, 2 * radius - 4, 2 * radius - 4});
            // Frame 0 points to 125 degrees and the last frame to 415, which is 55, so the gap at
            // the bottom is 70 degrees wide. A single frame divides by 1 and stays at the start.
            const double degrees = 125.0 + 290.0 * i / std::max(1, frames - 1);
            const double a = degrees * M_PI / 180.0;
            c.setStrokeColor(kAccent);
            c.setLineWidth(3);
            c.beginPath();
            c.moveToPoint({centre.x + radius * 0.2 * std::cos(a), centre.y + radius * 0.2 * std::sin(a)});
            // The pointer ends at radius - 2, exactly the edge of the lighter cap, so its tip
            // meets the dark ring.
            c.addLineToPoint({centre.x + (radius - 2) * std::cos(a), centre.y + (radius - 2) * std::sin(a)});
            c.strokePath();
        }
    });
}

// Each frame is a flat track with a bright marker, and the marker rises as the frame number grows.
std::shared_ptr<ui::Image> wheelStrip(int frames) {
    const double w = 30, h = 100;
    // The third argument is true here and false for the other pictures of this file; the fill
    // below covers the full width and height of each frame and leaves nothing unpainted.
    return ui::Image::imageWithSize({w, h * frames}, 1.0, true, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            c.setFillColor(cg::Color::white(0.12));
            c.fillRect({0, h * i, w, h});
            c.setFillColor(cg::Color::white(0.85));
            // The marker is 4 high and keeps 6 free at both ends, which is where 16 comes from.
            // With 80 frames, frame 0 puts it at 6 + 84 = 90 and frame 79 at 6. The product is
            // already a double, so the division keeps its fraction.
            c.fillRect({3, h * i + 6 + (h - 16) * (frames - 1 - i) / std::max(1, frames - 1), w - 6, 4});
        }
    });
}

// A rounded button face with a caption; `on` lights it.
std::shared_ptr<ui::Image> face(double w, double h, const std::string& caption, bool on, double fontSize = 9) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{0.18, 0.42, 0.55, 1} : cg::Color::white(0.22));
        c.addRoundedRect({1, 1, w - 2, h - 2}, 4);
        c.fillPath();
        c.setStrokeColor(on ? kAccent : cg::Color::white(0.4));
        c.setLineWidth(1);
        c.addRoundedRect({1.5, 1.5, w - 3, h - 3}, 4);
        c.strokePath();
        // The text frame scales with the font so that it stays near the middle: for a height of 46
        // and size 9 it starts at 16.25 and is 14.4 high.
        text(c, caption, {2, h / 2 - fontSize * 0.75, w - 4, fontSize * 1.6}, fontSize,
             on ? cg::Color::white(1) : cg::Color::white(0.75));
    });
}

// A waveform sketch in a button face: triangle, saw, square, pulse 1, pulse 2, sample and hold.
std::shared_ptr<ui::Image> waveButton(double w, double h, int shape, bool on) {
    // `shape` follows the order in the comment above, 0 to 5. Each case only builds a path; the
    // single strokePath after the switch draws it, so a new case must not stroke by itself.
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{0.18, 0.42, 0.55, 1} : cg::Color::white(0.22));
        c.addRoundedRect({1, 1, w - 2, h - 2}, 4);
        c.fillPath();
        // These are the left, right, top, bottom and middle of the sketch. The fixed margins, 6 at
        // the sides and 8 above and below, need a button larger than 12 x 16.
        const double l = 6, r = w - 6, t = 8, b = h - 8, m = (t + b) / 2;
        c.setStrokeColor(on ? cg::Color::white(1) : cg::Color::white(0.7));
        c.setLineWidth(1.5);
        c.beginPath();
        switch (shape) {
        case 0: // triangle
            c.moveToPoint({l, m});
            // The peak lies at a quarter and the trough at three quarters of the width, so the
            // line crosses the middle halfway and shows one full period.
            c.addLineToPoint({l + (r - l) / 4, t});
            c.addLineToPoint({l + 3 * (r - l) / 4, b});
            c.addLineToPoint({r, m});
            break;
        case 1: // saw
            c.moveToPoint({l, b});
            // Two rising ramps with a vertical drop between them show the repeat of the wave.
            c.addLineToPoint({(l + r) / 2, t});
            c.addLineToPoint({(l + r) / 2, b});
            c.addLineToPoint({r, t});
            break;
        case 5: // sample and hold
            c.moveToPoint({l, m});
            for (int i = 0; i < 4; ++i) {
                // The remainder gives a fixed, uneven series, 3, 0, 2, 4, so the picture is the
                // same on each run. In a button 40 high, t is 8 and b is 32, and the steps lie at
                // 26, 8, 20 and 32.
                const double y = t + (b - t) * ((i * 7 + 3) % 5) / 4.0;
                c.addLineToPoint({l + (r - l) * i / 4, y});
                // Both ends of a step share one y, so the step is flat and the line to the next
                // one becomes a vertical jump.
                c.addLineToPoint({l + (r - l) * (i + 1) / 4, y});
            }
            break;
        default: { // square and pulses: duty 1/2, 1/4, 1/8
            // Shapes 2, 3 and 4 arrive here. In a button 36 wide the sketch runs from 6 to 30, so
            // the falling edge x lies at 18, 12 and 9.
            const double duty = shape == 2 ? 0.5 : shape == 3 ? 0.25 : 0.125;
            const double x = l + (r - l) * duty;
            c.moveToPoint({l, b});
            c.addLineToPoint({l, t});
            c.addLineToPoint({x, t});
            c.addLineToPoint({x, b});
            c.addLineToPoint({r, b});
            break;
        }
        }
        c.strokePath();
    });
}

// Pressing shifts the two kinds in opposite directions: a white key darkens from 0.95 to 0.7 and a
// black one brightens from 0.3 to 0.45.
std::shared_ptr<ui::Image> key(bool black, bool pressed) {
    return picture(40, 64, [=](cg::Context& c) {
        // Black keys stay lighter than the dark keyboard strip they sit on.
        const cg::Color base = black ? cg::Color::white(pressed ? 0.45 : 0.3) : cg::Color::white(pressed ? 0.7 : 0.95);
        c.setFillColor(base);
        c.addRoundedRect({1, 0, 38, 63}, 3);
        c.fillPath();
        if (pressed) {
            c.setFillColor(cg::Color{0.35, 0.75, 0.95, 0.5});
            // The half-transparent accent covers the lowest 19 units, 44 to 63, down to the end of
            // the key body, and tints the shade beneath instead of hiding it.
            c.fillRect({1, 44, 38, 19});
        }
    });
}

std::shared_ptr<ui::Image> arrowButton(double w, double h, bool up, bool on) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor(on ? cg::Color{0.18, 0.42, 0.55, 1} : cg::Color::white(0.2));
        c.addRoundedRect({1, 1, w - 2, h - 2}, 3);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.9));
        const double cx = w / 2, cy = h / 2, s = std::min(w, h) / 4;
        c.beginPath();
        // y grows downwards, so `up` puts the base at cy + s / 2 and the tip at cy - s / 2; false
        // mirrors the triangle about the middle.
        c.moveToPoint({cx - s, up ? cy + s / 2 : cy - s / 2});
        c.addLineToPoint({cx + s, up ? cy + s / 2 : cy - s / 2});
        c.addLineToPoint({cx, up ? cy - s / 2 : cy + s / 2});
        c.closePath();
        c.fillPath();
    });
}

// This holds what does not change with the page: the base, the main panel, the keyboard strip and
// the headings. Titles and captions of the page sections are in the layers.
std::shared_ptr<ui::Image> background() {
    return picture(768, 468, [](cg::Context& c) {
        c.drawLinearGradient({cg::Color::white(0.2), cg::Color::white(0.1)}, {0, 1}, {0, 0}, {0, 468});
        c.setFillColor(kPanel);
        c.addRoundedRect({20, 58, 730, 313}, 8);
        c.fillPath();
        c.setFillColor(cg::Color::white(0.06));
        // The strip for the keys starts at 384, below the main panel, which ends at 58 + 313 =
        // 371.
        c.fillRect({10, 384, 748, 78});
        text(c, "PALVIO", {24, 18, 200, 30}, 22, kAccent, cg::TextAlignment::Left, 700);
        // The FX headings are painted here and not in a layer. Neither page frames a section
        // between its lower left and lower right ones, so that middle area is left to the
        // background.
        text(c, "FX 1", {283, 236, 92, 12}, 8, cg::Color::white(0.6));
        text(c, "FX 2", {397, 236, 92, 12}, 8, cg::Color::white(0.6));
    });
}

// x and w describe the control, not the text: the painter and the layout widen the frame by 8 on
// each side, so PITCH at 25 with width 48 gets a frame from 17 to 81.
struct Caption {
    const char* text;
    double x, y, w;
};

// A page layer: section frames and titles, the captions under the knobs and toggles.
std::shared_ptr<ui::Image> layer(const std::vector<std::pair<const char*, cg::Rect>>& sections,
                                 const std::vector<Caption>& captions) {
    // Coordinates are relative to the layer, whose 718 x 301 is 12 less than the panel in both
    // directions. The background stays unpainted here, so what lies under the layer can show
    // between the frames.
    return picture(718, 301, [=](cg::Context& c) {
        for (const auto& [title, r] : sections) {
            c.setStrokeColor(cg::Color::white(0.3));
            c.setLineWidth(1);
            c.addRoundedRect(r, 6);
            c.strokePath();
            text(c, title, {r.minX() + 6, r.minY() + 2, r.width() - 12, 12}, 8, kAccent, cg::TextAlignment::Left);
        }
        for (const Caption& caption : captions)
            text(c, caption.text, {caption.x - 8, caption.y, caption.w + 16, 12}, 7.5, cg::Color::white(0.8));
    });
}

// The panels and captions a page layer paints, for the layout check.
artwork::PageLayout layerLayout(const std::vector<std::pair<const char*, cg::Rect>>& sections,
                                const std::vector<Caption>& captions) {
    artwork::PageLayout layout;
    // Every section yields two entries, its frame as a panel and its title as a caption. The
    // offsets, the sizes 8 and 7.5 and the widening by 8 repeat those in layer() and must change
    // with them.
    for (const auto& [title, r] : sections) {
        layout.panels.push_back({title, r, {}});
        layout.captions.push_back(
            {title, {r.minX() + 6, r.minY() + 2, r.width() - 12, 12}, 8, 700, cg::TextAlignment::Left});
    }
    for (const Caption& caption : captions)
        layout.captions.push_back({caption.text, {caption.x - 8, caption.y, caption.w + 16, 12}, 7.5});
    return layout;
}

// A page layer and its description, drawn from the same lists.
std::shared_ptr<ui::Image> described(artwork::PageLayout& layout,
                                     const std::vector<std::pair<const char*, cg::Rect>>& sections,
                                     const std::vector<Caption>& captions) {
    // The assignment replaces whatever the caller's layout held, so each page needs a PageLayout
    // of its own.
    layout = layerLayout(sections, captions);
    return layer(sections, captions);
}

// Returns the picture and fills `layout` on the way; the layout is empty until this has run.
std::shared_ptr<ui::Image> layer0(artwork::PageLayout& layout) {
    return described(layout, {{"OSC 1", {6, 4, 218, 140}},
                  {"MIXER / VOICE", {236, 4, 246, 140}},
                  {"OSC 2", {490, 4, 222, 140}},
                  {"FILTER", {6, 154, 218, 142}},
                  {"AMP EG", {482, 154, 230, 142}}},
                 {{"PITCH", 25, 122, 48},     {"LEVEL", 93, 122, 48},    {"DETUNE", 162, 122, 48},
                  {"NOISE", 266, 122, 48},    {"VOLUME", 334, 122, 48},  {"PORTA.", 403, 122, 48},
                  {"PITCH", 508, 122, 48},    {"LEVEL", 575, 122, 48},   {"DETUNE", 643, 122, 48},
                  {"CUTOFF", 25, 275, 48},    {"RESONANCE", 93, 275, 48}, {"EG INT", 162, 275, 48},
                  {"ATTACK", 494, 273, 43},   {"DECAY", 550, 273, 43},   {"SUSTAIN", 607, 273, 43},
                  {"RELEASE", 662, 273, 43}});
}

// The lower middle is left free on this page too, and MOD MATRIX takes the full height on the
// right, 4 to 296, where the first page has two sections.
std::shared_ptr<ui::Image> layer1(artwork::PageLayout& layout) {
    return described(layout, {{"LFO 1", {6, 4, 224, 140}},
                  {"LFO 2", {246, 4, 224, 140}},
                  {"MOD MATRIX", {482, 4, 230, 292}},
                  {"MOD EG", {6, 154, 224, 142}}},
                 {{"BPM", 22, 121, 52},     {"SPEED", 93, 122, 48},  {"KEY", 161, 121, 52},
                  {"BPM", 263, 121, 52},    {"SPEED", 334, 122, 48}, {"KEY", 403, 121, 52},
                  {"SOURCE", 534, 18, 76},  {"DEST", 616, 18, 76},
                  {"ATTACK", 11, 273, 43},  {"DECAY", 68, 273, 43},  {"SUSTAIN", 125, 273, 43},
                  {"RELEASE", 180, 273, 43}, {"A INT", 494, 273, 43}, {"B INT", 550, 273, 43},
                  {"C INT", 607, 273, 43},  {"D INT", 663, 273, 43}});
}

std::shared_ptr<ui::Image> glare(double strength) {
    return picture(768, 468, [=](cg::Context& c) {
        // The highlight covers the top 160 of 468 units and fades to full transparency; `strength`
        // is the alpha at the very top.
        c.drawLinearGradient({cg::Color{1, 1, 1, strength}, cg::Color{1, 1, 1, 0}}, {0, 1}, {0, 0}, {0, 160});
    });
}

bool drawPalvio(const std::string& folder) {
    struct Named {
        const char* name;
        std::shared_ptr<ui::Image> image;
    };
    // Both layouts must be declared before the list, since building the list runs layer0 and
    // layer1, which fill them; they are written at the end of this function.
    artwork::PageLayout layout0, layout1;
    std::vector<Named> images = {
        {"Palvio_KnobLarge", knobStrip(128, 48)},
        {"Palvio_KnobSmall", knobStrip(128, 43)},
        {"Soltra_Wheel", wheelStrip(80)},
        {"Palvio_SyncButtonOff", face(52, 46, "OFF", false)},
        {"Palvio_SyncButtonOn", face(52, 46, "ON", true)},
        {"Palvio_SyncButtonPushed", face(52, 46, "ON", true)},
        {"Palvio_background", background()},
        {"Palvio_OctUpButtonOff", arrowButton(24, 23, true, false)},
        {"Palvio_OctDownButtonOff", arrowButton(24, 23, false, false)},
        {"Palvio_ScaleButtonOff", face(47, 23, "SCALE", false, 8)},
        {"Palvio_KeyWhiteOff", key(false, false)},
        {"Palvio_KeyWhiteOn", key(false, true)},
        {"Palvio_KeyBlackOff", key(true, false)},
        {"Palvio_KeyBlackOn", key(true, true)},
        {"Palvio_ProgramDisplay", picture(135, 29, [](cg::Context& c) {
             c.setFillColor(cg::Color{0.05, 0.12, 0.16, 1});
             c.addRoundedRect({1, 1, 133, 27}, 4);
             c.fillPath();
         })},
        {"Palvio_ProgramButtonUpOff", arrowButton(38, 29, true, false)},
        {"Palvio_ProgramButtonUpOn", arrowButton(38, 29, true, true)},
        {"Palvio_ProgramButtonDownOff", arrowButton(38, 29, false, false)},
        {"Palvio_ProgramButtonDownOn", arrowButton(38, 29, false, true)},
        {"Palvio_Mono1Off", face(76, 40, "MONO 1", false)},
        {"Palvio_Mono1On", face(76, 40, "MONO 1", true)},
        {"Palvio_Mono2Off", face(76, 40, "MONO 2", false)},
        {"Palvio_Mono2On", face(76, 40, "MONO 2", true)},
        {"Palvio_PolyOff", face(76, 40, "POLY", false)},
        {"Palvio_PolyOn", face(76, 40, "POLY", true)},
        {"Palvio_TabSynthOff", face(71, 30, "SYNTH", false, 10)},
        {"Palvio_TabSynthOn", face(71, 30, "SYNTH", true, 10)},
        {"Palvio_TabModOff", face(70, 30, "MOD", false, 10)},
        {"Palvio_TabModOn", face(70, 30, "MOD", true, 10)},
        {"Palvio_Layer0", layer0(layout0)},
        {"Palvio_Layer1", layer1(layout1)},
        {"Palvio_Layer0Glare", glare(0.06)},
        {"Palvio_Layer1Glare", glare(0.04)},
    };
    const char* const filters[] = {"LPF24", "LPF12", "BPF", "HPF"};
    // The off picture has the bare name and the lit one adds On, unlike the LFO buttons, which use
    // Off and On. Shape 5 is left to the LFO.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Palvio_OscWaveform" + std::to_string(i);
        // The first failed write ends the whole function, and || skips the second picture of the
        // pair. Files written earlier stay on disk.
        if (!writeImage(waveButton(36, 36, i, false), folder, name) ||
            !writeImage(waveButton(36, 36, i, true), folder, name + "On"))
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Palvio_FilterType" + std::to_string(i);
        if (!writeImage(face(48, 40, filters[i], false), folder, name) ||
            !writeImage(face(48, 40, filters[i], true), folder, name + "On"))
            return false;
    }
    const char* const lfoNames[] = {"Tri", "Saw", "Squ", "SH"};
    // The two arrays run in parallel: the fourth name, SH, takes shape 5, because 3 and 4 are
    // pulses that the LFO does not offer. An entry added to one array needs its partner and a
    // higher loop limit.
    const int lfoShapes[] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("Palvio_Lfo") + lfoNames[i];
        // Four to a row inside the LFO panel.
        if (!writeImage(waveButton(52, 40, lfoShapes[i], false), folder, name + "Off") ||
            !writeImage(waveButton(52, 40, lfoShapes[i], true), folder, name + "On"))
            return false;
    }
    for (const Named& named : images)
        if (named.name && !writeImage(named.image, folder, named.name))
            return false;
    // The layouts come last, so a false result from any picture means neither is written; the
    // second is tried only if the first succeeds.
    return artwork::writeLayout(layout0, folder, "Palvio_Layer0") &&
           artwork::writeLayout(layout1, folder, "Palvio_Layer1");
}

// Runs at static initialisation, after the colours above it in this file, and passes on drawPalvio
// without calling it here.
const artwork::Registration registration("palvio", drawPalvio);

} // namespace
