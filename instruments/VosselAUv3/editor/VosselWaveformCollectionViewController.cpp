#include "VosselWaveformCollectionViewController.h"

#include <cmath>

#include "graphics/Animation.h"
#include "plugin/CParameter.h"
#include "ui/Screen.h"

namespace {

const cg::Color kCyan{0, 1, 1, 1};
const cg::Color kWhite{1, 1, 1, 1};

// The grid scrolls under a drag and reports taps that did not scroll to the browser.
class WaveformGridView : public ui::ScrollView {
public:
    WaveformGridView(const cg::Rect& frame, VosselWaveformCollectionViewController& owner)
        : ui::ScrollView(frame), owner_(owner) {}

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override {
        ui::ScrollView::touchesBegan(touches, event);
        if (!touches.empty())
            owner_.touchBegan(touches.front()->locationInView(this));
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override {
        const bool scrolled = isDragging();
        ui::ScrollView::touchesEnded(touches, event);
        if (!touches.empty())
            owner_.touchEnded(touches.front()->locationInView(this), touches.front()->tapCount(), scrolled);
    }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override {
        ui::ScrollView::touchesCancelled(touches, event);
        owner_.touchEnded({-1, -1}, 1, true);
    }

private:
    VosselWaveformCollectionViewController& owner_;
};

} // namespace

VosselWaveformCollectionViewCell::VosselWaveformCollectionViewCell(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
    iconView_ = std::make_shared<ui::ImageView>();
    iconView_->setBackgroundColor(ui::Color::blackColor());
    iconView_->layer()->setBorderColor(kWhite);
    iconView_->layer()->setBorderWidth(1);
    iconView_->layer()->setMagnificationFilter(ca::Filter::Nearest);
    addSubview(iconView_);
    border_ = std::make_shared<ui::View>();
    border_->setBackgroundColor(ui::Color::clearColor());
    border_->layer()->setBorderColor(kCyan);
    border_->layer()->setBorderWidth(2);
    border_->layer()->setOpacity(0);
    border_->setUserInteractionEnabled(false);
    addSubview(border_);
    nameLabel_ = std::make_shared<VosselTextLabel>();
    nameLabel_->setColor(0);
    nameLabel_->setTextScale(1);
    addSubview(nameLabel_);
    layoutSubviews();
}

void VosselWaveformCollectionViewCell::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Rect b = bounds();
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

void VosselWaveformCollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    iconView_->layer()->setBorderColor(highlighted ? kCyan : kWhite);
    iconView_->layer()->setBorderWidth(highlighted ? 2 : 1);
}

void VosselWaveformCollectionViewCell::blink() {
    auto& layer = *border_->layer();
    layer.removeAnimationForKey("b_opacity");
    ca::Animation flash;
    flash.keyPath = "opacity";
    flash.fromValue = 1.0;
    flash.toValue = 0.0;
    flash.duration = 0.15;
    flash.timingFunction = ca::TimingFunction::EaseInEaseOut;
    layer.addAnimation(flash, "b_opacity");
}

void VosselWaveformCollectionViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    collectionView_ = std::make_shared<WaveformGridView>(view()->bounds(), *this);
    collectionView_->setBackgroundColor(ui::Color::blackColor());
    collectionView_->layer()->setBorderColor(kWhite);
    collectionView_->layer()->setBorderWidth(2);
    collectionView_->setClipsToBounds(true);
    view()->addSubview(collectionView_);
}

void VosselWaveformCollectionViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    collectionView_->setFrame(view()->bounds());
    const cg::Rect bounds = view()->bounds();
    if (bounds.size.width != flowLayout_.contentSize().width || cells_.size() != numberOfItems())
        reloadData_();
}

void VosselWaveformCollectionViewController::reloadData_() {
    flowLayout_.resetViewBounds(view()->bounds());
    flowLayout_.prepareLayout(numberOfItems());
    collectionView_->setContentSize(flowLayout_.contentSize());
    for (const auto& cell : cells_)
        cell->removeFromSuperview();
    cells_.clear();
    for (size_t item = 0; item < numberOfItems(); ++item) {
        auto cell = std::make_shared<VosselWaveformCollectionViewCell>(flowLayout_.frameForItem(item));
        configureCell_(*cell, item);
        collectionView_->addSubview(cell);
        cells_.push_back(cell);
    }
}

void VosselWaveformCollectionViewController::configureCell_(VosselWaveformCollectionViewCell& cell, size_t item) {
    cell.setName(waveforms_->retrieveName(item));
    cell.setWaveformImage(createWaveformImage(item));
    cell.setLabelFont(labelFont_);
}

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
            context.fillRect({area.origin.x + double(i) * w, area.origin.y + top - std::trunc(top * k / 15.0), w, h});
        }
    });
}

int64_t VosselWaveformCollectionViewController::indexForPoint(cg::Point point) const {
    for (size_t item = 0; item < cells_.size(); ++item)
        if (cells_[item]->frame().contains(point))
            return int64_t(item);
    return -1;
}

void VosselWaveformCollectionViewController::touchBegan(cg::Point point) {
    highlightedItem_ = indexForPoint(point);
    if (highlightedItem_ >= 0)
        cells_[size_t(highlightedItem_)]->setHighlighted(true);
}

void VosselWaveformCollectionViewController::touchEnded(cg::Point point, int tapCount, bool scrolled) {
    if (highlightedItem_ >= 0)
        cells_[size_t(highlightedItem_)]->setHighlighted(false);
    highlightedItem_ = -1;
    if (scrolled || !delegate_)
        return;
    const int64_t item = indexForPoint(point);
    if (item < 0)
        return;
    if (tapCount >= 2) {
        delegate_->closeWaveform(*this);
        return;
    }
    delegate_->chooseWaveform(*this, uint32_t(item));
    cells_[size_t(item)]->blink();
}
