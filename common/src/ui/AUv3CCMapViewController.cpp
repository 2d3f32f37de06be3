/*
 * Shows the plugin's parameters as a list with the MIDI control change assigned to each, and lets
 * the user pick one to learn or clear its assignment. The table view turns touches into taps,
 * scrolls and swipes and asks the view controller, its owner, for cells and for what each row
 * allows. The view controller keeps no copy of the assignments: it reads and changes them through
 * the plugin's macro controller, then reloads the table. Learn mode is on only between the view's
 * appearing and its starting to disappear, and parameter notifications received meanwhile also
 * reload the list.
 */
#include "ui/AUv3CCMapViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graphics/Animation.h"
#include "plugin/SVEventNotifier.h"
#include "ui/Touch.h"
#include "ui/UIFontSorvik.h"

namespace {

// Cells are created and looked up for reuse under this one identifier. If the two differed, no
// pooled cell would ever be found again and the pool would grow with each reload.
constexpr const char* kCellIdentifier = "AUv3CCCell";
constexpr const char* kBlinkKey = "blink";

} // namespace

// ---- AUv3CCCell ----

AUv3CCCell::AUv3CCCell(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(ui::Color::clearColor());
    textLabel_->setTextAlignment(ui::TextAlignment::Left);
    detailTextLabel_->setTextAlignment(ui::TextAlignment::Right);
    // The labels take no touches, since the row gestures are worked out by the table.
    for (const auto& label : {textLabel_, detailTextLabel_}) {
        label->setBackgroundColor(ui::Color::clearColor());
        label->setUserInteractionEnabled(false);
        addSubview(label);
    }
    deleteButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    deleteButton_->setBackgroundColor(ui::Color::redColor());
    deleteButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    deleteButton_->titleLabel()->setFont(UIFontSorvik::defaultFontOfSize(14));
    deleteButton_->setHidden(true);
    addSubview(deleteButton_);
}

// The button takes its width from the two labels, so showing or hiding it needs a new layout.
void AUv3CCCell::setShowsDeleteConfirmation(bool shows) {
    deleteButton_->setHidden(!shows);
    setNeedsLayout();
}

void AUv3CCCell::layoutSubviews() {
    const cg::Rect b = bounds();
    const double right = showsDeleteConfirmation() ? b.maxX() - kDeleteButtonWidth : b.maxX();
    const double inset = 12.0;
    // The detail column takes 80 points or half the free width, whichever is less. In a 320 wide
    // cell without the button the name runs from 12 to 228 and the detail from 228 to 308. The
    // lower bounds of zero keep very narrow cells from getting negative widths.
    const double detailWidth = std::min(80.0, std::max(0.0, (right - b.minX()) / 2));
    textLabel_->setFrame({b.minX() + inset, b.minY(), std::max(0.0, right - b.minX() - 2 * inset - detailWidth),
                          b.height()});
    detailTextLabel_->setFrame({right - inset - detailWidth, b.minY(), detailWidth, b.height()});
    deleteButton_->setFrame({b.maxX() - kDeleteButtonWidth, b.minY(), kDeleteButtonWidth, b.height()});
}

// ---- AUv3CCTableView ----

AUv3CCTableView::AUv3CCTableView(AUv3CCMapViewController& owner) : owner_(owner) {
    setClipsToBounds(true);
}

// Builds a cell for every row, not just the visible ones. The old cells go into the pool before
// the owner is asked for new ones, so that its call to dequeueReusableCell can find them.
void AUv3CCTableView::reloadData() {
    for (auto& cell : cells_) {
        cell->removeFromSuperview();
        reusable_.push_back(std::move(cell));
    }
    cells_.clear();
    const size_t rows = owner_.numberOfRows();
    // An open row stays open across a reload as long as its index still exists: with 5 rows, index
    // 4 is kept and 5 is dropped. The sign is tested first because -1 cast to size_t would be a
    // huge number.
    if (editingRow_ >= 0 && size_t(editingRow_) >= rows)
        editingRow_ = -1;
    for (size_t row = 0; row < rows; ++row) {
        auto cell = owner_.cellForRow(*this, row);
        if (!cell)
            cell = std::make_shared<AUv3CCCell>(kCellIdentifier);
        cell->setShowsDeleteConfirmation(int(row) == editingRow_);
        addSubview(cell);
        cells_.push_back(std::move(cell));
    }
    // Applies the old offset again so that it is clamped to the new number of rows. This has to
    // follow the loop, as the limit is taken from cells_.
    setContentOffset(contentOffset_);
    setNeedsLayout();
    setNeedsDisplay();
}

// Hands the cell over and takes it out of the pool, so one cell can't serve two rows. Returns null
// when nothing matches, and the caller then makes a new one.
std::shared_ptr<AUv3CCCell> AUv3CCTableView::dequeueReusableCell(const std::string& identifier) {
    auto it = std::find_if(reusable_.begin(), reusable_.end(),
                           [&](const auto& cell) { return cell->reuseIdentifier() == identifier; });
    if (it == reusable_.end())
        return nullptr;
    auto cell = std::move(*it);
    reusable_.erase(it);
    return cell;
}

std::shared_ptr<AUv3CCCell> AUv3CCTableView::cellForRow(size_t row) const {
    return row < cells_.size() ? cells_[row] : nullptr;
}

// Gives the row's place after scrolling: with rows 40 high and an offset of 50, row 3 lies at 120
// - 50 = 70. rowAtPoint does the reverse, and the two must stay in step.
cg::Rect AUv3CCTableView::rectForRow(size_t row) const {
    return {0, double(row) * rowHeight_ - contentOffset_, bounds().width(), rowHeight_};
}

int AUv3CCTableView::rowAtPoint(cg::Point point) const {
    if (!bounds().contains(point))
        return -1;
    const double y = point.y + contentOffset_;
    if (y < 0)
        return -1;
    const auto row = size_t(std::floor(y / rowHeight_));
    return row < cells_.size() ? int(row) : -1;
}

void AUv3CCTableView::setRowHeight(double height) {
    // A height of zero or less is ignored, because rowAtPoint divides by it.
    rowHeight_ = height > 0 ? height : rowHeight_;
    setNeedsLayout();
}

void AUv3CCTableView::setContentOffset(double offset) {
    // Ten rows of 40 in a view 300 high can scroll by 100. When the rows fit, the limit is 0,
    // which also keeps the bounds given to clamp in order.
    const double limit = std::max(0.0, double(cells_.size()) * rowHeight_ - bounds().height());
    contentOffset_ = std::clamp(offset, 0.0, limit);
    setNeedsLayout();
    // The separators are drawn by the table itself, so moving the cells isn't enough.
    setNeedsDisplay();
}

void AUv3CCTableView::selectRow(size_t row) {
    if (row >= cells_.size() || !owner_.willSelectRow(row))
        return;
    owner_.didSelectRow(row);
}

void AUv3CCTableView::swipeRow(size_t row) {
    if (row >= cells_.size() || !owner_.canEditRow(row))
        return;
    // Closes any other open row first, so at most one delete button shows at a time.
    endEditing();
    editingRow_ = int(row);
    const auto& button = cells_[row]->deleteConfirmationButton();
    button->setTitle(owner_.titleForDeleteConfirmationButtonForRow(row), ui::ControlState::Normal);
    // Cells are reused, so the button may still carry the handler of an earlier swipe, which would
    // clear that row as well.
    button->removeAllTargets();
    button->addTarget(
        [this, row](ui::Control&) {
            // Must come before the commit, which reloads the table: with editingRow_ still set,
            // the reload would show the button again.
            endEditing();
            owner_.commitEditingStyleForRow(row);
        },
        ui::ControlEvents::TouchUpInside);
    cells_[row]->setShowsDeleteConfirmation(true);
}

void AUv3CCTableView::endEditing() {
    if (editingRow_ >= 0 && size_t(editingRow_) < cells_.size())
        cells_[size_t(editingRow_)]->setShowsDeleteConfirmation(false);
    editingRow_ = -1;
}

void AUv3CCTableView::layoutSubviews() {
    for (size_t row = 0; row < cells_.size(); ++row)
        cells_[row]->setFrame(rectForRow(row));
}

void AUv3CCTableView::drawRect(cg::Context& context, const cg::Rect&) {
    // Single-line separators under each row, from edge to edge.
    context.setStrokeColor(separatorColor_.cgColor());
    context.setLineWidth(1.0);
    context.beginPath();
    for (size_t row = 0; row < cells_.size(); ++row) {
        // A line of width 1 is centred on its path, so half a point up keeps it inside the row:
        // for a bottom edge at 40 it covers 39 to 40.
        const double y = rectForRow(row).maxY() - 0.5;
        if (y < 0 || y > bounds().height())
            continue;
        context.moveToPoint({0, y});
        context.addLineToPoint({bounds().width(), y});
    }
    context.strokePath();
}

void AUv3CCTableView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    if (touches.empty())
        return;
    // A touch starts undecided. touchesMoved may turn it into a scroll or a swipe, and one that is
    // still pending when it ends counts as a tap.
    gesture_ = Gesture::Pending;
    touchStart_ = touches.front()->locationInView(this);
    offsetAtStart_ = contentOffset_;
}

void AUv3CCTableView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (touches.empty() || gesture_ == Gesture::None)
        return;
    const cg::Point p = touches.front()->locationInView(this);
    const double dx = p.x - touchStart_.x;
    const double dy = p.y - touchStart_.y;
    // Once chosen, the gesture is kept until the finger lifts. Movement within kSlop decides
    // nothing, an exact diagonal goes to scrolling, and only a leftward drag becomes a swipe.
    if (gesture_ == Gesture::Pending) {
        if (std::fabs(dy) > kSlop && std::fabs(dy) >= std::fabs(dx))
            gesture_ = Gesture::Scroll;
        else if (dx < -kSlop && std::fabs(dx) > std::fabs(dy))
            gesture_ = Gesture::Swipe;
    }
    // Works from the offset at the start and the whole distance moved, so nothing adds up over
    // many small moves: starting at 100, a finger 30 further down gives 70.
    if (gesture_ == Gesture::Scroll)
        setContentOffset(offsetAtStart_ - dy);
}

void AUv3CCTableView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    // The state is cleared before any early return, so that a finished touch can't affect the next
    // one.
    const Gesture gesture = gesture_;
    gesture_ = Gesture::None;
    if (touches.empty())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    // A swipe belongs to the row where it began, as the finger may have drifted off it. A tap
    // belongs to the row where it ended.
    const int row = rowAtPoint(gesture == Gesture::Swipe ? touchStart_ : p);
    if (gesture == Gesture::Swipe) {
        if (row >= 0)
            swipeRow(size_t(row));
        return;
    }
    if (gesture != Gesture::Pending)
        return;
    // A tap beside an open row's button closes it; the button confirms by itself.
    if (editingRow_ >= 0) {
        endEditing();
        return;
    }
    if (row >= 0)
        selectRow(size_t(row));
}

void AUv3CCTableView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    gesture_ = Gesture::None;
}

// ---- AUv3CCMapViewController ----

AUv3CCMapViewController::~AUv3CCMapViewController() {
    // The callback holds a bare this pointer, so it must not outlive the controller. This covers a
    // controller destroyed without viewDidDisappear having run.
    if (observer_)
        fnd::NotificationCenter::defaultCenter().removeObserver(observer_);
}

void AUv3CCMapViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupOutlets();
}

void AUv3CCMapViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // A handle of 0 means not registered. The test keeps a repeated viewWillAppear from adding a
    // second observer and losing the first handle.
    if (!observer_)
        observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
            SVEventPluginParameterUpdated, nullptr,
            [this](const fnd::Notification& notification) { getNotified(notification); }, this);
}

void AUv3CCMapViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    enterMode();
}

void AUv3CCMapViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    exitMode();
}

void AUv3CCMapViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (observer_)
        fnd::NotificationCenter::defaultCenter().removeObserver(observer_);
    observer_ = 0;
}

// Uses the views made in setupOutlets, so viewDidLoad must have run.
void AUv3CCMapViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // The title stretches with the panel's width, the list with its width and height.
    effectView_->setFrame(view()->bounds());
    titleLabel_->setFrame(retirveTitleFrame());
    if (auto table = tableView_.lock()) {
        table->setFrame(retirveTableViewFrame());
        // Setting the same offset again clamps it to the new height: 400 points of rows at offset
        // 100 in a view grown from 300 to 350 move back to 50.
        table->setContentOffset(table->contentOffset());
    }
}

// The pointer isn't owned. Passing null empties the list, and a call before the view has loaded is
// fine, since reload_ does nothing without a table and setupTableView loads it later.
void AUv3CCMapViewController::setPlugin(Plugin* plugin) {
    plugin_ = plugin;
    visibleMacroParamterIndices_.clear();
    if (auto* controller = controller_()) {
        // Rows and parameter indices differ once something is excluded: with 1 left out of 0..3,
        // row 1 stands for parameter 2. Row numbers must therefore go through this vector before
        // they reach the controller.
        for (unsigned long i = 0; i < controller->numParameters(); ++i)
            if (!controller->isExcludedParameter(i))
                visibleMacroParamterIndices_.push_back(i);
    }
    reload_();
}

void AUv3CCMapViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    // A dark translucent pane stands in for the blurred backdrop.
    effectView_ = std::make_shared<ui::View>(view()->bounds());
    effectView_->setBackgroundColor(ui::Color::colorWithWhite(0.11, 0.82));
    effectView_->layer()->setCornerRadius(3.0);
    effectView_->setClipsToBounds(true);
    effectView_->setUserInteractionEnabled(false);
    view()->addSubview(effectView_);
    setupTitle();
    setupTableView();
}

void AUv3CCMapViewController::setupTitle() {
    titleLabel_ = std::make_shared<ui::Label>(retirveTitleFrame());
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(UIFontSorvik::defaultFontOfSize(10));
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setText("MIDI CC# Assign");
    view()->addSubview(titleLabel_);
}

void AUv3CCMapViewController::setupTableView() {
    auto table = std::make_shared<AUv3CCTableView>(*this);
    table->setFrame(retirveTableViewFrame());
    table->setRowHeight(kRowHeight);
    table->setBackgroundColor(ui::Color::clearColor());
    table->setSeparatorColor(ui::Color::colorWithWhite(1.0, 0.4));
    view()->addSubview(table);
    // Only a weak pointer is kept, as the view owns the table. Each use has to lock it and cope
    // with null.
    tableView_ = table;
    table->reloadData();
}

cg::Rect AUv3CCMapViewController::retirveTitleFrame() {
    const cg::Rect b = view()->bounds();
    return {b.minX() + 4, b.minY() + 2, b.width() - 8, 14};
}

cg::Rect AUv3CCMapViewController::retirveTableViewFrame() {
    const cg::Rect b = view()->bounds();
    // In a view starting at 0 the title covers 2 to 16, so the table begins at 18.
    const double top = retirveTitleFrame().maxY() + 2;
    return {b.minX(), top, b.width(), std::max(0.0, b.maxY() - top)};
}

std::shared_ptr<AUv3CCCell> AUv3CCMapViewController::cellForRow(AUv3CCTableView& table, size_t row) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<AUv3CCCell>(kCellIdentifier);
    if (row >= visibleMacroParamterIndices_.size())
        return cell;
    const uint64_t parameter = visibleMacroParamterIndices_[row];
    const int state = ccStateOfParameter(parameter);
    cell->textLabel()->setText(parameterName_(parameter));
    cell->textLabel()->setFont(UIFontSorvik::defaultFontOfSize(16));
    cell->detailTextLabel()->setText(ccNumberToNSString(state));
    cell->detailTextLabel()->setFont(UIFontSorvik::defaultFontOfSize(14));

    // A reused cell keeps its last look, so colours and animation are set on every path, including
    // the plain one.
    ui::Color text = ui::Color::whiteColor();
    ui::Color background = ui::Color::clearColor();
    const bool blink = isCcAssignable(state) && isSelected(parameter);
    if (!isCcAssignable(state)) {
        text = ui::Color::lightGrayColor();
    } else if (blink) {
        text = ui::Color::colorWithWhite(0.5, 1.0);
        background = ui::Color::whiteColor();
    }
    cell->textLabel()->setTextColor(text);
    cell->detailTextLabel()->setTextColor(text);
    cell->setBackgroundColor(background);
    if (blink) {
        // An animation already running is left alone, so that the reloads caused by parameter
        // updates don't restart the blink.
        if (!cell->layer()->animationForKey(kBlinkKey)) {
            ca::Animation animation;
            animation.keyPath = "opacity";
            animation.fromValue = 1.0;
            animation.toValue = 0.85;
            animation.duration = 0.3;
            animation.timingFunction = ca::TimingFunction::EaseOut;
            animation.repeatCount = ca::Animation::kForever;
            cell->layer()->addAnimation(animation, kBlinkKey);
        }
    } else {
        cell->layer()->removeAnimationForKey(kBlinkKey);
    }
    return cell;
}

// Decides for both taps and swipes, since canEditRow calls it too. A row whose state is outside
// the assignable range can be neither selected nor cleared.
bool AUv3CCMapViewController::willSelectRow(size_t row) {
    return row < visibleMacroParamterIndices_.size() &&
           isCcAssignable(ccStateOfParameter(visibleMacroParamterIndices_[row]));
}

void AUv3CCMapViewController::didSelectRow(size_t row) {
    auto* controller = controller_();
    if (!controller || !willSelectRow(row))
        return;
    const uint64_t parameter = visibleMacroParamterIndices_[row];
    // Tapping the row that is already the learn target cancels learning.
    controller->setLearnTarget(isSelected(parameter) ? kNoAssign : int32_t(parameter));
    reload_();
}

bool AUv3CCMapViewController::canEditRow(size_t row) {
    return willSelectRow(row);
}

std::string AUv3CCMapViewController::titleForDeleteConfirmationButtonForRow(size_t) const {
    return "No Assign";
}

void AUv3CCMapViewController::commitEditingStyleForRow(size_t row) {
    if (row >= visibleMacroParamterIndices_.size())
        return;
    setNoAssign(visibleMacroParamterIndices_[row]);
    reload_();
}

int AUv3CCMapViewController::ccStateOfParameter(uint64_t parameter) const {
    auto* controller = controller_();
    return controller ? controller->controlChangeMap().keyForParameter(parameter) : kNoAssign;
}

bool AUv3CCMapViewController::isSelected(uint64_t parameter) const {
    auto* controller = controller_();
    // The sign is tested before the cast, because a negative target, meaning none, would turn into
    // a huge index.
    return controller && controller->getLearnTarget() >= 0 && uint64_t(controller->getLearnTarget()) == parameter;
}

// Unassigned counts as assignable, so such a row can be picked for learning. Other states outside
// 0..127 are shown in grey with no text.
bool AUv3CCMapViewController::isCcAssignable(int state) {
    return state >= kNoAssign && state <= 127;
}

std::string AUv3CCMapViewController::ccNumberToNSString(int state) {
    if (state == kNoAssign)
        return "No Assign";
    if (state >= 0 && state <= 127)
        return "CC#" + std::to_string(state);
    return {};
}

void AUv3CCMapViewController::setNoAssign(uint64_t parameter) {
    auto* controller = controller_();
    // Straight to the map: moving the learn target here, even briefly, would let a
    // control change arriving on the render thread meanwhile be learnt for this row.
    if (!controller || !controller->getLearnMode())
        return;
    // Listeners are told only if learn returns true.
    if (controller->controlChangeMap().learn(kNoAssign, parameter))
        controller->parametersChanged();
}

void AUv3CCMapViewController::enterMode() {
    if (auto* controller = controller_())
        controller->setLearnMode(true);
}

// Also drops the learn target, so that no row is still selected when the view is opened again.
void AUv3CCMapViewController::exitMode() {
    if (auto* controller = controller_()) {
        controller->setLearnMode(false);
        controller->setLearnTarget(kNoAssign);
    }
}

void AUv3CCMapViewController::getNotified(const fnd::Notification&) {
    reload_();
}

// Looked up on every call rather than stored. It is null without a plugin, processor or
// controller, and callers must check for that.
velmar::pelk::MacroController<velmar::pelk::Generator<float>>* AUv3CCMapViewController::controller_() const {
    auto* processor = plugin_ ? plugin_->getProcessor() : nullptr;
    return processor ? processor->getController() : nullptr;
}

std::string AUv3CCMapViewController::parameterName_(uint64_t parameter) const {
    auto* controller = controller_();
    const auto* control = controller ? controller->getControl(static_cast<unsigned long>(parameter)) : nullptr;
    const auto* description = control ? control->getParameterDescription() : nullptr;
    if (!description)
        return {};
    // The name may fill its array without a closing zero, so the length is capped at the array's
    // size. This relies on name being an array, since sizeof a pointer would give the wrong limit.
    return std::string(description->name, strnlen(description->name, sizeof description->name));
}

void AUv3CCMapViewController::reload_() {
    if (auto table = tableView_.lock())
        table->reloadData();
}
