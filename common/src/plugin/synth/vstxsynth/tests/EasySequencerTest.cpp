// The drum easy sequencer's clock and steps, the check each extension's code once ran at
// load, and the pattern catalogue record.

#include "plugin/synth/vstxsynth/source/PatternBibliographicInformation.h"
#include "plugin/synth/vstxsynth/source/Q53710DrumEasySequencer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

using velmar::sorvik::plugin::cadrix::Q53710DrumEasySequencer;
using Event = Q53710DrumEasySequencer::PatternEvent;
using Message = Q53710DrumEasySequencer::Message;

// Renders until the next step, advances the clock and collects; repeats until a step has
// messages (or 1000 steps pass).
std::vector<Message> nextMessages(Q53710DrumEasySequencer& seq, int* samples = nullptr) {
    std::vector<Message> out;
    // The bound ends the search on a pattern without events. The result is then empty, and
    // ExpectMessages reports the size.
    for (int guard = 0; guard < 1000 && out.empty(); ++guard) {
        const int n = seq.getSampleForNextEvents();
        // The count is added to, not replaced, so a caller can sum the samples over several calls
        // and has to start it at zero.
        if (samples)
            *samples += n;
        // The clock is moved by exactly the samples just asked for before the step is collected;
        // otherwise the next wait would be counted from the wrong place.
        seq.advanceClock(n);
        seq.collectStep(out);
    }
    return out;
}

void ExpectMessages(const std::vector<Message>& got, std::vector<Message> expected) {
    // ASSERT returns from this helper alone, which keeps the loop from indexing past the shorter
    // list, while the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].status, expected[i].status) << i;
        EXPECT_EQ(got[i].data1, expected[i].data1) << i;
        EXPECT_EQ(got[i].data2, expected[i].data2) << i;
    }
}

TEST(EasySequencer, TheStartUpPatternPlaysOnItsSteps) {
    Q53710DrumEasySequencer seq;
    const Event events[] = {{0, 0x90, 0, 100},  {48, 0x80, 0, 100},  {96, 0x90, 0, 100},
                            {96, 0x90, 1, 101}, {144, 0x80, 0, 100}, {144, 0x80, 1, 101}};
    seq.addEvents(events, 6, 384);
    seq.clock().samplesPerStep = 229.68748f;
    // Step 0 is due at once, so the first wait is zero samples and the note at step 0 is not
    // delayed.
    EXPECT_EQ(seq.getSampleForNextEvents(), 0);
    int samples = 0;
    ExpectMessages(nextMessages(seq, &samples), {{0x90, 0, 100}});
    EXPECT_EQ(samples, 0);
    ExpectMessages(nextMessages(seq, &samples), {{0x80, 0, 100}});
    // 48 steps of 229.68748 samples: the fraction carried keeps the step on its position.
    EXPECT_NEAR(samples, 48 * 229.6875, 1.0);
    ExpectMessages(nextMessages(seq), {{0x90, 0, 100}, {0x90, 1, 101}});
    ExpectMessages(nextMessages(seq), {{0x80, 0, 100}, {0x80, 1, 101}});
    // From step 144 to the wrap at 384 lie 240 steps without further events, well inside the 1000
    // that nextMessages will try.
    ExpectMessages(nextMessages(seq), {{0x90, 0, 100}}); // the pattern loops
}

// The load-time check passes silently; a sequencer that steps wrongly (here a pattern that
// loops after one step) is named with the first expression that failed.
TEST(EasySequencer, StartUpCheckPassesAndReportsTheFirstMismatch) {
    TempDir dir;
    const std::string path = dir.file("report.txt");
    auto run = [&](int length, bool& passed) {
        // Mode "w" empties the file, so the second run's text holds nothing of the first.
        std::FILE* report = std::fopen(path.c_str(), "w");
        passed = Q53710DrumEasySequencer::StartUpCheck(report, length);
        // Closing flushes the report, which has to happen before it is read back through the
        // stream.
        std::fclose(report);
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    bool passed = false;
    EXPECT_EQ(run(384, passed), "");
    EXPECT_TRUE(passed);
    // With a length of 1 the step after step 0 is step 0 again, so the note-on (0x90 = 144) turns
    // up where the note-off (0x80 = 128) is expected.
    const std::string text = run(1, passed);
    EXPECT_FALSE(passed);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("[", 0), 0u) << text;
    EXPECT_NE(text.find("Q53710DrumEasySequencer.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("] events[0].status result: 144 ( 128 expected )\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: the first mismatch only";
}

// The extensions that carry the sequencer hold its load-time check.
TEST(EasySequencer, TheDrumSequencerExtensionsCarryTheStartUpCheck) {
    for (const char* name : {"Cadrix", "Hespa", "Wenlo"}) {
        const std::filesystem::path library = std::filesystem::path(SORVIK_EXTENSIONS_DIR) /
                                              (std::string(name) + "AUv3") /
                                              ("lib" + std::string(name) + "AUv3.so");
        std::ifstream in(library, std::ios::binary);
        ASSERT_TRUE(in) << library;
        // The library is read as plain bytes and not loaded. A std::string may hold zero bytes, so
        // the search runs through the whole binary.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(bytes.find("drum easy sequencer: the start-up check failed"), std::string::npos) << name;
    }
}

TEST(EasySequencer, SamplesUntilTheNextStepRoundUp) {
    struct Case {
        float until;
        int samples;
    };
    // A wait of 229.68748 has to become 230, because 229 samples would reach the step too early. A
    // whole number stays as it is, and a step already overdue by half a sample gives 0, not a
    // negative count.
    for (const Case c :
         {Case{0.0f, 0}, Case{229.68748f, 230}, Case{0.25f, 1}, Case{-0.5f, 0}, Case{3.0f, 3}}) {
        Q53710DrumEasySequencer seq;
        seq.clock().samplesUntilNextStep = c.until;
        EXPECT_EQ(seq.getSampleForNextEvents(), c.samples) << c.until;
    }
}

TEST(EasySequencer, StepsAdvanceThroughEmptyStepsAndWrapAtTheLength) {
    Q53710DrumEasySequencer seq;
    const Event events[] = {{2, 0x99, 36, 1}, {2, 0x99, 38, 2}};
    seq.addEvents(events, 2, 3);
    std::vector<Message> out;
    std::vector<size_t> sizes;
    for (int i = 0; i < 7; ++i) {
        // The same vector is passed each time, and its size drops back to 0 after a step with
        // events, so collectStep replaces the contents and does not append.
        seq.collectStep(out);
        sizes.push_back(out.size());
        if (!out.empty()) {
            EXPECT_EQ(out[0].data1, 36) << "events of one step in the order added";
            EXPECT_EQ(out[1].data1, 38);
        }
        // The slot the selector does not name holds the step to play next.
        const auto& p = seq.pattern();
        // After the third call (i = 2) the next step is 3 % 3 = 0: the wrap is already done when
        // the last step has been collected.
        EXPECT_EQ(p.steps[1 - p.selector], (i + 1) % 3);
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0, 2, 0, 0, 2, 0}));
}

TEST(PatternBibliographicInformation, TempoTextOrderingsAndCoding) {
    PatternBibliographicInformation a, b;
    struct Tempo {
        int64_t tempo;
        const char* text;
    };
    // The tempo is held in tenths, so 1205 is 120.5. Small values are padded on the left to five
    // characters, as 5 shows.
    for (const Tempo t : {Tempo{1205, "120.5"}, Tempo{5, "  0.5"}, Tempo{1200, "120.0"}}) {
        a.patternTempo = t.tempo;
        EXPECT_EQ(a.patternBpm(), t.text);
    }
    a.patternName = "alpha";
    b.patternName = "Beta";
    // A plain byte comparison would put "Beta" first, since 'B' is 66 and 'a' is 97.
    EXPECT_EQ(a.sortByName(b), -1) << "case does not count";
    EXPECT_EQ(b.sortByName(a), 1);
    a.patternAuthor = b.patternAuthor = "SAME";
    b.patternAuthor = "same";
    EXPECT_EQ(a.sortByAuthor(b), 0);
    a.favorite = 1;
    b.favorite = 3;
    // The lower favorite number sorts first, and equal numbers compare as 0.
    EXPECT_EQ(a.sortByFavorite(b), -1);
    EXPECT_EQ(b.sortByFavorite(a), 1);
    b.favorite = 1;
    EXPECT_EQ(a.sortByFavorite(b), 0);

    a.identifier = "pattern-7";
    fnd::Value coder;
    a.encodeWithCoder(coder);
    EXPECT_EQ(coder.size(), 1u);
    const PatternBibliographicInformation back = PatternBibliographicInformation::initWithCoder(coder);
    EXPECT_EQ(back.identifier, "pattern-7");
    EXPECT_EQ(back.patternName, "") << "only the identifier is coded";
}

} // namespace
