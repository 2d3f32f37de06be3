#include "VosselStarGenerator.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "foundation/RunLoop.h"
#include "synth/Lane4.h"

namespace {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

constexpr uint32_t kPeriod = 65535;
constexpr uint32_t kStarMask = 0xFA73; // eleven bits that must all be 0: about one cell in 2,048

// Half a length in points, as a whole number of 2-point cells.
uint32_t cells(double points) {
    const double half = points / 2;
    if (!(half >= 1))
        return 0;
    return half >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(half);
}

} // namespace

VosselStarGrid VosselStarGrid::forSize(cg::Size size) {
    VosselStarGrid grid;
    grid.columns = cells(size.width);
    grid.rows = cells(size.height);
    if (grid.columns == 0 || grid.rows == 0 || grid.columns == kPeriod)
        return grid;
    // One row short of the period (a wider field than the period takes a single step).
    grid.steps = grid.columns < kPeriod ? kPeriod - grid.columns : 1;
    const uint64_t all = uint64_t(grid.columns) * grid.rows;
    grid.laneCells[0] = all;
    grid.laneCells[1] = all / 2;
    grid.laneCells[2] = all / 3;
    return grid;
}

VosselStarGenerator::VosselStarGenerator(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::blackColor());
    dots_.reserve(50);
    colorArray_ = {ui::Color(0, 0, 0), ui::Color(0, 0, 1), ui::Color(1, 0, 0), ui::Color(1, 0, 1),
                   ui::Color(0, 1, 0), ui::Color(0, 1, 1), ui::Color(1, 1, 0), ui::Color(1, 1, 1)};
    layer()->setNeedsDisplay();
}

void VosselStarGenerator::redraw() {
    fieldPending_ = true;
    setNeedsDisplay();
    if (displayQueued_)
        return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    if (weak.expired())
        return; // not held by a pointer: the field is generated when it is next drawn
    displayQueued_ = true;
    fnd::RunLoop::main().perform([weak] {
        if (auto view = std::static_pointer_cast<VosselStarGenerator>(weak.lock())) {
            view->displayQueued_ = false;
            view->layer()->displayIfNeeded();
        }
    });
}

void VosselStarGenerator::willMoveToSuperview(ui::View* newSuperview) {
    ui::View::willMoveToSuperview(newSuperview);
    layer()->setDelegate(newSuperview ? static_cast<ca::LayerDelegate*>(this) : nullptr);
}

void VosselStarGenerator::generate_(cg::Size size) {
    dots_.clear();
    const VosselStarGrid grid = VosselStarGrid::forSize(size);
    if (grid.steps == 0)
        return;
    const uint32_t a = grid.columns;
    // The four lanes step together; stars are rare, so the lanes are looked at one by one
    // only when one of them passes the test.
    lane4::U4 r = lane4::Load(shiftRegisters_.data());
    const lane4::U4 one{1, 1, 1, 1};
    for (uint32_t i = 0; i < grid.steps; ++i) {
        const lane4::U4 feedback = ~((r >> 15) ^ (r >> 13) ^ (r >> 12) ^ (r >> 10)) & one;
        r = (r << 1) + feedback;
        const lane4::M4 star = (r & kStarMask) == 0;
        if (!lane4::Any(star))
            continue;
        for (uint32_t lane = 0; lane < 3; ++lane) {
            const uint32_t v = r[lane];
            if ((v & kStarMask) != 0 || i >= grid.laneCells[lane])
                continue;
            const uint32_t colorIndex = ((v >> 2) & 3) | ((v >> 5) & 4);
            if (colorIndex == 0)
                continue;
            const double x = 2.0 * (i % a), y = 2.0 * (lane + 1) * (i / a);
            dots_.push_back({{x, y, 2, 2}, colorIndex, lane});
        }
    }
    lane4::Store(shiftRegisters_.data(), r);
}

void VosselStarGenerator::drawLayer(ca::Layer&, cg::Context& context) {
    const cg::Rect b = bounds();
    if (fieldPending_) {
        fieldPending_ = false;
        generate_(b.size);
    }
    // The field is drawn into a backing store of its own: clearing it leaves the black
    // background beneath.
    context.saveGState();
    context.clipToRect(b);
    context.beginTransparencyLayer(1.0);
    context.clearRect(b);
    if (!dots_.empty()) {
        context.saveGState();
        cairo_set_antialias(context.cairo(), CAIRO_ANTIALIAS_NONE);
        for (const auto& dot : dots_) {
            if (dot.colorIndex >= colorArray_.size())
                continue;
            context.setFillColor(colorArray_[dot.colorIndex]);
            context.fillRect(dot.rect.offsetBy(b.minX(), b.minY()));
        }
        context.restoreGState();
    }
    context.endTransparencyLayer();
    context.restoreGState();
}
