#include "PalvioAUv3/PalvioPickerSection.h"

#include <algorithm>
#include <cctype>

#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioAUv3/PalvioModMatrix.h"
#include "plugin/CParameter.h"
#include "ui/Font.h"
#include "ui/SVPalvioEffectKnob.h"

namespace {

using ParamRec = PalvioAUv3ViewController::ParamRec;
constexpr int kMatrixButton = PalvioAUv3ViewController::kMatrixButton;

// Source before destination in each row; the size field is the row.
const ParamRec kMatrixRows[] = {
    {32, kMatrixButton, 0, "MOD MATRIX A SOURCE", {534, 31, 76, 37}},
    {33, kMatrixButton, 0, "MOD MATRIX A DEST", {616, 31, 76, 37}},
    {35, kMatrixButton, 1, "MOD MATRIX B SOURCE", {534, 75, 76, 37}},
    {36, kMatrixButton, 1, "MOD MATRIX B DEST", {616, 75, 76, 37}},
    {38, kMatrixButton, 2, "MOD MATRIX C SOURCE", {534, 119, 76, 37}},
    {39, kMatrixButton, 2, "MOD MATRIX C DEST", {616, 119, 76, 37}},
    {41, kMatrixButton, 3, "MOD MATRIX D SOURCE", {534, 163, 76, 37}},
    {42, kMatrixButton, 3, "MOD MATRIX D DEST", {616, 163, 76, 37}},
};

constexpr double kEditX[] = {279, 331, 391, 444};

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string captionOr(std::string caption, int knob) {
    return caption.empty() ? std::string(PalvioPickerSection::kNoCaption[knob]) : caption;
}

} // namespace

PalvioPickerSection::PalvioPickerSection(SorvikInstrumentEditorController& editor, PalvioUILayout& layout,
                                         velmar::pelk::SampleLibrary* fxLibrary,
                                         velmar::pelk::SampleLibrary* modMatrixSrcLibrary,
                                         velmar::pelk::SampleLibrary* modMatrixDestLibrary)
    : editor_(editor), layout_(layout), fxLibrary_(fxLibrary), modMatrixSrcLibrary_(modMatrixSrcLibrary),
      modMatrixDestLibrary_(modMatrixDestLibrary) {}

std::shared_ptr<ui::Image> PalvioPickerSection::transparentImage() {
    return ui::Image::imageWithSize({1, 1}, 1.0, false, [](cg::Context&) {});
}

std::shared_ptr<ui::Button> PalvioPickerSection::makeListButton_(const cg::Rect& frame,
                                                                 const std::shared_ptr<ui::Image>& background,
                                                                 ui::Control::Action action) const {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System, frame);
    button->titleLabel()->setFont(ui::Font::fontWithName(kFontName, 9));
    button->titleLabel()->setClipsToBounds(false);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setBackgroundImage(background, ui::ControlState::Normal);
    button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
    return button;
}

void PalvioPickerSection::storeControl_(const std::shared_ptr<ui::View>& control, int index) {
    // A control beyond the engine's macro parameters is not bound and gets no updates.
    auto& table = layout_.uiControls();
    if (index >= 0 && size_t(index) < table.size())
        table[size_t(index)] = control;
}

void PalvioPickerSection::setupEffectControls(ui::View& baseView) {
    const std::shared_ptr<ui::Image> background = transparentImage();
    const std::pair<int, cg::Rect> typeButtons[] = {{kEffect1Type, {283, 250, 92, 20}},
                                                    {kEffect2Type, {397, 250, 92, 20}}};
    for (const auto& [parameter, frame] : typeButtons) {
        auto button =
            makeListButton_(frame, background, [this](ui::Control& s) { effectTypeButtonPushed(s); });
        baseView.addSubview(button);
        button->setTag(parameter);
        storeControl_(button, parameter);
    }

    SorvikInstrumentEditorController* editor = &editor_;
    for (size_t i = 0; i < kEffectEdits.size(); ++i) {
        const int parameter = kEffectEdits[i];
        auto knob = std::make_shared<SVPalvioEffectKnob>(cg::Rect(kEditX[i], 288, 49, 49));
        knob->setHoleRadius(33);
        knob->setKnobBackgroundColor(ui::Color::greenColor());
        knob->setKnobResolution(int64_t(editor_.getMacroParameterResolution(parameter)));
        knob->addTarget(
            [editor](ui::Control& s) {
                editor->continuousControlTouchDown(s);
                editor->controlTouched(s);
            },
            ui::ControlEvents::TouchDown);
        knob->addTarget([editor](ui::Control& s) { editor->continuousControlTouchUp(s); },
                        ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                            ui::ControlEvents::TouchCancel);
        knob->addTarget([editor](ui::Control& s) { editor->controlValueChanged(s); },
                        ui::ControlEvents::ValueChanged);
        baseView.addSubview(knob);
        knob->setTag(parameter);
        storeControl_(knob, parameter);
    }

    std::shared_ptr<ui::Label> labels[4];
    for (size_t i = 0; i < 4; ++i) {
        auto label = std::make_shared<ui::Label>(cg::Rect(kEditX[i], 319, 49, 49));
        label->setFont(ui::Font::fontWithName(kFontName, 9));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::whiteColor());
        label->setBackgroundColor(ui::Color::clearColor());
        label->setAdjustsFontSizeToFitWidth(true);
        baseView.addSubview(label);
        labels[i] = std::move(label);
    }
    layout_.setEffect1EditLabel1(labels[0]);
    layout_.setEffect1EditLabel2(labels[1]);
    layout_.setEffect2EditLabel1(labels[2]);
    layout_.setEffect2EditLabel2(labels[3]);
}

void PalvioPickerSection::setupModMatrixControls(ui::View& page) {
    const std::shared_ptr<ui::Image> background = transparentImage();
    for (size_t i = 0; i < std::size(kMatrixRows); ++i) {
        const ParamRec& row = kMatrixRows[i];
        const bool source = i % 2 == 0;
        auto button = makeListButton_(row.frame, background, [this, source](ui::Control& s) {
            if (source)
                modMatrixSourceButtonPushed(s);
            else
                modMatrixDestButtonPushed(s);
        });
        page.addSubview(button);
        button->setTag(row.parameter);
        storeControl_(button, row.parameter);
    }
}

std::shared_ptr<AUv3ParamListViewController>
PalvioPickerSection::makePicker_(ui::Control& sender, velmar::pelk::SampleLibrary* list) {
    if (!editor_.getPlugin())
        return nullptr;
    // A push while a picker is open only closes it. The platform takes the popover away at
    // once, so a closed popover is what stops this push, not a presentation still running.
    if (editor_.dismissPopover(true) || editor_.isPresenting())
        return nullptr;
    auto picker = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    picker->setDatasource(list);
    picker->setAudioUnit(editor_.audioUnit());
    picker->setTargetParameterIndex(int(sender.tag()));
    return picker;
}

void PalvioPickerSection::effectTypeButtonPushed(ui::Control& sender) {
    auto picker = makePicker_(sender, fxLibrary_);
    if (!picker)
        return;
    picker->setTitle("Effect");
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({140, 320});
    editor_.presentPopover(navigation, sender);
}

void PalvioPickerSection::modMatrixSourceButtonPushed(ui::Control& sender) {
    openMatrixPicker_(sender, true);
}

void PalvioPickerSection::modMatrixDestButtonPushed(ui::Control& sender) {
    openMatrixPicker_(sender, false);
}

void PalvioPickerSection::openMatrixPicker_(ui::Control& sender, bool source) {
    auto picker = makePicker_(sender, source ? modMatrixSrcLibrary_ : modMatrixDestLibrary_);
    if (!picker)
        return;
    const std::string letter = matrixRowLetter(int(sender.tag()));
    picker->setTitle(source ? "Matrix " + letter + " Source" : "Matrix " + letter + " Destination");
    // The bar shows the title in the picker's navigation item.
    picker->navigationItem().setTitle(picker->title());
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setPreferredContentSize(source ? cg::Size{180, 350} : cg::Size{200, 790});
    editor_.presentPopover(navigation, sender);
}

std::string PalvioPickerSection::matrixRowLetter(int parameter) {
    static const char* const letters[] = {"A", "B", "C", "D"};
    for (size_t row = 0; row < 4; ++row)
        if (parameter == kMatrixSources[row] || parameter == kMatrixDestinations[row])
            return letters[row];
    return {};
}

int PalvioPickerSection::selectedEntry(velmar::pelk::SampleLibrary& list, float value) {
    const int count = list.numberOfSamples();
    if (count <= 0)
        return -1;
    return list.getIndexForSample(CParameter::QuantizeToInt(value, count, 0));
}

std::shared_ptr<ui::Button> PalvioPickerSection::buttonAt_(int index) {
    const auto& table = layout_.uiControls();
    if (index < 0 || size_t(index) >= table.size())
        return nullptr;
    return std::dynamic_pointer_cast<ui::Button>(table[size_t(index)]);
}

void PalvioPickerSection::updateEffectButton() {
    if (!editor_.getPlugin() || !fxLibrary_)
        return;
    struct Slot {
        int type;
        std::shared_ptr<ui::Label> caption1;
        std::shared_ptr<ui::Label> caption2;
    };
    const Slot slots[] = {{kEffect1Type, layout_.effect1EditLabel1(), layout_.effect1EditLabel2()},
                          {kEffect2Type, layout_.effect2EditLabel1(), layout_.effect2EditLabel2()}};
    for (const Slot& slot : slots) {
        const int entry = selectedEntry(*fxLibrary_, editor_.getMacroParameter(slot.type));
        if (entry < 0)
            continue;
        if (auto button = buttonAt_(slot.type))
            button->setTitle(upperCase(fxLibrary_->getSampleName(entry)), ui::ControlState::Normal);
        if (slot.caption1)
            slot.caption1->setText(captionOr(fxLibrary_->getSampleInfo(entry, 0), 0));
        if (slot.caption2)
            slot.caption2->setText(captionOr(fxLibrary_->getSampleInfo(entry, 1), 1));
    }
}

void PalvioPickerSection::updateModMatrixButton() {
    if (!editor_.getPlugin())
        return;
    updateMatrixTitles_(kMatrixSources, modMatrixSrcLibrary_);
    updateMatrixTitles_(kMatrixDestinations, modMatrixDestLibrary_);
}

void PalvioPickerSection::updateMatrixTitles_(const std::array<int, 4>& parameters,
                                              velmar::pelk::SampleLibrary* list) {
    if (!list)
        return;
    auto* matrix = dynamic_cast<velmar::pelk::PalvioModMatrix*>(list);
    const int count = list->numberOfSamples();
    for (const int parameter : parameters) {
        const int entry = selectedEntry(*list, editor_.getMacroParameter(parameter));
        if (entry < 0 || entry >= count)
            continue;
        const std::string name = matrix ? matrix->getShortSampleName(entry) : list->getSampleName(entry);
        if (auto button = buttonAt_(parameter))
            button->setTitle(upperCase(name), ui::ControlState::Normal);
    }
}
