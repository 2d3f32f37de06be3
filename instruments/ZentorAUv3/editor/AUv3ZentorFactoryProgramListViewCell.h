#pragma once

// One cartridge of the Zentor program browser's factory grid: the cartridge picture, the
// program's title under it and its category in a tag at the top left. A selected cell
// gets a filled background and a glow around its cartridge.

#include <memory>
#include <string>
#include <utility>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class AUv3ZentorFactoryProgramListViewCell : public ui::View {
public:
    static constexpr const char* kReuseIdentifier = "AUv3ZentorFactoryProgramListViewCell";

    explicit AUv3ZentorFactoryProgramListViewCell(const cg::Rect& frame);

    void setCartridgeImage(std::shared_ptr<ui::Image> image);
    // "TITLE WORDS CATEGORY": the last word is the category, the others the title.
    void setProgramName(const std::string& name);
    // The title and the category as shown ("DRUM" reads "Drum", "VOICE" "Voice", "INST" "Inst.").
    static std::pair<std::string, std::string> splitProgramName(const std::string& name);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The glow around the cartridge: 1 while selected, else 0.
    double shadowOpacity() const { return glowView_->alpha(); }

    const std::shared_ptr<ui::View>& selectionView() const { return selectionView_; }
    const std::shared_ptr<ui::ImageView>& catridge() const { return catridge_; }
    const std::shared_ptr<ui::Label>& gameTitleLabel() const { return gameTitleLabel_; }
    const std::shared_ptr<ui::View>& progNameView() const { return progNameView_; }
    const std::shared_ptr<ui::Label>& progNameLabel() const { return progNameLabel_; }

    void layoutSubviews() override;

private:
    void updateAppearance_();

    bool selected_ = false;
    std::shared_ptr<ui::View> selectionView_;
    std::shared_ptr<ui::View> glowView_;
    std::shared_ptr<ui::ImageView> catridge_;
    std::shared_ptr<ui::Label> gameTitleLabel_;
    std::shared_ptr<ui::View> progNameView_;
    std::shared_ptr<ui::Label> progNameLabel_;
};
