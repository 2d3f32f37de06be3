// One column's button in a mix browser row: a drawn cell that is filled faintly
// when unlit and solidly when lit, darker (or, in a dark appearance, brighter) when
// its column is the browser's target column. While its row is edited it is drawn
// unlit.
#pragma once

#include <cstdint>

#include "graphics/Context.h"
#include "ui/Button.h"
#include "ui/Color.h"

class MixTableCellButton : public ui::Button {
public:
    MixTableCellButton();
    explicit MixTableCellButton(const cg::Rect& frame);

    int32_t buttonState() const { return buttonState_; }
    // 1 lit, 0 not lit.
    void setButtonState(int32_t state);
    bool columnSelected() const { return columnSelected_; }
    void setColumnSelected(bool selected);
    bool editing() const { return editing_; }
    void setEditing(bool editing);
    double buttonAlpha() const { return buttonAlpha_; }

    // The alpha the button keeps; setBackgroundAlpha applies one without keeping it.
    void setAlpha(double alpha) override;
    void setBackgroundAlpha(double alpha);

    // The colour appearance of the window the button is shown in; a change redraws.
    bool isAppearanceLight() const { return appearanceLight_; }
    void setAppearanceLight(bool light);
    void traitCollectionDidChange();

    ui::Color retrieveCellColor() const;
    ui::Color retrieveHighlightedCellColor() const;
    ui::Color retrieveButtonFillColor() const;

    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void drawButton(cg::Context& context, const cg::Rect& rect);
    void drawButtonBackground(cg::Context& context, const cg::Rect& rect);
    void drawButtonSelected(cg::Context& context, const cg::Rect& rect);

private:
    void initializeParams_();

    int32_t buttonState_ = 0;
    bool columnSelected_ = false;
    bool editing_ = false;
    double buttonAlpha_ = 1.0;
    bool appearanceLight_ = true;
};
