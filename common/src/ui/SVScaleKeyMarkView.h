// The small dot on every key whose note is the tonic of the current scale: dark on a
// white key, light on a black one.
#pragma once

#include "ui/View.h"

class SVScaleKeyMarkView : public ui::View {
public:
    SVScaleKeyMarkView();
    explicit SVScaleKeyMarkView(const cg::Rect& frame);

    bool black() const { return black_; }
    // The colour of the key the mark sits on; a change asks for a redraw.
    void setBlack(bool black);

    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    bool black_ = false;
};
