#pragma once

// The Zentor editor: twelve trigger pads that play the parts 0..11 and choose the part the
// controls edit; a window of four pages ("1" and "2" the part's sliders and switches, "Fx"
// the effect, "Info" the current cartridge's game) chosen with a three-position selector
// and an info button; a master slider; the cartridge slot that opens the program browser;
// and the part's sample name and folder, which open the pad sample browser.
// Pad p owns the macro parameters 12p .. 12p + 11; 144..147 are the effect and the master.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AUv3ZentorSampleBrowserViewController.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/Bundle.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVSlider.h"
#include "ui/SorvikInstrumentEditorController.h"

// The Zentor artwork lies in the extension's own bundle.
using ZentorImageLocator = SVExtensionImageLocator;

// The panel's images by index, each loaded from the image bundle on first use.
class SVZentorImageDistributor : public SVImageDistributor {
public:
    explicit SVZentorImageDistributor(const fnd::Bundle* bundle);
};

// The views and control lists of the panel.
struct ZentorUILayout {
    bool hidden = false;
    bool enableTabSliderTap = false;
    int currentPageNumber = 0;
    int numberOfPages = 4;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
    std::shared_ptr<ui::View> padView;
    std::shared_ptr<ui::View> pageView;
    std::shared_ptr<SVSlider> tabSlider;
    std::shared_ptr<ui::Button> infoButton;
    std::vector<std::shared_ptr<ui::Control>> partControls;
    std::vector<std::shared_ptr<ui::Control>> commonControls;
    std::shared_ptr<ui::ImageView> programCartridge;
    std::shared_ptr<ui::Label> userProgramNameLabel;
    std::shared_ptr<ui::Label> sampleCategoryLabel;
    std::shared_ptr<ui::Label> sampleNameLabel;
    std::shared_ptr<ui::Label> effectTypeLabel;
    std::shared_ptr<ui::ImageView> gameInfoImage;
    std::shared_ptr<ui::Label> gameInfoReleaseYearLabel;
    std::shared_ptr<ui::Label> gameInfoTitleLabel;
    std::shared_ptr<ui::Label> gameInfoNoticeLabel;
};

class ZentorAUv3ViewController : public SorvikInstrumentEditorController,
                                 public PadSampleBrowserDelegate,
                                 public EditorLayoutAllowances {
public:
    // The cartridge in the slot carries the program's name and opens the browser; a
    // cartridge in the browser carries its program's name.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kPadCount = 12;
    static constexpr int kPartStride = 12;
    static constexpr int kSlotSample = 0;
    static constexpr int kSlotGroup = 7;
    static constexpr int kFxType = 144;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;
    static constexpr int kInfoPage = 3;
    static constexpr const char* kPageNames[4] = {"1", "2", "Fx", "Info"};

    explicit ZentorAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~ZentorAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Actions.
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    void tabButtonPushed(ui::Control& sender);
    void tabButtonTouchDown(ui::Control& sender);
    void pageSelectorPushed(ui::Control& sender);
    void infoButtonPushed(ui::Control& sender);
    void sampleNamePushed(ui::View& sender);
    void effectTypePushed(ui::View& sender);
    // Opens the cartridge browser from the cartridge slot.
    void zentorProgramControlPushed(ui::Control& sender);

    // Note reports from the engine: a pad with a sounding note shows the opposite light.
    void noteEventProceeded(int status, int noteNumber, int velocity);
    // The sample browser's choice.
    void settedSample(size_t category, size_t row) override;

    // Updates.
    void parameterUpdated(int index) override;
    void updateControls() override { updateAllControls(); }
    void updateAllControls();
    void updateZentorControlValue(ui::Control& control);
    void setCurrentPart(int part);
    int currentPart() const { return currentPart_; }
    void updatePage() override;
    void updateWaveform();
    void updateWaveformWithCategory(size_t category, size_t row);
    void updateSampleSelect();
    void updateFxTypeLabel();
    void updateZentorProgramControls();
    void updateProgramCartridge();
    void updateZentorGameInfo();
    void updatePadButtonLed();
    void refreshPadButtons();

    // Sample lookups.
    std::string retrieveSamplePath(uint64_t identifier) const;
    std::string retrieveSampleName(uint64_t identifier) const;
    std::string retrieveSampleCategoryName(uint64_t identifier) const;

    // The bubble's texts: the panel's own for the part's values, the provider's otherwise.
    std::string getTooltipText(int index) const override;

    const ZentorUILayout& layout() const { return layout_; }
    ZentorUILayout& layout() { return layout_; }
    uint64_t currentSampleHash() const { return currentSampleHash_; }
    uint16_t padNoteBits() const { return padNoteBits_; }
    std::shared_ptr<AUv3ZentorSampleBrowserViewController> importViewController() const {
        return importViewController_.lock();
    }
    const std::shared_ptr<ui::Button>& programBrowseButton() const { return programBrowseButton_; }

protected:
    ControlTable* controlTable() override { return nullptr; }

private:
    void setupOutlets();
    void setupMacroControls();
    void setupTab();
    void setupPages();
    void setupInfoPage();
    void setupProgramLCD();
    std::shared_ptr<SVSlider> makeSlider(int tag, const cg::Rect& frame, const std::string& knob);
    std::shared_ptr<ui::Label> makeLabel(const cg::Rect& frame, const std::string& text,
                                         std::function<void(ui::View&)> onTap);
    void addToPage(int page, const std::shared_ptr<ui::View>& view, cg::Rect frame);
    void rebase(ui::View& control) const;
    void releaseOutlets();

    ZentorUILayout layout_;
    SVZentorImageDistributor imageManager_;
    // The effect names; its lookups are not const.
    mutable velmar::pelk::CommonFxLibrary fxLibrary_;
    int currentPart_ = 0;
    uint64_t currentSampleHash_ = 0;
    uint16_t padNoteBits_ = 0;
    std::weak_ptr<AUv3ZentorSampleBrowserViewController> importViewController_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    std::shared_ptr<ui::Button> programBrowseButton_;
};
