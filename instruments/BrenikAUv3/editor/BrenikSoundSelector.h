/*
 * Declares the grid, its cell and the delegate they report to. The owner sets the plug-in
 * component, card, sound and grid size, then calls updateUI() to build the list and
 * resetScrollPosition() to highlight and centre the chosen entry. The setters store their value
 * and refresh nothing, so a change shows after the matching update call. The selector supplies the
 * table's data and handles its taps, while each cell draws itself from the SoundInfo it was given.
 */
#pragma once

// A grid of one card's performances, scrolling sideways: each cell shows the performance's
// number, its name and the card's colour emblem; a tap selects the performance in the
// engine object (and tells the delegate when it was the current one already). The view
// reaches the engine only through the plug-in component it is given. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrenikEditorEngine.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"

class BrenikCore;
class BrenikSoundSelector;

namespace brenikSoundSelectorResources {

// One grid entry. The selector fills it by position as {false, card, sound, 0}, so the order of
// the members matters.
struct SoundInfo {
    bool IsRankMode = false;
    // Serves both as the bank passed to the engine and as the row in cardColors().
    int CardIndex = 0;
    int SoundIndex = 0;
    // Shown in place of SoundIndex when IsRankMode is set.
    int Rank = 0;
};

// Used for the layout's spacing and again in the cell size calculation; the two must agree for the
// cells to fill the grid.
inline constexpr double soundCellMargin = 4.0;
inline constexpr const char* soundCellIdentifier = "BrenikSoundCell";
// Sizes the colour table and bounds the index into it, so a new card needs a new row of colour.
inline constexpr int kCardCount = 21;
// The emblem colour of each card.
const std::array<ui::Color, kCardCount>& cardColors();

} // namespace brenikSoundSelectorResources

// The selector keeps a plain pointer to its delegate and does not own it, so the delegate must
// outlive the selector or be cleared with setDelegate(nullptr).
class soundSelectorDelegate {
public:
    virtual ~soundSelectorDelegate() = default;
    virtual void sameSoundSelected(BrenikSoundSelector&) {}
};

using BrenikPlugin = SorvikAUv3DSPKernel::Component;

// A reusable cell set up in two stages: initialize() creates the subviews once, then the selector
// assigns the public fields and calls updateUI() to show them. Changing a field alone does not
// alter what is drawn.
class BrenikSoundCell : public ui::CollectionViewCell {
public:
    using SoundInfo = brenikSoundSelectorResources::SoundInfo;

    void initialize();
    void updateUI();
    // Does nothing before initialize(), so setSelected() may be called on a new cell.
    void updateSelection();
    void setSelected(bool selected) override;
    // The labels and the emblem follow the cell's bounds.
    void layoutSubviews() override;
    cg::Rect indexLabelFrame() const;
    cg::Rect titleLabelFrame() const;
    cg::Rect colorEmblemFrame() const;

    BrenikCore* retrieveCore() const;
    // Reads the name from the core on each call; empty when the core cannot be reached.
    std::string soundName() const { return retrievePerformanceName(info.CardIndex, info.SoundIndex); }
    std::string retrievePerformanceName(int card, int number) const;
    std::string retrievePatchName(int bank, int number) const;
    std::string retrieveWaveName(int category, int number) const;

    // Guards the methods that touch the subviews, which are null until it is true.
    bool isInitialized = false;
    // Copied from the selection state on dequeue, then changed by the selector's select and
    // deselect callbacks.
    bool isLastSelected = false;
    bool isIndexLabelVisible = true;
    std::shared_ptr<ui::Label> indexLabel;
    std::shared_ptr<ui::Label> titleLabel;
    ui::Color highlightedTextColor = ui::Color::colorWithWhite(0.9, 1);
    ui::Color textColor = ui::Color::colorWithWhite(0.7, 1);
    std::shared_ptr<ui::View> colorEmblem;
    std::shared_ptr<ui::View> hitView;
    BrenikPlugin* plugin = nullptr;
    SoundInfo info;
};

class BrenikSoundSelector : public ui::View, public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout {
public:
    using SoundInfo = brenikSoundSelectorResources::SoundInfo;

    explicit BrenikSoundSelector(const cg::Rect& frame);
    ~BrenikSoundSelector() override;

    BrenikPlugin* plugin() const { return plugin_; }
    // Needed before updateUI(), which otherwise finds no core and shows an empty grid.
    void setPlugin(BrenikPlugin* plugin) { plugin_ = plugin; }
    // The engine object reached through the plug-in component; null when a link is missing.
    BrenikCore* core() const;
    static BrenikCore* coreOf(BrenikPlugin* plugin);
    static std::shared_ptr<velmar::brenik::BrenikEditorEngine> engineOf(BrenikPlugin* plugin);

    int card() const { return card_; }
    // The list keeps the old card's entries until updateUI() runs.
    void setCard(int card) { card_ = card; }
    int sound() const { return sound_; }
    // Takes effect at the next updateSelection() or resetScrollPosition().
    void setSound(int sound) { sound_ = sound; }
    soundSelectorDelegate* delegate() const { return delegate_; }
    void setDelegate(soundSelectorDelegate* delegate) { delegate_ = delegate; }
    const ui::Font& titleFont() const { return titleFont_; }
    void setTitleFont(const ui::Font& font) { titleFont_ = font; }
    int64_t numberOfRows() const { return numberOfRows_; }
    void setNumberOfRows(int64_t rows) { numberOfRows_ = rows; }
    int64_t numberOfColumns() const { return numberOfColumns_; }
    void setNumberOfColumns(int64_t columns) { numberOfColumns_ = columns; }
    const std::shared_ptr<ui::CollectionView>& programTable() const { return programTable_; }
    const std::shared_ptr<ui::View>& infoView() const { return infoView_; }
    void setInfoView(std::shared_ptr<ui::View> view) { infoView_ = std::move(view); }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }
    void setLongPressGestureRecognizer(std::shared_ptr<ui::LongPressGestureRecognizer> r) { longPress_ = std::move(r); }
    const std::optional<ui::IndexPath>& selectedItemIndexPath() const { return selectedItemIndexPath_; }
    void setSelectedItemIndexPath(std::optional<ui::IndexPath> path) { selectedItemIndexPath_ = std::move(path); }
    std::vector<SoundInfo> info() const { return info_; }
    // Replaces the entries without reloading the table; the next updateUI() builds the list anew
    // from the core.
    void setInfo(const std::vector<SoundInfo>& info) { info_ = info; }

    void updateUI();
    // Highlights the entry for the current card and sound without scrolling; resetScrollPosition()
    // also centres it.
    void updateSelection();
    void resetScrollPosition();
    // Reloads the table from the entries already held, for instance after a new row or column
    // count.
    void updateLayout();
    int numberOfWavesAt(int category) const;
    int numberOfWaveSeqWaves(int category) const { return numberOfWavesAt(category); }
    void handleLongPressGesture() {}

    // Grid.
    size_t numberOfItemsInSection(ui::CollectionView&, size_t section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& path) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;
    void didDeselectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;
    cg::Size sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                    const ui::IndexPath& path) override;

private:
    void setupOutlets();
    void select_(bool scroll);

    int card_ = 0;
    int sound_ = 0;
    soundSelectorDelegate* delegate_ = nullptr;
    BrenikPlugin* plugin_ = nullptr;
    ui::Font titleFont_ = ui::Font::fontWithName("Futura", 12);
    // How many cells fit the visible area in each direction, not a limit on the number of entries.
    int64_t numberOfRows_ = 5;
    int64_t numberOfColumns_ = 5;
    // Created in the constructor, so the other methods use it without a null check.
    std::shared_ptr<ui::CollectionView> programTable_;
    // Null until an owner supplies one; updateUI() hides it when it brings the grid forward.
    std::shared_ptr<ui::View> infoView_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    std::optional<ui::IndexPath> selectedItemIndexPath_;
    std::vector<SoundInfo> info_;
};
