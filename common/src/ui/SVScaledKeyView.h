// One key of a scaled surface: the key image (pressed while the key is down) and, on
// keys whose note is the scale's tonic, a mark created the first time it is needed.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/ImageView.h"
#include "ui/SVScaleKeyMarkView.h"

class SVScaledKeyView : public ui::ImageView {
public:
    SVScaledKeyView();
    explicit SVScaledKeyView(const cg::Rect& frame);
    ~SVScaledKeyView() override;

    bool black() const { return black_; }
    void setBlack(bool black);
    bool keyDown() const { return keyDown_; }
    void setKeyDown(bool down);
    bool isKey() const { return isKey_; }
    void setIsKey(bool isKey);
    // The note the key plays (keyboard) or the chord's root (chord pad).
    int64_t noteNumber() const { return noteNumber_; }
    void setNoteNumber(int64_t note) { noteNumber_ = note; }
    // Position of the key in its surface's table.
    int64_t noteIndex() const { return noteIndex_; }
    void setNoteIndex(int64_t index) { noteIndex_ = index; }
    const std::shared_ptr<ui::Image>& keyImage() const { return keyImage_; }
    void setKeyImage(std::shared_ptr<ui::Image> image);
    const std::shared_ptr<ui::Image>& keyOnImage() const { return keyOnImage_; }
    void setKeyOnImage(std::shared_ptr<ui::Image> image);
    // Null until the key first becomes the tonic.
    const std::shared_ptr<SVScaleKeyMarkView>& keymarkView() const { return keymarkView_; }

    // A 6-point square centred horizontally, 22 points above the bottom edge.
    cg::Rect calcKeyMarkFrame() const;
    void layoutSubviews() override;

private:
    bool black_ = false;
    bool keyDown_ = false;
    bool isKey_ = false;
    int64_t noteNumber_ = 0;
    int64_t noteIndex_ = 0;
    std::shared_ptr<ui::Image> keyImage_;
    std::shared_ptr<ui::Image> keyOnImage_;
    std::shared_ptr<SVScaleKeyMarkView> keymarkView_;
};
