// The MIDI learn panel: a translucent list of the instrument's automatable macro
// parameters, each with the control change that drives it. While the panel is on
// screen MIDI learn is on: a tapped row becomes the learn target and the next control
// change that reaches the render path is assigned to it; a row swiped left offers
// "No Assign", which clears its control change. Every reload reads the macro
// controller's map; the panel keeps no copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class AUv3CCMapViewController;

// One row: the parameter's name on the left, its control change on the right, and
// the delete-confirmation button while the row is swiped open.
class AUv3CCCell : public ui::View {
public:
    explicit AUv3CCCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ui::Button>& deleteConfirmationButton() const { return deleteButton_; }
    bool showsDeleteConfirmation() const { return !deleteButton_->isHidden(); }
    void setShowsDeleteConfirmation(bool shows);

    void layoutSubviews() override;

private:
    static constexpr double kDeleteButtonWidth = 96.0;

    std::string reuseIdentifier_;
    std::shared_ptr<ui::Label> textLabel_ = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Label> detailTextLabel_ = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Button> deleteButton_;
};

// A plain single-section list of equal rows for the panel: it asks its owner for
// the rows, scrolls with a vertical drag, selects a row on a tap, and opens a row's
// delete confirmation on a leftward swipe.
class AUv3CCTableView : public ui::View {
public:
    explicit AUv3CCTableView(AUv3CCMapViewController& owner);

    void reloadData();
    std::shared_ptr<AUv3CCCell> dequeueReusableCell(const std::string& identifier);
    size_t numberOfRows() const { return cells_.size(); }
    std::shared_ptr<AUv3CCCell> cellForRow(size_t row) const;
    cg::Rect rectForRow(size_t row) const;
    // The row under a point of this view, or -1.
    int rowAtPoint(cg::Point point) const;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    ui::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const ui::Color& color) { separatorColor_ = color; }
    double contentOffset() const { return contentOffset_; }
    void setContentOffset(double offset);
    // The row whose "No Assign" button shows, or -1.
    int editingRow() const { return editingRow_; }

    // What a tap and a swipe do.
    void selectRow(size_t row);
    void swipeRow(size_t row);
    void endEditing();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    enum class Gesture { None, Pending, Scroll, Swipe };
    static constexpr double kSlop = 10.0;

    AUv3CCMapViewController& owner_;
    std::vector<std::shared_ptr<AUv3CCCell>> cells_;
    std::vector<std::shared_ptr<AUv3CCCell>> reusable_;
    double rowHeight_ = 44.0;
    ui::Color separatorColor_ = ui::Color::lightGrayColor();
    double contentOffset_ = 0.0;
    int editingRow_ = -1;
    Gesture gesture_ = Gesture::None;
    cg::Point touchStart_;
    double offsetAtStart_ = 0.0;
};

class AUv3CCMapViewController : public ui::ViewController {
public:
    using Plugin = SorvikAUv3DSPKernel::Component;

    static constexpr int kNoAssign = -1;
    static constexpr int kPitchBendState = 224;
    static constexpr double kRowHeight = 36.0;

    AUv3CCMapViewController() = default;
    ~AUv3CCMapViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    Plugin* plugin() const { return plugin_; }
    // Rebuilds the listed parameters from the plug-in's macro controller and reloads.
    void setPlugin(Plugin* plugin);
    AUv3CCTableView* tableView() const { return tableView_.lock().get(); }
    const std::vector<uint64_t>& visibleMacroParamterIndices() const { return visibleMacroParamterIndices_; }

    void setupOutlets();
    void setupTitle();
    void setupTableView();
    cg::Rect retirveTitleFrame();
    cg::Rect retirveTableViewFrame();
    const std::shared_ptr<ui::View>& effectView() const { return effectView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    // Table data source and delegate.
    size_t numberOfRows() const { return visibleMacroParamterIndices_.size(); }
    std::shared_ptr<AUv3CCCell> cellForRow(AUv3CCTableView& table, size_t row);
    bool willSelectRow(size_t row);
    void didSelectRow(size_t row);
    bool canEditRow(size_t row);
    std::string titleForDeleteConfirmationButtonForRow(size_t row) const;
    void commitEditingStyleForRow(size_t row);

    // The lowest key of the map that drives the parameter: 0 to 127, 224 for pitch bend, or -1.
    int ccStateOfParameter(uint64_t parameter) const;
    bool isSelected(uint64_t parameter) const;
    static bool isCcAssignable(int state);
    static std::string ccNumberToNSString(int state);
    void setNoAssign(uint64_t parameter);
    void enterMode();
    void exitMode();
    void getNotified(const fnd::Notification& notification);

private:
    velmar::pelk::MacroController<velmar::pelk::Generator<float>>* controller_() const;
    std::string parameterName_(uint64_t parameter) const;
    void reload_();

    Plugin* plugin_ = nullptr;
    std::weak_ptr<AUv3CCTableView> tableView_;
    std::shared_ptr<ui::View> effectView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<uint64_t> visibleMacroParamterIndices_;
    fnd::NotificationCenter::ObserverId observer_ = 0;
};
