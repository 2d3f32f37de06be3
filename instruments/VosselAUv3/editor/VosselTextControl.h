#pragma once

// A numeric text field of the Vossel screen, edited by vertical drags and quick flicks; a
// long press returns it to its default. Controls of four steps or fewer cycle on each tap.
// The text comes from a text source asked with the control's tag and width.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "VosselControl.h"
#include "VosselTextLabel.h"
#include "ui/LongPressGestureRecognizer.h"

class VosselTextControl : public VosselControl {
public:
    using TextSource = std::function<std::string(int64_t tag, int64_t numberOfCharacters)>;

    explicit VosselTextControl(const cg::Rect& frame = {});

    void setTarget(TextSource source) { textSource_ = std::move(source); }
    void setImage(std::shared_ptr<ui::Image> image) { textLabel_->setImage(std::move(image)); }
    void setColor(uint32_t color) { textLabel_->setColor(color); }
    void setBackgroundColor(std::optional<ui::Color> color) override;
    void setTextEdgeInsets(const cg::EdgeInsets& insets);
    void setSelected(bool selected) override;
    int64_t numberOfCharacters() const { return numberOfCharacters_; }
    void setNumberOfCharacters(int64_t n) { numberOfCharacters_ = n; }
    const std::shared_ptr<VosselTextLabel>& textLabel() const { return textLabel_; }
    bool isTracking() const override { return dragging_; }

    // Next step, wrapping from the last to the first.
    void increment();
    // The recogniser's action: touch down, then the default value.
    void longPressed();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void updateLabel_();

    int64_t numberOfCharacters_ = 0;
    std::shared_ptr<VosselTextLabel> textLabel_;
    TextSource textSource_;
    ui::Color bgColor_ = ui::Color::clearColor();
    cg::EdgeInsets textEdgeInsets_{};
    std::unique_ptr<ui::LongPressGestureRecognizer> longPress_;
};
