// A control with a title, an image and a background image per control state. A state
// without its own value shows the normal one. System buttons draw their images in the
// tint colour and fade while highlighted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

// System changes three things: the default title colour, template rendering of the image with its
// grey when disabled, and the fade while highlighted.
enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    Button(ButtonType type, const cg::Rect& frame);
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state);
    Color titleColorForState(ControlState state) const;
    void setImage(std::shared_ptr<Image> image, ControlState state);
    std::shared_ptr<Image> imageForState(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state);
    std::shared_ptr<Image> backgroundImageForState(ControlState state) const;

    // Resolved from the tables at the time of the call, so a title is returned even while the
    // title label is hidden.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Text, colour, alpha and the hidden flag set directly on this label last until the next
    // updateContent_, which writes them all; the font is set once in the constructor and stays.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // A button whose title is only data: its title label stays hidden whatever the title.
    bool isTitleHidden() const { return titleHidden_; }
    void setTitleHidden(bool hidden);
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    cg::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const cg::EdgeInsets& insets);
    cg::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const cg::EdgeInsets& insets);
    cg::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void tintColorDidChange() override;

    void layoutSubviews() override;
    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    // Returns a copy, or nothing when neither the state, its parts nor normal has an entry.
    template <typename T> static std::optional<T> lookup_(const std::map<uint32_t, T>& table, ControlState state);
    void updateContent_();

    ButtonType type_ = ButtonType::Custom;
    std::map<uint32_t, std::string> titles_;
    std::map<uint32_t, Color> titleColors_;
    // Holds no null pointers, as the setter erases the entry instead; the same goes for the
    // background images.
    std::map<uint32_t, std::shared_ptr<Image>> images_;
    std::map<uint32_t, std::shared_ptr<Image>> backgroundImages_;
    // Made by the member initialiser, so the constructor body can already configure it and add it
    // as a subview.
    std::shared_ptr<Label> titleLabel_ = std::make_shared<Label>();
    bool titleHidden_ = false;
    std::shared_ptr<ImageView> imageView_ = std::make_shared<ImageView>();
    // These shrink the area in which image and title are placed and enlarge the result of
    // sizeThatFits; the two below adjust the frames once placed.
    cg::EdgeInsets contentInsets_;
    cg::EdgeInsets titleInsets_;
    cg::EdgeInsets imageInsets_;
};

} // namespace ui
