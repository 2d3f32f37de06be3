/*
 * Holds the page's constant data: the macro control table, the rectangles its rows refer to by
 * index, and functions that build the colours and the font.
 */
#include "BrenikPageTables.h"

namespace brenik_page {

// A row's last number is its index in kUIRects: bar slider 19 has 12, the 17 by 150 strip, and
// knob 2 has 14, a 46 by 46 square. A row's position is not its parameter number; 3 comes last,
// after 19.
const BrenikParamTable kMacroControls[kMacroControlCount] = {
    {1, kSegmented, 0, 7},    {2, kKnob, 0, 14},  {4, kKnob, 0, 15},  {5, kPlainButton, 0, 16},
    {6, kKnob, 0, 17},        {7, kKnob, 0, 18},  {8, kKnob, 0, 19},  {9, kKnob, 0, 20},
    {10, kKnob, 0, 21},       {11, kKnob, 0, 22}, {12, kKnob, 0, 23}, {13, kKnob, 0, 24},
    {14, kToggle, 0, 25},     {15, kKnob, 0, 8},  {16, kKnob, 0, 9},  {17, kKnob, 0, 10},
    {18, kKnob, 0, 11},       {19, kBarSlider, 0, 12}, {3, kToggle, 0, 26},
};

// Entries are found by position, so inserting one shifts the indices after it and the rows of
// kMacroControls must follow.
const std::array<cg::Rect, kRectCount> kUIRects = {{
    {0, 0, 768, 388},         {222, 48, 284, 25},       {517, 55.25, 9, 10.5},  {539, 55.25, 9, 10.5},
    {222, 127, 284, 25},      {517, 134.25, 9, 10.5},   {539, 134.25, 9, 10.5}, {346, 107, 153, 15},
    {171, 104, 41, 25},       {171, 147, 41, 25},       {171, 189, 41, 25},     {171, 233, 41, 25},
    {577, 104, 17, 150},      {222, 162, 336, 109},     {66, 210.5, 46, 46},    {66, 126, 46, 46},
    {167, 310, 72, 25},       {274, 302, 46, 46},       {346.5, 302, 46, 46},   {419, 302, 46, 46},
    {491.5, 302, 46, 46},     {564, 302, 46, 46},       {656.5, 84, 46, 46},    {656.5, 154, 46, 46},
    {656.5, 224, 46, 46},     {660.5, 312, 38.5, 30.75}, {64.5, 176, 48, 19.5},  {222, 37, 118, 15},
    {222, 107, 118, 15},
}};

ui::Color retrieveThemeColor(double alpha) {
    return ui::Color::colorWithRed(230 / 255.0, 143 / 255.0, 4 / 255.0, alpha);
}

// The argument has no effect: alpha stays 0.6, so what lies beneath shows through.
ui::Color retrieveAccentColor(double) {
    return ui::Color::colorWithRed(25 / 255.0, 112 / 255.0, 251 / 255.0, 0.6);
}

// Fully transparent whatever alpha is passed.
ui::Color retrieveLcdBackColor(double) {
    return ui::Color::clearColor();
}

ui::Font retrieveThemeFont(double size) {
    return ui::Font::fontWithName("Roboto", size);
}

ui::Color tooltipTextColor() {
    return ui::Color::whiteColor();
}

ui::Color tooltipBackgroundColor() {
    return ui::Color::colorWithRed(18 / 255.0, 56 / 255.0, 89 / 255.0, 0.9);
}

ui::Color tooltipBorderColor() {
    return ui::Color::colorWithRed(113 / 255.0, 133 / 255.0, 152 / 255.0, 0.95);
}

} // namespace brenik_page
