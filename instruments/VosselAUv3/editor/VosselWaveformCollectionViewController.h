#pragma once

// The waveform browser over the wave editor: a scrolling grid of the preset waveforms, each
// a 32 x 16 dot thumbnail under its number. A tap chooses a waveform (the cell flashes and
// the browser stays open for the next try); a double tap on an item closes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VosselTextLabel.h"
#include "VosselWaveformCollectionViewFlowLayout.h"
#include "VosselWaveformDataSource.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

class VosselWaveformCollectionViewController;

class VosselWaveformCollectionViewControllerDelegate {
public:
    virtual ~VosselWaveformCollectionViewControllerDelegate() = default;
    virtual void chooseWaveform(VosselWaveformCollectionViewController& sender, uint32_t waveform) = 0;
    virtual void closeWaveform(VosselWaveformCollectionViewController& sender) = 0;
};

class VosselWaveformCollectionViewCell : public ui::View {
public:
    explicit VosselWaveformCollectionViewCell(const cg::Rect& frame);

    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    void setWaveformImage(std::shared_ptr<ui::Image> image) { iconView_->setImage(std::move(image)); }
    std::shared_ptr<ui::Image> waveformImage() const { return iconView_->image(); }
    void setLabelFont(std::shared_ptr<ui::Image> font) { nameLabel_->setImage(std::move(font)); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The selection flash: the border fades from full to nothing in 0.15 s.
    void blink();
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::View>& border() const { return border_; }
    void layoutSubviews() override;

private:
    std::string name_;
    bool highlighted_ = false;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<VosselTextLabel> nameLabel_;
    std::shared_ptr<ui::View> border_;
};

class VosselWaveformCollectionViewController : public ui::ViewController {
public:
    VosselWaveformCollectionViewController() = default;

    // Held weakly: the editor owns both.
    void setWaveforms(VosselWaveformDataSource* waveforms) { waveforms_ = waveforms; }
    void setDelegate(VosselWaveformCollectionViewControllerDelegate* delegate) { delegate_ = delegate; }
    void setLabelFont(std::shared_ptr<ui::Image> font) { labelFont_ = std::move(font); }
    std::shared_ptr<ui::Image> createWaveformImage(size_t waveform) const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    size_t numberOfItems() const { return waveforms_ ? waveforms_->numberOfWaveforms() : 0; }
    const VosselWaveformCollectionViewFlowLayout& flowLayout() const { return flowLayout_; }
    const std::shared_ptr<ui::ScrollView>& collectionView() const { return collectionView_; }
    const std::vector<std::shared_ptr<VosselWaveformCollectionViewCell>>& cells() const { return cells_; }
    // The item under a point of the collection's content, or -1.
    int64_t indexForPoint(cg::Point point) const;

    // Touch handling of the grid: highlight on touch, choose on a tap, close on a double tap.
    void touchBegan(cg::Point point);
    void touchEnded(cg::Point point, int tapCount, bool scrolled);

private:
    void reloadData_();
    void configureCell_(VosselWaveformCollectionViewCell& cell, size_t item);

    VosselWaveformDataSource* waveforms_ = nullptr;
    VosselWaveformCollectionViewControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::Image> labelFont_;
    VosselWaveformCollectionViewFlowLayout flowLayout_;
    std::shared_ptr<ui::ScrollView> collectionView_;
    std::vector<std::shared_ptr<VosselWaveformCollectionViewCell>> cells_;
    int64_t highlightedItem_ = -1;
};
