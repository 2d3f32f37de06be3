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
#include "ui/CollectionViewController.h"
#include "ui/ImageView.h"

class VosselWaveformCollectionViewController;

class VosselWaveformCollectionViewControllerDelegate {
public:
    virtual ~VosselWaveformCollectionViewControllerDelegate() = default;
    virtual void chooseWaveform(VosselWaveformCollectionViewController& sender, uint32_t waveform) = 0;
    virtual void closeWaveform(VosselWaveformCollectionViewController& sender) = 0;
};

class VosselWaveformCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "VosselWaveformCollectionViewCell";

    VosselWaveformCollectionViewCell();

    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    void setWaveformImage(std::shared_ptr<ui::Image> image) { iconView_->setImage(std::move(image)); }
    std::shared_ptr<ui::Image> waveformImage() const { return iconView_->image(); }
    void setLabelFont(std::shared_ptr<ui::Image> font);
    // Set by the collection view while a finger rests on the item.
    void setHighlighted(bool highlighted) override;
    // The icon's border: cyan and 2 points while highlighted, white and 1 point otherwise.
    void highlightAnimation(bool highlighted);
    // The selection flash: the border fades from full to nothing in 0.15 s.
    void blink();
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::View>& border() const { return border_; }
    void layoutSubviews() override;

private:
    std::string name_;
    std::shared_ptr<ui::Image> labelFont_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<VosselTextLabel> nameLabel_;
    std::shared_ptr<ui::View> border_;
};

class VosselWaveformCollectionViewController : public ui::CollectionViewController {
public:
    VosselWaveformCollectionViewController();

    // Held weakly: the editor owns both.
    void setWaveforms(VosselWaveformDataSource* waveforms);
    void setDelegate(VosselWaveformCollectionViewControllerDelegate* delegate) { delegate_ = delegate; }
    void setLabelFont(std::shared_ptr<ui::Image> font) { labelFont_ = std::move(font); }
    std::shared_ptr<ui::Image> createWaveformImage(size_t waveform) const;
    void configureCell(VosselWaveformCollectionViewCell& cell, const ui::IndexPath& path) const;
    // A double tap that ends on an item closes the browser.
    void processDoubleTap(ui::TapGestureRecognizer& recognizer);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    VosselWaveformCollectionViewFlowLayout& flowLayout() const { return *flowLayout_; }
    size_t numberOfItems() const { return waveforms_ ? waveforms_->numberOfWaveforms() : 0; }

    // One section of as many items as waveforms; highlight allowed; a selection chooses.
    size_t numberOfItemsInSection(ui::CollectionView& view, size_t section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override;
    bool shouldHighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override { return true; }
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

private:
    std::shared_ptr<VosselWaveformCollectionViewFlowLayout> flowLayout_;
    VosselWaveformDataSource* waveforms_ = nullptr;
    VosselWaveformCollectionViewControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::Image> labelFont_;
};
