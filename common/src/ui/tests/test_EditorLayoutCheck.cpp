// The editor layout check on small pages made here: one with every fault it must catch,
// and the same page mended or with the overlap allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ui/Button.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVToggleSwitch.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

// A page of two knobs with a caption each, in a panel described by its artwork.
struct Page {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 200));
    // The editor's view, as the window holds it; a popover would be a sibling.
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(cg::Rect(0, 0, 400, 200));
    std::shared_ptr<SVRotaryKnob> cutoff = knob(40, 40, 1);
    std::shared_ptr<SVRotaryKnob> resonance = knob(130, 40, 2);
    std::shared_ptr<ui::Label> cutoffCaption = caption("CUTOFF", 40, 112);
    std::shared_ptr<ui::Label> resonanceCaption = caption("RESO", 130, 112);

    Page() {
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 cutoff, resonance, cutoffCaption, resonanceCaption})
            root->addSubview(view);
        window->addSubview(root);
    }
    static std::shared_ptr<SVRotaryKnob> knob(double x, double y, int tag) {
        auto k = std::make_shared<SVRotaryKnob>(cg::Rect(x, y, 70, 70));
        k->setTag(tag);
        return k;
    }
    static std::shared_ptr<ui::Label> caption(const std::string& text, double x, double y) {
        auto l = std::make_shared<ui::Label>(cg::Rect(x, y, 70, 14));
        l->setText(text);
        l->setFont(ui::Font::systemFontOfSize(10));
        l->setTextAlignment(ui::TextAlignment::Center);
        return l;
    }
    EditorLayoutCheck::Sheet sheet(const std::string& artwork = kPanel) const {
        EditorLayoutCheck::Sheet s = EditorLayoutCheck::collect(*window);
        EXPECT_TRUE(EditorLayoutCheck::addArtwork(s, artwork, {0, 0, 400, 200}, {1.0, 1.0}, 0));
        return s;
    }
    static inline const std::string kPanel =
        R"({"panels":[{"name":"FILTER","frame":[20,10,200,130],"header":[20,10,200,16]}],)"
        R"("captions":[{"text":"FILTER","frame":[20,12,200,12],"size":8,"weight":700}]})";
};

bool mentions(const std::vector<std::string>& faults, const std::string& what) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(what) != std::string::npos; });
}

TEST(EditorLayoutCheck, AWellLaidPagePasses) {
    const Page page;
    const auto faults = EditorLayoutCheck::check(page.sheet());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(EditorLayoutCheck, NamesEachFaultOfABadlyLaidPage) {
    Page page;
    // The resonance knob slides onto the cutoff knob, its caption grows too long for its
    // frame, and the cutoff knob rises into the panel header.
    page.resonance->setFrame({100, 40, 70, 70});
    page.resonanceCaption->setText("RESONANCE AMOUNT");
    page.cutoff->setFrame({40, 20, 70, 70});
    const auto faults = EditorLayoutCheck::check(page.sheet());
    EXPECT_TRUE(mentions(faults, "'SVRotaryKnob#2' (100,40 70x70) overlaps control 'SVRotaryKnob#1'") ||
                mentions(faults, "'SVRotaryKnob#1' (40,20 70x70) overlaps control 'SVRotaryKnob#2'"));
    EXPECT_TRUE(mentions(faults, "caption 'RESONANCE AMOUNT' (130,112 70x14) does not fit its frame"));
    EXPECT_TRUE(mentions(faults, "covers the header of panel 'FILTER'"));
    EXPECT_EQ(faults.size(), 3u);
}

TEST(EditorLayoutCheck, ControlsCrossingTheirPanelOrTheWindowAreCaught) {
    Page page;
    page.resonance->setFrame({180, 40, 70, 70}); // half out of the FILTER panel
    page.resonanceCaption->setFrame({360, 112, 70, 14});
    const auto faults = EditorLayoutCheck::check(page.sheet());
    EXPECT_TRUE(
        mentions(faults, "control 'SVRotaryKnob#2' (180,40 70x70) crosses the border of panel 'FILTER'"));
    EXPECT_TRUE(mentions(faults, "caption 'RESO' (360,112 70x14) lies outside the window"));
}

TEST(EditorLayoutCheck, AnOverlapTheLayoutAllowsPasses) {
    Page page;
    // A ring the knob turns on, as a view of its own under the knob.
    auto ring = std::make_shared<ui::Control>(cg::Rect(36, 36, 78, 78));
    ring->setTag(9);
    page.root->insertSubview(ring, 0);
    page.cutoffCaption->setFrame({40, 116, 70, 14}); // below the ring
    EditorLayoutCheck::Sheet sheet = page.sheet();
    // The ring moves nothing, so it needs no caption.
    for (auto& item : sheet.items)
        if (item.view == ring.get())
            item.needsCaption = false;
    EXPECT_EQ(EditorLayoutCheck::check(sheet).size(), 1u);
    sheet.allowances.push_back({"Control#9", "SVRotaryKnob#1", "the knob turns on its ring"});
    EXPECT_TRUE(EditorLayoutCheck::check(sheet).empty());
}

TEST(EditorLayoutCheck, FindsTheArtworkDescribedBesideAPagePicture) {
    const auto folder = std::filesystem::path(testing::TempDir()) /
                        ("editor_layout_check_artwork_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto blank = ui::Image::imageWithSize({400, 200}, 2.0, false, [](cg::Context&) {});
    ASSERT_TRUE(blank->writePNG((folder / "Page@2x.png").string()));
    // A caption painted across the cutoff knob.
    std::ofstream(folder / "Page.layout.json")
        << R"({"captions":[{"text":"PAINTED OVER","frame":[30,70,100,12],"size":9,"weight":700}]})";
    Page page;
    auto picture = std::make_shared<ui::ImageView>(cg::Rect(0, 0, 400, 200));
    picture->setImage(ui::Image::imageWithContentsOfFile((folder / "Page@2x.png").string()));
    page.root->insertSubview(picture, 0);
    const auto faults = EditorLayoutCheck::check(EditorLayoutCheck::collect(*page.window));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(mentions(faults, "caption 'PAINTED OVER'")) << faults[0];
}

TEST(EditorLayoutCheck, APanelOfAStretchedPictureStretchesEachWayOnItsOwn) {
    const auto folder = std::filesystem::path(testing::TempDir()) /
                        ("editor_layout_check_stretched_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto blank = ui::Image::imageWithSize({200, 100}, 2.0, false, [](cg::Context&) {});
    ASSERT_TRUE(blank->writePNG((folder / "Field@2x.png").string()));
    std::ofstream(folder / "Field.layout.json") << R"({"panels":[{"name":"FIELD","frame":[10,10,180,80]}]})";
    Page page;
    // Twice as wide and half as tall again: the panel spans (20,15) to (380,135), so the
    // resonance knob crosses its bottom (a panel scaled by the width alone would hold it).
    auto picture = std::make_shared<ui::ImageView>(cg::Rect(0, 0, 400, 150));
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    picture->setImage(ui::Image::imageWithContentsOfFile((folder / "Field@2x.png").string()));
    page.root->insertSubview(picture, 0);
    page.resonance->setFrame({130, 100, 70, 70});
    page.resonanceCaption->setFrame({201, 110, 36, 14}); // beside the knob, inside the panel
    const auto faults = EditorLayoutCheck::check(EditorLayoutCheck::collect(*page.window));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(faults.size(), 1u) << faults.front();
    EXPECT_TRUE(mentions(
        faults, "'SVRotaryKnob#2' (130,100 70x70) crosses the border of panel 'FIELD' (20,15 360x120)"))
        << faults[0];
}

TEST(EditorLayoutCheck, AControlWithoutACaptionOfWordsIsNamed) {
    // Far from its caption, beside a bare value, or with its caption: in each case the
    // resonance knob is named exactly when it has no caption of words of its own.
    struct Case {
        const char* text;
        cg::Rect frame;
        bool captioned;
    };
    const Case cases[] = {{"RESO", {130, 112, 70, 14}, true},
                          {"RESO", {130, 150, 70, 14}, false}, // 40 points below the knob
                          {"10", {130, 112, 70, 14}, false},
                          {"2.0x", {130, 112, 70, 14}, false},
                          {"R", {130, 112, 70, 14}, true}}; // an envelope's release
    for (const Case& c : cases) {
        Page page;
        page.resonanceCaption->setText(c.text);
        page.resonanceCaption->setFrame(c.frame);
        const auto faults = EditorLayoutCheck::check(page.sheet());
        EXPECT_EQ(
            mentions(faults, "control 'SVRotaryKnob#2' (130,40 70x70) has no caption inside or next to it"),
            !c.captioned)
            << c.text;
        EXPECT_EQ(faults.size(), c.captioned ? 0u : 1u) << c.text;
    }
}

TEST(EditorLayoutCheck, ControlsOfOnePanelReadingTheSameTitleAreNamed) {
    // Two send switches whose pictures paint the same word and nothing else names them.
    const auto folder = std::filesystem::path(testing::TempDir()) /
                        ("editor_layout_check_titles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto blank = ui::Image::imageWithSize({40, 18}, 2.0, false, [](cg::Context&) {});
    for (const std::string name : {"Send", "Send2"}) {
        ASSERT_TRUE(blank->writePNG((folder / (name + "@2x.png")).string()));
        std::ofstream(folder / (name + ".layout.json"))
            << R"({"captions":[{"text":")" << (name == "Send" ? "FX" : "FX 2")
            << R"(","frame":[0,4,40,10],"size":8}]})";
    }
    Page page;
    std::vector<std::shared_ptr<SVToggleSwitch>> sends;
    for (int i = 0; i < 2; ++i) {
        auto send = std::make_shared<SVToggleSwitch>(cg::Rect(240 + 50 * i, 150, 40, 18));
        send->setTag(20 + i);
        send->setToggleImages({ui::Image::imageWithContentsOfFile((folder / "Send@2x.png").string())});
        page.root->addSubview(send);
        sends.push_back(send);
    }
    page.window->layoutIfNeeded();
    const auto faults = EditorLayoutCheck::check(page.sheet());
    EXPECT_TRUE(mentions(faults, "controls 'SVToggleSwitch#20' and 'SVToggleSwitch#21' both read 'FX'"));
    EXPECT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    sends[1]->setToggleImages({ui::Image::imageWithContentsOfFile((folder / "Send2@2x.png").string())});
    page.window->layoutIfNeeded();
    const auto mended = EditorLayoutCheck::check(page.sheet());
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(mended.empty()) << testing::PrintToString(mended);
}

TEST(EditorLayoutCheck, ALabelAControlHoldsIsItsCaption) {
    // The resonance knob's only caption is a label on its own face: a name, or a bare number.
    for (const std::string text : {"RESO", "7"}) {
        Page page;
        page.resonanceCaption->removeFromSuperview();
        auto face = std::make_shared<ui::Label>(cg::Rect(5, 28, 60, 14));
        face->setText(text);
        face->setFont(ui::Font::systemFontOfSize(10));
        page.resonance->addSubview(face);
        const auto faults = EditorLayoutCheck::check(page.sheet());
        EXPECT_EQ(faults.size(), text == "7" ? 1u : 0u) << testing::PrintToString(faults);
        EXPECT_EQ(mentions(faults, "'SVRotaryKnob#2' (130,40 70x70) has no caption"), text == "7");
    }
}

// Words drawn in a bitmap face by the view itself.
class BitmapWords : public ui::View, public EditorLayoutPaintedView {
public:
    BitmapWords(const cg::Rect& frame, std::string word) : ui::View(frame), word_(std::move(word)) {}
    std::vector<EditorLayoutCheck::PaintedText> layoutPaintedTexts() const override {
        cg::TextAttributes attributes;
        attributes.size = 10;
        attributes.wraps = false;
        return {{word_, {0, 0, bounds().width(), bounds().height()}, attributes}};
    }

private:
    std::string word_;
};

TEST(EditorLayoutCheck, WordsAViewDrawsItselfAreCaptions) {
    // The resonance knob's only caption is drawn by a view of bitmap letters under it.
    for (const std::string word : {"RESO", "7"}) {
        Page page;
        page.resonanceCaption->removeFromSuperview();
        page.root->addSubview(std::make_shared<BitmapWords>(cg::Rect(130, 112, 70, 14), word));
        const auto faults = EditorLayoutCheck::check(page.sheet());
        EXPECT_EQ(faults.size(), word == "7" ? 1u : 0u) << testing::PrintToString(faults);
        EXPECT_EQ(mentions(faults, "'SVRotaryKnob#2' (130,40 70x70) has no caption"), word == "7");
    }
}

TEST(EditorLayoutCheck, ALabelAControlHoldsAndAFieldsPlaceholderCaptionIt) {
    // Pads holding their own labels and a search field alone on the page: each is captioned
    // exactly when its own text has a word, and pads reading the same word are told apart
    // by their numbers.
    struct Case {
        const char* first;
        const char* second;
        const char* placeholder;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"PAD 1", "PAD 2", "Search", {}},
        {"1",
         "2",
         "",
         {"control 'MomentarySwitch#30' (240,40 60x40) has no caption inside or next to it",
          "control 'MomentarySwitch#31' (310,40 60x40) has no caption inside or next to it",
          "control 'TextField#32' (240,150 150x30) has no caption inside or next to it"}},
        {"PAD", "PAD", "Search", {"controls 'MomentarySwitch#30' and 'MomentarySwitch#31' both read 'PAD'"}},
    };
    for (const Case& c : cases) {
        Page page;
        int tag = 30;
        for (const char* number : {c.first, c.second}) {
            auto pad = std::make_shared<MomentarySwitch>(cg::Rect(240 + 70 * (tag - 30), 40, 60, 40));
            pad->setTag(tag++);
            auto label = std::make_shared<ui::Label>(cg::Rect(0, 20, 60, 14));
            label->setText(number);
            label->setFont(ui::Font::systemFontOfSize(10));
            label->setTextAlignment(ui::TextAlignment::Center);
            pad->addSubview(label);
            page.root->addSubview(pad);
        }
        auto field = std::make_shared<ui::TextField>(cg::Rect(240, 150, 150, 30));
        field->setTag(tag);
        field->setFont(ui::Font::systemFontOfSize(12));
        field->setPlaceholder(c.placeholder);
        page.root->addSubview(field);
        EXPECT_EQ(EditorLayoutCheck::check(page.sheet()), c.faults) << c.first;
    }
    // The "PAD" pads again, each with its number beside the word.
    Page page;
    for (int i = 0; i < 2; ++i) {
        auto pad = std::make_shared<MomentarySwitch>(cg::Rect(240 + 70 * i, 40, 60, 40));
        pad->setTag(30 + i);
        for (const std::string& text : {std::string("PAD"), std::to_string(i + 1)}) {
            auto label = std::make_shared<ui::Label>(cg::Rect(0, text == "PAD" ? 4 : 22, 60, 14));
            label->setText(text);
            label->setFont(ui::Font::systemFontOfSize(10));
            label->setTextAlignment(ui::TextAlignment::Center);
            pad->addSubview(label);
        }
        page.root->addSubview(pad);
    }
    const auto faults = EditorLayoutCheck::check(page.sheet());
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(EditorLayoutCheck, TextPaintedIntoAPictureIsMeasuredAndCutByItsEdge) {
    // A lane's name drawn into its button's picture at run time: it fits its box, runs past
    // it, or its line rises above the picture's top edge.
    struct Case {
        const char* text;
        cg::Rect frame;
        const char* fault; // empty when the page passes
    };
    const Case cases[] = {{"Kick", {3, 10, 62, 16}, ""},
                          {"Side Stick", {3, 10, 62, 16}, "does not fit its frame"},
                          {"01", {0, -2, 71, 16}, "is cut by the edge of its picture (240,40 71x31)"}};
    for (const Case& c : cases) {
        Page page;
        auto lane = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect(240, 40, 71, 31));
        auto image = ui::Image::imageWithSize({71, 31}, 1.0, false, [](cg::Context& context) {
            context.setFillColor({0, 0, 0, 1});
            context.fillRect({0, 0, 71, 31});
        });
        cg::TextAttributes text;
        text.family = "DejaVu Sans Mono";
        text.size = 13;
        text.weight = 700;
        text.alignment = cg::TextAlignment::Center;
        text.wraps = false;
        EditorLayoutCheck::describePaintedTexts(image, {{c.text, c.frame, text}});
        lane->setImage(image, ui::ControlState::Normal);
        page.root->addSubview(lane);
        page.window->layoutIfNeeded();
        const auto faults = EditorLayoutCheck::check(page.sheet());
        if (*c.fault == 0) {
            EXPECT_TRUE(faults.empty()) << c.text << ": " << testing::PrintToString(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.text << ": " << testing::PrintToString(faults);
            EXPECT_TRUE(mentions(faults, std::string("caption '") + c.text + "'")) << faults[0];
            EXPECT_TRUE(mentions(faults, c.fault)) << faults[0];
        }
    }
}

// A row of blocks in the middle of a taller touch area.
class BlockRow : public ui::Control, public EditorLayoutDrawnPart {
public:
    BlockRow(const cg::Rect& frame, const cg::Rect& drawn) : ui::Control(frame), drawn_(drawn) {}
    cg::Rect layoutDrawnPart() const override { return drawn_; }

private:
    cg::Rect drawn_;
};

TEST(EditorLayoutCheck, AControlCrossesItsPanelByThePartItDraws) {
    // The FILTER panel ends at 140: the row's touch area always passes it, its blocks
    // only in the second case.
    for (const double top : {10.0, 15.0}) {
        Page page;
        auto row = std::make_shared<BlockRow>(cg::Rect(120, 120, 70, 30), cg::Rect(0, top, 70, 10));
        page.root->addSubview(row);
        EditorLayoutCheck::Sheet sheet = page.sheet();
        for (auto& item : sheet.items)
            if (item.view == row.get())
                item.needsCaption = false;
        const auto faults = EditorLayoutCheck::check(sheet);
        EXPECT_EQ(mentions(faults, "crosses the border of panel 'FILTER'"), top > 10) << top;
        EXPECT_EQ(faults.size(), top > 10 ? 1u : 0u) << testing::PrintToString(faults);
    }
}

TEST(EditorLayoutCheck, APickerListThatCutsARowIsNamed) {
    // A popover's list of 44-point rows: 100 points tall (the third row cut), 88 scrolled by
    // half a row (the first and the third cut), or 88 at its top (two whole rows).
    struct Case {
        double height;
        double offset;
        std::vector<std::string> cut;
    };
    const Case cases[] = {{100, 0, {"row 'Effect 3' (240,118 140x44)"}},
                          {88, 22, {"row 'Effect 1' (240,8 140x44)", "row 'Effect 3' (240,96 140x44)"}},
                          {88, 0, {}}};
    for (const Case& c : cases) {
        Page page;
        auto popover = std::make_shared<ui::View>(cg::Rect(240, 20, 140, 160));
        auto list = std::make_shared<ui::ScrollView>(cg::Rect(0, 10, 140, c.height));
        list->setContentSize({140, 44 * 5});
        for (int i = 0; i < 5; ++i) {
            auto cell = std::make_shared<ui::TableViewCell>();
            cell->setFrame({0, 44.0 * i, 140, 44});
            cell->textLabel()->setText("Effect " + std::to_string(i + 1));
            list->addSubview(cell);
        }
        list->setContentOffset({0, c.offset});
        popover->addSubview(list);
        page.window->addSubview(popover);
        page.window->layoutIfNeeded();
        const auto faults = EditorLayoutCheck::check(page.sheet());
        EXPECT_EQ(faults.size(), c.cut.size()) << testing::PrintToString(faults);
        for (const auto& row : c.cut)
            EXPECT_TRUE(mentions(faults, row + " is cut by the edge of its list"))
                << testing::PrintToString(faults);
    }
}

TEST(EditorLayoutCheck, CaptionsOfTwoControlsStackedTooCloseAreNamed) {
    // One knob above the other with both captions in the gap between them; then the upper
    // knob's caption moves beside its knob.
    const std::string tall = R"({"panels":[{"name":"FILTER","frame":[20,10,200,185]}]})";
    for (const bool beside : {false, true}) {
        Page page;
        page.cutoff->setFrame({40, 30, 70, 70});
        page.resonance->setFrame({40, 126, 60, 60});
        page.cutoffCaption->setFrame(beside ? cg::Rect(112, 58, 60, 14) : cg::Rect(40, 100, 70, 14));
        page.resonanceCaption->setFrame({40, 111, 60, 14});
        const auto faults = EditorLayoutCheck::check(page.sheet(tall));
        EXPECT_EQ(mentions(faults, "of two controls crowd each other"), !beside)
            << testing::PrintToString(faults);
        EXPECT_EQ(faults.size(), beside ? 0u : 1u) << testing::PrintToString(faults);
    }
}

} // namespace
