// The editor's view of the Brenik processor itself: it finds the processor, reads the
// oscillator count and step tables it publishes, builds the strips of a two-oscillator
// performance from its step waves, and hands a chosen performance to the render thread. The
// PCM bank reader is process-wide and reads one bank a process: this case reads the fixture
// bank in a fresh process, apart from the cases that read the extension's own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AUv3BrenikWaveformViewModel.h"
#include "BrenikEditorEngine.h"
#include "BrenikTGFixtures.h"
#include "FreshProcess.h"
#include "SorvikBrenikWrapper.h"
#include "foundation/Bundle.h"
#include "foundation/NotificationCenter.h"
#include "host/BrenikHost.h"
#include "plugin/RingBuffer.h"

namespace {

using velmar::brenik::SorvikBrenikWrapper;

void runBlock(SorvikBrenikWrapper& wrapper, int frames) {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes{16};
    std::vector<velmar::pelk::MidiMessage> midi;
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    float* outs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outs;
    data.frames = uint32_t(frames);
    data.parameterChanges = &changes;
    data.midiInEvents = &midi;
    wrapper.process2(data);
}

TEST(BrenikWrapperEngine, ReadsWhatTheProcessorPublishesAndHandsSelectionsOver) {
    checkInFreshProcess([] {
        fnd::Bundle::setMain(::sorvik::build_paths::inBuild("brenik_cards"));
        ASSERT_TRUE(brenik_tg_fixtures::LoadFixtureBank());
        SorvikBrenikWrapper::ActivateDsp();
        SorvikBrenikWrapper wrapper(44100.0f);
        // Performance 5 of bank 0: two oscillators, four steps of duration 200 over the fixture waves.
        std::vector<brenik_tg_fixtures::Step> steps;
        for (int k = 0; k < 4; ++k)
            steps.push_back({32 + k, 200});
        auto perf = brenik_tg_fixtures::MakePerformance(1, steps);
        std::memcpy(perf->Name, "Two Osc        ", 16);
        perf->Patch[0].OscFlags = 0xFF;
        for (auto& osc : perf->Patch[0].Osc)
            osc.WaveBank = 10;
        BrenikHost& host = wrapper.core()->Host();
        ASSERT_TRUE(host.StorePerformance(0, 5, *perf));
        host.Commit();

        const auto engine = velmar::brenik::brenikEditorEngine(&wrapper);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->getCore(), wrapper.core());
        EXPECT_EQ(engine->getSampleLibrary(), wrapper.getSampleLibrary());
        engine->selectPerformance(0, 5);
        int bank = -1, index = -1;
        runBlock(wrapper, 256);
        wrapper.serviceMainThread();
        wrapper.waitForWaves();
        runBlock(wrapper, 256);
        engine->getCurrentPerformance(bank, index);
        EXPECT_EQ(bank, 0);
        EXPECT_EQ(index, 5);
        EXPECT_EQ(engine->getNumOfValidOscs(), 2);

        AUv3BrenikWaveformViewModel model([&] { return engine; });
        model.generateRhythmWaveform();
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            const auto w = model.getRhythmWaveform(slot);
            EXPECT_EQ(w->numOfSteps(), slot % 2 == 0 ? 4 : 0);
            if (slot % 2 == 0) {
                EXPECT_EQ(w->getStepLength(0), unsigned(200 * 459.375));
                EXPECT_GT(w->getSampleLength(0), 0u);
            }
        }
        EXPECT_TRUE(model.isRhythmUpdated());
        EXPECT_EQ(velmar::brenik::brenikEditorEngine(nullptr), nullptr);
        fnd::NotificationCenter::defaultCenter().removeAll();
    });
}

} // namespace
