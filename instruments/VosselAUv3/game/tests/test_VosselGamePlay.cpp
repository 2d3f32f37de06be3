// Whole games presented in a view and played on the virtual clock with a scripted paddle:
// the waits of each state, three lost balls, the closing of the game view, a frame drawn to
// PNG, and the same game twice giving the same notes at the same frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "TempDir.h"
#include "foundation/RunLoop.h"
#include "ui/Rendering.h"

namespace {

// Steers the paddle away from the ball, launches the second ball with the trigger and logs
// the state after every frame and each message when it first shows.
class ScriptedGame : public VosselGame {
public:
    explicit ScriptedGame(std::shared_ptr<FakeEditor> editor)
        : VosselGame({512, 256}), editor_(std::move(editor)) {}

    void update(double t) override {
        setValue(ballPositionX() < 128 * kOne ? 1.0f : 0.0f);
        if (gameState() == 4 && numBalls() == 2)
            trigger();
        editor_->frame = static_cast<uint32_t>(states.size() + 1);
        VosselGame::update(t);
        states.push_back(gameState());
        const std::string shown = text() ? text()->text() : "";
        if (!shown.empty() && (messages.empty() || messages.back() != shown))
            messages.push_back(shown);
        if (onFrame)
            onFrame(*this);
    }

    std::vector<uint32_t> states;
    std::vector<std::string> messages;
    std::function<void(ScriptedGame&)> onFrame;

private:
    std::shared_ptr<FakeEditor> editor_;
};

struct Played {
    std::vector<std::pair<uint32_t, uint32_t>> runs; // (state, frames) in order
    std::vector<std::string> messages;
    std::vector<FakeEditor::Event> notes, scores, visibility;
    int32_t blocksLeft = 0;
    bool operator==(const Played&) const = default;
};

class GamePlay : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>(1000.0));
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    Played play(const std::function<void(ScriptedGame&)>& onFrame = {}) {
        auto editor = std::make_shared<FakeEditor>();
        for (int i = 0; i < 32; ++i)
            editor->wave[i] = 0.5f + 0.5f * std::sin(2 * M_PI * i / 32);
        auto view = std::make_shared<sk::View>(cg::Rect(71, 100, 512, 256));
        editor->view = view.get();
        auto game = std::make_shared<ScriptedGame>(editor);
        game->onFrame = onFrame;
        game->setFont(cellCodedFont());
        game->setScaleMode(sk::SceneScaleMode::AspectFit);
        game->start();
        game->setEditor(editor);
        // Logged from the presentation on, which begins a new game.
        game->states.clear();
        game->messages.clear();
        view->presentScene(game);
        fnd::RunLoop::main().runFor(600);

        Played out;
        for (uint32_t s : game->states) {
            if (out.runs.empty() || out.runs.back().first != s)
                out.runs.push_back({s, 0});
            ++out.runs.back().second;
        }
        out.messages = game->messages;
        out.notes = editor->notes;
        out.scores = editor->scores;
        out.visibility = editor->visibility;
        out.blocksLeft = game->blockCount();
        EXPECT_TRUE(view->isHidden());
        EXPECT_EQ(view->scene(), nullptr);
        return out;
    }
};

TEST_F(GamePlay, ThreeLostBallsEndTheGameAndCloseItsViewAfterEachWait) {
    const Played game = play();
    // Waits in frames: start 120, ball count 120, launch 120 (the trigger launches the
    // second ball at once), 60 after a lost ball, 180 on the final message.
    std::vector<std::pair<uint32_t, uint32_t>> waits;
    for (const auto& run : game.runs)
        if (run.first != 5)
            waits.push_back(run);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1, 120}, {2, 1},    {3, 120}, {4, 120}, {6, 1},  {7, 60}, //
        {2, 1},   {3, 120},  {4, 1},   {6, 1},   {7, 60},          //
        {2, 1},   {3, 120},  {4, 120}, {6, 1},   {7, 60},          //
        {10, 1},  {11, 180}, {0, 1}};
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(game.messages, (std::vector<std::string>{" GAME START ", " 3 BALLS LEFT ", " 2 BALLS LEFT ",
                                                       " 1 BALL LEFT ", " GAME OVER "}));

    // Closed once, on the frame that ends the final message.
    ASSERT_EQ(game.visibility.size(), 1u);
    EXPECT_EQ(game.visibility[0].value, 0u);
    uint32_t frames = 0;
    for (const auto& run : game.runs)
        frames += run.second;
    EXPECT_EQ(game.visibility[0].frame, frames);

    // Every block hit: a note 83 and 100 points in the same frame; three lost balls: note 23.
    std::vector<FakeEditor::Event> blockNotes;
    uint32_t lost = 0;
    for (const auto& n : game.notes) {
        if (n.value == 83)
            blockNotes.push_back({n.frame, 100});
        lost += n.value == 23;
    }
    EXPECT_EQ(lost, 3u);
    EXPECT_FALSE(game.scores.empty());
    EXPECT_EQ(game.scores, blockNotes);
    EXPECT_EQ(static_cast<int32_t>(game.scores.size()), 32 - game.blocksLeft);
}

TEST_F(GamePlay, TheSameFrameTimesAndPaddleValuesReplayTheSameGame) {
    const Played first = play();
    fnd::RunLoop::main().reset();
    fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>(1000.0));
    const Played second = play();
    EXPECT_EQ(first, second);
}

TEST_F(GamePlay, AFrameOfThePresentedGameDrawsToPNG) {
    TempDir dir;
    const std::string path = dir / "game.png";
    int32_t paddleX = -1;
    play([&](ScriptedGame& game) {
        if (game.gameState() == 3 && game.frameCount() == 60 && game.numBalls() == 3) {
            paddleX = game.paddlePositionX() >> 16;
            ASSERT_TRUE(ui::renderToPNG(*game.view(), path));
        }
    });
    auto png = cg::Image::loadPNG(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 512);
    ASSERT_EQ(png->height(), 256);
    // " 3 BALLS LEFT " at (80, 56) game pixels: the '3' is the second glyph, cut from cell
    // (51 mod 32, 4 x 5 + 1) of the font.
    const uint32_t three = png->pixel(160 + 16 + 8, 112 + 8);
    EXPECT_EQ((three >> 16 & 0xFF) / 8, 51u % 32);
    EXPECT_EQ((three >> 8 & 0xFF) / 8, 21u);
    // Column 0's block: sample 0.5, row 7 (y 112..128 points).
    EXPECT_EQ(png->pixel(8, 120), 0xFFFFFFFFu);
    EXPECT_EQ(png->pixel(8, 100), 0u);
    // The paddle (cyan, 24 x 4 game pixels at y 120) and the frame's outline.
    ASSERT_GE(paddleX, 0);
    EXPECT_EQ(png->pixel(2 * paddleX + 24, 244), 0xFF00FFFFu);
    EXPECT_EQ(png->pixel(2 * paddleX + 24, 236), 0u);
    EXPECT_EQ(png->pixel(256, 1), 0xFFFFFFFFu);
}

} // namespace
