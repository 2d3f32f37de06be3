// A one-line text entry. Tapping it (or becomeFirstResponder) starts editing; while
// editing, insertText and deleteBackward stand for the keyboard, and pressReturnKey
// for its return key, which asks the delegate. One field edits at a time.
#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace ui {

class TextField;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control {
public:
    TextField();
    explicit TextField(const cg::Rect& frame);
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    TextFieldDelegate* delegate() const { return delegate_; }
    // Not owned: the owner outlives the field or clears the delegate.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // The field editing now, if any.
    static TextField* currentFirstResponder();

    // The keyboard. Typing and deleting do nothing unless the field is editing.
    void insertText(const std::string& text);
    void deleteBackward();
    // Asks the delegate; when it agrees, sends EditingDidEndOnExit and, when someone
    // listens for that, ends editing. Returns the delegate's answer.
    bool pressReturnKey();

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

    static constexpr double kTextInset = 7.0;

private:
    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

} // namespace ui
