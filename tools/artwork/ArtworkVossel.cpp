// The Vossel editor's bitmap font "Vossel_Font8": 256 x 256 pixels, 32 x 32 cells of 8 x 8,
// in eight colour bands of four cell rows (band 0 at the top); within a band, cell row r
// holds the codes 32 r .. 32 r + 31 from left to right. The glyphs are a public-domain
// 8 x 8 set for the printable codes 32 .. 126, drawn on a transparent ground.
// Beside it the panel's placeholders: the cabinet background with its right-hand strip, the
// screen frame, the logo, the knob film strips (one image per frame, "_0" to "_127"), the
// program, page, octave and scale buttons, the keys, the glare and the two page layers.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "ArtworkRegistry.h"

namespace {

// One byte per pixel row, top row first; bit 0 is the leftmost pixel.
const uint8_t kGlyphs[96][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // space
    {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00}, // !
    {0x36, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // "
    {0x36, 0x36, 0x7F, 0x36, 0x7F, 0x36, 0x36, 0x00}, // #
    {0x0C, 0x3E, 0x03, 0x1E, 0x30, 0x1F, 0x0C, 0x00}, // $
    {0x00, 0x63, 0x33, 0x18, 0x0C, 0x66, 0x63, 0x00}, // %
    {0x1C, 0x36, 0x1C, 0x6E, 0x3B, 0x33, 0x6E, 0x00}, // &
    {0x06, 0x06, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00}, // '
    {0x18, 0x0C, 0x06, 0x06, 0x06, 0x0C, 0x18, 0x00}, // (
    {0x06, 0x0C, 0x18, 0x18, 0x18, 0x0C, 0x06, 0x00}, // )
    {0x00, 0x66, 0x3C, 0xFF, 0x3C, 0x66, 0x00, 0x00}, // *
    {0x00, 0x0C, 0x0C, 0x3F, 0x0C, 0x0C, 0x00, 0x00}, // +
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x06}, // ,
    {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00}, // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00}, // .
    {0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01, 0x00}, // /
    {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00}, // 0
    {0x0C, 0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x3F, 0x00}, // 1
    {0x1E, 0x33, 0x30, 0x1C, 0x06, 0x33, 0x3F, 0x00}, // 2
    {0x1E, 0x33, 0x30, 0x1C, 0x30, 0x33, 0x1E, 0x00}, // 3
    {0x38, 0x3C, 0x36, 0x33, 0x7F, 0x30, 0x78, 0x00}, // 4
    {0x3F, 0x03, 0x1F, 0x30, 0x30, 0x33, 0x1E, 0x00}, // 5
    {0x1C, 0x06, 0x03, 0x1F, 0x33, 0x33, 0x1E, 0x00}, // 6
    {0x3F, 0x33, 0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x00}, // 7
    {0x1E, 0x33, 0x33, 0x1E, 0x33, 0x33, 0x1E, 0x00}, // 8
    {0x1E, 0x33, 0x33, 0x3E, 0x30, 0x18, 0x0E, 0x00}, // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x00}, // :
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x06}, // ;
    {0x18, 0x0C, 0x06, 0x03, 0x06, 0x0C, 0x18, 0x00}, // <
    {0x00, 0x00, 0x3F, 0x00, 0x00, 0x3F, 0x00, 0x00}, // =
    {0x06, 0x0C, 0x18, 0x30, 0x18, 0x0C, 0x06, 0x00}, // >
    {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00}, // ?
    {0x3E, 0x63, 0x7B, 0x7B, 0x7B, 0x03, 0x1E, 0x00}, // @
    {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00}, // A
    {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00}, // B
    {0x3C, 0x66, 0x03, 0x03, 0x03, 0x66, 0x3C, 0x00}, // C
    {0x1F, 0x36, 0x66, 0x66, 0x66, 0x36, 0x1F, 0x00}, // D
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x46, 0x7F, 0x00}, // E
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x06, 0x0F, 0x00}, // F
    {0x3C, 0x66, 0x03, 0x03, 0x73, 0x66, 0x7C, 0x00}, // G
    {0x33, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x33, 0x00}, // H
    {0x1E, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}, // I
    {0x78, 0x30, 0x30, 0x30, 0x33, 0x33, 0x1E, 0x00}, // J
    {0x67, 0x66, 0x36, 0x1E, 0x36, 0x66, 0x67, 0x00}, // K
    {0x0F, 0x06, 0x06, 0x06, 0x46, 0x66, 0x7F, 0x00}, // L
    {0x63, 0x77, 0x7F, 0x7F, 0x6B, 0x63, 0x63, 0x00}, // M
    {0x63, 0x67, 0x6F, 0x7B, 0x73, 0x63, 0x63, 0x00}, // N
    {0x1C, 0x36, 0x63, 0x63, 0x63, 0x36, 0x1C, 0x00}, // O
    {0x3F, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x0F, 0x00}, // P
    {0x1E, 0x33, 0x33, 0x33, 0x3B, 0x1E, 0x38, 0x00}, // Q
    {0x3F, 0x66, 0x66, 0x3E, 0x36, 0x66, 0x67, 0x00}, // R
    {0x1E, 0x33, 0x07, 0x0E, 0x38, 0x33, 0x1E, 0x00}, // S
    {0x3F, 0x2D, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}, // T
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x3F, 0x00}, // U
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00}, // V
    {0x63, 0x63, 0x63, 0x6B, 0x7F, 0x77, 0x63, 0x00}, // W
    {0x63, 0x63, 0x36, 0x1C, 0x1C, 0x36, 0x63, 0x00}, // X
    {0x33, 0x33, 0x33, 0x1E, 0x0C, 0x0C, 0x1E, 0x00}, // Y
    {0x7F, 0x63, 0x31, 0x18, 0x4C, 0x66, 0x7F, 0x00}, // Z
    {0x1E, 0x06, 0x06, 0x06, 0x06, 0x06, 0x1E, 0x00}, // [
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0x40, 0x00}, // backslash
    {0x1E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x1E, 0x00}, // ]
    {0x08, 0x1C, 0x36, 0x63, 0x00, 0x00, 0x00, 0x00}, // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // _
    {0x0C, 0x0C, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00}, // `
    {0x00, 0x00, 0x1E, 0x30, 0x3E, 0x33, 0x6E, 0x00}, // a
    {0x07, 0x06, 0x06, 0x3E, 0x66, 0x66, 0x3B, 0x00}, // b
    {0x00, 0x00, 0x1E, 0x33, 0x03, 0x33, 0x1E, 0x00}, // c
    {0x38, 0x30, 0x30, 0x3E, 0x33, 0x33, 0x6E, 0x00}, // d
    {0x00, 0x00, 0x1E, 0x33, 0x3F, 0x03, 0x1E, 0x00}, // e
    {0x1C, 0x36, 0x06, 0x0F, 0x06, 0x06, 0x0F, 0x00}, // f
    {0x00, 0x00, 0x6E, 0x33, 0x33, 0x3E, 0x30, 0x1F}, // g
    {0x07, 0x06, 0x36, 0x6E, 0x66, 0x66, 0x67, 0x00}, // h
    {0x0C, 0x00, 0x0E, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}, // i
    {0x30, 0x00, 0x30, 0x30, 0x30, 0x33, 0x33, 0x1E}, // j
    {0x07, 0x06, 0x66, 0x36, 0x1E, 0x36, 0x67, 0x00}, // k
    {0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}, // l
    {0x00, 0x00, 0x33, 0x7F, 0x7F, 0x6B, 0x63, 0x00}, // m
    {0x00, 0x00, 0x1F, 0x33, 0x33, 0x33, 0x33, 0x00}, // n
    {0x00, 0x00, 0x1E, 0x33, 0x33, 0x33, 0x1E, 0x00}, // o
    {0x00, 0x00, 0x3B, 0x66, 0x66, 0x3E, 0x06, 0x0F}, // p
    {0x00, 0x00, 0x6E, 0x33, 0x33, 0x3E, 0x30, 0x78}, // q
    {0x00, 0x00, 0x3B, 0x6E, 0x66, 0x06, 0x0F, 0x00}, // r
    {0x00, 0x00, 0x3E, 0x03, 0x1E, 0x30, 0x1F, 0x00}, // s
    {0x08, 0x0C, 0x3E, 0x0C, 0x0C, 0x2C, 0x18, 0x00}, // t
    {0x00, 0x00, 0x33, 0x33, 0x33, 0x33, 0x6E, 0x00}, // u
    {0x00, 0x00, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00}, // v
    {0x00, 0x00, 0x63, 0x6B, 0x7F, 0x7F, 0x36, 0x00}, // w
    {0x00, 0x00, 0x63, 0x36, 0x1C, 0x36, 0x63, 0x00}, // x
    {0x00, 0x00, 0x33, 0x33, 0x33, 0x3E, 0x30, 0x1F}, // y
    {0x00, 0x00, 0x3F, 0x19, 0x0C, 0x26, 0x3F, 0x00}, // z
    {0x38, 0x0C, 0x0C, 0x07, 0x0C, 0x0C, 0x38, 0x00}, // {
    {0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x18, 0x00}, // |
    {0x07, 0x0C, 0x0C, 0x38, 0x0C, 0x0C, 0x07, 0x00}, // }
    {0x6E, 0x3B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // ~
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // delete: blank
};

// The band colours, by colour index: black, blue, red, magenta, green, cyan, yellow, white.
const cg::Color kBands[8] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 1, 1},
                             {0, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}};

std::shared_ptr<ui::Image> font8() {
    return ui::Image::imageWithSize({256, 256}, 1.0, false, [](cg::Context& c) {
        for (int band = 0; band < 8; ++band) {
            c.setFillColor(kBands[band]);
            for (int code = 32; code < 128; ++code) {
                const int x0 = (code % 32) * 8, y0 = (4 * band + code / 32) * 8;
                for (int row = 0; row < 8; ++row)
                    for (int col = 0; col < 8; ++col)
                        if (kGlyphs[code - 32][row] >> col & 1)
                            c.fillRect({double(x0 + col), double(y0 + row), 1, 1});
            }
        }
    });
}

using Draw = std::function<void(cg::Context&)>;

std::shared_ptr<ui::Image> picture(double w, double h, const Draw& draw) {
    return ui::Image::imageWithSize({w, h}, 2.0, false, draw);
}

const cg::Color kCabinet{0.16, 0.13, 0.20, 1};
const cg::Color kStrip{0.24, 0.21, 0.30, 1};
const cg::Color kChrome{0.70, 0.72, 0.78, 1};

// The cabinet: the screen bay on the left, the control strip on the right, the keyboard bed.
std::shared_ptr<ui::Image> background() {
    return picture(768, 460, [](cg::Context& c) {
        c.setFillColor(kCabinet);
        c.fillRect({0, 0, 768, 460});
        c.setFillColor(kStrip);
        c.fillRect({660, 0, 108, 376});
        c.setFillColor({0.10, 0.08, 0.12, 1});
        c.fillRect({0, 376, 768, 84});
        c.setFillColor({0.55, 0.85, 0.55, 1}); // the program display's glass
        c.fillRect({666, 36, 93, 24});
    });
}

// A chrome bezel around the screen bay, open in the middle.
std::shared_ptr<ui::Image> screenFrame() {
    return picture(768, 376, [](cg::Context& c) {
        c.setStrokeColor(kChrome);
        c.setLineWidth(6);
        c.strokeRect({3, 3, 654, 370});
        c.setStrokeColor({0.3, 0.3, 0.35, 1});
        c.setLineWidth(2);
        c.strokeRect({8, 8, 644, 360});
    });
}

// Block letters of the screen's title, drawn from square pixels.
std::shared_ptr<ui::Image> logo() {
    return picture(96, 24, [](cg::Context& c) {
        const std::string word = "VOSSEL";
        for (size_t i = 0; i < word.size(); ++i) {
            const auto& glyph = kGlyphs[word[i] - 32];
            c.setFillColor(i % 2 ? cg::Color{1, 0.3, 0.2, 1} : cg::Color{1, 0.85, 0.1, 1});
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col)
                    if (glyph[row] >> col & 1)
                        c.fillRect({double(i) * 16 + col * 2, 4.0 + row * 2, 2, 2});
        }
    });
}

// Frame n of a knob strip: a dark cap with a pointer on a 300-degree arc from lower left.
std::shared_ptr<ui::Image> knobFrame(int n, const cg::Color& ring) {
    return picture(50, 48, [=](cg::Context& c) {
        c.setFillColor(ring);
        c.fillEllipseInRect({1, 0, 48, 48});
        c.setFillColor({0.12, 0.12, 0.14, 1});
        c.fillEllipseInRect({6, 5, 38, 38});
        const double degrees = 120.0 + 300.0 * n / 127.0;
        const double a = degrees * M_PI / 180.0;
        c.setStrokeColor({1, 1, 1, 1});
        c.setLineWidth(3);
        c.moveToPoint({25, 24});
        c.addLineToPoint({25 + 16 * std::cos(a), 24 + 16 * std::sin(a)});
        c.strokePath();
    });
}

std::shared_ptr<ui::Image> button(double w, double h, const cg::Color& face, const Draw& mark) {
    return picture(w, h, [=](cg::Context& c) {
        c.setFillColor({0.05, 0.05, 0.06, 1});
        c.fillRect({0, 0, w, h});
        c.setFillColor(face);
        c.fillRect({1.5, 1.5, w - 3, h - 3});
        if (mark)
            mark(c);
    });
}

// A triangle pointing left or right in the middle of a w x h button.
Draw arrow(double w, double h, bool right) {
    return [=](cg::Context& c) {
        const double cx = w / 2, cy = h / 2, s = std::min(w, h) / 4;
        c.setFillColor({1, 1, 1, 1});
        c.moveToPoint({cx + (right ? s : -s), cy});
        c.addLineToPoint({cx + (right ? -s : s), cy - s});
        c.addLineToPoint({cx + (right ? -s : s), cy + s});
        c.fillPath();
    };
}

std::shared_ptr<ui::Image> keyImage(bool black, bool down) {
    return picture(40, 64, [=](cg::Context& c) {
        c.setFillColor({0, 0, 0, 1});
        c.fillRect({0, 0, 40, 64});
        const double shade = black ? (down ? 0.40 : 0.18) : (down ? 0.65 : 0.92);
        c.setFillColor({shade, shade, shade * (down ? 0.6 : 1.0), 1});
        c.fillRect({1, 0, 38, 63});
    });
}

// A page layer: the captions of the control strip, in the font's square pixels.
std::shared_ptr<ui::Image> pageLayer(int page) {
    return picture(768, 376, [=](cg::Context& c) {
        auto word = [&](const std::string& text, double x, double y, const cg::Color& colour) {
            c.setFillColor(colour);
            for (size_t i = 0; i < text.size(); ++i)
                for (int row = 0; row < 8; ++row)
                    for (int col = 0; col < 8; ++col)
                        if (kGlyphs[text[i] - 32][row] >> col & 1)
                            c.fillRect({x + double(i) * 8 + col, y + row, 1, 1});
        };
        const cg::Color label{0.85, 0.85, 0.9, 1};
        word("MASTER", 689, 144, label);
        word("VALUE", 693, 222, label);
        word(page == 0 ? "WAVE" : "PARAM", page == 0 ? 697 : 693, 364, {1, 0.85, 0.1, 1});
    });
}

bool drawVossel(const std::string& folder) {
    bool ok = artwork::writeImage(font8(), folder, "Vossel_Font8");
    const cg::Color pageFace{0.80, 0.15, 0.15, 1}, programFace{0.30, 0.30, 0.36, 1};
    const std::pair<const char*, std::shared_ptr<ui::Image>> images[] = {
        {"Vossel_background", background()},
        {"Vossel_Screen_Frame", screenFrame()},
        {"Vossel_Logo", logo()},
        {"Vossel_Program_Screen_Glare", picture(96, 19, [](cg::Context& c) {
             c.setFillColor({1, 1, 1, 0.18});
             c.fillRect({0, 0, 96, 7});
         })},
        {"Vossel_Button_Next_Off", button(25, 24, programFace, arrow(25, 24, true))},
        {"Vossel_Button_Next_On", button(25, 24, {0.5, 0.5, 0.6, 1}, arrow(25, 24, true))},
        {"Vossel_Button_Previous_Off", button(25, 24, programFace, arrow(25, 24, false))},
        {"Vossel_Button_Previous_On", button(25, 24, {0.5, 0.5, 0.6, 1}, arrow(25, 24, false))},
        {"Vossel_Button_Page_Off", picture(43, 42, [=](cg::Context& c) {
             c.setFillColor({0.05, 0.05, 0.06, 1});
             c.fillEllipseInRect({0, 0, 43, 42});
             c.setFillColor(pageFace);
             c.fillEllipseInRect({3, 3, 37, 36});
         })},
        {"Vossel_Button_Page_On", picture(43, 42, [](cg::Context& c) {
             c.setFillColor({0.05, 0.05, 0.06, 1});
             c.fillEllipseInRect({0, 0, 43, 42});
             c.setFillColor({1, 0.45, 0.4, 1});
             c.fillEllipseInRect({4, 4, 35, 34});
         })},
        {"Vossel_Button_Octave_Up_Off", button(28, 27, programFace, arrow(28, 27, true))},
        {"Vossel_Button_Octave_Down_Off", button(28, 27, programFace, arrow(28, 27, false))},
        {"Vossel_Button_Scale_Off", button(64, 27, programFace, [](cg::Context& c) {
             c.setFillColor({1, 1, 1, 1});
             for (int i = 0; i < 5; ++i)
                 c.fillRect({12.0 + i * 9, 18.0 - i * 2.5, 6, 3 + i * 2.5});
         })},
        {"Vossel_Key_White_Off", keyImage(false, false)},
        {"Vossel_Key_White_On", keyImage(false, true)},
        {"Vossel_Key_Black_Off", keyImage(true, false)},
        {"Vossel_Key_Black_On", keyImage(true, true)},
        {"Vossel_Layer_0", pageLayer(0)},
        {"Vossel_Layer_1", pageLayer(1)},
    };
    for (const auto& [name, image] : images)
        ok = artwork::writeImage(image, folder, name) && ok;
    // Both layers lie over the same cabinet: the screen bay, the control strip, the keyboard bed.
    artwork::PageLayout cabinet;
    cabinet.panels = {{"SCREEN", {0, 0, 660, 376}, {}},
                      {"CONTROLS", {660, 0, 108, 376}, {}},
                      {"KEYBOARD", {0, 376, 768, 84}, {}}};
    // The control strip's captions each layer paints, eight points to a letter.
    for (int page = 0; page < 2; ++page) {
        artwork::PageLayout layer = cabinet;
        const std::string button = page == 0 ? "WAVE" : "PARAM";
        layer.captions = {{"MASTER", {689, 144, 48, 8}, 7},
                          {"VALUE", {693, 222, 40, 8}, 7},
                          {button, {page == 0 ? 697.0 : 693.0, 364, 8.0 * button.size(), 8}, 7}};
        ok = artwork::writeLayout(layer, folder, "Vossel_Layer_" + std::to_string(page)) && ok;
    }
    for (int n = 0; n < 128; ++n) {
        ok = artwork::writeImage(knobFrame(n, kChrome), folder, "Vossel_Knob_Master_" + std::to_string(n)) && ok;
        ok = artwork::writeImage(knobFrame(n, {1, 0.85, 0.1, 1}), folder, "Vossel_Knob_Value_" + std::to_string(n)) &&
             ok;
    }
    return ok;
}

const artwork::Registration registration("vossel", drawVossel);

} // namespace
