/*
 * These tests play notes through the plugin, or through its engine alone, and judge the result by
 * the rendered samples: how many frames sound, at what level and at which frequency. Most go
 * through a `Player`, which takes notes and parameter changes stamped with a frame and renders
 * them in blocks; two drive the engine directly to reach its send and dry buses. Samples are
 * written as wave files first and reach a pad by identifier. `DspActivity` is static, so a test
 * that turns it off affects later ones until it is on again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "PadFixtures.h"
#include "TolvarAUv3/Tolvar.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "TolvarPlayer.h"
#include "foundation/RunLoop.h"

using velmar::sorvik::plugin::tolvar::TolvarPlugin;
using namespace tolvar_tests;
namespace pad = velmar::tarnvex::pad;

namespace {

// Status bytes for the first MIDI channel, whose number is the zero in the low four bits.
constexpr uint8_t kNoteOn = 0x90, kNoteOff = 0x80;

// A player whose pad 0 holds a 0.5 s tone of 441 Hz, played once (no loop).
struct TonePlayer {
    // Declared before `player`, so the file is written and its identifier known by the time the
    // constructor body hands it to pad 0.
    uint64_t id = writeSample("tone441.wav", sine(22050, 441.0));
    Player player;
    TonePlayer() {
        player.plugin().setIdParameter(0, id);
        player.set(0, pad::kLoopOn, 0.0f);
    }
};

// Root mean square over the half-open range [from, to). The range must lie inside `x` and hold at
// least one sample, since an empty one divides zero by zero.
double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(TolvarPlaying, SilentBeforeDspActivityAndItsMidiIsLost) {
    TonePlayer tone;
    TolvarPlugin::DspActivity.store(false);
    // Filled with ones, so the zeros expected below must have been written by `process2` and
    // cannot be left over from the allocation.
    std::vector<float> left(512, 1.0f), right(512, 1.0f);
    float* channels[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi = {{kNoteOn, 36, 100, 0}};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = channels;
    data.frames = 512;
    data.midiInEvents = &midi;
    tone.player.plugin().process2(data);
    EXPECT_EQ(left, std::vector<float>(512, 0.0f));
    EXPECT_EQ(right, std::vector<float>(512, 0.0f));
    // Rendering goes on with no new note: one that had been kept rather than dropped would sound
    // in these 8192 frames.
    TolvarPlugin::DspActivity.store(true);
    const Rendered after = tone.player.render(8192, 512);
    EXPECT_EQ(soundingFrames(after.left, 0.0f), 0u);
}

TEST(TolvarPlaying, AParameterBeforeANoteOfTheSameFrame) {
    // Both at frame 100: the change lands first and the note starts from the new Start.
    TonePlayer tone;
    // The note runs for 412 of the tone's 22050 frames, under 2 percent, so a note begun at the
    // start of the tone could not have passed the halfway mark.
    tone.player.render(512, 512, {{100, kNoteOn, 36, 100}}, {{100, pad::kStart, 0.5f}});
    EXPECT_GT(tone.player.plugin().getStatus(0), 0.5f);
}

// A program's sample change arriving with the first note (both at frame 0) plays that note
// whole on the new sample: at once offline, as soon as the sample is in online.
TEST(TolvarPlaying, TheFirstNoteAfterASampleChangePlaysTheNewSample) {
    const uint64_t id = writeSample("tone441.wav", sine(22050, 441.0));
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Player player;
        player.set(0, pad::kLoopOn, 0.0f);
        // The change carries the identifier in its fourth field; parameter 0 is pad 0's wave, and
        // the float beside it stays 0.
        Rendered first = player.render(512, 512, {{0, kNoteOn, 36, 100}}, {{0, 0, 0.0f, id}}, offline);
        std::vector<float> left = first.left;
        // Online, the sample arrives while blocks go on rendering, so each pass sleeps 2 ms to
        // give the load real time. The loop ends with the first sound, or after 400 passes if the
        // note never comes.
        for (int block = 0; block < 400 && soundingFrames(left, 1e-3f) == 0; ++block) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const Rendered more = player.render(512, 512, {}, {}, offline);
            left.insert(left.end(), more.left.begin(), more.left.end());
        }
        // 60 blocks are 30720 frames, more than the 22050 of the tone, so its end is in `left`
        // wherever it began.
        for (int block = 0; block < 60; ++block) {
            const Rendered more = player.render(512, 512, {}, {}, offline);
            left.insert(left.end(), more.left.begin(), more.left.end());
        }
        size_t onset = 0;
        while (onset < left.size() && std::fabs(left[onset]) < 1e-3f)
            ++onset;
        // Must stop the test here: with no onset found, the level measurement below would read
        // past the end of `left`.
        ASSERT_LT(onset, left.size()) << "the note is lost";
        if (offline) {
            EXPECT_LT(onset, 512u) << "offline the note starts in its own block";
        }
        // The whole half second of the tone, at the level a later note has.
        EXPECT_GT(soundingFrames(left, 1e-3f), size_t(0.45 * 44100));
        // Measured from 50 ms to 250 ms after the onset, past the rise of the output gain, which
        // starts from 0 in a new player.
        const double level = rms(left, onset + 2205, onset + 11025);
        const Rendered later = player.render(22050, 512, {{0, kNoteOn, 36, 100}}, {}, offline);
        // The ratio in decibels; 0.5 dB allows about 6 percent in amplitude.
        EXPECT_NEAR(20.0 * std::log10(level / rms(later.left, 2205, 11025)), 0.0, 0.5);
    }
}

TEST(TolvarPlaying, NotesOutsideThePadsAndOffsOfOneshotsChangeNothing) {
    TonePlayer tone;
    // 35 and 42 lie just outside the six notes, 36 to 41, that play pads.
    EXPECT_EQ(soundingFrames(
                  tone.player.render(8192, 512, {{0, kNoteOn, 35, 100}, {0, kNoteOn, 42, 100}}).left, 0.0f),
              0u);
    tone.player.set(0, pad::kEgMode, 1.0f);
    // With this mode the note-off at 2000 is ignored and nearly all 22050 frames sound. The render
    // outlasts the tone, so the gated note below starts on a pad that has finished.
    const Rendered oneshot = tone.player.render(30000, 512, {{0, kNoteOn, 36, 100}, {2000, kNoteOff, 36, 0}});
    tone.player.set(0, pad::kEgMode, 0.0f);
    const Rendered gated = tone.player.render(30000, 512, {{0, kNoteOn, 36, 100}, {2000, kNoteOff, 36, 0}});
    EXPECT_GT(soundingFrames(oneshot.left, 0.01f), 20000u);
    // Release included, the gated note must end well short of the full tone.
    EXPECT_LT(soundingFrames(gated.left, 0.01f), 12000u);
}

TEST(TolvarPlaying, ARepeatedValueDoesNothing) {
    // The Wave identifier a pad already holds, sent again while it plays, neither reloads
    // nor stops it; another identifier does.
    TonePlayer tone;
    TolvarPlugin& plugin = tone.player.plugin();
    // A block without notes lets the pad take up its sample, so that the pointer read next is not
    // null.
    tone.player.render(512, 512);
    const auto* held = plugin.engine().pad(0).sample();
    ASSERT_NE(held, nullptr);
    // The repeat falls at frame 1024, in the middle of the note. The 2048 frames are under a tenth
    // of the tone, so a pad that has stopped by the end was stopped by the change.
    tone.player.render(2048, 512, {{0, kNoteOn, 36, 100}}, {{1024, 0, 0.0f, tone.id}});
    EXPECT_GE(plugin.getStatus(0), 0.0f);
    // The same pointer shows that the sample was not replaced by a second load of the same file.
    EXPECT_EQ(plugin.engine().pad(0).sample(), held);
    tone.player.render(2048, 512, {}, {{1024, 0, 0.0f, 0}});
    EXPECT_EQ(plugin.getStatus(0), -1.0f);

    plugin.setParameter(TolvarPlugin::kOutputLevel, 1.0f);
    const float target = plugin.targetGain();
    plugin.setParameter(TolvarPlugin::kOutputLevel, 1.0f);
    EXPECT_EQ(plugin.targetGain(), target);
}

TEST(TolvarPlaying, AFirstValueEqualToTheInitialZeroStillApplies) {
    // Values start at 0 while the pads start at unity level: a first Level of 0 silences.
    TolvarPlugin plugin("Tolvar");
    // Unity beforehand shows that the 0 read after the change came from the change.
    EXPECT_EQ(plugin.engine().pad(0).levelGain(), 1.0);
    plugin.setParameter(pad::kLevel, 0.0f);
    EXPECT_EQ(plugin.engine().pad(0).levelGain(), 0.0);
    plugin.setParameter(TolvarPlugin::kOutputLevel, 0.0f);
    EXPECT_EQ(plugin.targetGain(), 0.0f);
}

TEST(TolvarPlaying, OutputRisesFromSilenceAfterConstruction) {
    TonePlayer tone;
    tone.player.set(0, pad::kLoopOn, 1.0f);
    // Sixteen blocks are enough for the gain to climb from 0 to nearly 1.
    tone.player.render(8192, 512, {{0, kNoteOn, 36, 100}});
    EXPECT_GT(tone.player.plugin().gain(), 0.99f);
    // Built while the first player still exists at full gain: the gain belongs to the instance and
    // is not shared.
    TonePlayer again;
    EXPECT_EQ(again.player.plugin().gain(), 0.0f);
}

TEST(TolvarPlaying, LongBlocksRenderLikeTheirSlices) {
    const std::vector<TimedMidi> midi = {
        {10, kNoteOn, 36, 100}, {3000, kNoteOn, 37, 100}, {5000, kNoteOff, 36, 0}};
    // Parameter numbers from 18 on address pad 1, which note 37 plays. The change at 2500 falls at
    // offset 2500 of the first 4096-frame block but at offset 452 of the second 2048-frame one,
    // and must act on the same output frame in both.
    const std::vector<TimedChange> changes = {{2500, pad::kPan, -30.0f}, {4100, 18 + pad::kPitch, 7.0f}};
    std::vector<Rendered> outs;
    for (const uint32_t block : {4096u, 2048u, 8192u}) {
        const uint64_t id = writeSample("slices.wav", sine(30000, 300.0));
        // A new player for each block length, so that no voice or gain carries over between the
        // renders compared.
        Player player;
        player.plugin().setIdParameter(0, id);
        player.plugin().setIdParameter(18, id);
        outs.push_back(player.render(16384, block, midi, changes));
    }
    // Without this, three silent renders would agree and pass.
    EXPECT_GT(soundingFrames(outs[0].left, 0.01f), 10000u);
    for (size_t i = 1; i < outs.size(); ++i) {
        EXPECT_EQ(outs[i].left, outs[0].left);
        EXPECT_EQ(outs[i].right, outs[0].right);
    }
}

TEST(TolvarPlaying, APadWithEffectOnLeavesTheDryBusForTheSendBus) {
    const uint64_t id = writeSample("effect.wav", sine(22050, 441.0));
    // Declared before the engine, which is given a pointer to it, so it is destroyed after the
    // engine.
    velmar::pelk::CorvoSampleLibrary library;
    library.import("Tolvar");
    velmar::tarnvex::Tolvar engine(44100.0f, 30.0f);
    engine.setSampleLibrary(&library);
    // Starts at 1 because parameter 0, the wave, is set through `setSample`. Only pad 0 gets its
    // defaults, as only pad 0 plays.
    for (int n = 1; n < pad::kParameters; ++n)
        engine.setParameter(unsigned(n), velmar::tarnvex::tolvarParameter(n).defaultValue);
    engine.setTempo(120.0f);
    engine.setSample(0, id);
    // Wait first, then adopt: the sample has to be loaded before the pads can take it, and in the
    // pad before the note.
    engine.waitForSamples();
    engine.adoptSamples();
    // Comes after the defaults, which would overwrite it.
    engine.setParameter(pad::kEffectOn, 1.0f);
    engine.note(36, true);
    double send = 0, dry = 0;
    for (int i = 0; i < 8192; ++i) {
        float s[2], d[2];
        engine.processSample(s, d);
        // Magnitudes are summed because the halves of a sine cancel. It also makes the dry check
        // strict: that sum is 0 only if every left dry sample is.
        send += std::fabs(s[0]);
        dry += std::fabs(d[0]);
    }
    EXPECT_GT(send, 100.0);
    EXPECT_EQ(dry, 0.0);
}

// The engine rendered in blocks gives what it gives frame by frame, bit for bit: pads that
// loop, stretch, pitch, play out their sample, release, move their level and go to the send
// bus, with the work ahead of each block the same in both.
TEST(TolvarPlaying, BlocksRenderAsFrameByFrame) {
    const uint64_t tone = writeSample("blocks-tone.wav", sine(22050, 441.0));
    const uint64_t shortTone = writeSample("blocks-short.wav", sine(6000, 220.0));
    velmar::pelk::CorvoSampleLibrary library;
    library.import("Tolvar");
    struct Setting {
        int pad, parameter;
        float value;
    };
    // Applied on top of the defaults, so each pad differs from them only in what is listed here.
    // Pad p is played by note 36 + p.
    const Setting settings[] = {
        {0, pad::kLoopOn, 1.0f},   {1, pad::kLoopOn, 0.0f},    {1, pad::kPitch, 5.0f},
        {2, pad::kLoopOn, 1.0f},   {2, pad::kBpmSync, 1.0f},   {2, pad::kBpm, 90.0f},
        {3, pad::kLoopOn, 1.0f},   {3, pad::kEffectOn, 1.0f},  {3, pad::kPitch, -7.0f},
        {4, pad::kLoopOn, 0.0f},   {4, pad::kEgRelease, 0.2f}, {5, pad::kEgMode, 1.0f},
        {5, pad::kDirection, 1.0f}};
    struct Event {
        uint32_t frame;
        int note;
        bool on;
    };
    // Has to stay in ascending frame order, since the cursor that reads it only moves forward. The
    // note-off at 5000 reaches pad 4 4300 frames into its 6000-frame sample, so the release
    // happens while it still sounds.
    const Event events[] = {{0, 36, true},      {0, 37, true},    {100, 38, true},   {100, 39, true},
                            {700, 40, true},    {701, 41, true},  {5000, 40, false}, {9000, 38, true},
                            {12000, 36, false}, {20000, 39, true}};
    const uint32_t kFrames = 30000;
    std::vector<float> outputs[2];
    // Pass 0 renders frame by frame and pass 1 in blocks, each on a new engine with the same
    // setup.
    for (int pass = 0; pass < 2; ++pass) {
        velmar::tarnvex::Tolvar engine(44100.0f, 30.0f);
        engine.setSampleLibrary(&library);
        for (int n = 0; n < pad::kAll; ++n)
            if (n % pad::kParameters != pad::kWave)
                engine.setParameter(unsigned(n), velmar::tarnvex::tolvarParameter(n).defaultValue);
        engine.setTempo(120.0f);
        for (int p = 0; p < pad::kPads; ++p)
            engine.setSample(p, p == 1 || p == 4 ? shortTone : tone);
        engine.waitForSamples();
        engine.adoptSamples();
        for (const Setting& s : settings)
            engine.setParameter(unsigned(s.pad * pad::kParameters + s.parameter), s.value);
        std::vector<float>& out = outputs[pass];
        // Four floats per frame: the send bus's left and right, then the dry bus's.
        out.assign(size_t(4) * kFrames, 0.0f);
        // Blocks of uneven lengths, some longer than the engine's slices; events cut them.
        const uint32_t lengths[] = {64, 1, 300, 17, 512, 128, 999};
        size_t e = 0;
        for (uint32_t at = 0, b = 0; at < kFrames; ++b) {
            uint32_t n = std::min(lengths[b % std::size(lengths)], kFrames - at);
            // Called once per block with its whole length in both passes, even where events cut
            // the block into several runs.
            engine.prepareAhead(n);
            for (uint32_t end = at + n; at < end;) {
                // Takes all events due at this frame, such as the two at frame 0, before any of it
                // is rendered.
                for (; e < std::size(events) && events[e].frame <= at; ++e)
                    engine.note(events[e].note, events[e].on);
                if (at == 15000)
                    engine.setParameter(2 * pad::kParameters + pad::kLevel, 60.0f);
                // A run ends at the block's end, the next event or frame 15000, whichever is
                // first. The block from 382 to 894, for example, is cut at 700 and 701 into runs
                // of 318, 1 and 193 frames. Events already due have been consumed, so a run is
                // never empty and the loop advances.
                uint32_t run = end - at;
                if (e < std::size(events))
                    run = std::min(run, events[e].frame - at);
                // Makes a run begin exactly at 15000; otherwise the level change above, which
                // tests for equality, could be stepped over.
                if (at < 15000)
                    run = std::min(run, 15000 - at);
                if (pass == 0) {
                    for (uint32_t i = 0; i < run; ++i)
                        engine.processSample(&out[4 * (at + i)], &out[4 * (at + i) + 2]);
                } else {
                    engine.processBlock(&out[4 * at], run);
                }
                at += run;
            }
        }
    }
    EXPECT_GT(rms(outputs[0], 0, outputs[0].size()), 0.01);
    // Exact equality over both buses; a NaN on either side would fail it too.
    EXPECT_TRUE(outputs[0] == outputs[1]);
}

TEST(TolvarPlaying, TheSendBusPassesSixteenBitsAndIsClippedThere) {
    // Level +24 dB drives the pad far past full scale: with Effect On the send bus clips
    // at 1 (under "Bypass"), the dry bus does not.
    for (const bool effect : {true, false}) {
        TonePlayer tone;
        tone.player.set(0, pad::kLoopOn, 1.0f);
        tone.player.set(0, pad::kLevel, 264.0f);
        tone.player.set(0, pad::kEffectOn, effect ? 1.0f : 0.0f);
        const Rendered out = tone.player.render(8192, 512, {{0, kNoteOn, 36, 100}});
        float peak = 0;
        // Skips the first 4096 frames, while the output gain is still rising, so the peak is taken
        // near full gain.
        for (size_t i = 4096; i < out.left.size(); ++i)
            peak = std::max(peak, std::fabs(out.left[i]));
        if (effect)
            EXPECT_LT(peak, 1.05f);
        else
            EXPECT_GT(peak, 2.0f);
    }
}

TEST(TolvarPlaying, HostTempoHalfTheBpmDoublesAPadsDuration) {
    // A second of tone: the vocoder's smearing of the ends (a frame or so) stays small.
    std::vector<size_t> lengths;
    for (const float tempo : {120.0f, 60.0f}) {
        const uint64_t id = writeSample("second.wav", sine(44100, 441.0));
        Player player;
        player.plugin().setIdParameter(0, id);
        player.set(0, pad::kLoopOn, 0.0f);
        player.plugin().setTempo(tempo);
        // 110000 frames leave room for the doubled length of about 88200 and its tail.
        lengths.push_back(soundingFrames(player.render(110000, 512, {{0, kNoteOn, 36, 100}}).left, 0.01f));
    }
    EXPECT_NEAR(double(lengths[0]), 44100.0, 2500.0);
    EXPECT_NEAR(double(lengths[1]) / double(lengths[0]), 2.0, 0.12);
}

TEST(TolvarPlaying, PitchUpAnOctaveDoublesAPartial) {
    std::vector<double> peaks;
    for (const float pitch : {0.0f, 12.0f}) {
        // At 44100 Hz this frequency makes exactly 128 cycles in the 8192 frames analysed, and its
        // octave 256. Neighbouring bins of that length are about 5.4 Hz apart, so the tolerance of
        // 6 Hz is roughly one bin.
        const uint64_t id = writeSample("partial.wav", sine(44100, 689.0625));
        Player player;
        player.plugin().setIdParameter(0, id);
        player.set(0, pad::kPitch, pitch);
        const Rendered out = player.render(32768, 512, {{0, kNoteOn, 36, 100}});
        peaks.push_back(peakFrequency(out.left, 16384, 8192));
    }
    EXPECT_NEAR(peaks[0], 689.0625, 6.0);
    EXPECT_NEAR(peaks[1], 2.0 * 689.0625, 6.0);
}

TEST(TolvarPlaying, AHostTempoOfZeroOrNaNDoesNotHang) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Rendered on a second thread, so that an endless loop shows as a timeout here instead of
    // blocking the test program.
    std::thread worker([&] {
        for (const float tempo : {0.0f, NAN, -1.0f, INFINITY}) {
            TonePlayer tone;
            tone.player.plugin().setTempo(tempo);
            tone.player.set(0, pad::kLoopOn, 1.0f);
            const Rendered out = tone.player.render(8192, 512, {{0, kNoteOn, 36, 100}});
            EXPECT_GT(soundingFrames(out.left, 0.01f), 1000u);
        }
        // The flag is set under the mutex, and the wait below checks it before sleeping, so a
        // worker that finishes early is not missed.
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, std::chrono::seconds(120), [&] { return finished; })) {
        ADD_FAILURE() << "the render did not end";
        // A thread that never ends cannot be joined, and destroying it unjoined would call
        // `std::terminate`. The whole program leaves at once with a failing status, without
        // running destructors.
        std::_Exit(1);
    }
    lock.unlock();
    // The worker holds references to the locals above, so it has to end before they go out of
    // scope.
    worker.join();
}

TEST(TolvarPlaying, AConstantSampleDecaysToSilenceAtTheOutputs) {
    const std::string path = pad_fixtures::writeConstant("dc.wav", 44100, 16000);
    const uint64_t id = pad_fixtures::userIdentifier("dc.wav");
    (void)path;
    Player player;
    player.plugin().setIdParameter(0, id);
    player.set(0, pad::kSnapOn, 0.0f);
    const Rendered out = player.render(44100, 512, {{0, kNoteOn, 36, 100}});
    EXPECT_GT(rms(out.left, 0, 4000), 0.05);
    // The sample is as long as the render, 44100 frames, so the low level in this last stretch
    // does not come from the sample running out.
    EXPECT_LT(rms(out.left, 40000, 44100), 0.005);
}

// Once a pad's tone has ended, dry or through the effect slot, the outputs fall to exact
// zeros: no offset or last quantisation step is left cycling.
TEST(TolvarPlaying, TheOutputsEndInExactZerosAfterTheSound) {
    for (const float effect : {0.0f, 1.0f}) {
        SCOPED_TRACE(effect);
        TonePlayer tone;
        tone.player.set(0, pad::kEffectOn, effect);
        // The tone lasts 22050 frames at most and the note-off comes there too. The last 22050
        // frames, which must be zero, begin at 110250, two seconds later.
        const Rendered out =
            tone.player.render(3 * 44100, 512, {{0, kNoteOn, 36, 100}, {22050, kNoteOff, 36, 0}});
        // Makes sure that something sounded first, as a silent render would also end in zeros.
        ASSERT_GT(rms(out.left, 0, 22050), 0.01);
        for (const std::vector<float>* channel : {&out.left, &out.right})
            EXPECT_TRUE(
                std::all_of(channel->end() - 22050, channel->end(), [](float x) { return x == 0.0f; }));
    }
}

TEST(TolvarPlaying, TheCreationHookStartsSilentAndNotes36To41PlayTheSixPads) {
    std::vector<uint64_t> ids;
    for (int p = 0; p < pad::kPads; ++p)
        ids.push_back(writeSample("pad" + std::to_string(p) + ".wav", sine(8820, 220.0 * (p + 1))));
    // The run loop and the flag are shared by the whole process, so both are put in a known state
    // before the hook runs.
    fnd::RunLoop::main().reset();
    TolvarPlugin::DspActivity.store(false);
    std::unique_ptr<velmar::pelk::Generator<float>> made =
        velmar::sorvik::plugin::tolvar::createTolvarProcessor();
    // Throws if the hook made another type. `made` keeps ownership and has to outlive this
    // reference, which is used again at the end.
    auto& plugin = dynamic_cast<TolvarPlugin&>(*made);
    // Creation alone leaves the flag off; it goes on when the main run loop runs its pending work.
    EXPECT_FALSE(TolvarPlugin::DspActivity.load());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(TolvarPlugin::DspActivity.load());

    // The same processor driven like the player's: every pad its own tone.
    Player player;
    for (int p = 0; p < pad::kPads; ++p) {
        player.plugin().setIdParameter(p * pad::kParameters, ids[size_t(p)]);
        // Without a loop each 8820-frame tone ends inside its own 16384-frame render, so it does
        // not sound into the next pad's.
        player.set(p, pad::kLoopOn, 0.0f);
    }
    for (int p = 0; p < pad::kPads; ++p) {
        const Rendered out = player.render(16384, 512, {{0, kNoteOn, uint8_t(36 + p), 100}});
        // The pads' tones are 220 Hz apart and the tolerance is 11 Hz, so a note that reached the
        // wrong pad would fail.
        EXPECT_NEAR(peakFrequency(out.left, 2048, 4096), 220.0 * (p + 1), 11.0) << "pad " << p;
    }
    EXPECT_EQ(plugin.getProgramName(), "no current program");
}
