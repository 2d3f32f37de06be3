// The program browser: one tab per program bank, each a numbered list of programs, and
// navigation-bar buttons to save the current program over itself ("Save"), save it
// under a new name ("Save As"), export the user bank as one file ("Export") and import
// such a file ("Import"). Every change to the user bank rewrites the user bank file,
// which the kernel loads into bank 2 at start-up. A failed write or a refused import
// is shown in an alert and changes nothing on disk.
//
// The presenter sets the audio unit and a close handler and shows the browser as the
// root of a navigation controller; the name entry is pushed onto that stack.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "plugin/MacroProgramIndex.h"
#include "ui/AUv3ProgramFile.h"
#include "ui/AUv3ProgramListViewController.h"
#include "ui/DocumentPicker.h"
#include "ui/Image.h"
#include "ui/MakeNameViewController.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

class SorvikAUv3;
class SorvikAUv3DSPKernel;

class AUv3ProgramTabViewController : public ui::ViewController,
                                     public AUv3ProgramListViewControllerDelegate,
                                     public MakeNameViewControllerDelegate,
                                     public ui::TabBarControllerDelegate,
                                     public ui::DocumentPickerDelegate {
public:
    AUv3ProgramTabViewController();
    ~AUv3ProgramTabViewController() override;

    void setAudioUnit(std::weak_ptr<SorvikAUv3> audioUnit) { audioUnit_ = std::move(audioUnit); }
    const std::weak_ptr<SorvikAUv3>& audioUnit() const { return audioUnit_; }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    const std::shared_ptr<ui::TabBarController>& tabBarController() const { return tabBarController_; }
    const std::vector<std::string>& bankNames() const { return bankNames_; }
    const std::vector<std::shared_ptr<AUv3ProgramListViewController>>& programListViewControllers() const {
        return programListViewControllers_;
    }
    const std::optional<std::string>& tempProgramFileURL() const { return tempProgramFileURL_; }
    bool saved() const { return saved_; }
    bool layouted() const { return layouted_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void setPreferredContentSize(cg::Size size);
    cg::Size preferredContentSize() const override;

    // List delegate.
    void selectProgram(const velmar::pelk::MacroProgramIndex* index) override;
    void removeProgram(const velmar::pelk::MacroProgramIndex* index) override;
    std::string retrieveProgramNameForDisplay(const velmar::pelk::MacroProgramIndex* index) override;

    // Name-entry delegate.
    void makeNameViewNamedAs(MakeNameViewController* controller, const std::string& name) override;
    void makeNameViewCancelButtonPushed(MakeNameViewController* controller) override;

    // Document-picker delegate.
    void documentPickerDidPickDocumentsAtURLs(ui::DocumentPicker& picker,
                                              const std::vector<std::string>& paths) override;

    // Buttons.
    void saveButtonPushed();
    void saveAsButtonPushed();
    void exportButtonPushed();
    void importButtonPushed();
    bool canSave() const;
    bool canSaveAs() const { return true; }
    bool canExportProgramFile() const;
    bool canImportProgramFile() const { return true; }

    // Program operations. The saving ones answer whether they wrote the user bank file.
    bool overwriteProgram();
    bool saveProgramAs(const std::string& name);
    bool saveUserProgramFile();
    void reloadUserBank();
    std::optional<std::string> retrieveUserProgramFilePath() const;

    // Names.
    std::string retrieveCurrentProgramRawName() const;
    std::string retrieveProgramRawName(const velmar::pelk::MacroProgramIndex* index) const;
    std::string retrieveCurrentProgramNameForDisplay() const;
    static std::string convertRawNameToDisplayName(const std::string& name) { return name; }
    static std::string convertDisplayNameToRawName(const std::string& name) { return name; }

    // Engine access; null, empty or 0 when any link is missing.
    SorvikAUv3DSPKernel* getKernel() const;
    AUv3ProgramProcessor* getProcessor() const;
    std::string getCurrentProgramBankName() const;
    unsigned long getNumberOfProgramsInBank(unsigned long bank) const;

    // Banks and looks.
    std::vector<std::string> displayBanks() const;
    static bool isFactoryBankName(const std::string& name) { return name == "Factory"; }
    static bool isFactory2BankName(const std::string& name) { return name == "Factory2"; }
    static bool isUserBankName(const std::string& name) { return name == "User"; }
    static std::string bankTitleFor(const std::string& bankName);
    std::shared_ptr<ui::Image> bankIconImageFor(const std::string& bankName) const;
    std::shared_ptr<ui::Image> bankOffImageFor(const std::string& bankName) const;
    std::shared_ptr<ui::Image> bankOnImageFor(const std::string& bankName) const;
    static std::shared_ptr<ui::Image> applyTintColor(const ui::Color& color, const std::shared_ptr<ui::Image>& image);
    static ui::Color retrieveBackgroundColor() { return ui::Color::whiteColor(); }
    static ui::Color bankLabelOffColor() { return ui::Color::whiteColor(); }
    static ui::Color bankLabelOnColor() { return ui::Color(253 / 255.0, 205 / 255.0, 50 / 255.0, 1.0); }
    static double captionFontSize() { return 13; }
    std::pair<ui::Color, ui::Color> retrieveTabBarColors() const;
    void decorateTabBar(ui::TabBar& tabBar) const;
    cg::Rect safeAreaBounds();

    void setupOutlets_ProgramTabViewController();
    void updateHeaderButtons();
    void addObserver();
    void removeObserver();

private:
    void presentFailure_(const std::string& title, const std::string& message);
    std::shared_ptr<ui::Image> scaledIcon_(const std::shared_ptr<ui::Image>& image, double barHeight) const;

    std::weak_ptr<SorvikAUv3> audioUnit_;
    std::function<void()> closeHandler_;
    std::shared_ptr<ui::TabBarController> tabBarController_;
    std::vector<std::string> bankNames_;
    std::vector<std::shared_ptr<AUv3ProgramListViewController>> programListViewControllers_;
    std::optional<std::string> tempProgramFileURL_;
    bool saved_ = false;
    bool layouted_ = false;
    cg::Size defaultViewSize_;
    std::optional<fnd::NotificationCenter::ObserverId> observer_;
};
