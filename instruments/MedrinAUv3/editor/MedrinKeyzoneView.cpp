/*
 * Builds the strip's two rows of labels from the bottom key, the key count and the key width. Both
 * setters here end in updateText, which throws the old labels away and makes new ones with the
 * words from keyTexts. No labels exist until a key count is set.
 */
#include "MedrinKeyzoneView.h"

#include "graphics/Context.h"
#include "ui/Font.h"

namespace {
const ui::Color kOrange(230 / 255.0, 143 / 255.0, 4 / 255.0, 1);
}

MedrinKeyzoneView::MedrinKeyzoneView(const cg::Rect& frame) : ui::View(frame) { setClipsToBounds(true); }

void MedrinKeyzoneView::setBottomKey(int key) {
    bottomKey_ = key;
    updateText();
}

// A scale of 12 steps gives 13 cells, and a strip 650 wide then has cells of 50. The width is
// taken from the frame now, so call this again after a resize. `count` must not be negative, since
// -1 would make the divisor 0.
void MedrinKeyzoneView::setNumKeys(int count) {
    numKeys_ = count + 1;
    keyWidth_ = frame().width() / double(numKeys_);
    updateText();
}

std::pair<std::string, std::string> MedrinKeyzoneView::keyTexts(int bottomKey, int i, const std::string& dashes) {
    const int note = bottomKey + i;
    switch (bottomKey) {
    case 0: return {i == 6 ? "TRANS" : dashes, std::to_string(i - 12)};
    case 12: return {i == 6 ? "TRANS" : dashes, i == 0 ? "0" : "+" + std::to_string(i)};
    // This octave mixes roles: i = 3 is note 27, stop; i = 4 to 11 are loops 1 to 8; i = 12 is
    // note 36, slice 1.
    case 24: {
        std::string upper = dashes;
        if (i <= 1)
            upper = " ";
        else if (i == 2)
            upper = "ONE";
        else if (i == 7)
            upper = "LOOP";
        else if (i == 12)
            upper = "SLICE";
        std::string lower;
        if (i <= 1)
            lower = " ";
        else if (i == 2)
            lower = "SHOT";
        else if (i == 3)
            lower = "STOP";
        else if (i <= 11)
            lower = std::to_string(i - 3);
        else
            lower = std::to_string(i - 11);
        return {upper, lower};
    }
    default:
        // Slice numbers count from 1 at note 36: note 48 shows 13 and note 127 shows 92. From 128
        // on there is no slice, only a dash.
        return {i == 6 ? "SLICE" : dashes, note - 36 < 92 ? std::to_string(note - 35) : "-"};
    }
}

void MedrinKeyzoneView::updateText() {
    // The strip still holds the labels as subviews, so they must be taken out before the vectors
    // are cleared; otherwise old and new texts would overlap.
    for (const auto& label : topLine_)
        label->removeFromSuperview();
    for (const auto& label : bottomLine_)
        label->removeFromSuperview();
    topLine_.clear();
    bottomLine_.clear();
    const ui::Font font = ui::Font::fontWithName("pixelmix", 8);
    const double dashWidth = cg::Context::measureText("-", font.textAttributes()).width;
    // Whole dashes that fit in a key, at least one: 50 / 6 gives 8.
    const int count = dashWidth > 0 ? std::max(1, int(keyWidth_ / dashWidth)) : 1;
    const std::string dashes(size_t(count), '-');
    const double h = frame().height();
    for (int i = 0; i < numKeys_; ++i) {
        const auto [upper, lower] = keyTexts(bottomKey_, i, dashes);
        auto top = std::make_shared<ui::Label>(cg::Rect{keyWidth_ * i, 0, keyWidth_, h / 2});
        // Reaches from h/4 to 5h/4, which puts its middle at 3h/4; the constructor's clipping cuts
        // off the overhang.
        auto bottom = std::make_shared<ui::Label>(cg::Rect{keyWidth_ * i, h / 4, keyWidth_, h});
        for (const auto& [label, text] : {std::pair{top, upper}, std::pair{bottom, lower}}) {
            label->setText(text);
            label->setFont(font);
            label->setTextColor(kOrange);
            label->setTextAlignment(ui::TextAlignment::Center);
            addSubview(label);
        }
        // One line, its tail cut off (an ellipsis) where the word is wider than the key.
        top->setNumberOfLines(1);
        topLine_.push_back(top);
        bottomLine_.push_back(bottom);
    }
}
