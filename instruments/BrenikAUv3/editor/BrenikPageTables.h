#pragma once

// The fixed tables the Brenik page is laid out from: one record per macro control (its
// parameter, kind, filmstrip and frame), the page's rectangles, the keyboard section's
// frames and the theme's colours and fonts.

#include <array>
#include <cstdint>

#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/Font.h"

// One macro control: the macro parameter (also the control's tag and its slot in the
// layout's control table), the kind of control, the filmstrip name's index and the frame's
// index in the rectangle table.
struct BrenikParamTable {
    int32_t parameter;
    int32_t kind;
    int32_t image;
    int32_t rect;
};

namespace brenik_page {

enum Kind : int32_t { kKnob = 0, kBarSlider = 1, kToggle = 2, kPlainButton = 3, kSegmented = 4 };

// The macro parameters the page treats apart.
enum Parameter : int {
    kRhythmPattern = 0,
    kRhythmVariation = 1,
    kWahSwitch = 3,
    kAmpType = 5,
    kHardSwitch = 14,
    kRhythmStart = 15,
    kLoopStart = 16,
    kLoopEnd = 17,
    kStepRatio = 18,
};

// Rectangle indexes of the page's fixed parts.
enum Rect : int {
    kPageRect = 0,
    kProgramRect = 1,
    kProgramDecRect = 2,
    kProgramIncRect = 3,
    kRhythmRect = 4,
    kRhythmDecRect = 5,
    kRhythmIncRect = 6,
    kRhythmStartRect = 8,
    kLoopStartRect = 9,
    kLoopEndRect = 10,
    kRatioRect = 11,
    kWaveformRect = 13,
    kAmpRect = 16,
    kSoundProgramLabelRect = 27,
    kRhythmPatternLabelRect = 28,
    kRectCount = 29,
};

inline constexpr int kMacroControlCount = 19;
inline constexpr int kKnobFrames = 128;
inline constexpr const char* kKnobStrip = "Brenik_Knob";
extern const BrenikParamTable kMacroControls[kMacroControlCount];
extern const std::array<cg::Rect, kRectCount> kUIRects;

inline cg::Rect keyboardFrame() { return {72, 388, 690, 78}; }
inline cg::Rect octaveDownFrame() { return {10.5, 413, 22.5, 24}; }
inline cg::Rect octaveUpFrame() { return {35, 413, 22.5, 24}; }

// Theme.
ui::Color retrieveThemeColor(double alpha);
// The accent is always 0.6 opaque.
ui::Color retrieveAccentColor(double alpha);
ui::Color retrieveLcdBackColor(double alpha);
ui::Font retrieveThemeFont(double size);
inline constexpr double kSmallFontSize = 12, kSmallFontOffset = 0;
inline constexpr double kMiddleFontSize = 14, kMiddleFontOffset = 5.5;
inline constexpr double kLargeFontSize = 18, kLargeFontOffset = 3.5;
ui::Color tooltipTextColor();
ui::Color tooltipBackgroundColor();
ui::Color tooltipBorderColor();

} // namespace brenik_page
