#pragma once

// The black sky behind the Vossel editor's screen: coloured 2 x 2-point stars in three
// layers falling at three speeds. Nothing is stored between redraws but four 16-bit
// shift registers: every redraw runs them one screen row short of their period of 65,535
// steps, so the same field comes out one row of each layer lower. The editor redraws it
// sixty times a second on the main thread.

#include <array>
#include <cstdint>
#include <vector>

#include "ui/Color.h"
#include "ui/View.h"

struct VosselStarDot {
    cg::Rect rect;
    uint32_t colorIndex = 0;
    uint32_t lane = 0; // the layer: rows 2, 4 or 6 points apart
};

// The grid of a field: `columns` x `rows` cells of 2 points, the register steps of one
// redraw and the cells each star layer covers (none when the field is empty).
struct VosselStarGrid {
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t steps = 0;
    uint64_t laneCells[3] = {0, 0, 0};

    static VosselStarGrid forSize(cg::Size size);
};

class VosselStarGenerator : public ui::View {
public:
    explicit VosselStarGenerator(const cg::Rect& frame);

    // Asks for a new field: it is generated when the layer is next displayed, which the
    // main run loop does once for any number of redraws in one pass.
    void redraw();

    const std::vector<ui::Color>& colorArray() const { return colorArray_; }
    void setColorArray(std::vector<ui::Color> colors) { colorArray_ = std::move(colors); }
    // The stars of the current field.
    const std::vector<VosselStarDot>& dots() const { return dots_; }
    const std::array<uint32_t, 4>& shiftRegisters() const { return shiftRegisters_; }

    // Leaving its superview it stops drawing its layer; joining one it draws it again.
    void willMoveToSuperview(ui::View* newSuperview) override;

protected:
    void drawLayer(ca::Layer& layer, cg::Context& context) override;

private:
    void generate_(cg::Size size);

    std::array<uint32_t, 4> shiftRegisters_{0, 765, 8765, 0};
    std::vector<VosselStarDot> dots_;
    std::vector<ui::Color> colorArray_;
    bool fieldPending_ = true;
    bool displayQueued_ = false;
};
