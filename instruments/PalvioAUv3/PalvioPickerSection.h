#pragma once

// The Palvio panel's list-choice controls: the two effect slots (a type button over two
// edit knobs with their captions) and the modulation matrix's source and destination
// buttons. A button is titled with the entry its macro parameter selects; pushing it
// opens the list picker for that parameter in a popover, and the picker writes the
// parameter itself. Titles and captions are rewritten from the engine's values when the
// editor asks (on appearance and on the engine's reports). Main thread only.

#include <array>
#include <memory>
#include <string>

#include "PalvioAUv3/PalvioUILayout.h"
#include "plugin/SampleLibrary.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/View.h"

class PalvioPickerSection {
public:
    static constexpr int kEffect1Type = 44;
    static constexpr int kEffect2Type = 47;
    static constexpr std::array<int, 4> kEffectEdits{45, 46, 48, 49};
    static constexpr std::array<int, 4> kMatrixSources{32, 35, 38, 41};
    static constexpr std::array<int, 4> kMatrixDestinations{33, 36, 39, 42};
    // Shown under the first and second edit knob when the effect leaves it unused.
    static constexpr const char* kNoCaption[2] = {"EDIT 1", "EDIT 2"};
    static constexpr const char* kFontName = "AvenirNext-DemiBold";

    // The editor is the road to the engine and presents the pickers; the layout receives
    // the controls and captions. The lists are the editor's and must outlive the section;
    // the matrix lists give the buttons their short names when they are `PalvioModMatrix`.
    PalvioPickerSection(SorvikInstrumentEditorController& editor, PalvioUILayout& layout,
                        velmar::pelk::SampleLibrary* fxLibrary,
                        velmar::pelk::SampleLibrary* modMatrixSrcLibrary,
                        velmar::pelk::SampleLibrary* modMatrixDestLibrary);

    // Type buttons, edit knobs and captions, on the base view.
    void setupEffectControls(ui::View& baseView);
    // The eight matrix buttons, on the Mod page.
    void setupModMatrixControls(ui::View& page);

    // A 1 x 1 image that draws nothing: the system buttons show no background of their own.
    static std::shared_ptr<ui::Image> transparentImage();

    void effectTypeButtonPushed(ui::Control& sender);
    void modMatrixSourceButtonPushed(ui::Control& sender);
    void modMatrixDestButtonPushed(ui::Control& sender);

    void updateEffectButton();
    void updateModMatrixButton();

    // "A".."D" for the matrix row of a source or destination parameter; "" for any other.
    static std::string matrixRowLetter(int parameter);
    // The list index of the entry a normalised list-choice value selects; -1 for an empty list.
    static int selectedEntry(velmar::pelk::SampleLibrary& list, float value);

private:
    std::shared_ptr<ui::Button> makeListButton_(const cg::Rect& frame,
                                                const std::shared_ptr<ui::Image>& background,
                                                ui::Control::Action action) const;
    void storeControl_(const std::shared_ptr<ui::View>& control, int index);
    // The picker over `list` bound to the sender's parameter; null while the editor cannot open one.
    std::shared_ptr<AUv3ParamListViewController> makePicker_(ui::Control& sender,
                                                             velmar::pelk::SampleLibrary* list);
    void openMatrixPicker_(ui::Control& sender, bool source);
    std::shared_ptr<ui::Button> buttonAt_(int index);
    void updateMatrixTitles_(const std::array<int, 4>& parameters, velmar::pelk::SampleLibrary* list);

    SorvikInstrumentEditorController& editor_;
    PalvioUILayout& layout_;
    velmar::pelk::SampleLibrary* fxLibrary_ = nullptr;
    velmar::pelk::SampleLibrary* modMatrixSrcLibrary_ = nullptr;
    velmar::pelk::SampleLibrary* modMatrixDestLibrary_ = nullptr;
};
