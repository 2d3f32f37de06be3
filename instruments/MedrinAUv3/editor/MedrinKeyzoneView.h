#pragma once

// The strip above the on-screen keyboard: for every key of the shown octave what it does
// in the loop player (transpose keys, one-shot and stop, loops 1 to 8, slices), an upper
// word (or a dashed line) over a lower number.

#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/View.h"

class MedrinKeyzoneView : public ui::View {
public:
    MedrinKeyzoneView() : MedrinKeyzoneView(cg::Rect{}) {}
    explicit MedrinKeyzoneView(const cg::Rect& frame);

    int bottomKey() const { return bottomKey_; }
    void setBottomKey(int key);
    int numKeys() const { return numKeys_; }
    // Keeps one cell more than the scale's steps: the octave's closing key.
    void setNumKeys(int count);
    double keyWidth() const { return keyWidth_; }
    void setKeyWidth(double width) { keyWidth_ = width; }
    void updateText();

    const std::vector<std::shared_ptr<ui::Label>>& topLine() const { return topLine_; }
    const std::vector<std::shared_ptr<ui::Label>>& bottomLine() const { return bottomLine_; }
    // The (upper, lower) texts of key i with the strip starting at `bottomKey`; `dashes`
    // fills an upper cell without a word.
    static std::pair<std::string, std::string> keyTexts(int bottomKey, int i, const std::string& dashes);

private:
    int bottomKey_ = 0;
    int numKeys_ = 0;
    double keyWidth_ = 10;
    std::vector<std::shared_ptr<ui::Label>> topLine_;
    std::vector<std::shared_ptr<ui::Label>> bottomLine_;
};
