// The colour theme of the workstation's editor and the standard views it is built from
// (group and subgroup frames and titles, function labels, ADSR captions, titled buttons,
// toggle images). One process-wide instance holds the theme, made on first use; the views
// are returned on their own, added to no superview. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "graphics/Context.h"
#include "graphics/Geometry.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

class Q9UIFactory {
public:
    // The instance, made with its theme when there is none yet; every getter calls it.
    static Q9UIFactory* ensureSingleton();

    static ui::Color backgroundColor();
    static ui::Color transparentBackgroundColor();
    static ui::Color knobBackgroundColor();
    static ui::Color knobTipColor();
    static ui::Color knobColor();
    static ui::Color envelopeBackgroundColor();
    static ui::Color titleLabelColor();
    static ui::Color subgroupHeaderColor();
    static ui::Color subgroupBackgroundColor();
    static ui::Color subgroupDisableBackgroundColor();
    static ui::Color toggleButtonBackgroundColor();
    static ui::Color toggleButtonHighlightedTextColor();
    static ui::Color toggleButtonTextColor();
    static ui::Font functionLabelFont();
    static std::shared_ptr<ui::Image> toggleButtonDefaultOnImage();
    static std::shared_ptr<ui::Image> toggleButtonDefaultOffImage();

    static std::shared_ptr<ui::View> generateGroupFrameAt(const cg::Rect& frame);
    // A darkened strip holding the title, inset 12 points from the left.
    static std::shared_ptr<ui::View> generateGroupTitleAt(const cg::Rect& frame, const std::string& text);
    static std::shared_ptr<ui::View> generateSubgroupFrameAt(const cg::Rect& frame);
    static std::shared_ptr<ui::Label> generateSubgroupTitleAt(const cg::Rect& frame, const std::string& text);
    static std::shared_ptr<ui::Label> generateFunctionLabelAt(const cg::Rect& frame, const std::string& text);
    static std::shared_ptr<ui::Label> generateFunctionLabelAt(const cg::Rect& frame, const std::string& text,
                                                              ui::TextAlignment alignment);
    static std::shared_ptr<ui::Label> generateGrayFunctionLabelAt(const cg::Rect& frame,
                                                                  const std::string& text);
    static std::shared_ptr<ui::Label>
    generateGrayFunctionLabelAt(const cg::Rect& frame, const std::string& text, ui::TextAlignment alignment);
    static std::shared_ptr<ui::Label> generateGlobalLabelAt(const cg::Rect& frame, const std::string& text,
                                                            ui::TextAlignment alignment);
    // Bars along the bottom and right edges and a right-aligned caption before the corner.
    static std::shared_ptr<ui::View> generateFootMarkerAt(const cg::Rect& frame, const std::string& text);
    // The captions "A", "D", "S", "R" side by side.
    static std::shared_ptr<ui::View> generateADSRLabelAt(const cg::Rect& frame);
    static std::shared_ptr<ui::Button> generateTitledButtonAt(const cg::Rect& frame, const std::string& text,
                                                              double fontSize);
    static std::shared_ptr<ui::Button> generateFxButtonAt(const cg::Rect& frame, const std::string& text);

    // The toggle's square in the toggle background colour, lit when on.
    static void drawToggleButton(cg::Context& context, cg::Size size, bool isOn);
    // The toggle drawn into a transparent image of `size` points at the screen's scale.
    static std::shared_ptr<ui::Image> createToggleButtonImage(cg::Size size, bool isOn);

    ui::Color backgroundColorObject;
    ui::Color transparentBackgroundColorObject;
    ui::Color knobBackgroundColorObject;
    ui::Color knobTipColorObject;
    ui::Color knobColorObject;
    ui::Color envelopeBackgroundColorObject;
    ui::Color titleLabelColorObject;
    ui::Color subgroupHeaderColorObject;
    ui::Color subgroupBackgroundColorObject;
    ui::Color subgroupDisableBackgroundColorObject;
    ui::Color toggleButtonBackgroundColorObject;
    ui::Color toggleButtonTextColorObject;
    ui::Color toggleButtonHighlitedTextColorObject;
    ui::Font functionLabelFontObject;
    std::shared_ptr<ui::Image> toggleButtonDefaultOnImageObject;
    std::shared_ptr<ui::Image> toggleButtonDefaultOffImageObject;

private:
    Q9UIFactory() = default;
    void setTheme_();
};
