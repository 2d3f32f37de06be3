/*
 * Holds the editor's theme and builds its styled views, labels and buttons. The first call that
 * needs a theme value goes through ensureSingleton(), which creates the one factory and has
 * setTheme_() fill in the colours, the font and the two toggle images. The generate functions are
 * layered: the public ones pick size, alignment and colour, while the helpers in the unnamed
 * namespace apply the common font, kern and accessibility settings. Each generate call returns a
 * new object that the caller shares ownership of, whereas the toggle images are shared by all
 * callers.
 */
#include "ui/Q9UIFactory.h"

#include <utility>

namespace {

constexpr const char* kThemeFontName = "Futura";
constexpr const char* kAccessibilityLanguage = "en-US";
// Also enters the inset calculation of generateFootMarkerAt(), so a change here moves that caption
// as well as resizing the function labels.
constexpr double kFunctionLabelFontSize = 10.0;

ui::Color rgba(int red, int green, int blue, double alpha) {
    return ui::Color::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

// Black at 20 % opacity, so a title strip darkens whatever lies beneath it instead of hiding it.
ui::Color titleStripColor() {
    return ui::Color::colorWithWhite(0.0, 0.2);
}

// Marks the view as an element for the screen reader and fixes the spoken language to US English,
// whatever language the user has set. The label is taken by value so that it can be moved on.
void setAccessibility(ui::View& view, std::string label) {
    view.setIsAccessibilityElement(true);
    view.setAccessibilityLabel(std::move(label));
    view.setAccessibilityLanguage(kAccessibilityLanguage);
}

// The title text of group and subgroup headers: the theme's title colour, kern 0.6, read
// out as "<text> section".
void setTitleText(ui::Label& label, const std::string& text, double fontSize) {
    label.setFont(ui::Font::fontWithName(kThemeFontName, fontSize));
    label.setAttributedText({text, 0.6});
    label.setTextColor(Q9UIFactory::titleLabelColor());
    setAccessibility(label, text + " section");
}

// Common base of the function, gray and global labels. It sets the theme's title colour and uses
// the visible text as the spoken label; callers that want something else override it on the
// returned label.
std::shared_ptr<ui::Label> captionLabel(const cg::Rect& frame, const std::string& text,
                                        ui::TextAlignment alignment, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::fontWithName(kThemeFontName, fontSize));
    // Zero means no limit on the number of lines, as in UIKit, so a long caption can wrap within
    // its frame.
    label->setNumberOfLines(0);
    label->setTextAlignment(alignment);
    label->setAttributedText({text, 0.5});
    label->setTextColor(Q9UIFactory::titleLabelColor());
    setAccessibility(*label, text);
    return label;
}

std::shared_ptr<ui::View> barView(const cg::Rect& frame) {
    auto bar = std::make_shared<ui::View>(frame);
    bar->setBackgroundColor(Q9UIFactory::toggleButtonBackgroundColor());
    return bar;
}

} // namespace

Q9UIFactory* Q9UIFactory::ensureSingleton() {
    // Published before the theme is set: the toggle images read the colours set before them.
    static std::unique_ptr<Q9UIFactory> instance;
    // Drawing the toggle images inside setTheme_() calls a colour getter, which enters this
    // function again. That nested call finds the pointer set and returns at once; were it still
    // null, each call would build another factory without end.
    if (!instance) {
        instance.reset(new Q9UIFactory);
        instance->setTheme_();
    }
    return instance.get();
}

void Q9UIFactory::setTheme_() {
    // Alpha 0 makes this colour fully transparent, so its red, green and blue values do not show.
    backgroundColorObject = rgba(32, 36, 41, 0);
    transparentBackgroundColorObject = rgba(255, 255, 255, 0.15);
    knobBackgroundColorObject = rgba(66, 80, 52, 0.6);
    knobTipColorObject = rgba(132, 177, 39, 1);
    // The same colour stands in toggleButtonHighlitedTextColorObject and as a literal in
    // drawToggleButton(); a change of the accent colour has to be made in all three.
    knobColorObject = rgba(216, 255, 134, 1);
    envelopeBackgroundColorObject = rgba(6, 7, 8, 0.4);
    titleLabelColorObject = rgba(255, 255, 255, 0.9);
    subgroupHeaderColorObject = rgba(66, 80, 52, 0.6);
    subgroupBackgroundColorObject = rgba(20, 20, 20, 1);
    subgroupDisableBackgroundColorObject = rgba(7, 7, 7, 1);
    toggleButtonBackgroundColorObject = rgba(66, 80, 52, 0.6);
    toggleButtonTextColorObject = rgba(66, 80, 52, 1);
    toggleButtonHighlitedTextColorObject = rgba(216, 255, 134, 1);
    functionLabelFontObject = ui::Font::fontWithName(kThemeFontName, 12);
    // Keep both images after toggleButtonBackgroundColorObject, which drawToggleButton() reads
    // back through its getter. Made earlier, the off image would be filled with a colour not yet
    // set.
    toggleButtonDefaultOnImageObject = createToggleButtonImage({20, 20}, true);
    toggleButtonDefaultOffImageObject = createToggleButtonImage({20, 20}, false);
}

// Like the getters after it, this returns by value, so a caller gets its own colour object and the
// first call to any of them sets up the whole theme.
ui::Color Q9UIFactory::backgroundColor() {
    return ensureSingleton()->backgroundColorObject;
}
ui::Color Q9UIFactory::transparentBackgroundColor() {
    return ensureSingleton()->transparentBackgroundColorObject;
}
ui::Color Q9UIFactory::knobBackgroundColor() {
    return ensureSingleton()->knobBackgroundColorObject;
}
ui::Color Q9UIFactory::knobTipColor() {
    return ensureSingleton()->knobTipColorObject;
}
ui::Color Q9UIFactory::knobColor() {
    return ensureSingleton()->knobColorObject;
}
ui::Color Q9UIFactory::envelopeBackgroundColor() {
    return ensureSingleton()->envelopeBackgroundColorObject;
}
ui::Color Q9UIFactory::titleLabelColor() {
    return ensureSingleton()->titleLabelColorObject;
}
ui::Color Q9UIFactory::subgroupHeaderColor() {
    return ensureSingleton()->subgroupHeaderColorObject;
}
ui::Color Q9UIFactory::subgroupBackgroundColor() {
    return ensureSingleton()->subgroupBackgroundColorObject;
}
ui::Color Q9UIFactory::subgroupDisableBackgroundColor() {
    return ensureSingleton()->subgroupDisableBackgroundColorObject;
}
ui::Color Q9UIFactory::toggleButtonBackgroundColor() {
    return ensureSingleton()->toggleButtonBackgroundColorObject;
}
ui::Color Q9UIFactory::toggleButtonHighlightedTextColor() {
    return ensureSingleton()->toggleButtonHighlitedTextColorObject;
}
ui::Color Q9UIFactory::toggleButtonTextColor() {
    return ensureSingleton()->toggleButtonTextColorObject;
}
ui::Font Q9UIFactory::functionLabelFont() {
    return ensureSingleton()->functionLabelFontObject;
}
// Hands out the pointer to the one stored image, not a new drawing, so a change made through it
// would show wherever the image is used.
std::shared_ptr<ui::Image> Q9UIFactory::toggleButtonDefaultOnImage() {
    return ensureSingleton()->toggleButtonDefaultOnImageObject;
}
std::shared_ptr<ui::Image> Q9UIFactory::toggleButtonDefaultOffImage() {
    return ensureSingleton()->toggleButtonDefaultOffImageObject;
}

std::shared_ptr<ui::View> Q9UIFactory::generateGroupFrameAt(const cg::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(transparentBackgroundColor());
    view->layer()->setCornerRadius(6);
    return view;
}

std::shared_ptr<ui::View> Q9UIFactory::generateGroupTitleAt(const cg::Rect& frame, const std::string& text) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(titleStripColor());
    // The label's frame is relative to the strip: it starts 12 in from the left and still ends at
    // the strip's right edge. A strip 200 wide gets a label 188 wide.
    auto label = std::make_shared<ui::Label>(cg::Rect{12, 0, frame.width() - 12, frame.height()});
    label->setBackgroundColor(ui::Color::clearColor());
    setTitleText(*label, text, 14);
    view->addSubview(label);
    return view;
}

std::shared_ptr<ui::View> Q9UIFactory::generateSubgroupFrameAt(const cg::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(transparentBackgroundColor());
    return view;
}

// Unlike the group title this needs no separate strip view: the text is centred, so the label can
// fill the frame and carry the strip colour itself.
std::shared_ptr<ui::Label> Q9UIFactory::generateSubgroupTitleAt(const cg::Rect& frame,
                                                                const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(titleStripColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    setTitleText(*label, text, 12);
    return label;
}

std::shared_ptr<ui::Label> Q9UIFactory::generateFunctionLabelAt(const cg::Rect& frame,
                                                                const std::string& text) {
    return generateFunctionLabelAt(frame, text, ui::TextAlignment::Left);
}

std::shared_ptr<ui::Label> Q9UIFactory::generateFunctionLabelAt(const cg::Rect& frame,
                                                                const std::string& text,
                                                                ui::TextAlignment alignment) {
    return captionLabel(frame, text, alignment, kFunctionLabelFontSize);
}

std::shared_ptr<ui::Label> Q9UIFactory::generateGrayFunctionLabelAt(const cg::Rect& frame,
                                                                    const std::string& text) {
    return generateGrayFunctionLabelAt(frame, text, ui::TextAlignment::Left);
}

std::shared_ptr<ui::Label> Q9UIFactory::generateGrayFunctionLabelAt(const cg::Rect& frame,
                                                                    const std::string& text,
                                                                    ui::TextAlignment alignment) {
    auto label = generateFunctionLabelAt(frame, text, alignment);
    // Has to follow the call above, which has already given the label the title colour; white at
    // 0.6 opacity replaces that 0.9.
    label->setTextColor(ui::Color::colorWithWhite(1.0, 0.6));
    return label;
}

std::shared_ptr<ui::Label> Q9UIFactory::generateGlobalLabelAt(const cg::Rect& frame, const std::string& text,
                                                              ui::TextAlignment alignment) {
    return captionLabel(frame, text, alignment, 12);
}

// Draws a bar 2 thick along the bottom and another along the right edge, with a right-aligned
// caption beside the latter. For a frame of 200 by 20 the bars start at y 18 and x 198, the inset
// is 5, and the caption runs from x 115 to 195.
std::shared_ptr<ui::View> Q9UIFactory::generateFootMarkerAt(const cg::Rect& frame, const std::string& text) {
    const double width = frame.width();
    const double height = frame.height();
    auto view = std::make_shared<ui::View>(frame);
    view->addSubview(barView({0, height - 2, width, 2}));
    view->addSubview(barView({width - 2, 0, 2, height}));
    // The caption sits as far from the vertical bar as its text sits from the bottom one.
    const int inset = static_cast<int>((height - kFunctionLabelFontSize) / 2);
    // The caption is always 80 wide, so in a frame narrower than 80 plus the inset it starts left
    // of the frame.
    view->addSubview(
        generateFunctionLabelAt({width - 80 - inset, 0, 80, height}, text, ui::TextAlignment::Right));
    return view;
}

// Positions are fixed and ignore the size of the frame: captions 22 wide start every 21, so the
// row needs a width of 85 and a height of 12.
std::shared_ptr<ui::View> Q9UIFactory::generateADSRLabelAt(const cg::Rect& frame) {
    static constexpr struct {
        const char* text;
        const char* spoken;
        double x;
    } kCaptions[] = {{"A", "attack", 0}, {"D", "decay", 21}, {"S", "sustain", 42}, {"R", "release", 63}};
    auto view = std::make_shared<ui::View>(frame);
    for (const auto& caption : kCaptions) {
        auto label = generateFunctionLabelAt({caption.x, 0, 22, 12}, caption.text, ui::TextAlignment::Center);
        // Replaces the single letter that the label was given as its spoken text, so it must come
        // after the label is made.
        label->setAccessibilityLabel(caption.spoken);
        view->addSubview(label);
    }
    return view;
}

// The title takes the knob colour on the toggle background, which ties these buttons to two theme
// entries: changing either for knobs or toggles also changes them here.
std::shared_ptr<ui::Button> Q9UIFactory::generateTitledButtonAt(const cg::Rect& frame,
                                                                const std::string& text, double fontSize) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System, frame);
    button->setBackgroundColor(toggleButtonBackgroundColor());
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    button->setUserInteractionEnabled(true);
    button->titleLabel()->setFont(ui::Font::fontWithName(kThemeFontName, fontSize));
    button->setTitle(text, ui::ControlState::Normal);
    button->setTitleColor(knobColor(), ui::ControlState::Normal);
    setAccessibility(*button, text);
    return button;
}

std::shared_ptr<ui::Button> Q9UIFactory::generateFxButtonAt(const cg::Rect& frame, const std::string& text) {
    return generateTitledButtonAt(frame, text, 14);
}

void Q9UIFactory::drawToggleButton(cg::Context& context, cg::Size size, bool isOn) {
    // Saving and restoring the graphics state keeps the colours and line width set here from
    // leaking into later drawing in the same context.
    context.saveGState();
    context.setStrokeColor(ui::Color::blackColor());
    context.setFillColor(toggleButtonBackgroundColor());
    context.setLineWidth(0);
    const cg::Rect square{0, 0, size.width, size.height};
    context.fillRect(square);
    context.strokeRect(square);
    // The on state is painted over the off state. Its colour is opaque, so nothing of the 0.6
    // alpha fill below shows through.
    if (isOn) {
        context.setFillColor(rgba(216, 255, 134, 1));
        context.fillRect(square);
    }
    context.restoreGState();
}

std::shared_ptr<ui::Image> Q9UIFactory::createToggleButtonImage(cg::Size size, bool isOn) {
    // The block captures size and isOn by reference, so it is valid only while this call is
    // running and must not be kept for later redraws.
    return ui::Image::imageWithSize(size, 0, false,
                                    [&](cg::Context& context) { drawToggleButton(context, size, isOn); });
}
