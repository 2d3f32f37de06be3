/*
 * Checks how MidiFile turns bytes into timed events, a tempo map and a duration, and how it
 * refuses broken input. The tests build their input with MidiTrack and midiFile, then compare
 * seconds, frames and message bytes with values worked out by hand from the ticks. Refused input
 * has to give an empty result and an error text that holds an expected fragment, so the wording
 * around that fragment is free to change.
 */
#include <gtest/gtest.h>

#include "MidiBytes.h"
#include "TemporaryFolder.h"
#include "host/MidiFile.h"

namespace host {
namespace {

using test::midiFile;
using test::MidiTrack;

std::array<uint8_t, 3> bytes3(uint8_t a, uint8_t b, uint8_t c) {
    return {a, b, c};
}

TEST(MidiFile, FormatZeroFollowsRunningStatusAndTempoChanges) {
    MidiTrack track;
    track.tempo(0, 500000)
        .event(0, {0x90, 60, 100})
        .event(480, {64, 90}) // running status: note on
        .tempo(480, 250000)   // tick 960 = 1 s, then 240 beats per minute
        .event(480, {60, 0})  // tick 1440 = 1.25 s; running status kept across the tempo event
        .event(0, {0xC1, 5})  // program change, one data byte
        .event(0, {64})       // running status of a two-byte message
        .end(480);            // tick 1920 = 1.5 s
    std::string error;
    const auto file = MidiFile::parse(midiFile(0, 480, {track}), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->format(), 0);
    EXPECT_EQ(file->ticksPerQuarter(), 480);

    const auto& events = file->events();
    // Only the channel messages are listed as events. The two tempo changes go to the tempo map,
    // and the end of track shows in the duration alone.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].bytes, bytes3(0x90, 60, 100));
    EXPECT_DOUBLE_EQ(events[0].seconds, 0.0);
    EXPECT_EQ(events[1].bytes, bytes3(0x90, 64, 90));
    EXPECT_DOUBLE_EQ(events[1].seconds, 0.5);
    EXPECT_EQ(events[2].bytes, bytes3(0x90, 60, 0));
    // 960 ticks at 500000 microseconds a quarter take 1 s, and the next 480 at 250000 take 0.25 s.
    // Using one tempo for the whole file would give 1.5 or 0.75 s.
    EXPECT_DOUBLE_EQ(events[2].seconds, 1.25);
    EXPECT_EQ(events[3].length, 2);
    EXPECT_EQ(events[3].bytes[0], 0xC1);
    EXPECT_EQ(events[3].bytes[1], 5);
    // A two-byte message leaves the third byte at zero, so length is what tells it from a message
    // whose last data byte is 0.
    EXPECT_EQ(events[4].bytes, bytes3(0xC1, 64, 0));
    EXPECT_EQ(events[4].length, 2);
    EXPECT_DOUBLE_EQ(file->duration(), 1.5);

    ASSERT_EQ(file->tempoMap().size(), 2u);
    EXPECT_DOUBLE_EQ(file->tempoMap()[1].seconds, 1.0);
    // A tempo holds from its own time on: just before 1 s the old one still counts, at exactly 1 s
    // the new one does.
    EXPECT_DOUBLE_EQ(file->beatsPerMinuteAt(0.99), 120.0);
    EXPECT_DOUBLE_EQ(file->beatsPerMinuteAt(1.0), 240.0);
    // Tick 1440 over 480 ticks a quarter is beat 3, made up of two beats in the first second and
    // one in the next quarter second.
    EXPECT_DOUBLE_EQ(file->beatsAtSeconds(1.25), 3.0);

    const auto frames = file->eventsAtRate(48000);
    ASSERT_EQ(frames.size(), 5u);
    // 0.5 s times 48000 is frame 24000, and 1.25 s is frame 60000.
    EXPECT_EQ(frames[1].frame, 24000);
    EXPECT_EQ(frames[2].frame, 60000);
}

TEST(MidiFile, FormatOneMergesTracksWithTheConductorsTempo) {
    MidiTrack conductor;
    conductor.tempo(0, 1000000).end(0); // 60 beats per minute
    MidiTrack bass;
    bass.event(96, {0x91, 36, 100}).event(96, {0x81, 36, 0}).end(0);
    MidiTrack lead;
    // SysEx, a text meta event and the escape form are all passed over.
    lead.event(0, {0xF0, 3, 0x7E, 0x01, 0xF7})
        .event(0, {0xFF, 0x01, 2, 'h', 'i'})
        .event(0, {0xF7, 1, 0x00})
        .event(96, {0x92, 72, 80})
        .end(288);
    std::string error;
    auto bytes = midiFile(1, 96, {conductor, bass, lead});
    // An unknown chunk between tracks is skipped.
    const std::vector<uint8_t> extra = {'X', 'x', 'x', 'x', 0, 0, 0, 2, 1, 2};
    // The header chunk takes 14 bytes, 8 of tag and length and 6 of data, so the extra chunk lands
    // right before the first track. It must not add to the track count checked below.
    bytes.insert(bytes.begin() + 14, extra.begin(), extra.end());
    const auto file = MidiFile::parse(bytes, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->trackCount(), 3u);

    const auto& events = file->events();
    ASSERT_EQ(events.size(), 3u);
    // Both tracks play at tick 96 (one second); the earlier track comes first.
    EXPECT_EQ(events[0].bytes, bytes3(0x91, 36, 100));
    EXPECT_EQ(events[1].bytes, bytes3(0x92, 72, 80));
    EXPECT_DOUBLE_EQ(events[1].seconds, 1.0);
    EXPECT_EQ(events[2].bytes, bytes3(0x81, 36, 0));
    EXPECT_DOUBLE_EQ(events[2].seconds, 2.0);
    // The longest track sets the duration: lead ends at tick 96 + 288 = 384, four quarters of one
    // second, while bass ends at tick 192.
    EXPECT_DOUBLE_EQ(file->duration(), 4.0);
}

TEST(MidiFile, SmpteTimingCountsTicksPerSecond) {
    MidiTrack track;
    track.tempo(0, 250000).event(500, {0x90, 60, 1}).end(0);
    std::string error;
    // 25 frames per second, 40 ticks per frame: 1000 ticks per second, tempo ignored.
    const auto file = MidiFile::parse(midiFile(0, uint16_t(0xE700 | 40), {track}), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->ticksPerQuarter(), 0);
    ASSERT_EQ(file->events().size(), 1u);
    EXPECT_DOUBLE_EQ(file->events()[0].seconds, 0.5);
}

TEST(MidiFile, MalformedFilesAreRefusedWithAReason) {
    const MidiTrack good = MidiTrack().event(0, {0x90, 60, 100}).end(10);
    auto truncatedTrack = midiFile(0, 96, {good});
    // Cuts off the end event's FF 2F 00, so the chunk still declares 8 bytes but only 5 follow.
    truncatedTrack.resize(truncatedTrack.size() - 3);
    auto wrongLength = midiFile(0, 96, {MidiTrack().event(0, {0x90, 60, 100})});
    // Offset 21 is the lowest byte of the first track's length: 14 bytes of header, 4 of tag, then
    // 4 of length. The length drops from 4 to 3, which leaves the velocity outside the track.
    wrongLength[21] -= 1; // the track's length now ends inside the note
    auto missingTrack = midiFile(1, 96, {good, good, good});
    // Removes the whole last chunk, 8 bytes of tag and length plus the track's own bytes, so the
    // header declares three tracks and two are there.
    missingTrack.resize(missingTrack.size() - good.bytes().size() - 8);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The long delta has its continuation bit set in four bytes running, and a MIDI delta time may
    // take four bytes at most. The SysEx claims 127 bytes with two left, the meta event nine with
    // one left.
    const std::vector<Case> cases = {
        {"empty", {}, "MThd"},
        {"not midi", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "MThd"},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "header"},
        {"track cut off", truncatedTrack, "truncated"},
        {"event cut off", wrongLength, "truncated"},
        {"missing track", missingTrack, "declares"},
        {"format 2", midiFile(2, 96, {good}), "format 2"},
        {"division 0", midiFile(0, 0, {good}), "ticks per quarter"},
        {"data byte first", midiFile(0, 96, {MidiTrack().event(0, {60, 100}).end()}), "without a status"},
        {"status inside message", midiFile(0, 96, {MidiTrack().event(0, {0x90, 0x90, 1}).end()}), "inside"},
        {"long delta", midiFile(0, 96, {MidiTrack().raw({0x81, 0x81, 0x81, 0x81, 0x01}).end()}), "delta"},
        {"sysex past the end", midiFile(0, 96, {MidiTrack().event(0, {0xF0, 0x7F, 1, 2})}), "SysEx"},
        {"meta past the end", midiFile(0, 96, {MidiTrack().event(0, {0xFF, 0x01, 9, 'a'})}), "meta"},
        {"system byte", midiFile(0, 96, {MidiTrack().event(0, {0xF8}).end()}), "unexpected status"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the search.
        std::string error;
        EXPECT_FALSE(MidiFile::parse(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(MidiFile, ReadNamesTheFileInItsErrors) {
    test::TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(MidiFile::read(folder.file("absent.mid"), error));
    EXPECT_NE(error.find("absent.mid"), std::string::npos) << error;

    test::writeFile(folder.file("bad.mid"), {'M', 'T', 'h', 'd'});
    EXPECT_FALSE(MidiFile::read(folder.file("bad.mid"), error));
    EXPECT_NE(error.find("bad.mid"), std::string::npos) << error;

    test::writeFile(folder.file("ok.mid"), midiFile(0, 96, {MidiTrack().event(0, {0x90, 1, 2}).end()}));
    const auto file = MidiFile::read(folder.file("ok.mid"), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->events().size(), 1u);
}

} // namespace
} // namespace host
