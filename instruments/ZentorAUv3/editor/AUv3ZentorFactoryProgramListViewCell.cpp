/*
 * Shows one program as a cartridge picture with a centred title below it and a small category tag.
 * Everything sits inside selectionView_, so the filled background, the glow and the contents move
 * together. setProgramName splits the name, fills both labels and asks for a new layout, because
 * layoutSubviews measures the texts to place them. Selection changes colours only and needs no
 * layout.
 */
#include "AUv3ZentorFactoryProgramListViewCell.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "ui/Font.h"

namespace {

const ui::Color kTagText(253 / 255.0, 238 / 255.0, 166 / 255.0, 1.0);

} // namespace

AUv3ZentorFactoryProgramListViewCell::AUv3ZentorFactoryProgramListViewCell(const cg::Rect& frame)
    : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    // With interaction off here and on selectionView_, touches are left to the grid behind, which
    // works out the tapped item from the position.
    setUserInteractionEnabled(false);
    selectionView_ = std::make_shared<ui::View>();
    selectionView_->setUserInteractionEnabled(false);
    selectionView_->layer()->setCornerRadius(5);
    addSubview(selectionView_);
    glowView_ = std::make_shared<ui::View>();
    glowView_->setBackgroundColor(ui::Color(kTagText.red(), kTagText.green(), kTagText.blue(), 0.35));
    glowView_->layer()->setCornerRadius(10);
    // Added before the cartridge picture, so the glow lies behind it and shows around its edge.
    selectionView_->addSubview(glowView_);
    catridge_ = std::make_shared<ui::ImageView>(cg::Rect{});
    catridge_->setContentMode(ui::ContentMode::ScaleAspectFit);
    catridge_->setBackgroundColor(ui::Color::clearColor());
    selectionView_->addSubview(catridge_);
    gameTitleLabel_ = std::make_shared<ui::Label>(cg::Rect{});
    gameTitleLabel_->setFont(ui::Font::fontWithName("PressStart2P", 7));
    gameTitleLabel_->setTextAlignment(cg::TextAlignment::Left);
    gameTitleLabel_->setAlpha(0.8);
    gameTitleLabel_->setTextColor(ui::Color::whiteColor());
    selectionView_->addSubview(gameTitleLabel_);
    progNameView_ = std::make_shared<ui::View>();
    progNameView_->setBackgroundColor(ui::Color(6 / 255.0, 7 / 255.0, 7 / 255.0, 0.75));
    progNameView_->layer()->setCornerRadius(3);
    selectionView_->addSubview(progNameView_);
    progNameLabel_ = std::make_shared<ui::Label>(cg::Rect{});
    progNameLabel_->setFont(ui::Font::boldSystemFontOfSize(11));
    progNameLabel_->setTextColor(kTagText);
    progNameLabel_->setBackgroundColor(ui::Color::clearColor());
    progNameView_->addSubview(progNameLabel_);
    updateAppearance_();
}

void AUv3ZentorFactoryProgramListViewCell::setCartridgeImage(std::shared_ptr<ui::Image> image) {
    catridge_->setImage(std::move(image));
}

std::pair<std::string, std::string> AUv3ZentorFactoryProgramListViewCell::splitProgramName(const std::string& name) {
    std::vector<std::string> words;
    std::istringstream in(name);
    for (std::string word; in >> word;)
        words.push_back(word);
    // A blank name gives an empty title and category; back() on an empty vector would be
    // undefined.
    if (words.empty())
        return {};
    std::string category = words.back();
    words.pop_back();
    // The match is case-sensitive and any other last word stays as written. "SPACE RUN DRUM" gives
    // the title "SPACE RUN" and "Drum"; the single word "DRUM" gives an empty title and "Drum".
    if (category == "DRUM")
        category = "Drum";
    else if (category == "VOICE")
        category = "Voice";
    else if (category == "INST")
        category = "Inst.";
    std::string title;
    for (const auto& word : words)
        title += (title.empty() ? "" : " ") + word;
    return {title, category};
}

void AUv3ZentorFactoryProgramListViewCell::setProgramName(const std::string& name) {
    const auto [title, category] = splitProgramName(name);
    gameTitleLabel_->setText(title);
    progNameLabel_->setText(category);
    // An empty category hides the whole tag, since its padded background would otherwise show as a
    // small dark box.
    progNameView_->setHidden(category.empty());
    setNeedsLayout();
}

void AUv3ZentorFactoryProgramListViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateAppearance_();
}

void AUv3ZentorFactoryProgramListViewCell::updateAppearance_() {
    // The system fill when selected; a faint grey otherwise (the light appearance's).
    selectionView_->setBackgroundColor(selected_ ? ui::Color(120 / 255.0, 120 / 255.0, 128 / 255.0, 0.2)
                                                 : ui::Color(120 / 255.0, 120 / 255.0, 128 / 255.0, 0.1));
    glowView_->setAlpha(selected_ ? 1.0 : 0.0);
}

void AUv3ZentorFactoryProgramListViewCell::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Rect b = bounds();
    // In a cell of 160 by 120 the selection is 152 by 112, the cartridge 152 by 96 from y 4, and
    // the glow 140 by 100 at (6, 2).
    const cg::Rect selection{4, 4, b.width() - 8, b.height() - 8};
    selectionView_->setFrame(selection);
    const cg::Rect cartridge{0, 4, selection.width(), selection.height() - 16};
    catridge_->setFrame(cartridge);
    glowView_->setFrame({cartridge.minX() + 6, cartridge.minY() - 2, cartridge.width() - 12, cartridge.height() + 4});
    const cg::Size title = gameTitleLabel_->sizeThatFits({selection.width() - 8, 0});
    // A long title is cut to the selection's width less 8, so the centring never gives a negative
    // x from a wide text.
    const double titleWidth = std::min(title.width, selection.width() - 8);
    gameTitleLabel_->setFrame(
        {(selection.width() - titleWidth) / 2, selection.height() - 4 - title.height, titleWidth, title.height});
    const cg::Size tag = progNameLabel_->sizeThatFits({0, 0});
    // The tag grows with its text: 2 points of padding left and right, 1 above and below, matching
    // the label's offset inside it.
    progNameView_->setFrame({4 + 2, 4 + 1, tag.width + 4, tag.height + 2});
    progNameLabel_->setFrame({2, 1, tag.width, tag.height});
}
