/*
 * Builds the grid of performances, fills its cells and turns a tap into an engine selection. The
 * selector's updateUI() asks the core for its number of programs and writes one entry for each
 * into info_, which the data source methods then read by item number. A cell is dequeued, set up
 * once by initialize(), given its entry and refreshed by its own updateUI(). The core is looked up
 * through the plug-in component at each use, and a missing link gives empty names or an empty
 * list. card_ and sound_ name the entry that select_() highlights.
 */
#include "BrenikSoundSelector.h"

#include <cmath>
#include <cstdio>

#include "BrenikEditorEngine.h"
#include "engine/BrenikCore.h"
#include "engine/BrenikTG.h"
#include "host/BrenikHost.h"

using namespace brenikSoundSelectorResources;

namespace {

constexpr int kNameBuffer = 64;
// The one category for which numberOfWavesAt() reports waves; the others give 0.
constexpr int kWaveCategoryFeldane = 3;

std::string formatted(const char* text) {
    // snprintf ends the text within the buffer, so a longer name is cut to 63 characters.
    char out[kNameBuffer] = {};
    std::snprintf(out, sizeof out, "%s", text);
    return out;
}

std::string programName(BrenikCore* core, int bank, int program) {
    if (!core)
        return {};
    char name[kNameBuffer] = {};
    // The length passed is one short of the buffer, so the last byte keeps its initial zero and
    // ends the string.
    core->GetProgramName(bank, program, name, kNameBuffer - 1);
    return formatted(name);
}

} // namespace

const std::array<ui::Color, kCardCount>& brenikSoundSelectorResources::cardColors() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The row number is the card index: card 12 takes {0.0784, 0.7804, 0.8314}, and the
    // last three cards share one grey.
    static const std::array<ui::Color, kCardCount> colors = [] {
        const double rgb[kCardCount][3] = {
            {1, 1, 1},                {0.6824, 0.8039, 0.8510}, {0.8784, 0.6863, 0.7804}, {0.6588, 0.8706, 0.7255},
            {0.8588, 0.7843, 0.7020}, {0.6392, 0.8902, 0.8431}, {0.7020, 0.6627, 0.8745}, {0.8314, 0.8863, 0.6745},
            {0.7412, 0.7412, 0.7412}, {0.8784, 0.8039, 0.8510}, {0.9529, 0.6157, 0.6863}, {0.9647, 0.4392, 0.5686},
            {0.0784, 0.7804, 0.8314}, {0.9608, 0.7569, 0.3216}, {0.7137, 0.3569, 0.7961}, {0, 0.8431, 0.7608},
            {1, 0.6392, 0},           {0.2824, 0.0941, 0.6510}, {0.3294, 0.3294, 0.3294}, {0.3294, 0.3294, 0.3294},
            {0.3294, 0.3294, 0.3294},
        };
        std::array<ui::Color, kCardCount> out;
        for (int i = 0; i < kCardCount; ++i)
            out[size_t(i)] = ui::Color::colorWithRed(rgb[i][0], rgb[i][1], rgb[i][2], 1);
        return out;
    }();
    return colors;
}

// ---- cell

void BrenikSoundCell::initialize() {
    // The selector calls this each time it dequeues a cell, and a reused cell must not get a
    // second set of subviews.
    if (isInitialized)
        return;
    isInitialized = true;
    isLastSelected = false;
    isIndexLabelVisible = true;
    colorEmblem = std::make_shared<ui::View>(colorEmblemFrame());
    colorEmblem->setBackgroundColor(ui::Color::clearColor());
    // Touches pass through the emblem and the hit view, so they reach the cell itself.
    colorEmblem->setUserInteractionEnabled(false);
    colorEmblem->setAlpha(0.2);
    colorEmblem->layer()->setCornerRadius(2);
    hitView = std::make_shared<ui::View>(colorEmblemFrame());
    hitView->setAlpha(1);
    hitView->setBackgroundColor(ui::Color::clearColor());
    hitView->setUserInteractionEnabled(false);
    auto label = [&] {
        // The empty frame is a placeholder; layoutSubviews() gives each label its place.
        auto l = std::make_shared<ui::Label>(cg::Rect{});
        l->setFont(ui::Font::fontWithName("Futura", 14));
        l->setTextColor(textColor);
        return l;
    };
    indexLabel = label();
    titleLabel = label();
    // The order is the stacking order: the emblem lies at the back and the labels are drawn over
    // it.
    for (const auto& view : {colorEmblem, hitView, std::static_pointer_cast<ui::View>(indexLabel),
                             std::static_pointer_cast<ui::View>(titleLabel)})
        addSubview(view);
}

cg::Rect BrenikSoundCell::indexLabelFrame() const {
    const cg::Rect b = bounds();
    return {b.minX() + 8, b.minY(), b.width() - 16, b.height()};
}

cg::Rect BrenikSoundCell::titleLabelFrame() const {
    const cg::Rect b = bounds();
    // Beside a visible number the name starts 40 in and ends 8 before the right edge: a cell 192
    // wide gives it 144. With the number hidden it takes the whole width less 8 on each side, here
    // 176.
    return isIndexLabelVisible ? cg::Rect{b.minX() + 40, b.minY(), b.width() - 48, b.height()}
                               : cg::Rect{b.minX() + 8, b.minY(), b.width() - 16, b.height()};
}

cg::Rect BrenikSoundCell::colorEmblemFrame() const {
    return bounds();
}

void BrenikSoundCell::updateUI() {
    if (!isInitialized)
        return;
    indexLabel->setText(std::to_string(info.IsRankMode ? info.Rank : info.SoundIndex));
    indexLabel->setHidden(!isIndexLabelVisible);
    // Called directly because the title's frame depends on isIndexLabelVisible, which may have
    // changed while the bounds did not.
    layoutSubviews();
    const auto& colors = cardColors();
    // The card index comes from outside the cell, so it is checked before it indexes the table.
    if (info.CardIndex >= 0 && info.CardIndex < kCardCount)
        colorEmblem->setBackgroundColor(colors[size_t(info.CardIndex)]);
    updateSelection();
}

void BrenikSoundCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // A layout pass can come before initialize(), when the labels and views are still null.
    if (!isInitialized)
        return;
    indexLabel->setFrame(indexLabelFrame());
    titleLabel->setFrame(titleLabelFrame());
    colorEmblem->setFrame(colorEmblemFrame());
    hitView->setFrame(colorEmblemFrame());
}

void BrenikSoundCell::updateSelection() {
    if (!isInitialized)
        return;
    const bool selected = isSelected();
    for (const auto& label : {indexLabel, titleLabel})
        label->setTextColor(selected ? highlightedTextColor : textColor);
    // The card's colour stays the same; selection shows as a stronger emblem and lighter label
    // text.
    colorEmblem->setAlpha(selected ? 0.7 : 0.2);
}

void BrenikSoundCell::setSelected(bool selected) {
    // The base class must store the new state first, because updateSelection() reads it back
    // through isSelected().
    ui::CollectionViewCell::setSelected(selected);
    updateSelection();
}

BrenikCore* BrenikSoundCell::retrieveCore() const {
    return BrenikSoundSelector::coreOf(plugin);
}

std::string BrenikSoundCell::retrievePerformanceName(int card, int number) const {
    return programName(retrieveCore(), card, number);
}

std::string BrenikSoundCell::retrievePatchName(int bank, int number) const {
    BrenikCore* core = retrieveCore();
    if (!core)
        return {};
    char name[kNameBuffer] = {};
    core->Host().getPatchName(bank, number, name);
    return formatted(name);
}

std::string BrenikSoundCell::retrieveWaveName(int category, int number) const {
    BrenikCore* core = retrieveCore();
    if (!core)
        return {};
    char name[kNameBuffer] = {};
    core->Host().getWaveName(category, number, name);
    return formatted(name);
}

// ---- selector

BrenikSoundSelector::BrenikSoundSelector(const cg::Rect& frame) : ui::View(frame) {
    setupOutlets();
}

BrenikSoundSelector::~BrenikSoundSelector() {
    if (programTable_) {
        // The table holds this object as data source and delegate, and programTable() shares the
        // table with callers. Clearing both keeps a table that outlives the selector from calling
        // into a destroyed object.
        programTable_->setDataSource(nullptr);
        programTable_->setDelegate(nullptr);
    }
}

void BrenikSoundSelector::setupOutlets() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(soundCellMargin);
    layout->setMinimumInteritemSpacing(soundCellMargin);
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    programTable_ = std::make_shared<ui::CollectionView>(bounds(), layout);
    programTable_->setBackgroundColor(ui::Color::clearColor());
    programTable_->setDataSource(this);
    programTable_->setDelegate(this);
    // The class must be registered under the identifier before the first cell is dequeued with it.
    programTable_->registerClassForCellWithReuseIdentifier<BrenikSoundCell>(soundCellIdentifier);
    addSubview(programTable_);
}

std::shared_ptr<velmar::brenik::BrenikEditorEngine> BrenikSoundSelector::engineOf(BrenikPlugin* plugin) {
    // Walks from component to processor to generator to editor engine; a null at any of these
    // links ends in a null result.
    auto* processor = plugin ? plugin->getProcessor() : nullptr;
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? velmar::brenik::brenikEditorEngine(generator) : nullptr;
}

BrenikCore* BrenikSoundSelector::coreOf(BrenikPlugin* plugin) {
    const auto engine = engineOf(plugin);
    return engine ? engine->getCore() : nullptr;
}

BrenikCore* BrenikSoundSelector::core() const {
    return coreOf(plugin_);
}

int BrenikSoundSelector::numberOfWavesAt(int category) const {
    return category == kWaveCategoryFeldane && core() ? BrenikTG::GetFELDANEWaveNum() : 0;
}

void BrenikSoundSelector::updateUI() {
    // The list is rebuilt before reloadData(), since the table reads its item count and entries
    // from info_. Without a core it stays empty. Item number and performance number are equal
    // here.
    info_.clear();
    if (BrenikCore* c = core())
        for (int i = 0; i < c->GetNumPrograms(); ++i)
            info_.push_back({false, card_, i, 0});
    programTable_->setFrame(bounds());
    programTable_->reloadData();
    programTable_->setHidden(false);
    if (infoView_)
        infoView_->setHidden(true);
}

void BrenikSoundSelector::updateLayout() {
    programTable_->reloadData();
}

void BrenikSoundSelector::select_(bool scroll) {
    // setInfo() can change info_ without a reload, so the search stops at the shorter of the list
    // and the table's own count.
    const size_t count = programTable_->numberOfItemsInSection(0);
    // When no entry matches the card and sound, the table's selection is left as it was.
    for (size_t i = 0; i < info_.size() && i < count; ++i)
        if (info_[i].CardIndex == card_ && info_[i].SoundIndex == sound_) {
            const auto path = ui::IndexPath::forItem(i, 0);
            programTable_->selectItemAtIndexPath(path, false, ui::CollectionViewScrollPosition::None);
            if (scroll)
                programTable_->scrollToItemAtIndexPath(path, ui::CollectionViewScrollPosition::CenteredHorizontally,
                                                       false);
        }
}

void BrenikSoundSelector::updateSelection() {
    select_(false);
}

void BrenikSoundSelector::resetScrollPosition() {
    select_(true);
}

size_t BrenikSoundSelector::numberOfItemsInSection(ui::CollectionView&, size_t) {
    return info_.size();
}

std::shared_ptr<ui::CollectionViewCell> BrenikSoundSelector::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                    const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<BrenikSoundCell>(
        view.dequeueReusableCellWithReuseIdentifier(soundCellIdentifier, path));
    // Must come first, since the labels used below do not exist until it has run.
    cell->initialize();
    cell->plugin = plugin_;
    if (path.item() < info_.size())
        cell->info = info_[path.item()];
    cell->isLastSelected = cell->isSelected();
    // Set before the cell's updateUI(), which hides or shows the number and lays out the name by
    // it.
    cell->isIndexLabelVisible = true;
    // Set on each dequeue, because initialize() runs its setup once and titleFont_ may have
    // changed since.
    cell->indexLabel->setFont(titleFont_);
    cell->titleLabel->setFont(titleFont_);
    // The name is written here because the cell's updateUI() fills in the number but not the
    // title.
    cell->titleLabel->setText(programName(core(), cell->info.CardIndex, cell->info.SoundIndex));
    cell->updateUI();
    return cell;
}

void BrenikSoundSelector::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    const auto engine = engineOf(plugin_);
    if (!engine || !engine->getCore() || path.item() >= info_.size())
        return;
    const SoundInfo& entry = info_[path.item()];
    // The starting -1 matches no entry built by updateUI() if the engine leaves the values alone.
    int bank = -1, index = -1;
    engine->getCurrentPerformance(bank, index);
    // The comparison comes before selectPerformance(), so it sees what was current before the tap.
    // The selection is sent to the engine in either case.
    if (bank == entry.CardIndex && index == entry.SoundIndex && delegate_)
        delegate_->sameSoundSelected(*this);
    // The bank, then the performance in it, as the render thread applies them.
    engine->selectPerformance(entry.CardIndex, entry.SoundIndex);
    // The lookup can give no cell, for instance for an item out of view; the cast then gives null
    // and the mark is skipped.
    if (auto cell = std::dynamic_pointer_cast<BrenikSoundCell>(view.cellForItemAtIndexPath(path)))
        cell->isLastSelected = true;
}

void BrenikSoundSelector::didDeselectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    if (auto cell = std::dynamic_pointer_cast<BrenikSoundCell>(view.cellForItemAtIndexPath(path)))
        cell->isLastSelected = false;
}

cg::Size BrenikSoundSelector::sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                     const ui::IndexPath&) {
    const cg::Size grid = view.bounds().size;
    // At least one column and one row, so a zero or negative setting cannot cause a division by
    // zero.
    const double columns = double(std::max<int64_t>(1, numberOfColumns_));
    const double rows = double(std::max<int64_t>(1, numberOfRows_));
    // The margins between cells are taken off before dividing. A 584 by 224 grid with 3 columns
    // and 5 rows gives a width of (584 - 8) / 3 = 192 and a height of (224 - 16) / 5 = 41.6,
    // floored to 41. Rounding down keeps the rows within the height: 5 * 41 + 16 = 221.
    return {(grid.width - soundCellMargin * (columns - 1)) / columns,
            std::floor((grid.height - soundCellMargin * (rows - 1)) / rows)};
}
