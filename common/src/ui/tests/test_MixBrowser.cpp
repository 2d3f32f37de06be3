// The mix browser: rows of a drum-sample list with one button per target parameter,
// lit from the engine's parameter notifications, setting parameters through the kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../plugin/tests/KernelTestSupport.h"
#include "TempDir.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ComponentDescription.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/CadrixSampleLibrary.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3MixBrowserTableViewController.h"
#include "ui/CadrixSampleTableViewController.h"
#include "ui/EltrumSampleTableViewController.h"
#include "ui/Rendering.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;

// A drum-sample file: one 24-byte record per stored category (counted from 1).
std::string sampleFile(const TempDir& dir, const std::vector<int32_t>& categories) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < categories.size(); ++i) {
        // The record starts zeroed, so the bytes after the name stay 0 and end it like a C string.
        // The category takes bytes 0 to 3 and the name starts at byte 4, so a name has to fit in
        // the 20 bytes left.
        uint8_t record[24] = {};
        std::memcpy(record, &categories[i], 4);
        const std::string name = "S" + std::to_string(i);
        std::memcpy(record + 4, name.data(), name.size());
        bytes.insert(bytes.end(), record, record + 24);
    }
    const std::string path = dir.file("drumparam_category.bin");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the path goes to an import. Opening truncates and the file name is fixed, so a second
    // call with the same directory replaces the earlier list.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Gives a test an audio unit with eight parameters, a library of ten samples and a window for the
// browser it builds. Two numberings must be kept apart: the sample number is the record's place in
// the file and decides the parameter value, while the list index is the row's place after sorting
// by category.
class MixBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        // With a virtual clock, runFor can advance the notifier's timer without real waiting.
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        SVEventNotifier::sharedInstance().resetForTesting();
        InstrumentSetup spec;
        for (int i = 0; i < 8; ++i)
            spec.parameters.push_back({"Lane" + std::to_string(i), 0, 1, 10});
        sandbox();
        unit = std::make_shared<SorvikAUv3>(makeDescriptor(spec));
        ASSERT_TRUE(unit->init(au::ComponentDescription{}));
        // Records parameter changes as a host would see them, so a test can tell a value that was
        // set from one the engine has already reported back.
        unit->parameterTree()->tokenByAddingParameterObserver(
            [this](au::AUParameterAddress address, au::AUValue value) {
                hostSaw.push_back({address, value});
            });
        // Sorted by category the sample numbers run 0 2 5 8 | 3 6 9 | 1 4 7.
        ASSERT_TRUE(library.import(sampleFile(dir, {1, 3, 1, 2, 3, 1, 2, 3, 1, 2})));
    }

    void TearDown() override {
        window.reset();
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    // Column k is tied to parameter k and titled with the letter at place k, so the address a test
    // reads from hostSaw is also the column. The library is handed over by address and must
    // outlive the browser.
    template <class Browser = AUv3MixBrowserTableViewController>
    std::shared_ptr<Browser> browser(int columns, long target = 0) {
        auto b = std::make_shared<Browser>();
        b->setDatasource(&library);
        b->setAudioUnit(unit);
        std::vector<int> indexes;
        std::vector<std::string> names;
        for (int i = 0; i < columns; ++i) {
            indexes.push_back(i);
            names.push_back(std::string(1, char('A' + i)));
        }
        b->setTargetIndexes(indexes);
        b->setTargetIndexNames(names);
        b->setTargetColumn(target);
        return b;
    }

    // The rows' cells come from laying out the table in a window, so tests call this before they
    // read rows or tap. A second call replaces the window of the first.
    void show(const std::shared_ptr<AUv3MixBrowserTableViewController>& b, double width = 500,
              double height = 500) {
        b->view()->setFrame({0, 0, width, height});
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, width, height));
        window->addSubview(b->view());
        window->layoutIfNeeded();
    }

    // Takes a list index, not a sample number. The result is null when the table has no cell for
    // that row or the cell is of another type.
    std::shared_ptr<MixTableCellView> row(AUv3MixBrowserTableViewController& b, long sample) {
        return std::dynamic_pointer_cast<MixTableCellView>(
            b.browser()->cellForRowAtIndexPath(b.sampleIndexPath(sample)));
    }

    // Which columns of a row are lit.
    std::string lit(AUv3MixBrowserTableViewController& b, long sample) {
        const auto cell = row(b, sample);
        if (!cell)
            return "not shown";
        // One character per column from the left: "0100" means that column 1 alone plays this
        // row's sample.
        std::string out;
        for (const auto& button : cell->partButtons())
            out += button->buttonState() == 1 ? '1' : '0';
        return out;
    }

    void tap(const std::shared_ptr<ui::View>& view) {
        // The null view asks for window coordinates, which the window's touch calls work in. The
        // point is fixed before the touch, so down and up land on the same spot even if the tap
        // scrolls the table.
        const cg::Point at = view->convertPointToView(view->bounds().center(), nullptr);
        window->touchUp(window->touchDown(at), at);
        window->layoutIfNeeded();
    }

    // A render call lets the engine take the queued changes and report them; the
    // notifier then posts them from its timer.
    void renderAndDeliver() {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(unit->allocateRenderResources());
        au::OwnedAudioBufferList list(2, 1, 64);
        au::AudioTimeStamp stamp;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        ASSERT_EQ(unit->renderBlock()(nullptr, &stamp, 64, 0, list.list(), nullptr, nullptr), 0);
        fnd::RunLoop::main().runFor(0.1);
    }

    // Reaches past the parameter tree to the engine's own control. Tests that change a value this
    // way post SVEventMacroParameterUpdated themselves when they want the rows to refresh.
    velmar::pelk::MacroParameterControl& control(int index) {
        return *unit->getKernel()->getProcessor()->getController()->getControl(size_t(index));
    }

    TempDir dir;
    velmar::pelk::CadrixSampleLibrary library;
    std::shared_ptr<SorvikAUv3> unit;
    std::shared_ptr<ui::Window> window;
    std::vector<std::pair<uint64_t, float>> hostSaw;
};

TEST_F(MixBrowser, ButtonsLightWhenTheEngineReportsTheParameter) {
    auto b = browser(4);
    show(b);
    EXPECT_EQ(lit(*b, 0), "1111") << "every parameter at 0 selects sample number 0";

    // Sample number 5 sits at list index 2, behind numbers 0 and 2. With ten samples the pushed
    // value is number / (10 - 1), here 5/9.
    const long sample5 = library.getIndexForSample(5);
    tap(row(*b, sample5)->partButtons()[1]);
    ASSERT_EQ(hostSaw.size(), 1u);
    EXPECT_EQ(hostSaw[0].first, 1u);
    EXPECT_FLOAT_EQ(hostSaw[0].second, 5.0f / 9.0f);
    EXPECT_EQ(lit(*b, sample5), "0000") << "nothing lights before the engine has the value";

    renderAndDeliver();
    EXPECT_EQ(lit(*b, sample5), "0100");
    // Parameter 1 has left sample 0, so its button there goes dark while the other three, still at
    // 0, stay lit.
    EXPECT_EQ(lit(*b, 0), "1011");

    // Hidden, the browser no longer follows the notifications.
    b->view()->removeFromSuperview();
    // This moves column 3 to sample 5 in the engine as well; a browser still listening would show
    // "0101" below.
    unit->parameterTree()->parameterWithAddress(3)->setValue(5.0f / 9.0f);
    renderAndDeliver();
    EXPECT_EQ(lit(*b, sample5), "0100");
}

TEST_F(MixBrowser, ColumnsSelectTheSampleTheirValueRoundsTo) {
    auto b = browser(4);
    show(b);
    control(0).setParameter(0.5f); // 0.5 x 9 + 0.5 = 5.0: sample number 5
    control(2).setParameter(0.5f);
    fnd::NotificationCenter::defaultCenter().post(SVEventMacroParameterUpdated);
    EXPECT_EQ(lit(*b, library.getIndexForSample(5)), "1010")
        << "two columns on one sample light one row twice";
    EXPECT_EQ(lit(*b, 0), "0101");

    struct Push {
        int number;
        float value;
    };
    // The value follows the sample number, not the row: number 9 sits at list index 6 but writes
    // 9/9 = 1, and number 8 at index 3 writes 8/9.
    for (const Push& push : {Push{9, 1.0f}, Push{0, 0.0f}, Push{8, 8.0f / 9.0f}}) {
        hostSaw.clear();
        b->mixTableCellPartButtonPushed(3, library.getIndexForSample(push.number));
        ASSERT_EQ(hostSaw.size(), 1u) << push.number;
        EXPECT_EQ(hostSaw[0].first, 3u);
        EXPECT_FLOAT_EQ(hostSaw[0].second, push.value) << push.number;
    }
}

TEST_F(MixBrowser, SamplesAreNumberedAcrossSections) {
    velmar::pelk::CadrixSampleLibrary gaps;
    // Category 2 has no records, yet it keeps an empty section, so section s still stands for
    // category s + 1.
    ASSERT_TRUE(gaps.import(sampleFile(dir, {1, 1, 1, 3, 3})));
    auto b = browser(2);
    b->setDatasource(&gaps);
    show(b);
    const auto& table = *b->browser();
    ASSERT_EQ(table.numberOfSections(), 3u);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3u);
    EXPECT_EQ(table.numberOfRowsInSection(1), 0u);
    EXPECT_EQ(table.numberOfRowsInSection(2), 2u);
    // The rows of earlier sections are added up: 3 + 0 + row 0 = 3. The way back takes index 4,
    // passes the 3 rows of section 0 and the empty section, and lands on row 1 of section 2.
    EXPECT_EQ(b->sampleIndex({2, 0}), 3);
    EXPECT_EQ(b->sampleIndexPath(4), (ui::IndexPath{2, 1}));
    EXPECT_EQ(row(*b, 4)->nameLabel()->text(), "S4");
}

TEST_F(MixBrowser, HeaderMarksTheTargetColumnAndScrollsToItsSample) {
    auto b = browser<CadrixSampleTableViewController>(8, 5);
    show(b, 400, 200);
    const auto header = b->headerView();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->buttons().size(), 8u);
    EXPECT_EQ(header->frame(), cg::Rect(0, 0, 400, 33));
    // Eight columns of 36 points take 288 of the 400 points and end at the right edge, which
    // leaves 112 in front of them. The buttons in the rows must start at the same 112 to line up
    // with the header.
    for (size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(header->buttons()[k]->frame(), cg::Rect(112 + 36 * double(k), 0, 36, 33));
        EXPECT_EQ(header->buttons()[k]->backgroundColor(),
                  k == 5 ? ui::Color(29 / 255.0, 73 / 255.0, 133 / 255.0) : ui::Color::clearColor());
        EXPECT_EQ(header->buttons()[k]->currentTitle(), std::string(1, char('A' + k)));
    }
    const auto first = row(*b, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->partButtons()[0]->frame(), cg::Rect(112, 0, 36, 41));
    EXPECT_TRUE(first->partButtons()[5]->columnSelected());
    EXPECT_FALSE(first->partButtons()[2]->columnSelected());

    // Column 2 plays the last sample of the list, far below the top.
    control(2).setParameter(7.0f / 9.0f);
    const long last = library.getIndexForSample(7);
    ASSERT_EQ(last, 9);
    // Tapping a header button makes its column the target and selects the row of the sample that
    // column plays. The browser has to read the parameter at this moment, since the test posted no
    // notification after changing it.
    tap(header->buttons()[2]);
    EXPECT_EQ(b->targetColumn(), 2);
    EXPECT_EQ(header->buttons()[2]->backgroundColor(), ui::Color(29 / 255.0, 73 / 255.0, 133 / 255.0));
    EXPECT_EQ(header->buttons()[5]->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(b->browser()->indexPathForSelectedRow(), b->sampleIndexPath(last));
    ASSERT_NE(row(*b, last), nullptr) << "scrolled into view";
    fnd::NotificationCenter::defaultCenter().post(SVEventMacroParameterUpdated);
    EXPECT_TRUE(row(*b, last)->partButtons()[2]->columnSelected()) << "rows follow at their next refresh";
}

// Colour components of 0..255 and an alpha of 0..1.
struct Rgba {
    double r, g, b, a;
};
// The middle pixel of a rendered button, premultiplied as the bitmap stores it.
Rgba middlePixel(MixTableCellButton& button) {
    const auto image = ui::renderToImage(button);
    const uint32_t p = image->cgImage()->pixel(image->cgImage()->width() / 2, image->cgImage()->height() / 2);
    return {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF), double(p >> 24) / 255.0};
}

TEST(MixTableCellButton, DrawsLitButtonsDarkerInTheTargetColumn) {
    struct Case {
        const char* what;
        int state;
        bool selected, editing, light;
        Rgba expected;
    };
    // In the light appearance the target column halves the lit colour, 209 to 104.5. In the dark
    // one it doubles it, 51 to 102, so there the button gets brighter. Editing wins over both the
    // lit state and the target column.
    const Case cases[] = {
        {"unlit: the cell colour faintly", 0, false, false, true, {209, 208, 214, 0.2}},
        {"lit", 1, false, false, true, {209, 208, 214, 1}},
        {"lit in the target column", 1, true, false, true, {104.5, 104, 107, 1}},
        {"lit while editing shows unlit", 1, true, true, true, {209, 208, 214, 0.2}},
        {"dark: lit", 1, false, false, false, {51, 51, 53, 1}},
        {"dark: lit in the target column", 1, true, false, false, {102, 102, 106, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixTableCellButton button(cg::Rect{0, 0, 36, 41});
        button.setAppearanceLight(c.light);
        button.setButtonState(c.state);
        button.setColumnSelected(c.selected);
        button.setEditing(c.editing);
        const Rgba p = middlePixel(button);
        EXPECT_NEAR(p.a, c.expected.a, 1.0 / 255);
        // The expected colours are given without alpha and are multiplied here to match the
        // premultiplied pixel. 209 x 0.2 = 41.8 has to be stored as a whole number, hence the
        // tolerance of one level.
        EXPECT_NEAR(p.r, c.expected.r * c.expected.a, 1.0);
        EXPECT_NEAR(p.g, c.expected.g * c.expected.a, 1.0);
        EXPECT_NEAR(p.b, c.expected.b * c.expected.a, 1.0);
    }
    // A one-point gap above and to the right stays clear.
    MixTableCellButton button(cg::Rect{0, 0, 36, 41});
    button.setButtonState(1);
    const auto image = ui::renderToImage(button);
    EXPECT_EQ(image->cgImage()->pixel(10, 0) >> 24, 0u);
    EXPECT_EQ(image->cgImage()->pixel(35, 20) >> 24, 0u);
    EXPECT_EQ(image->cgImage()->pixel(34, 1) >> 24, 255u);
}

TEST_F(MixBrowser, RowsInEditingModeTakeNoPushes) {
    auto b = browser(2);
    show(b);
    b->browser()->setEditing(true);
    window->layoutIfNeeded();
    const auto first = row(*b, 0);
    ASSERT_NE(first, nullptr);
    // The state still says lit although a button in editing mode is drawn unlit: editing affects
    // drawing and input, not which column plays the sample.
    EXPECT_EQ(first->partButtons()[0]->buttonState(), 1);
    EXPECT_TRUE(first->partButtons()[0]->editing());
    tap(first->partButtons()[1]);
    EXPECT_TRUE(hostSaw.empty());
}

TEST_F(MixBrowser, DrumMachineSubclassesTitleTheirCategories) {
    auto cadrix = browser<CadrixSampleTableViewController>(8);
    // The subclass answers with its own size whatever is set, so 300 x 300 must not show up below.
    cadrix->setPreferredContentSize({300, 300});
    auto eltrum = browser<EltrumSampleTableViewController>(4);
    auto plain = browser(4);
    EXPECT_EQ(cadrix->preferredContentSize(), (cg::Size{700, 500}));
    EXPECT_EQ(eltrum->preferredContentSize(), (cg::Size{500, 500}));
    EXPECT_EQ(plain->preferredContentSize(), (cg::Size{500, 500}));

    // An empty table is enough, because the title is chosen by section number. Numbers past the
    // end of a subclass's titles give no title.
    ui::TableView table;
    struct Case {
        AUv3MixBrowserTableViewController* browser;
        size_t section;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {cadrix.get(), 0, "Kick"},        {cadrix.get(), 3, "Close HH"},  {cadrix.get(), 9, "Hit"},
        {cadrix.get(), 10, std::nullopt}, {eltrum.get(), 0, "Boom"},      {eltrum.get(), 3, "Instrument Hit"},
        {eltrum.get(), 5, std::nullopt},  {plain.get(), 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.browser->titleForHeaderInSection(table, c.section), c.title) << c.section;
}

TEST_F(MixBrowser, WithoutListOrAudioUnitNothingIsWritten) {
    auto empty = browser(2);
    empty->setDatasource(nullptr);
    show(empty);
    EXPECT_EQ(empty->browser()->numberOfSections(), 0u);
    // With no list there is no sample count to scale by and no row to select, so both calls must
    // return without effect.
    empty->mixTableCellPartButtonPushed(0, 3);
    empty->scrollToTargetOscAnimated(false);
    EXPECT_FALSE(empty->browser()->indexPathForSelectedRow());

    // Without an audio unit every parameter reads 0, and pushes go nowhere.
    control(1).setParameter(1.0f);
    // Parameter 1 is at 1 in the engine, so a browser that could read it would put column 1 on
    // sample 9 and show "10" for the first row.
    auto orphan = browser(2);
    orphan->setAudioUnit(nullptr);
    show(orphan);
    EXPECT_EQ(lit(*orphan, 0), "11");
    tap(row(*orphan, 4)->partButtons()[0]);
    EXPECT_TRUE(hostSaw.empty());
}

} // namespace
