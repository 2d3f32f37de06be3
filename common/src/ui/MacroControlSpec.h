// The record a drum panel builds one lane control from: the control's lane offset (or,
// where a table lists every control, its macro index), its kind, a kind-specific option
// (a knob's look, a switch's first image), a caption and its frame for the first lane.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Geometry.h"

enum class MacroControlKind : int32_t {
    Knob = 0,
    Slider = 1,
    MultiStateSwitch = 2,
    WaveButton = 3,
    ToggleSwitch = 4,
    LedToggle = 5,
};

struct MacroControlSpec {
    int32_t offset = 0;
    MacroControlKind kind = MacroControlKind::Knob;
    int64_t option = 0;
    std::string caption;
    cg::Rect frame;
};
