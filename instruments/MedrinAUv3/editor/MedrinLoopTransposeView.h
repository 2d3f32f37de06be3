#pragma once

// A miniature two-octave keyboard marking the edited loop's transpose, -12 to +12: the
// selected key is drawn as a checkered frame (outlined in place of a black key).

#include <map>
#include <memory>
#include <vector>

#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class MedrinLoopTransposeView : public ui::View {
public:
    explicit MedrinLoopTransposeView(const cg::Rect& frame);

    int transpose() const { return transpose_; }
    void setTranspose(int transpose);
    void updateCurrentSelectedKey();
    const ui::Color& keyboardColor() const { return keyboardColor_; }
    void setKeyboardColor(const ui::Color& color);
    std::shared_ptr<ui::ImageView> createBackgroundImage() const;
    bool isBlackKey() const { return isBlackKey(transpose_); }
    static bool isBlackKey(int transpose);

    const std::shared_ptr<ui::View>& currentSelectedKey() const { return currentSelectedKey_; }
    const std::vector<cg::Rect>& keyRects() const { return keyRects_; }
    const std::map<int, std::shared_ptr<ui::View>>& blackKeys() const { return blackKeys_; }

private:
    int transpose_ = 0;
    ui::Color keyboardColor_ = ui::Color::blackColor();
    std::shared_ptr<ui::View> currentSelectedKey_;
    std::vector<cg::Rect> keyRects_;
    std::map<int, std::shared_ptr<ui::View>> blackKeys_;
};
