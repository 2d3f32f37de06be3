/*
 * Fills the browser's grid from the data source and turns taps on it into delegate calls. The grid
 * asks for a cell, cellForItemAtIndexPath takes a reused one from the pool, and configureCell
 * overwrites its name, picture and font, drawing the thumbnail afresh from the waveform's bytes.
 * Selection goes to the delegate first and then flashes the cell. The data source and the delegate
 * are bare pointers that may be null: without a source the grid has no items, and without a
 * delegate taps report nothing.
 */
#include "VosselWaveformCollectionViewController.h"

#include <cmath>

#include "graphics/Animation.h"
#include "plugin/CParameter.h"
#include "ui/Screen.h"

namespace {

const cg::Color kCyan{0, 1, 1, 1};
const cg::Color kWhite{1, 1, 1, 1};

} // namespace

// Subviews stack in the order they are added, so the flash border lies over the icon and the label
// over both. The border takes no touches and starts at opacity 0, which keeps it unseen until
// blink() runs.
VosselWaveformCollectionViewCell::VosselWaveformCollectionViewCell() {
    const auto& content = contentView();
    content->setBackgroundColor(ui::Color::clearColor());
    iconView_ = std::make_shared<ui::ImageView>();
    iconView_->setBackgroundColor(ui::Color::blackColor());
    iconView_->layer()->setBorderColor(kWhite);
    iconView_->layer()->setBorderWidth(1);
    // The thumbnail is only 34 x 18 points, so it is usually stretched; nearest-neighbour scaling
    // keeps its dots as hard squares instead of blurring them.
    iconView_->layer()->setMagnificationFilter(ca::Filter::Nearest);
    content->addSubview(iconView_);
    border_ = std::make_shared<ui::View>();
    border_->setBackgroundColor(ui::Color::clearColor());
    border_->layer()->setBorderColor(kCyan);
    border_->layer()->setBorderWidth(2);
    border_->layer()->setOpacity(0);
    border_->setUserInteractionEnabled(false);
    content->addSubview(border_);
    nameLabel_ = std::make_shared<VosselTextLabel>();
    nameLabel_->setColor(0);
    nameLabel_->setTextScale(1);
    content->addSubview(nameLabel_);
}

void VosselWaveformCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const cg::Rect b = contentView()->bounds();
    // Both views share this frame so that the flash covers the icon's own border. The layout
    // leaves no spacing between items, so the 2-point inset is what separates them: a 100 x 50
    // cell gets a 96 x 46 icon, 4 points from its neighbour's.
    const cg::Rect inner{b.origin.x + 2, b.origin.y + 2, b.size.width - 4, b.size.height - 4};
    iconView_->setFrame(inner);
    border_->setFrame(inner);
    nameLabel_->setFrame({5, b.origin.y + 5, b.size.width - 5, 20});
}

void VosselWaveformCollectionViewCell::setName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    nameLabel_->setText(name);
}

void VosselWaveformCollectionViewCell::setLabelFont(std::shared_ptr<ui::Image> font) {
    // The member takes its copy first, because the move on the next line empties the parameter.
    labelFont_ = font;
    nameLabel_->setImage(std::move(font));
}

void VosselWaveformCollectionViewCell::setHighlighted(bool highlighted) {
    // Compared before the base class takes the new state, so a repeated call with the same value
    // leaves the border alone.
    if (highlighted == isHighlighted())
        return;
    ui::CollectionViewCell::setHighlighted(highlighted);
    highlightAnimation(highlighted);
}

void VosselWaveformCollectionViewCell::highlightAnimation(bool highlighted) {
    iconView_->layer()->setBorderColor(highlighted ? kCyan : kWhite);
    iconView_->layer()->setBorderWidth(highlighted ? 2 : 1);
}

void VosselWaveformCollectionViewCell::blink() {
    auto& layer = *border_->layer();
    // Drops a flash still running from an earlier tap, so a quick second choice starts again at
    // full opacity.
    layer.removeAnimationForKey("b_opacity");
    ca::Animation flash;
    flash.keyPath = "opacity";
    // The animation only overlays the layer's own opacity, which stays 0, so the border is hidden
    // again once the flash ends.
    flash.fromValue = 1.0;
    flash.toValue = 0.0;
    flash.duration = 0.15;
    flash.timingFunction = ca::TimingFunction::EaseInEaseOut;
    layer.addAnimation(flash, "b_opacity");
}

VosselWaveformCollectionViewController::VosselWaveformCollectionViewController()
    : ui::CollectionViewController(std::make_shared<VosselWaveformCollectionViewFlowLayout>()) {
    // The cast holds because the constructor above has just handed the base class a layout of
    // exactly this type; the typed pointer gives access to resetViewBounds.
    flowLayout_ = std::static_pointer_cast<VosselWaveformCollectionViewFlowLayout>(collectionViewLayout());
}

void VosselWaveformCollectionViewController::viewDidLoad() {
    ui::CollectionViewController::viewDidLoad();
    const auto grid = collectionView();
    grid->registerClassForCellWithReuseIdentifier<VosselWaveformCollectionViewCell>(
        VosselWaveformCollectionViewCell::kReuseIdentifier);
    grid->setBackgroundColor(ui::Color::blackColor());
    grid->layer()->setBorderColor(kWhite);
    grid->layer()->setBorderWidth(2);
    grid->setClipsToBounds(true);
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([this](ui::TapGestureRecognizer& r) { processDoubleTap(r); });
    doubleTap->setNumberOfTapsRequired(2);
    grid->addGestureRecognizer(std::move(doubleTap));
}

void VosselWaveformCollectionViewController::viewWillLayoutSubviews() {
    ui::CollectionViewController::viewWillLayoutSubviews();
    // Item size follows the view's width, so it is set again on every layout pass; otherwise a
    // resized browser would keep its old item size and lose the five columns.
    flowLayout_->resetViewBounds(view()->bounds());
}

void VosselWaveformCollectionViewController::setWaveforms(VosselWaveformDataSource* waveforms) {
    waveforms_ = waveforms;
    // Before the view is loaded there is nothing to refresh; the grid will read the new source
    // when it first asks for its items.
    if (isViewLoaded())
        collectionView()->reloadData();
}

size_t VosselWaveformCollectionViewController::numberOfItemsInSection(ui::CollectionView&, size_t) {
    return numberOfItems();
}

std::shared_ptr<ui::CollectionViewCell>
VosselWaveformCollectionViewController::cellForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<VosselWaveformCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(VosselWaveformCollectionViewCell::kReuseIdentifier, path));
    configureCell(*cell, path);
    return cell;
}

// Every visible property is set, since a reused cell still carries those of another waveform. The
// source must not be null here, which holds for calls from the grid because it then has no items.
void VosselWaveformCollectionViewController::configureCell(VosselWaveformCollectionViewCell& cell,
                                                           const ui::IndexPath& path) const {
    cell.setName(waveforms_->retrieveName(path.item()));
    cell.setWaveformImage(createWaveformImage(path.item()));
    cell.setLabelFont(labelFont_);
}

void VosselWaveformCollectionViewController::didSelectItemAtIndexPath(ui::CollectionView& view,
                                                                      const ui::IndexPath& path) {
    if (delegate_)
        delegate_->chooseWaveform(*this, uint32_t(path.item()));
    // The grid may have no cell for the path, for instance when the item is scrolled out of sight,
    // and then nothing flashes.
    if (auto cell = std::static_pointer_cast<VosselWaveformCollectionViewCell>(view.cellForItemAtIndexPath(path)))
        cell->blink();
}

void VosselWaveformCollectionViewController::processDoubleTap(ui::TapGestureRecognizer& recognizer) {
    const auto grid = collectionView();
    // A double tap in the margins finds no index path and is ignored.
    if (delegate_ && grid->indexPathForItemAtPoint(recognizer.locationInView(grid.get())))
        delegate_->closeWaveform(*this);
}

// Gives null without a source or for an index past the last waveform. Otherwise the picture is 32
// x 16 dots of one point with a one-point margin on each side.
std::shared_ptr<ui::Image> VosselWaveformCollectionViewController::createWaveformImage(size_t waveform) const {
    if (!waveforms_ || waveform >= waveforms_->numberOfWaveforms())
        return nullptr;
    return ui::Image::imageWithSize({34, 18}, ui::Screen::mainScreen().scale(), false, [&](cg::Context& context) {
        context.setShouldAntialias(false);
        context.setInterpolationQuality(cg::Context::InterpolationQuality::None);
        const cg::Rect area{1, 1, 32, 16};
        const double w = area.size.width / 32, h = area.size.height / 16;
        context.setFillColor({2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1});
        for (size_t i = 0; i < 32; ++i) {
            const int k = CParameter::QuantizeToInt(float(waveforms_->retrieveData(waveform, i)) * 0.003921569f, 16, 0);
            const double top = area.size.height - h;
            // Level 0 lies on the bottom row and level 15 on the top one. With top = 15, k = 15
            // gives y = 1 + 15 - 15 = 1, and k = 0 gives y = 16, the last row inside the margin.
            context.fillRect({area.origin.x + double(i) * w, area.origin.y + top - std::trunc(top * k / 15.0), w, h});
        }
    });
}
