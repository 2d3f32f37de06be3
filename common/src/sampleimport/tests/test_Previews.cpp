// Previews of the sample import screens, heard through a capturing audio output on the
// run loop's virtual clock: the sample list's play buttons and the Local tab's
// press-to-preview requests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FinderFixture.h"
#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "avfoundation/AudioOutput.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;

// Adds up the frames and keeps the highest absolute sample of all that is played. Neither value is
// ever set back, so tests that need the sound of one step compare the frame count with an earlier
// one.
struct CapturingOutput : av::AudioOutput {
    void write(const void*, const float* samples, size_t frames, uint32_t channels, double) override {
        // A frame holds one sample per channel, so the buffer has frames * channels values, while
        // the count below goes up by frames alone.
        for (size_t i = 0; i < frames * channels; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        // The parameter hides the member of the same name, hence the explicit this.
        this->frames += frames;
    }
    size_t frames = 0;
    float peak = 0;
};

struct PreviewDelegate : velmar::pelk::PluginMacroDelegate<velmar::pelk::Generator<float>> {
    void macroParameterChange(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>*,
                              const velmar::pelk::ParameterChange&, bool) override {}
};

class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Containers::setRoot(home.path());
        documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
        fs::create_directories(documents);
        fnd::RunLoop::main().reset();
        // Played time follows this clock, which makes frame counts exact: 0.1 s at 44100 Hz is
        // 4410 frames.
        fnd::RunLoop::main().setClock(clock);
        av::setAudioOutput(output);
        plugin = makeFiskelPlugin();
        plugin->getProcessor()->setDelegate(&delegate);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 500, 500));
    }
    void TearDown() override {
        // The window goes first, so that a screen it still shows is released while the capturing
        // output is installed.
        window.reset();
        av::setAudioOutput(nullptr);
        fnd::RunLoop::main().reset();
    }
    // A stereo 44.1 kHz WAV of a constant level 0.5.
    std::string writeTone(const std::string& name, double seconds) {
        // Rounding keeps a product that falls just below a whole number from losing a frame. For
        // 0.3 s this gives 13230 frames, or 26460 values for the two channels.
        const std::vector<float> pcm(size_t(std::lround(seconds * 44100)) * 2, 0.5f);
        const std::string path = (documents / name).string();
        // The fatal ASSERT macros need a function returning void, so a failed encoding is reported
        // here and the path is still returned.
        EXPECT_TRUE(af::encodeAudioFile(path, "pcm_s16le", 44100, 2, pcm));
        return path;
    }

    TempDir home;
    fs::path documents;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    // The fixture keeps its own reference after handing the output over, so the tests can read the
    // counts.
    std::shared_ptr<CapturingOutput> output = std::make_shared<CapturingOutput>();
    PreviewDelegate delegate;
    std::unique_ptr<sampleimport::Plugin> plugin;
    std::shared_ptr<ui::Window> window;
};

TEST_F(PreviewFixture, SampleListPlayButtonsPreviewRestartAndMarkThePlayingRow) {
    writeTone("a.wav", 0.3);
    writeTone("b.wav", 0.5);
    // Its extension puts this file in the list, but there is nothing in it to play.
    std::ofstream(documents / "c.wav") << "RIFF, but no audio";
    auto list = std::make_shared<SVSampleImportViewController>(plugin.get(), 0, 2);
    window->setRootViewController(list);
    window->layoutIfNeeded();
    ASSERT_EQ(list->rows().size(), 3u);
    auto table = list->tableView();
    // Lays the window out and fetches the cell anew on each call, because a cell held from before
    // a change may no longer be the one shown for its row.
    auto cell = [&](size_t row) {
        window->layoutIfNeeded();
        auto found = std::dynamic_pointer_cast<SVSampleImportViewCell>(
            table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        EXPECT_NE(found, nullptr);
        return found;
    };
    // Reads the states of all three rows together, so each check also proves that no other row is
    // marked. In the checks below the previewed row has state 7 and the others 6.
    auto states = [&] {
        std::vector<int> out;
        for (size_t r = 0; r < 3; ++r)
            out.push_back(cell(r)->state());
        return out;
    };
    EXPECT_EQ(states(), (std::vector<int>{6, 6, 6}));
    // Chosen so that a preview of another row can be shown to leave the selection alone.
    list->selectRow(0);

    cell(1)->left()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_NE(list->player(), nullptr);
    EXPECT_FLOAT_EQ(list->player()->volume(), 0.66f);
    EXPECT_EQ(list->playingFileIndexPath(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(states(), (std::vector<int>{6, 7, 6}));
    EXPECT_EQ(list->selectedRow(), 0u) << "the chosen row stays selected";
    fnd::RunLoop::main().runFor(0.2);

    // A second tap on the playing row starts it again from the beginning.
    const auto first = list->player();
    cell(1)->left()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_NE(list->player(), first);
    // The replaced player must have stopped, or both would sound together.
    EXPECT_EQ(first->rate(), 0.0f);
    // The restarted tone lasts 0.5 s: after 0.49 s the row is still marked, and 0.02 s later the
    // end has passed.
    fnd::RunLoop::main().runFor(0.49);
    EXPECT_EQ(states(), (std::vector<int>{6, 7, 6}));
    fnd::RunLoop::main().runFor(0.02);
    // 0.2 s before the second tap gives 8820 frames and the full 0.5 s after it 22050. Had the tap
    // resumed the tone instead of restarting it, the total would be 22050.
    EXPECT_EQ(output->frames, 8820u + 22050u);
    // The tone's level 0.5 at volume 0.66 peaks at 0.33; the tolerance leaves room for 16-bit
    // rounding.
    EXPECT_NEAR(output->peak, 0.66f * 0.5f, 0.001f);
    // Ended: no row plays; the finished player is kept.
    EXPECT_FALSE(list->playingFileIndexPath());
    EXPECT_EQ(states(), (std::vector<int>{6, 6, 6}));
    EXPECT_NE(list->player(), nullptr);

    // A file that cannot be played keeps its row marked until another preview starts.
    cell(2)->left()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // However long the loop runs, a file without audio never reaches an end that would clear its
    // mark.
    fnd::RunLoop::main().runFor(30);
    EXPECT_EQ(states(), (std::vector<int>{6, 6, 7}));
    cell(0)->left()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(states(), (std::vector<int>{7, 6, 6}));

    // Releasing the screen stops the preview.
    const size_t before = output->frames;
    // a.wav lasts 0.3 s, so 0.2 s are still to be played when the screen goes. The silence checked
    // below therefore comes from the release, not from the end of the file.
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_GT(output->frames, before);
    window->setRootViewController(nullptr);
    table.reset();
    // The window is not the screen's only owner: the test's own reference has to go as well before
    // the screen is destroyed.
    list.reset();
    const size_t atRelease = output->frames;
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(output->frames, atRelease);
}

TEST_F(PreviewFixture, LocalTabPlaysRequestsInModesZeroAndTwoUntilTheEndRequest) {
    const std::string tone = writeTone("tone.wav", 0.5);
    // Posts what the finder would post, so the Local tab is tested without a real press.
    auto request = [&](const char* name, const std::string& path) {
        fnd::NotificationCenter::defaultCenter().post(
            name, nullptr,
            fnd::Value(fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value(path)}}));
    };
    for (int64_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        // The output counts on through all three modes, so each pass measures from its own start.
        const size_t start = output->frames;
        auto screen = std::make_shared<SVSampleImportTabViewController>();
        screen->setPlugin(plugin.get());
        screen->setMode(mode);
        screen->view();
        // The screen is in no window, so the test makes the appearance calls itself. Requests are
        // heard from here until viewDidDisappear().
        screen->viewWillAppear(false);
        request(SVFinderFilePreviewRequestNotification, tone);
        fnd::RunLoop::main().runFor(0.1);
        // Mode 1 ignores the request: no player is made and no frame is written.
        if (mode == 1) {
            EXPECT_EQ(screen->player(), nullptr);
            EXPECT_EQ(output->frames, start);
            continue;
        }
        ASSERT_NE(screen->player(), nullptr);
        EXPECT_FLOAT_EQ(screen->player()->volume(), 0.66f);
        EXPECT_EQ(output->frames - start, 4410u);
        EXPECT_NEAR(output->peak, 0.33f, 0.001f);
        // The press ends (the finder posts no path when a screen leaves): silence.
        fnd::NotificationCenter::defaultCenter().post(SVFinderFilePreviewEndNotification);
        // Checked before the run loop turns again, so the end request must take effect within the
        // post itself.
        EXPECT_EQ(screen->player(), nullptr);
        fnd::RunLoop::main().runFor(1.0);
        // The tone had 0.4 s left, so a full second without new frames shows that it was really
        // stopped.
        EXPECT_EQ(output->frames - start, 4410u);

        // Played to its end, the preview lets go of its player.
        request(SVFinderFilePreviewRequestNotification, tone);
        fnd::RunLoop::main().runFor(1.0);
        EXPECT_EQ(screen->player(), nullptr);
        EXPECT_EQ(output->frames - start, 4410u + 22050u);

        // Leaving the screen stops a preview and ends the observation.
        request(SVFinderFilePreviewRequestNotification, tone);
        fnd::RunLoop::main().runFor(0.1);
        screen->viewDidDisappear(false);
        EXPECT_EQ(screen->player(), nullptr);
        request(SVFinderFilePreviewRequestNotification, tone);
        EXPECT_EQ(screen->player(), nullptr);
        fnd::RunLoop::main().runFor(1.0);
        // The three previews add 4410, 22050 and 4410 frames, 30870 in all; the request posted
        // after the screen left adds none.
        EXPECT_EQ(output->frames - start, 2 * 4410u + 22050u);
    }
}

} // namespace
