// The player against the virtual clock: what reaches the audio output, and when the
// end is announced.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "avfoundation/AudioOutput.h"
#include "avfoundation/Player.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

namespace {

// Appends each write to one interleaved vector, so a test can look at frame counts and sample
// values after the run loop has returned. The channel count and rate kept are those of the latest
// write.
struct CapturingOutput : av::AudioOutput {
    void write(const void*, const float* samples, size_t frames, uint32_t channels, double rate) override {
        this->channels = channels;
        sampleRate = rate;
        // A frame holds one sample per channel, so the source range is frames * channels floats
        // long.
        captured.insert(captured.end(), samples, samples + frames * channels);
        ++writes;
    }
    // Before the first write channels is still 0; the test on it avoids a division by zero and
    // reports no frames.
    size_t frames() const { return channels ? captured.size() / channels : 0; }
    std::vector<float> captured;
    uint32_t channels = 0;
    double sampleRate = 0;
    int writes = 0;
};

// Both bounds are sample indices, not frames, so callers multiply by the channel count. The end is
// clamped to the vector, and an empty range gives 0.
float peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float out = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        out = std::max(out, std::fabs(samples[i]));
    return out;
}

// Runs each test on virtual time that starts at 100.0, so an end expected after 0.5 s of play is
// found in `ends` as 100.5.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The main run loop and the audio output are shared by the whole process, so leftovers of
        // an earlier test are cleared before the virtual clock goes in.
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        av::setAudioOutput(output);
    }
    void TearDown() override {
        av::setAudioOutput(nullptr);
        // The observers were registered with `this` as their owner and their callbacks push into
        // `ends`; they have to go before the fixture is destroyed.
        fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
        fnd::RunLoop::main().reset();
    }
    // A stereo WAV of `seconds` of a 441 Hz sine at amplitude 0.5.
    std::string writeSine(const std::string& name, double seconds, int rate = 44100) {
        // Rounding keeps a product that lands just below a whole number from losing a frame. 0.5 s
        // at 48000 gives 24000 frames, hence 48000 samples.
        const int frames = int(std::lround(seconds * rate));
        std::vector<float> signal(size_t(frames) * 2);
        for (int f = 0; f < frames; ++f)
            signal[size_t(2 * f)] = signal[size_t(2 * f + 1)] =
                0.5f * std::sin(6.2831853f * 441.0f * float(f) / float(rate));
        const std::string path = folder / name;
        EXPECT_TRUE(af::encodeAudioFile(path, "pcm_s16le", rate, 2, signal));
        return path;
    }
    // Times (run loop clock) at which `item` announced its end.
    std::vector<double>& watchEnd(const std::shared_ptr<av::PlayerItem>& item) {
        // The item is given as the sender and the fixture as the owner, which is the handle
        // TearDown removes by. Items watched one after another share the same `ends`.
        fnd::NotificationCenter::defaultCenter().addObserver(
            av::PlayerItemDidPlayToEndTimeNotification, item.get(),
            [this](const fnd::Notification&) { ends.push_back(fnd::RunLoop::main().now()); }, this);
        return ends;
    }

    TempDir folder;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(100.0);
    std::shared_ptr<CapturingOutput> output = std::make_shared<CapturingOutput>();
    std::vector<double> ends;
};

// Follows one item from load to end: samples are delivered gradually, the end comes once, and the
// rate returns to 0 without a call to pause.
TEST_F(PlayerTest, PlaysTheWholeFileAtItsVolumeAndAnnouncesTheEndAtItsDuration) {
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(writeSine("tone.wav", 0.5, 48000)));
    ASSERT_EQ(player->currentItem()->status(), av::PlayerItem::Status::ReadyToPlay);
    EXPECT_NEAR(player->currentItem()->duration(), 0.5, 1e-9);
    watchEnd(player->currentItem());
    player->setVolume(0.66f);
    player->play();
    EXPECT_EQ(player->rate(), 1.0f);

    fnd::RunLoop::main().runFor(0.25);
    // A quarter second at 48000 is 12000 frames. The slack of 480 frames is 10 ms, room for output
    // that is handed over in blocks.
    EXPECT_NEAR(double(output->frames()), 12000.0, 480.0) << "frames arrive as time passes, not at once";
    EXPECT_TRUE(ends.empty());

    fnd::RunLoop::main().runFor(2.0);
    ASSERT_EQ(ends.size(), 1u);
    // Start time 100.0 plus the duration of 0.5 s; the end is stamped with its exact time although
    // the loop ran on to 102.25.
    EXPECT_NEAR(ends[0], 100.5, 1e-6);
    EXPECT_EQ(output->frames(), 24000u);
    EXPECT_EQ(output->channels, 2u);
    EXPECT_EQ(output->sampleRate, 48000.0);
    // Amplitude 0.5 scaled by volume 0.66 gives 0.33; the tolerance covers 16-bit rounding.
    EXPECT_NEAR(peak(output->captured), 0.66f * 0.5f, 0.002f);
    EXPECT_EQ(player->rate(), 0.0f);
    // At its end the item stays there: play again gives nothing more.
    player->play();
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(output->frames(), 24000u);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(PlayerTest, PauseHoldsThePositionAndPlayResumesFromIt) {
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(writeSine("tone.wav", 0.4)));
    watchEnd(player->currentItem());
    player->play();
    fnd::RunLoop::main().runFor(0.1);
    player->pause();
    const size_t atPause = output->frames();
    // 0.1 s at 44100 is exactly 4410 frames, so a pause may neither drop nor add part of a block.
    EXPECT_EQ(atPause, 4410u);
    EXPECT_NEAR(player->currentItem()->currentTime(), 0.1, 1e-9);

    fnd::RunLoop::main().runFor(5.0);
    EXPECT_EQ(output->frames(), atPause);
    EXPECT_TRUE(ends.empty());

    player->play();
    fnd::RunLoop::main().runFor(5.0);
    ASSERT_EQ(ends.size(), 1u);
    // The pause moves the end by its full length: 0.1 s played, 5.0 s held, then the remaining 0.3
    // s of the 0.4 s file.
    EXPECT_NEAR(ends[0], 100.0 + 0.1 + 5.0 + 0.3, 1e-6);
    EXPECT_EQ(output->frames(), 17640u);
}

TEST_F(PlayerTest, AVolumeChangeAppliesFromTheMomentItIsMade) {
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(writeSine("tone.wav", 0.2)));
    player->play();
    fnd::RunLoop::main().runFor(0.1);
    player->setVolume(0.0f);
    fnd::RunLoop::main().runFor(1.0);
    // 0.2 s at 44100 is 8820 frames of two samples. Muted frames are still written, so the count
    // is that of the whole file.
    ASSERT_EQ(output->captured.size(), 8820u * 2);
    // The volume changed after 4410 frames, which is sample 8820: full amplitude before that
    // index, exact zeros from it on.
    EXPECT_NEAR(peak(output->captured, 0, 4410 * 2), 0.5f, 0.002f);
    EXPECT_EQ(peak(output->captured, 4410 * 2), 0.0f);
}

TEST_F(PlayerTest, AFileThatCannotBeDecodedPlaysSilenceAndNeverEnds) {
    const std::string garbage = folder / "broken.wav";
    std::ofstream(garbage) << "RIFF, but not really a wave file";
    // Two ways to fail: a file that exists but has no valid content, and a path with no file
    // behind it.
    for (const std::string& path : {garbage, folder / "missing.wav"}) {
        auto player = av::Player::playerWithURL(fnd::URL::fileURL(path));
        EXPECT_EQ(player->currentItem()->status(), av::PlayerItem::Status::Failed);
        watchEnd(player->currentItem());
        player->setVolume(0.66f);
        player->play();
        // A failed item still lets the player report that it is playing; what is missing is the
        // output and the end, even after a minute.
        EXPECT_EQ(player->rate(), 1.0f);
        fnd::RunLoop::main().runFor(60.0);
        EXPECT_EQ(output->writes, 0);
        EXPECT_TRUE(ends.empty());
        player->pause();
    }
}

TEST_F(PlayerTest, ReleasingAPlayingPlayerStopsItsOutputAndItsEnd) {
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(writeSine("tone.wav", 0.3)));
    watchEnd(player->currentItem());
    player->play();
    fnd::RunLoop::main().runFor(0.1);
    const size_t before = output->frames();
    // Drops the test's reference in the middle of play, with 0.2 s of the file left.
    player.reset();
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(output->frames(), before);
    EXPECT_TRUE(ends.empty());
    // No timer may stay on the run loop, where it could fire for a player that is gone.
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), 0u);
}

TEST_F(PlayerTest, WithoutAnOutputPlaybackStillKeepsTime) {
    // Replaces the capturing output from SetUp, so the end has to be timed without a write to
    // anything.
    av::setAudioOutput(nullptr);
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(writeSine("tone.wav", 0.25)));
    watchEnd(player->currentItem());
    player->play();
    fnd::RunLoop::main().runFor(1.0);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 100.25, 1e-6);
}

} // namespace
