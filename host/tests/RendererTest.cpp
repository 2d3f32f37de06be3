/*
 * Runs Renderer against a ProbeAudioUnit and checks both sides of the exchange: what the unit was
 * handed, and what audio and progress came out. A test parses a built MIDI file, allocates the
 * renderer with a rate and a largest block size, and then renders through renderAll. The probe
 * makes timing audible, with an impulse on the left for a note on and a held level on the right
 * for automation. Test and renderer share the probe, so its records can be read after the render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "MidiBytes.h"
#include "ProbeAudioUnit.h"
#include "TemporaryFolder.h"
#include "host/Renderer.h"

namespace host {
namespace {

using test::MidiTrack;
using test::ProbeAudioUnit;

// Initialises the probe before a renderer sees it, as its output busses do not exist until then.
// Each call gives a new probe with empty records.
std::shared_ptr<ProbeAudioUnit> makeProbe() {
    auto probe = std::make_shared<ProbeAudioUnit>();
    probe->init(au::ComponentDescription{au::kAudioUnitType_MusicDevice, au::fourCharCode("prob"),
                                         au::fourCharCode("Test")});
    return probe;
}

MidiFile parse(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto file = MidiFile::parse(bytes, error);
    EXPECT_TRUE(file) << error;
    return *file;
}

struct Rendered {
    std::vector<float> left, right;
    std::vector<double> progress;
};

// Appends to out without clearing it, so output that is to be measured needs a fresh Rendered. The
// samples are copied because the callback gets only pointers to the channels.
bool renderAll(Renderer& renderer, const MidiFile& midi, std::span<const ParameterAutomation> automation,
               double tail, Rendered& out, std::string& error) {
    return renderer.render(
        midi, automation, tail,
        [&](std::span<const float* const> channels, uint32_t frames) {
            out.left.insert(out.left.end(), channels[0], channels[0] + frames);
            out.right.insert(out.right.end(), channels[1], channels[1] + frames);
            return true;
        },
        [&](double fraction) { out.progress.push_back(fraction); }, error);
}

// The file sets no tempo, so this also relies on the MIDI default of 120 beats per minute.
TEST(Renderer, PlacesEventsOnTheirExactFramesAtAnyRateAndBlockSize) {
    // At 120 per minute and 480 ticks a quarter, a tick is 1/960 s.
    MidiTrack track;
    track.event(0, {0x90, 60, 127})
        .event(480, {0x80, 60, 0})  // 0.5 s
        .event(480, {0x91, 62, 64}) // 1 s
        .event(1, {0xB0, 7, 100})
        .end(959); // 2 s
    const MidiFile midi = parse(test::midiFile(0, 480, {track}));

    struct Case {
        int rate;
        uint32_t block;
    };
    for (const Case c : {Case{48000, 512}, Case{44100, 100}, Case{96000, 4096}}) {
        auto probe = makeProbe();
        Renderer renderer(probe);
        std::string error;
        ASSERT_TRUE(renderer.allocate(c.rate, c.block, error)) << error;
        EXPECT_EQ(probe->outputBusses()->at(0)->format().sampleRate(), c.rate);
        Rendered out;
        ASSERT_TRUE(renderAll(renderer, midi, {}, 0.25, out, error)) << error;

        // Expected frames are rounded to the nearest, not cut off: at 44100 the last event falls
        // on 961 / 960 * 44100 = 44145.94, so frame 44146.
        const auto frame = [&](double seconds) { return int64_t(std::llround(seconds * c.rate)); };
        ASSERT_EQ(probe->events.size(), 4u);
        const double times[] = {0.0, 0.5, 1.0, 1.0 + 1.0 / 960};
        for (size_t i = 0; i < 4; ++i) {
            const auto& seen = probe->events[i];
            EXPECT_EQ(seen.type, au::AURenderEventMIDI);
            EXPECT_EQ(seen.time, frame(times[i])) << c.rate << "/" << c.block << " event " << i;
            // Every event arrives in the render call that covers its frame.
            EXPECT_GE(seen.time, seen.blockStart);
            EXPECT_LT(seen.time, seen.blockStart + int64_t(c.block));
        }
        EXPECT_EQ(probe->events[3].midi, (std::array<uint8_t, 3>{0xB0, 7, 100}));

        // Two seconds of file and a quarter second of tail, in blocks no larger than asked.
        EXPECT_EQ(int64_t(out.left.size()), frame(2.25));
        EXPECT_LE(*std::max_element(probe->blockFrames.begin(), probe->blockFrames.end()), c.block);
        // This note is on channel 2, and its velocity of 64 makes the impulse 64 / 127.
        EXPECT_FLOAT_EQ(out.left[size_t(frame(1.0))], 64 / 127.0f);
        EXPECT_FLOAT_EQ(out.left[0], 1.0f);
        EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
        EXPECT_DOUBLE_EQ(out.progress.back(), 1.0);
    }
}

TEST(Renderer, AutomationComesBeforeNotesOfTheSameFrame) {
    MidiTrack track;
    track.event(96, {0x90, 60, 100}).end(0); // 0.5 s at 96 ticks a quarter
    const MidiFile midi = parse(test::midiFile(0, 96, {track}));
    // Given out of time order on purpose: the point at 0.25 s has to reach the unit first, at
    // frame 2000. The point at 0.5 s shares frame 4000 with the note and must come before it, so
    // that the note sounds with the new value.
    const ParameterAutomation automation[] = {{0.5, 0, 0.75f}, {0.25, 0, 0.5f}};

    auto probe = makeProbe();
    Renderer renderer(probe);
    std::string error;
    ASSERT_TRUE(renderer.allocate(8000, 1000, error)) << error;
    Rendered out;
    ASSERT_TRUE(renderAll(renderer, midi, automation, 0.0, out, error)) << error;

    ASSERT_EQ(probe->events.size(), 3u);
    EXPECT_EQ(probe->events[0].time, 2000);
    EXPECT_EQ(probe->events[0].type, au::AURenderEventParameter);
    EXPECT_EQ(probe->events[1].type, au::AURenderEventParameter);
    EXPECT_EQ(probe->events[1].time, 4000);
    EXPECT_EQ(probe->events[2].type, au::AURenderEventMIDI);
    EXPECT_EQ(probe->events[2].time, 4000);
    // The automated value is held from its frame on.
    EXPECT_FLOAT_EQ(out.right[1999], 0.0f);
    EXPECT_FLOAT_EQ(out.right[2000], 0.5f);
    // The file ends at 0.5 s with no tail, yet index 4000 is read here, so the render has to run
    // past frame 3999 to deliver events that lie exactly on the end.
    EXPECT_FLOAT_EQ(out.right[4000], 0.75f);
}

TEST(Renderer, MusicalContextFollowsTheTempoMap) {
    MidiTrack track;
    track.tempo(0, 500000).tempo(96, 250000).end(96); // 120, then 240 from 0.5 s; ends at 0.75 s
    const MidiFile midi = parse(test::midiFile(0, 96, {track}));
    auto probe = makeProbe();
    Renderer renderer(probe);
    std::string error;
    ASSERT_TRUE(renderer.allocate(8000, 1000, error)) << error;
    Rendered out;
    ASSERT_TRUE(renderAll(renderer, midi, {}, 0.0, out, error)) << error;
    // The probe asks for the tempo once a block. Blocks start at frames 0, 1000, 2000 and 3000 in
    // the first half second and at 4000 and 5000 after the change. The exact comparison also fixes
    // the number of blocks at six.
    EXPECT_EQ(probe->tempos, (std::vector<double>{120.0, 120.0, 120.0, 120.0, 240.0, 240.0}));
}

TEST(Renderer, ReportsAFailedRenderCall) {
    const MidiFile midi = parse(test::midiFile(0, 96, {MidiTrack().end(96)}));
    auto probe = makeProbe();
    // Two blocks of 1000 frames pass and the third call fails, so the error has to name frame
    // 2000, where that block starts.
    probe->failAtBlock = 2;
    Renderer renderer(probe);
    std::string error;
    ASSERT_TRUE(renderer.allocate(8000, 1000, error)) << error;
    Rendered out;
    EXPECT_FALSE(renderAll(renderer, midi, {}, 0.0, out, error));
    EXPECT_NE(error.find("frame 2000"), std::string::npos) << error;

    // Rendering without a prior allocate has to fail too.
    Renderer idle(makeProbe());
    EXPECT_FALSE(renderAll(idle, midi, {}, 0.0, out, error));
}

// The probe holds the automated level on its right channel, so the tail hears it for as
// long as it lasts; the events end at 0.5 s.
TEST(Renderer, ATailUntilSilenceEndsHalfASecondIntoSilenceOrAtItsLongest) {
    constexpr int kRate = 8000;
    const MidiFile midi = parse(test::midiFile(0, 96, {MidiTrack().end(96)}));
    struct Case {
        const char* what;
        float level;
        double maximumSeconds;
        int64_t frames;
    };
    // -100 dB is an amplitude of 1e-5, and the two middle levels lie just either side of it.
    // Silence counts only from the end of the file at frame 4000, even if the output was silent
    // before, and half a second more makes 8000 frames. A tail that never falls silent stops after
    // 30 s, at 244000 frames. The maximum of 3 s covers the whole render, file included, which
    // gives 24000.
    const Case cases[] = {
        {"silent", 0.0f, 3600.0, 4000 + 4000},
        {"below -100 dB", 0.9e-5f, 3600.0, 4000 + 4000},
        {"above -100 dB", 1.1e-5f, 3600.0, 4000 + 30 * kRate},
        {"loud, up to a lower limit", 0.5f, 3.0, 3 * kRate},
    };
    for (const Case& c : cases) {
        // The length must not depend on the block size. Neither 4000 nor 8000 is a multiple of 7,
        // so with that size both the file's end and the end of the silence fall inside a block.
        for (uint32_t block : {1u, 7u, 1000u}) {
            auto probe = makeProbe();
            Renderer renderer(probe);
            renderer.setMaximumSeconds(c.maximumSeconds);
            std::string error;
            ASSERT_TRUE(renderer.allocate(kRate, block, error)) << error;
            // There are no notes, so the left channel stays at zero and the right one alone has to
            // keep the tail going.
            const ParameterAutomation automation[] = {{0.0, 0, c.level}};
            Rendered out;
            ASSERT_TRUE(renderAll(renderer, midi, automation, Renderer::kTailUntilSilent, out, error))
                << error;
            EXPECT_EQ(int64_t(out.left.size()), c.frames) << c.what << ", blocks of " << block;
            // Progress has to finish at 1 even though the length of such a tail is not known
            // beforehand.
            EXPECT_DOUBLE_EQ(out.progress.back(), 1.0) << c.what;
        }
    }
}

TEST(Renderer, FullStateSurvivesAStateFile) {
    test::TemporaryFolder folder;
    auto probe = makeProbe();
    probe->memory = fnd::Data::fromString("{\"param\":{\"0\":0.5}}");
    std::string error;
    ASSERT_TRUE(Renderer::saveState(*probe, folder.file("state.json"), error)) << error;

    auto restored = makeProbe();
    ASSERT_TRUE(Renderer::restoreState(*restored, folder.file("state.json"), error)) << error;
    EXPECT_EQ(restored->memory, probe->memory);
    // Compares the complete state as well, so what the base class and the other keys add must also
    // come back equal.
    EXPECT_EQ(restored->fullState(), probe->fullState());

    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    // A null text means that no file is written. The second text breaks off in the middle of an
    // object, and the third is valid JSON of the wrong kind.
    const Case cases[] = {
        {"absent.json", nullptr, "cannot read"},
        {"broken.json", "{\"memory\":", "not valid JSON"},
        {"list.json", "[1,2]", "JSON object"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // restoreState reads it.
        if (c.text)
            std::ofstream(folder.file(c.file)) << c.text;
        EXPECT_FALSE(Renderer::restoreState(*restored, folder.file(c.file), error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file must leave the unit untouched: it still holds the memory from the
        // successful restore above.
        EXPECT_EQ(restored->memory, probe->memory) << c.file;
    }
}

} // namespace
} // namespace host
