#pragma once

// The drawn knob of the Lurvik panel: a thin light ring open at the bottom, a wedge in
// the knob colour growing clockwise from the lower left over 270 degrees with the step,
// and a translucent dark-blue hole in the middle. Step arithmetic, touch tracking, flicks
// and the dead band are the effect knob's.

#include "graphics/Context.h"
#include "ui/SVPalvioEffectKnob.h"

class SVLurvikKnob : public SVPalvioEffectKnob {
public:
    explicit SVLurvikKnob(const cg::Rect& frame);

    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void drawOuterBound(cg::Context& context, const cg::Rect& rect) const;
    void drawDefaultValue(cg::Context& context, const cg::Rect& rect, int64_t step) const;

    // Stored for the owner; neither drawing nor tracking reads them (the hit area is the bounds).
    cg::Rect knobRect_;
    cg::Rect hitRect_;
};
