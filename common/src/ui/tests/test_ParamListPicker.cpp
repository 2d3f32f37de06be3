// The parameter list picker: the entry it marks for the present value, and the value
// it sets through the kernel when a row is chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../plugin/tests/KernelTestSupport.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ComponentDescription.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;

// Entries in categories of the given sizes; entry numbers are the flat positions, or
// run backwards when `reversed`.
class ListOfEntries : public velmar::pelk::SampleLibrary {
public:
    explicit ListOfEntries(std::vector<int> counts, bool reversed = false)
        : counts_(std::move(counts)), reversed_(reversed) {}

    // Counts are summed on each call, so the total always agrees with the per-category sizes given
    // to the constructor.
    int numberOfSamples() override {
        int n = 0;
        for (int c : counts_)
            n += c;
        return n;
    }
    // A category below zero or past the end answers 0 instead of reading outside the vector; the
    // sign is tested before the cast, which would turn -1 into a huge index.
    int numberOfSamples(int category) override {
        return category >= 0 && size_t(category) < counts_.size() ? counts_[size_t(category)] : 0;
    }
    int numberOfSampleCategories() override { return int(counts_.size()); }
    std::string getSampleName(int index) override { return "E" + std::to_string(index); }
    // The reversal is its own inverse, so the same formula serves both directions: with 7 entries,
    // position 5 has number 1, and number 1 leads back to position 5.
    int getSampleNumber(int index) override { return reversed_ ? numberOfSamples() - 1 - index : index; }
    int getIndexForSample(int number) override { return reversed_ ? numberOfSamples() - 1 - number : number; }

private:
    std::vector<int> counts_;
    bool reversed_ = false;
};

class ParamListPicker : public ::testing::Test {
protected:
    // These are positions in the parameter list that SetUp builds: 1 is "Type", which the host
    // sees, and 2 is "Hidden", which the blacklist keeps from it.
    static constexpr int kPublic = 1;
    static constexpr int kPrivate = 2;

    void SetUp() override {
        InstrumentSetup spec;
        spec.parameters = {{"A", 0, 1, 0}, {"Type", 0, 1, 26}, {"Hidden", 0, 1, 26}};
        spec.blacklist = {uint64_t(kPrivate)};
        sandbox();
        unit = std::make_shared<SorvikAUv3>(makeDescriptor(spec));
        ASSERT_TRUE(unit->init(au::ComponentDescription{}));
        // What a host recording automation sees.
        unit->parameterTree()->tokenByAddingParameterObserver(
            [this](au::AUParameterAddress address, au::AUValue value) {
                // The list is not cleared during a test, so the size checks count all reports
                // since SetUp.
                hostSaw.push_back({address, value});
            });
    }

    // One render call, which lets the engine take the queued changes.
    void render() {
        ASSERT_TRUE(unit->allocateRenderResources());
        au::OwnedAudioBufferList list(2, 1, 64);
        au::AudioTimeStamp stamp;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        ASSERT_EQ(unit->renderBlock()(nullptr, &stamp, 64, 0, list.list(), nullptr, nullptr), 0);
    }

    // A null list gives a picker without a library. The picker is not laid out yet; a test that
    // needs rows or a marked entry calls show() next.
    std::shared_ptr<AUv3ParamListViewController> picker(velmar::pelk::SampleLibrary* list, int parameter) {
        auto p = std::make_shared<AUv3ParamListViewController>();
        p->setDatasource(list);
        p->setAudioUnit(unit);
        p->setTargetParameterIndex(parameter);
        p->setTitle("Effect");
        return p;
    }

    // Shows the picker as a 140 x 320 popover would.
    void show(const std::shared_ptr<AUv3ParamListViewController>& p) {
        // The frame is set before the view joins the window, so the first layout already has the
        // final size. The popover test does these steps the other way round on purpose.
        p->view()->setFrame({0, 0, 140, 320});
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 140, 320));
        window->addSubview(p->view());
        window->layoutIfNeeded();
    }

    // The tap goes through the window and not straight to the delegate, so the picker has to be
    // the one last passed to show(), and the middle of the row has to lie on screen.
    void tapRow(AUv3ParamListViewController& p, ui::IndexPath path) {
        const auto& table = p.tableView();
        const cg::Rect row = table->rectForRowAtIndexPath(path);
        // Converting to a null view gives window coordinates, which the touch calls on the window
        // need.
        const cg::Point at = table->convertPointToView({row.midX(), row.midY()}, nullptr);
        window->touchUp(window->touchDown(at), at);
    }

    // Reaches the engine's own control, so a test can set the present value before a picker is
    // shown without going through a row choice.
    velmar::pelk::MacroParameterControl& control(int index) {
        return *unit->getKernel()->getProcessor()->getController()->getControl(size_t(index));
    }

    std::shared_ptr<SorvikAUv3> unit;
    std::shared_ptr<ui::Window> window;
    std::vector<std::pair<uint64_t, float>> hostSaw;
};

TEST_F(ParamListPicker, ChoosingARowSetsTheParameterTheHostSees) {
    ListOfEntries list({26});
    auto p = picker(&list, kPublic);
    show(p);
    tapRow(*p, {0, 5});
    ASSERT_EQ(hostSaw.size(), 1u);
    EXPECT_EQ(hostSaw[0].first, uint64_t(kPublic));
    // Entry 5 of 26 becomes 5 / (26 - 1) = 0.2, so the last entry would give exactly 1.
    EXPECT_FLOAT_EQ(hostSaw[0].second, 0.2f);
    EXPECT_EQ(p->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 5}));
    // The report to the host is checked before this block, the tree and the generator after it:
    // the engine has to have taken the change by then.
    render();
    EXPECT_FLOAT_EQ(unit->parameterTree()->parameterWithAddress(kPublic)->value(), 0.2f);
    EXPECT_FLOAT_EQ(generatorOf(*unit->getKernel()).values[kPublic], 0.2f);

    // A parameter kept from the host goes to the engine without a tree parameter.
    auto hidden = picker(&list, kPrivate);
    // Showing the second picker replaces the window, so the next tap lands on this one.
    show(hidden);
    tapRow(*hidden, {0, 3});
    EXPECT_EQ(unit->parameterTree()->parameterWithAddress(kPrivate), nullptr);
    // Still the one report from the first picker; the hidden choice must not add another.
    EXPECT_EQ(hostSaw.size(), 1u);
    render();
    EXPECT_FLOAT_EQ(generatorOf(*unit->getKernel()).values[kPrivate], 3.0f / 25.0f);
}

TEST_F(ParamListPicker, MarksTheEntryThePresentValueSelects) {
    struct Case {
        const char* what;
        std::vector<int> counts;
        bool reversed;
        float value;
        ui::IndexPath marked;
    };
    // The entry number is the value times (count - 1), plus 0.5, truncated; the number is then
    // turned into a position and split into section and row. For the reversed case 1/6 * 6 gives
    // number 1, which sits at position 7 - 1 - 1 = 5, and past the 3 rows of section 0 that is row
    // 2 of section 1.
    const Case cases[] = {
        {"12.5 + 0.5 truncated", {26}, false, 0.5f, {0, 13}},
        {"flat index 5 in sections of 3 and 4", {3, 4}, false, 5.0f / 6.0f, {1, 2}},
        {"numbers differ from positions", {3, 4}, true, 1.0f / 6.0f, {1, 2}},
        {"an empty first section is passed over", {0, 4}, false, 1.0f, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListOfEntries list(c.counts, c.reversed);
        // The value is set before the picker is made, so the marking comes from showing it and not
        // from a later change.
        control(kPublic).setParameter(c.value);
        auto p = picker(&list, kPublic);
        show(p);
        const auto& table = p->tableView();
        EXPECT_EQ(table->indexPathForSelectedRow(), c.marked);
        // A table hands out cells just for rows on screen, so a null here means the marked row was
        // not scrolled to.
        const auto cell = table->cellForRowAtIndexPath(c.marked);
        ASSERT_NE(cell, nullptr) << "the marked row is scrolled into view";
        EXPECT_TRUE(cell->isSelected());
        EXPECT_EQ(cell->textLabel()->text(), "E" + std::to_string(p->sampleIndex(c.marked)));
    }
    // Rows far down the list are scrolled to the middle of the table.
    ListOfEntries tall({40});
    // 20/39 of the 39 steps between 40 entries is entry 20, far enough from both ends that
    // centring it is not cut short by the list's edge.
    control(kPublic).setParameter(20.0f / 39.0f);
    auto p = picker(&tall, kPublic);
    show(p);
    const cg::Rect row = p->tableView()->rectForRowAtIndexPath({0, 20});
    // 160 is half the table's height of 320.
    EXPECT_DOUBLE_EQ(p->tableView()->contentOffset().y, row.midY() - 160);
}

TEST_F(ParamListPicker, InAPopoverItShowsWholeRowsAroundTheMarkedOne) {
    // A popover sizes the list only after it appears: the rows then fill its height in an
    // odd number of whole rows, the marked one centred, none cut at either edge.
    ListOfEntries tall({40});
    control(kPublic).setParameter(20.0f / 39.0f);
    auto p = picker(&tall, kPublic);
    window = std::make_shared<ui::Window>(cg::Rect(0, 0, 140, 320));
    // The view joins the window before it has its frame, so the picker must work out row height
    // and scroll position from the later size.
    window->addSubview(p->view());
    p->view()->setFrame({0, 0, 140, 320});
    window->layoutIfNeeded();
    const auto& table = p->tableView();
    EXPECT_DOUBLE_EQ(table->rowHeight() * 7, 320);
    const cg::Rect row = table->rectForRowAtIndexPath({0, 20});
    EXPECT_DOUBLE_EQ(table->contentOffset().y, row.midY() - 160);
    // Seven rows are visible, three on each side of row 20, so the top one is row 17.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 17 * table->rowHeight()) << "the top row shows whole";
}

TEST_F(ParamListPicker, WritesTheChosenEntrysNumber) {
    ListOfEntries list({3, 4}, true);
    auto p = picker(&list, kPublic);
    show(p);
    // Numbers run backwards over 7 entries: the first row has number 6 and writes 6/6 = 1, the
    // last has number 0 and writes 0. Writing the position instead would swap the two results.
    tapRow(*p, {0, 0});
    tapRow(*p, {1, 3});
    ASSERT_EQ(hostSaw.size(), 2u);
    EXPECT_FLOAT_EQ(hostSaw[0].second, 1.0f);
    EXPECT_FLOAT_EQ(hostSaw[1].second, 0.0f);
}

TEST_F(ParamListPicker, FlatIndexRunsAcrossSections) {
    ListOfEntries list({3, 4});
    auto p = picker(&list, kPublic);
    // Section 0 holds flat positions 0 to 2, so section 1 starts at 3; going back, 5 - 3 gives row
    // 2. The picker is not shown, as the mapping needs no layout.
    EXPECT_EQ(p->sampleIndex({1, 0}), 3);
    EXPECT_EQ(p->sampleIndexPath(5), (ui::IndexPath{1, 2}));
    EXPECT_EQ(p->sampleIndexPath(0), (ui::IndexPath{0, 0}));
    EXPECT_EQ(p->sampleIndexPath(6), (ui::IndexPath{1, 3}));
}

TEST_F(ParamListPicker, WithoutALibraryOrAnAudioUnitNothingIsWritten) {
    auto empty = picker(nullptr, kPublic);
    show(empty);
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0u);
    EXPECT_FALSE(empty->tableView()->indexPathForSelectedRow());
    // There is no row to tap without a library, so the delegate method is called directly; it must
    // return without touching a list.
    empty->didSelectRowAtIndexPath(*empty->tableView(), {0, 0});

    // Once the audio unit is gone the value reads 0 and a choice goes nowhere.
    ListOfEntries list({8});
    auto orphan = picker(&list, kPublic);
    // A plain AudioUnit replaces the instrument, and the picker then finds no processor behind it.
    // Value 0 still marks the first row.
    orphan->setAudioUnit(std::make_shared<au::AudioUnit>());
    show(orphan);
    EXPECT_EQ(orphan->getProcessor(), nullptr);
    EXPECT_EQ(orphan->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
    tapRow(*orphan, {0, 4});
    EXPECT_TRUE(hostSaw.empty());
}

TEST_F(ParamListPicker, ShowsTheListInItsColours) {
    ListOfEntries list({4});
    // 1/3 of the 3 steps between 4 entries is entry 1, so the cell read below is the marked one
    // and shows its selected look.
    control(kPublic).setParameter(1.0f / 3.0f);
    auto p = picker(&list, kPublic);
    show(p);
    const auto& table = p->tableView();
    EXPECT_EQ(table->separatorColor(), ui::Color(116 / 255.0, 147 / 255.0, 200 / 255.0, 0.2));
    EXPECT_EQ(table->separatorInset(), cg::EdgeInsets{});
    const auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "AUv3SorvikParamListCell");
    ASSERT_NE(cell->selectedBackgroundView(), nullptr);
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(),
              ui::Color(46 / 255.0, 97 / 255.0, 162 / 255.0));
    EXPECT_FALSE(cell->selectedBackgroundView()->isHidden());
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    EXPECT_EQ(cell->textLabel()->highlightedTextColor(), ui::Color::whiteColor());
}

} // namespace
