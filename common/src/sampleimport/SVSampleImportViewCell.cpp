/*
 * Builds a table row with a play button beside a title, passes button taps to the delegate and
 * swaps the button's image when setState is called; a tap changes no state here.
 */
#include "sampleimport/SVSampleImportViewCell.h"

#include "ui/Image.h"

SVSampleImportViewCell::SVSampleImportViewCell(std::string reuseIdentifier, bool isiPhone)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)), isiPhone_(isiPhone) {
    auto left = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    left->setBackgroundColor(ui::Color::clearColor());
    left->addTarget([this](ui::Control&) { playButtonPushed(); }, ui::ControlEvents::TouchUpInside);
    auto main = std::make_shared<ui::Label>();
    main->setFont(ui::Font::systemFontOfSize(15));
    main->setTextAlignment(ui::TextAlignment::Left);
    main->setTextColor(ui::Color::blackColor());
    auto sub = std::make_shared<ui::Label>();
    sub->setFont(ui::Font::systemFontOfSize(11));
    sub->setTextColor(ui::Color::grayColor());
    contentView()->addSubview(left);
    contentView()->addSubview(main);
    contentView()->addSubview(sub);
    // The content view keeps the subviews alive; these members are weak, so later code must lock
    // them and cope with null.
    left_ = left;
    main_ = main;
    sub_ = sub;
}

void SVSampleImportViewCell::setState(int state) {
    // Setting the same state again returns before the image is looked up.
    if (state == state_)
        return;
    state_ = state;
    auto left = left_.lock();
    if (!left)
        return;
    const char* name = state == kStatePlaying ? "dbplay_on" : "dbplay";
    auto image = ui::Image::imageNamed(name);
    // Template rendering draws the image in the tint colour, ignoring its own colours; an image
    // that isn't found clears the button.
    left->setImage(image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr,
                   ui::ControlState::Normal);
    if (auto main = main_.lock()) {
        main->setTextAlignment(ui::TextAlignment::Left);
        main->setTextColor(ui::Color::blackColor());
    }
}

void SVSampleImportViewCell::playButtonPushed() {
    if (delegate_)
        delegate_->sampleImportCellPlayButtonPushed(*this);
}

void SVSampleImportViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const cg::Rect b = contentView()->bounds();
    const double width = isiPhone_ ? kPhoneButtonWidth : kButtonWidth;
    if (auto left = left_.lock())
        left->setFrame({0, 0, width, b.height()});
    // The title takes what the button and a 10-point gap leave: with a 60-point button in a
    // 320-point row it's 250 wide. The clamp prevents a negative width in narrower rows.
    if (auto main = main_.lock())
        main->setFrame({width + 10, 0, std::max(0.0, b.width() - width - 10), b.height()});
    if (auto sub = sub_.lock())
        sub->setFrame({width + 10, b.height(), 0, 0});
}
