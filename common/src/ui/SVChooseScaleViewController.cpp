#include "ui/SVChooseScaleViewController.h"

#include "foundation/NotificationCenter.h"
#include "plugin/SVController.h"
#include "plugin/SVEventNotifier.h"
#include "scale/ScaleHostEventListener.h"
#include "scale/ScaleName.h"
#include "ui/NavigationController.h"

namespace {

constexpr size_t kOctavePositions = 8;
constexpr size_t kOctaveRanges = 4;
constexpr char kCellIdentifier[] = "ScaleCell";

} // namespace

SVChooseScaleViewController::SVChooseScaleViewController(bool isiPhone) : isiPhone_(isiPhone) {
    setTitle("");
}

SVChooseScaleViewController::~SVChooseScaleViewController() {
    stopObserving_();
    for (auto* table : {&typeTableView_, &keyTableView_, &octPositionTableView_, &octRangeTableView_,
                        &numStepsTableView_}) {
        if (!*table)
            continue;
        (*table)->setDataSource(nullptr);
        (*table)->setDelegate(nullptr);
        (*table)->removeFromSuperview();
        table->reset();
    }
    if (chordModeView_)
        chordModeView_->removeFromSuperview();
}

void SVChooseScaleViewController::setScale(scale::ScaleHost* scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    reloadAllTables(ui::TableViewScrollPosition::None);
}

void SVChooseScaleViewController::setPlugin(Plugin* plugin) {
    if (plugin == plugin_)
        return;
    plugin_ = plugin;
    reloadAllTables(ui::TableViewScrollPosition::None);
}

cg::Size SVChooseScaleViewController::preferredContentSize() const {
    return {4.0 * columnWidth_() + typeColumnWidth_() + 4.0, kHeight};
}

// View life cycle ------------------------------------------------------------------------

void SVChooseScaleViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setUpOutlets();
}

void SVChooseScaleViewController::setUpOutlets() {
    for (auto* table : {&typeTableView_, &keyTableView_, &octPositionTableView_, &octRangeTableView_,
                        &numStepsTableView_}) {
        auto t = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        t->setDataSource(this);
        t->setDelegate(this);
        t->setRowHeight(kRowHeight);
        t->setSectionHeaderHeight(kHeaderHeight);
        t->setBackgroundColor(ui::Color::clearColor());
        t->setSeparatorInset({});
        t->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        view()->addSubview(t);
        *table = std::move(t);
    }
}

void SVChooseScaleViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    buildChordModeView_();
    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(!polyphonic_);
        navigation->setPreferredContentSize(preferredContentSize());
        setupNavigationBar();
    }
    startObserving_();
    updateChordModeControl_();
}

void SVChooseScaleViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    layoutTables();
    reloadAllTables(ui::TableViewScrollPosition::Middle);
    if (auto* navigation = navigationController())
        navigation->setPreferredContentSize(preferredContentSize());
}

void SVChooseScaleViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    stopObserving_();
}

void SVChooseScaleViewController::layoutTables() {
    const cg::Rect area = view()->bounds();
    double x = area.minX();
    const double h = area.height();
    typeTableView_->setFrame({x, area.minY(), typeColumnWidth_(), h});
    x += typeColumnWidth_() + 1.0;
    for (const auto& table : {keyTableView_, octPositionTableView_, octRangeTableView_, numStepsTableView_}) {
        table->setFrame({x, area.minY(), columnWidth_(), h});
        x += columnWidth_() + 1.0;
    }
}

void SVChooseScaleViewController::setupNavigationBar() {
    auto* navigation = navigationController();
    if (!navigation)
        return;
    const auto& bar = navigation->navigationBar();
    bar->setBarStyle(ui::BarStyle::Default);
    bar->setTranslucent(false);
    bar->setBarTintColor(ui::Color::whiteColor());
    // Bar items carry no custom views here, so the switch and label sit on the bar's left end.
    if (chordModeView_ && chordModeView_->superview() != bar.get()) {
        chordModeView_->setFrame({8.0, (ui::NavigationBar::kHeight - 31.0) / 2.0, 131.0, 31.0});
        bar->addSubview(chordModeView_);
    }
}

void SVChooseScaleViewController::buildChordModeView_() {
    if (chordModeView_)
        return;
    chordModeView_ = std::make_shared<ui::View>(cg::Rect(0, 0, 131, 31));
    chordModeView_->setBackgroundColor(ui::Color::clearColor());
    chordModeView_->setOpaque(false);
    chordSwitch_ = std::make_shared<SVSwitch>(cg::Rect(0, 0, 51, 31));
    chordSwitch_->setTransform(cg::AffineTransform::makeScale(0.75, 0.75));
    chordSwitch_->addTarget([this](ui::Control&) { leadChordButtonPushed(); },
                            ui::ControlEvents::ValueChanged);
    chordSwitchLabel_ = std::make_shared<ui::Label>(cg::Rect(51, 0, 80, 31));
    chordSwitchLabel_->setTextAlignment(ui::TextAlignment::Left);
    chordSwitchLabel_->setFont(ui::Font::systemFontOfSize(16));
    chordSwitchLabel_->setAdjustsFontSizeToFitWidth(true);
    chordModeView_->addSubview(chordSwitch_);
    chordModeView_->addSubview(chordSwitchLabel_);
}

void SVChooseScaleViewController::startObserving_() {
    if (observing_)
        return;
    observing_ = true;
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(
        scale::ScaleScaleChangedNotification, nullptr, [this](const fnd::Notification&) { scaleChanged(); },
        this);
    center.addObserver(
        SVEventScaleChordModeChanged, nullptr, [this](const fnd::Notification&) { chordModeChanged(); },
        this);
}

void SVChooseScaleViewController::stopObserving_() {
    if (!observing_)
        return;
    observing_ = false;
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
}

// Columns -----------------------------------------------------------------------------------

SVChooseScaleViewController::Column
SVChooseScaleViewController::columnOf_(const ui::TableView& tableView) const {
    if (&tableView == typeTableView_.get())
        return Column::Type;
    if (&tableView == keyTableView_.get())
        return Column::Key;
    if (&tableView == octPositionTableView_.get())
        return Column::OctPosition;
    if (&tableView == octRangeTableView_.get())
        return Column::OctRange;
    if (&tableView == numStepsTableView_.get())
        return Column::Steps;
    return Column::None;
}

std::string SVChooseScaleViewController::headerText_(Column column) const {
    switch (column) {
    case Column::Type:
        return "Scale Type";
    case Column::Key:
        return "Key";
    case Column::OctPosition:
        return isiPhone_ ? "Oct Pos" : "Oct Position";
    case Column::OctRange:
        return "Oct Range";
    case Column::Steps:
        return isiPhone_ ? "Step" : "Scale Step";
    case Column::None:
        break;
    }
    return {};
}

std::string SVChooseScaleViewController::rowText_(Column column, size_t row) const {
    const char* name = nullptr;
    switch (column) {
    case Column::Type:
        name = scale::ScaleName::GetScaleNameLong(scale::ScaleType(row));
        return name ? name : "";
    case Column::Key:
        name = scale::ScaleName::GetKeyName(scale::KeyType(row));
        return name ? name : "";
    case Column::OctPosition:
        return std::to_string(int64_t(row) - 1);
    case Column::OctRange:
    case Column::Steps:
        return std::to_string(row + 1);
    case Column::None:
        break;
    }
    return {};
}

size_t SVChooseScaleViewController::numberOfRowsInSection(ui::TableView& tableView, size_t) {
    switch (columnOf_(tableView)) {
    case Column::Type:
        return scale::kScaleTypeCount;
    case Column::Key:
        return scale::kKeyTypeCount;
    case Column::OctPosition:
        return kOctavePositions;
    case Column::OctRange:
        return kOctaveRanges;
    case Column::Steps:
        return scale_ ? size_t(scale_->GetCurrentScaleSize()) : 0;
    case Column::None:
        break;
    }
    return 0;
}

std::shared_ptr<ui::TableViewCell>
SVChooseScaleViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto& label = cell->textLabel();
    label->setText(rowText_(columnOf_(tableView), indexPath.row));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(isiPhone_ ? 11 : 15));
    label->setAdjustsFontSizeToFitWidth(true);
    cell->setSeparatorInset({});
    return cell;
}

std::optional<std::string> SVChooseScaleViewController::titleForHeaderInSection(ui::TableView& tableView,
                                                                                size_t) {
    return headerText_(columnOf_(tableView));
}

std::shared_ptr<ScaleParamTableHeaderView>
SVChooseScaleViewController::viewForHeaderInSection(ui::TableView& tableView, size_t) {
    auto header = std::make_shared<ScaleParamTableHeaderView>(
        cg::Rect(0, 0, tableView.bounds().width(), kHeaderHeight));
    header->title()->setFont(ui::Font::boldSystemFontOfSize(isiPhone_ ? 9 : 12));
    header->title()->setText(headerText_(columnOf_(tableView)));
    header->setAlpha(0.9);
    return header;
}

std::optional<size_t> SVChooseScaleViewController::selectedRow(const ui::TableView& tableView) const {
    switch (columnOf_(tableView)) {
    case Column::Type:
        return scale_ ? std::optional<size_t>(scale_->scaleType) : std::nullopt;
    case Column::Key:
        return scale_ ? std::optional<size_t>(scale_->keyType) : std::nullopt;
    case Column::OctPosition: {
        const auto position = readParameter_(SVPlugin_Parameter_OctPosition);
        if (!position || *position < 0 || size_t(*position) >= kOctavePositions)
            return std::nullopt;
        return size_t(*position);
    }
    case Column::OctRange: {
        const auto range = readParameter_(SVPlugin_Parameter_OctRange);
        if (!range)
            return std::nullopt;
        if (*range < 2)
            return 0;
        return size_t(*range) - 1 < kOctaveRanges ? std::optional<size_t>(size_t(*range) - 1) : std::nullopt;
    }
    case Column::Steps: {
        const auto steps = readParameter_(SVPlugin_Parameter_ScaleSteps);
        const size_t size = scale_ ? size_t(scale_->GetCurrentScaleSize()) : 0;
        if (!steps || size == 0)
            return std::nullopt;
        if (*steps < 1 || size_t(*steps) > size)
            return size - 1;
        return size_t(*steps) - 1;
    }
    case Column::None:
        break;
    }
    return std::nullopt;
}

void SVChooseScaleViewController::reloadAllTables(ui::TableViewScrollPosition position) {
    if (!typeTableView_)
        return;
    for (const auto& table :
         {typeTableView_, keyTableView_, octPositionTableView_, octRangeTableView_, numStepsTableView_})
        table->reloadData();
    for (const auto& table :
         {typeTableView_, keyTableView_, octRangeTableView_, numStepsTableView_, octPositionTableView_}) {
        const auto row = selectedRow(*table);
        table->selectRowAtIndexPath(row ? std::optional<ui::IndexPath>(ui::IndexPath::forRow(*row, 0))
                                        : std::nullopt,
                                    false, position);
    }
}

// Choices -----------------------------------------------------------------------------------

void SVChooseScaleViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                          const ui::IndexPath& indexPath) {
    if (!plugin_ || !scale_) {
        // Nothing changes, so the column goes back to showing the state it had.
        const auto row = selectedRow(tableView);
        tableView.selectRowAtIndexPath(row ? std::optional<ui::IndexPath>(ui::IndexPath::forRow(*row, 0))
                                           : std::nullopt,
                                       false, ui::TableViewScrollPosition::None);
        return;
    }
    const size_t r = indexPath.row;
    // The host first, then the stored parameter; the host's notification follows on the main queue.
    switch (columnOf_(tableView)) {
    case Column::Key:
        scale_->SetKeyType(scale::KeyType(r));
        break;
    case Column::Type:
        scale_->SetScaleType(scale::ScaleType(r));
        break;
    case Column::OctRange:
        scale_->SetOctaveRange(r + 1);
        writeParameter_(SVPlugin_Parameter_OctRange, int32_t(r + 1));
        break;
    case Column::Steps:
        scale_->SetScaleSteps(r + 1);
        writeParameter_(SVPlugin_Parameter_ScaleSteps, int32_t(r + 1));
        break;
    case Column::OctPosition:
        scale_->SetOctavePosition(int32_t(r));
        writeParameter_(SVPlugin_Parameter_OctPosition, int32_t(r));
        break;
    case Column::None:
        break;
    }
}

void SVChooseScaleViewController::scaleChanged() {
    // The host may have clamped the steps to the new scale's size.
    if (plugin_ && scale_)
        writeParameter_(SVPlugin_Parameter_ScaleSteps, int32_t(scale_->scaleSteps));
    reloadAllTables(ui::TableViewScrollPosition::None);
}

// Chord mode ------------------------------------------------------------------------------

void SVChooseScaleViewController::leadChordButtonPushed() {
    if (!polyphonic_)
        return;
    if (!plugin_) {
        // Nowhere to keep the mode: the switch goes back to what is stored.
        updateChordModeControl_();
        return;
    }
    writeParameter_(SVPlugin_Parameter_ScaleMode, chordSwitch_->value() >= 0.5f ? 1 : 0);
    postChordModeChanged();
}

void SVChooseScaleViewController::postChordModeChanged() {
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged, nullptr);
}

void SVChooseScaleViewController::chordModeChanged() {
    updateChordModeControl_();
}

int32_t SVChooseScaleViewController::retrieveScaleMode_() {
    if (const auto mode = readParameter_(SVPlugin_Parameter_ScaleMode))
        return *mode;
    writeParameter_(SVPlugin_Parameter_ScaleMode, 0);
    return 0;
}

void SVChooseScaleViewController::updateChordModeControl_() {
    if (!chordSwitch_)
        return;
    if (!polyphonic_) {
        chordSwitch_->setHidden(true);
        chordSwitchLabel_->setHidden(true);
        return;
    }
    const bool on = retrieveScaleMode_() != 0;
    chordSwitch_->setValue(on ? 1.0f : 0.0f);
    chordSwitch_->setHidden(false);
    chordSwitchLabel_->setHidden(false);
    chordSwitchLabel_->setText(on ? "Chord On" : "Chord Off");
}

std::optional<int32_t> SVChooseScaleViewController::readParameter_(const char* key) const {
    auto* controller = plugin_ ? plugin_->getController() : nullptr;
    if (!controller)
        return std::nullopt;
    const velmar::ostin::core::boxed value = controller->getParameter(key);
    if (!value.is<int>())
        return std::nullopt;
    return value.get<int>();
}

void SVChooseScaleViewController::writeParameter_(const char* key, int32_t value) {
    if (auto* controller = plugin_ ? plugin_->getController() : nullptr)
        controller->setParameter(key, velmar::ostin::core::boxed(int(value)));
}
