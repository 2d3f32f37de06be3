// The rhythm waveform strips: which slots the view model fills for one, two and four
// oscillators, step lengths from the durations, a step without its wave leaving the strip
// flat until the wave exists, and the views showing a slot's strip only once it is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "AUv3BrenikWaveformView.h"
#include "AUv3BrenikWaveformViewModel.h"
#include "BrenikEditorTestSupport.h"
#include "foundation/RunLoop.h"
#include "ui/Screen.h"

namespace {

using brenik_test::FakeBrenik;
using brenik_test::paintedIn;

class BrenikWaveform : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        for (int osc = 0; osc < 4; ++osc)
            engine.sequences[size_t(osc)] = {{FakeBrenik::sine(512), 44100, 2}, {FakeBrenik::sine(256), 22050, 1}};
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<AUv3BrenikWaveformViewModel> model() {
        return std::make_shared<AUv3BrenikWaveformViewModel>(
            [this] { return std::shared_ptr<velmar::brenik::BrenikEditorEngine>(std::shared_ptr<void>(), &engine); });
    }
    FakeBrenik engine;
};

TEST_F(BrenikWaveform, TheValidOscillatorCountChoosesTheSlotsThatGetSteps) {
    struct Case {
        int valid;
        std::array<bool, 4> filled;
    };
    for (const Case c : {Case{1, {true, false, false, false}}, Case{2, {true, false, true, false}},
                         Case{4, {true, true, true, true}}}) {
        SCOPED_TRACE(c.valid);
        engine.valid = c.valid;
        auto m = model();
        m->generateRhythmWaveform();
        EXPECT_TRUE(m->isRhythmUpdated());
        for (int slot = 0; slot < 4; ++slot) {
            const auto w = m->getRhythmWaveform(slot);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isUpdated());
            EXPECT_EQ(w->numOfSteps(), c.filled[size_t(slot)] ? 2 : 0) << slot;
            // Lengths are floor(duration x 459.375): 918 and 459, rhythm 1377.
            EXPECT_EQ(w->getRhythmLength(), c.filled[size_t(slot)] ? 1377u : 0u) << slot;
        }
        // A slot left empty draws the flat middle line, a filled one its wave.
        const auto flat = AUv3BrenikWaveformView::drawStrip(m->getRhythmWaveform(1).get(), {100, 40},
                                                            ui::Color::whiteColor(), 1);
        const auto wave = AUv3BrenikWaveformView::drawStrip(m->getRhythmWaveform(0).get(), {100, 40},
                                                            ui::Color::whiteColor(), 1);
        EXPECT_EQ(paintedIn(*flat, -1), c.filled[1] ? paintedIn(*wave, -1) : 100);
        EXPECT_GT(paintedIn(*wave, -1), 500);
    }
    EXPECT_EQ(model()->getRhythmWaveform(4), nullptr);
    EXPECT_EQ(model()->getRhythmWaveform(-1), nullptr);
}

TEST_F(BrenikWaveform, StepLengthsAreTheDurationsInDisplaySamplesAndOutOfRangeReadsZero) {
    engine.valid = 1;
    engine.sequences[0] = {{FakeBrenik::sine(64), 44100, 0.5}, {FakeBrenik::sine(64), 44100, 3.3},
                           {FakeBrenik::sine(64), 44100, 0}};
    auto m = model();
    m->generateRhythmWaveform();
    const auto w = m->getRhythmWaveform(0);
    EXPECT_EQ(w->getStepLength(0), 229u);  // 229.6875
    EXPECT_EQ(w->getStepLength(1), 1515u); // 1515.9375
    EXPECT_EQ(w->getStepLength(2), 0u);
    EXPECT_EQ(w->getRhythmLength(), 1744u);
    EXPECT_EQ(w->getStepLength(3), 0u);
    EXPECT_EQ(w->getWaveSampleRate(-1), 0.0f);
    EXPECT_EQ(w->getSampleData(3), nullptr);
    EXPECT_EQ(w->getSampleLength(0), 64u);
    EXPECT_EQ(w->getStepNumber(1), 1);
}

TEST_F(BrenikWaveform, AStepWithoutItsWaveLeavesTheStripFlatUntilTheWaveExists) {
    engine.valid = 1;
    engine.sequences[0][1].samples = nullptr;
    auto m = model();
    m->generateRhythmWaveform();
    EXPECT_FALSE(m->isRhythmUpdated());
    const auto w = m->getRhythmWaveform(0);
    EXPECT_FALSE(w->isUpdated());
    auto strip = AUv3BrenikWaveformView::drawStrip(w.get(), {100, 40}, ui::Color::whiteColor(), 1);
    for (int x : {5, 50, 90})
        EXPECT_EQ(paintedIn(*strip, x), 1) << "the first step's wave is not drawn either";
    engine.sequences[0][1].samples = FakeBrenik::sine(256);
    m->generateRhythmWaveform();
    EXPECT_TRUE(m->isRhythmUpdated());
    strip = AUv3BrenikWaveformView::drawStrip(w.get(), {100, 40}, ui::Color::whiteColor(), 1);
    EXPECT_GT(paintedIn(*strip, -1), 500);
    // Without an engine nothing is filled and nothing counts as updated.
    AUv3BrenikWaveformViewModel none([] { return std::shared_ptr<velmar::brenik::BrenikEditorEngine>(); });
    none.generateRhythmWaveform();
    EXPECT_FALSE(none.isRhythmUpdated());
}

TEST_F(BrenikWaveform, AViewShowsASlotOnlyOnceItsStripIsDrawn) {
    engine.valid = 4;
    // Slot 1 is silent (a flat wave), slot 2 loud: their strips differ.
    engine.sequences[1] = {{FakeBrenik::sine(512, 0.0), 44100, 2}};
    auto m = model();
    m->generateRhythmWaveform();
    auto view = std::make_shared<AUv3BrenikWaveformView>(cg::Rect{0, 0, 120, 40});
    view->setViewModel(m);
    EXPECT_EQ(view->serialQueue()->label().rfind(AUv3BrenikWaveformView::kQueueLabelPrefix, 0), 0u);
    view->updateWaveformImageCache();
    const auto first = view->waveformView()->image();
    ASSERT_NE(first, nullptr) << "the current slot is drawn at once";
    // Before the queue's strips land, choosing slot 2 keeps the strip shown.
    view->setCurrentOsc(2);
    EXPECT_EQ(view->waveformView()->image(), first);
    view->finishPrerendering();
    ASSERT_EQ(view->prerenderedImages().size(), 4u);
    for (const auto& image : view->prerenderedImages())
        EXPECT_NE(image, nullptr);
    view->setCurrentOsc(2);
    EXPECT_EQ(view->waveformView()->image(), view->prerenderedImages()[2]);
    view->setCurrentOsc(9);
    EXPECT_EQ(view->waveformView()->image(), view->prerenderedImages()[2]) << "no such slot: nothing changes";
    // Drawing one slot at once stores it; the image view follows the frame.
    view->updateIndividualWaveform(1);
    EXPECT_NE(view->prerenderedImages()[1], nullptr);
    view->setFrame({0, 0, 200, 50});
    EXPECT_EQ(view->waveformView()->frame(), (cg::Rect{0, 0, 200, 50}));
    // A view of no size draws nothing.
    auto empty = std::make_shared<AUv3BrenikWaveformView>(cg::Rect{});
    empty->setViewModel(m);
    empty->updateWaveformImageCache();
    empty->finishPrerendering();
    EXPECT_EQ(empty->waveformView()->image(), nullptr);
}

} // namespace
