// The sound selector: one card's performances in a sideways grid, cell sizes from the
// grid's height and width, the cell's labels, and a tap selecting the performance through
// the processor (telling the delegate when it was current already).
#include <gtest/gtest.h>

#include <memory>

#include "BrenikEditorTestSupport.h"
#include "BrenikSoundSelector.h"
#include "engine/BrenikCore.h"
#include "engine/BrenikTG.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/Window.h"

namespace {

using brenik_test::FakeBrenik;

class Delegate : public soundSelectorDelegate {
public:
    int same = 0;
    void sameSoundSelected(BrenikSoundSelector&) override { ++same; }
};

// Builds a real kernel around a fake engine and puts the selector in a window, so that taps travel
// through touch handling instead of calling the selector directly.
class BrenikSoundSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_test::sandbox();
        fnd::RunLoop::main().reset();
        FakeBrenik* made = nullptr;
        kernel = std::make_unique<SorvikAUv3DSPKernel>(brenik_test::makeDescriptor(&made));
        kernel->initialize();
        // made is set through the descriptor, so it is checked only after the kernel has been
        // initialized.
        ASSERT_NE(made, nullptr);
        engine = made;
        // The core must be in place before updateUI, because the selector takes its list of
        // performances from it.
        engine->core = &core;
        selector = std::make_shared<BrenikSoundSelector>(cg::Rect{0, 0, 400, 100});
        selector->setPlugin(kernel->getPlugin().get());
        selector->setDelegate(&delegate);
        window->addSubview(selector);
        selector->updateUI();
        // Cells are looked up and tapped by position, which needs the grid laid out first.
        window->layoutIfNeeded();
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<BrenikSoundCell> cell(size_t item) {
        // The cast gives null when there is no cell for the item or it is of another type, so
        // callers check before using it.
        return std::dynamic_pointer_cast<BrenikSoundCell>(
            selector->programTable()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }
    void tap(size_t item) {
        auto c = cell(item);
        ASSERT_NE(c, nullptr);
        // A null target view converts to window coordinates, the space in which the window takes
        // its touches.
        const cg::Point at = c->convertPointToView(c->bounds().center(), nullptr);
        window->touchUp(window->touchDown(at, 0), at, 0.05);
    }

    // Members are destroyed in reverse order. The core comes first because the engine keeps a
    // pointer to it, and the kernel and delegate precede the window and selector, which hold plain
    // pointers to them.
    BrenikCore core{16};
    std::unique_ptr<SorvikAUv3DSPKernel> kernel;
    FakeBrenik* engine = nullptr;
    Delegate delegate;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 200));
    std::shared_ptr<BrenikSoundSelector> selector;
};

TEST_F(BrenikSoundSelectorTest, ShowsTheCardsPerformancesInCellsSizedFromTheGrid) {
    ASSERT_EQ(selector->info().size(), size_t(core.GetNumPrograms()));
    // Height 100, 5 rows 4 apart: 16.8 gives 16; the width is not truncated.
    const cg::Size size =
        selector->sizeForItemAtIndexPath(*selector->programTable(),
                                         *std::static_pointer_cast<ui::CollectionViewFlowLayout>(
                                             selector->programTable()->collectionViewLayout()),
                                         ui::IndexPath::forItem(0, 0));
    EXPECT_EQ(size.height, 16);
    // Five columns with four gaps of 4 points share 400 points: 384 / 5 = 76.8.
    EXPECT_DOUBLE_EQ(size.width, (400 - 16) / 5.0);
    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frame().size, size);
    EXPECT_EQ(first->indexLabel->text(), "0");
    EXPECT_EQ(first->titleLabel->text(), first->soundName());
    // The title starts at 40, after the index label, and keeps 8 points free on the right: 76.8 -
    // 48 = 28.8 wide.
    EXPECT_EQ(first->titleLabel->frame(), (cg::Rect{40, 0, size.width - 48, 16}));
    EXPECT_EQ(cell(7)->indexLabel->text(), "7");
    // With the index label hidden the title takes the cell less 16 points.
    first->isIndexLabelVisible = false;
    // The flag takes effect on the labels through updateUI.
    first->updateUI();
    EXPECT_TRUE(first->indexLabel->isHidden());
    EXPECT_EQ(first->titleLabel->frame(), (cg::Rect{8, 0, size.width - 16, 16}));
    // The card's emblem colour; the wave names through the engine host.
    EXPECT_EQ(first->colorEmblem->backgroundColor(), brenikSoundSelectorResources::cardColors()[0]);
    EXPECT_EQ(selector->numberOfWavesAt(3), BrenikTG::GetFELDANEWaveNum());
    EXPECT_EQ(selector->numberOfWavesAt(2), 0);
}

TEST_F(BrenikSoundSelectorTest, ATapSelectsThePerformanceAndTheCurrentOneTellsTheDelegateOnce) {
    engine->currentBank = 0;
    // Performance 3 is current, so the tap on 5 is a change and must not reach the delegate.
    engine->currentIndex = 3;
    tap(5);
    ASSERT_EQ(engine->selections.size(), 1u);
    EXPECT_EQ(engine->selections.back(), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(delegate.same, 0);
    EXPECT_TRUE(cell(5)->isLastSelected);
    EXPECT_TRUE(cell(5)->isSelected());
    // The fake records selections without moving currentIndex, so 3 is still current here although
    // 5 was tapped last. What counts as the same sound is decided by the engine's report, not by
    // the previous tap.
    tap(3);
    EXPECT_EQ(delegate.same, 1) << "the current performance, tapped";
    EXPECT_EQ(engine->selections.size(), 2u) << "and selected again";
    // The mark belongs to one cell at a time and has left the one tapped before.
    EXPECT_FALSE(cell(5)->isLastSelected);
    // Selection from the owner, with and without scrolling.
    selector->setSound(40);
    selector->resetScrollPosition();
    EXPECT_GT(selector->programTable()->contentOffset().x, 0);
    ASSERT_EQ(selector->programTable()->indexPathsForSelectedItems().size(), 1u);
    EXPECT_EQ(selector->programTable()->indexPathsForSelectedItems()[0].item(), 40u);
}

TEST_F(BrenikSoundSelectorTest, WithoutAnEngineTheGridIsEmpty) {
    // This selector never receives a plugin, so its core is null and each query has to fall back
    // to an empty result.
    auto lone = std::make_shared<BrenikSoundSelector>(cg::Rect{0, 0, 200, 100});
    lone->updateUI();
    EXPECT_TRUE(lone->info().empty());
    EXPECT_EQ(lone->core(), nullptr);
    EXPECT_EQ(lone->numberOfWavesAt(3), 0);
    BrenikSoundCell c;
    // A cell made outside any grid has no engine to ask for names and returns empty strings.
    c.initialize();
    EXPECT_EQ(c.retrievePerformanceName(0, 0), "");
    EXPECT_EQ(c.retrieveWaveName(3, 40), "");
}

} // namespace
