// The mini game's rules: the stage from the waveform, frame steps, walls, speed-ups, the
// paddle's angles, the messages in the bitmap font and the notes and points of each hit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameFixture.h"
#include "ui/Rendering.h"

namespace {

constexpr int32_t px = VosselGame::kOne;

class GameRules : public ::testing::Test {
protected:
    void SetUp() override {
        game->setEditor(editor);
        game->setFont(cellCodedFont());
        game->start(); // builds the stage: the game now waits with its start message
    }
    // One frame `dt` seconds after the previous one.
    void frame(double dt) {
        now += dt;
        game->update(now);
    }
    // The ball in flight: a play state with one block far from it.
    void inFlight(int32_t x, int32_t y, int32_t angle, int32_t speed) {
        game->setGameState(5);
        for (int32_t row = 0; row < VosselGame::numBlocksY; ++row)
            for (int32_t col = 0; col < VosselGame::numBlocksX; ++col)
                game->setStageBlock(col, row, false);
        game->setStageBlock(0, 8, true);
        game->setBallPosition(x, y);
        game->setBallAngle(angle);
        game->setBallSpeed(speed);
    }

    std::shared_ptr<FakeEditor> editor = std::make_shared<FakeEditor>();
    std::shared_ptr<VosselGame> game = VosselGame::sceneWithSize({512, 256});
    double now = 100.0;
};

TEST_F(GameRules, EachSampleOfTheWaveformPutsOneBlockInItsColumnAtItsHeight) {
    struct Case {
        float sample;
        int32_t row;
    };
    const Case cases[] = {{0.0f, 15}, {1.0f, 0}, {0.5f, 7},   {0.45f, 8}, {0.97f, 0},
                          {0.96f, 1}, {2.0f, 0}, {-1.0f, 15}, {NAN, 15}};
    for (const auto& c : cases) {
        editor->wave.fill(c.sample);
        game->setGameState(0);
        frame(1.0 / 60);
        for (int32_t col = 0; col < 32; ++col)
            for (int32_t row = 0; row < 16; ++row)
                EXPECT_EQ(game->stageBlocks()[row * 32 + col], row == c.row ? 1u : 0u)
                    << "sample " << c.sample << " column " << col << " row " << row;
    }
    editor->wave.fill(0.0f);
    game->setGameState(0);
    frame(1.0 / 60);
    frame(1.0 / 60); // the sprites follow the stage one frame later
    EXPECT_EQ(game->blockCount(), 32);
    for (int32_t k = 0; k < 32; ++k) {
        EXPECT_FALSE(game->blocks()[k]->isHidden());
        EXPECT_EQ(game->blocks()[k]->position(), (cg::Point{16.0 * k, -240.0}));
    }
    EXPECT_TRUE(game->blocks()[32]->isHidden());
}

TEST_F(GameRules, AFrameAdvancesBySixtiethsOfASecondToTheNearestFromOneToFive) {
    struct Case {
        double dt;
        uint32_t steps;
    };
    const Case cases[] = {{1.0 / 60, 1}, {0.024, 1}, {0.03, 2}, {0.05, 3}, {0.06, 4}, {0.1, 5}, {3.0, 5}};
    for (const auto& c : cases) {
        inFlight(100 * px, 60 * px, 0, 2 * px);
        const uint32_t before = game->frameCount();
        frame(c.dt);
        EXPECT_EQ(game->frameCount() - before, c.steps) << c.dt;
        EXPECT_EQ(game->ballPositionX(), (100 + 2 * int32_t(c.steps)) * px) << c.dt;
    }
    // The first frame of a game has no previous one to measure from.
    auto fresh = VosselGame::sceneWithSize({512, 256});
    fresh->update(0);
    fresh->setGameState(5);
    fresh->setBallPosition(100 * px, 60 * px);
    fresh->setBallAngle(0);
    fresh->setBallSpeed(2 * px);
    fresh->update(50.0);
    EXPECT_EQ(fresh->ballPositionX(), 102 * px);
    EXPECT_EQ(fresh->lastTime(), 50.0);
}

TEST_F(GameRules, WallsAndCeilingReflectTheBallAndMirrorItsAngle) {
    // Right wall: x + 4 reaches 258 and comes back to 254.
    inFlight(252 * px, 60 * px, 300, 4 * px);
    frame(1.0 / 60);
    EXPECT_NEAR(game->ballPositionX() + VosselGame::ballSizeX, 254 * px, 2);
    EXPECT_EQ(game->ballAngle(), -120);
    // Left wall.
    inFlight(1 * px, 60 * px, 180, 2 * px);
    frame(1.0 / 60);
    EXPECT_EQ(game->ballPositionX(), 1 * px);
    EXPECT_EQ(game->ballAngle(), 0);
    // Ceiling.
    inFlight(100 * px, 1 * px, 270, 2 * px);
    frame(1.0 / 60);
    EXPECT_NEAR(game->ballPositionY(), 1 * px, 2);
    EXPECT_EQ(game->ballAngle(), 90);
    // A corner reflects both ways.
    inFlight(1 * px, 1 * px, 225, 2 * px);
    frame(1.0 / 60);
    EXPECT_EQ(game->ballAngle(), 360 - (180 - 225));
}

TEST_F(GameRules, EveryTenthFrameWithABounceAddsAQuarterPixelPerFrame) {
    inFlight(100 * px, 60 * px, 0, 2 * px);
    const int32_t start = game->hitCount();
    for (int bounce = 1; bounce <= 10; ++bounce) {
        if (bounce == 5) {
            // Two blocks in one frame count as one bounce.
            game->setStageBlock(12, 0, true);
            game->setStageBlock(13, 0, true);
            game->setBallPosition(100 * px, 10 * px);
            game->setBallAngle(270);
        } else {
            game->setBallPosition(100 * px, 1 * px);
            game->setBallAngle(270);
        }
        frame(1.0 / 60);
        EXPECT_EQ(game->hitCount(), start + bounce);
        EXPECT_EQ(game->ballSpeed(), bounce < 10 ? 2 * px : 2 * px + 16384) << "bounce " << bounce;
    }
    // A paddle hit is no bounce.
    game->setValue(0.5f);
    game->setBallPosition(126 * px, 114 * px);
    game->setBallAngle(90);
    frame(1.0 / 60);
    EXPECT_EQ(game->hitCount(), start + 10);
}

TEST_F(GameRules, ThePaddleSendsTheBallOffByWhereItHits) {
    struct Case {
        int32_t ballX;
        int32_t angle;
    };
    // The paddle at value 0.5 spans 116..140; the ball is 4 wide.
    const Case cases[] = {{126, 285}, {112, 210}, {140, 330}, {119, 232}, {133, 307}};
    for (const auto& c : cases) {
        inFlight(c.ballX * px, 114 * px, 90, 2 * px);
        game->setValue(0.5f);
        editor->notes.clear();
        frame(1.0 / 60);
        EXPECT_EQ(game->paddlePositionX(), 116 * px);
        EXPECT_EQ(game->ballAngle(), c.angle) << "ball at " << c.ballX;
        ASSERT_EQ(editor->notes.size(), 1u);
        EXPECT_EQ(editor->notes[0].value, 71u);
    }
    // Values beyond the ends keep the paddle on the stage.
    for (float v : {-3.0f, 7.0f, NAN}) {
        game->setValue(v);
        frame(1.0 / 60);
        EXPECT_GE(game->paddlePositionX(), 0);
        EXPECT_LE(game->paddlePositionX(), VosselGame::stageSizeX - VosselGame::paddleSizeX);
    }
}

TEST_F(GameRules, EachBlockHitAsksForAHundredPointsAndANote) {
    inFlight(100 * px, 20 * px, 270, 2 * px);
    game->setStageBlock(12, 1, true); // 96..104 x 8..16: the ball's top reaches 18
    game->setStageBlock(13, 1, true);
    editor->notes.clear();
    frame(1.0 / 60);
    frame(1.0 / 60);
    EXPECT_EQ(game->stageBlocks()[1 * 32 + 12], 0u);
    EXPECT_EQ(game->stageBlocks()[1 * 32 + 13], 0u);
    ASSERT_EQ(editor->scores.size(), 2u);
    for (const auto& s : editor->scores)
        EXPECT_EQ(s.value, 100u);
    ASSERT_EQ(editor->notes.size(), 2u);
    for (const auto& n : editor->notes)
        EXPECT_EQ(n.value, 83u);
    EXPECT_EQ(game->ballAngle(), 90); // came from below: reflected vertically

    // A game whose editor has gone asks nothing and goes on.
    editor.reset();
    inFlight(100 * px, 20 * px, 270, 2 * px);
    game->setStageBlock(12, 1, true);
    frame(1.0 / 60);
    frame(1.0 / 60);
    EXPECT_EQ(game->stageBlocks()[1 * 32 + 12], 0u);
}

TEST_F(GameRules, MessagesAreGlyphsOfTheFontInTheirColourBandAndHighCodesLeaveGaps) {
    ASSERT_TRUE(game->text());
    EXPECT_EQ(game->text()->text(), " GAME START ");

    auto text = VosselGameText::spriteNodeWithTexture(game->fontTexture());
    text->setTextColor(5);
    const std::string line = std::string("A") + char(200) + "z" + char(128) + "~";
    text->setText(line);
    EXPECT_EQ(text->size(), (cg::Size{40, 8}));
    EXPECT_EQ(text->texture(), nullptr);
    EXPECT_EQ(text->color(), (cg::Color{0, 0, 0, 1}));
    struct Glyph {
        uint32_t code;
        double x;
    };
    const Glyph glyphs[] = {{'A', 0}, {'z', 16}, {'~', 32}};
    ASSERT_EQ(text->children().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto glyph = std::static_pointer_cast<VosselGameObject>(text->children()[i]);
        EXPECT_EQ(glyph->position(), (cg::Point{glyphs[i].x, 0}));
        EXPECT_EQ(glyph->size(), (cg::Size{8, 8}));
        const cg::Rect r = glyph->texture()->textureRect();
        const uint32_t c = glyphs[i].code;
        EXPECT_DOUBLE_EQ(r.minX(), (c % 32) / 32.0);
        EXPECT_DOUBLE_EQ(r.minY(), 0.96875 - (c / 32) / 32.0 - 5 * 0.125);
        EXPECT_EQ(glyph->texture()->filteringMode(), sk::TextureFilteringMode::Nearest);
    }
    EXPECT_EQ(VosselGameText::glyphRect('A', 0), (cg::Rect{1 / 32.0, 0.90625, 1 / 32.0, 1 / 32.0}));

    // Drawn: glyph i shows the cell of its code in the band (column c mod 32, row 4k + c / 32).
    auto scene = sk::Scene::sceneWithSize({80, 16});
    scene->setAnchorPoint({0, 1});
    scene->addChild(text);
    auto view = std::make_shared<sk::View>(cg::Rect(0, 0, 80, 16));
    view->presentScene(scene);
    auto bitmap = ui::renderToImage(*view)->cgImage();
    auto cellAt = [&](int x) {
        const uint32_t p = bitmap->pixel(x, 8);
        return std::pair<int, int>(((p >> 16) & 0xFF) / 8, ((p >> 8) & 0xFF) / 8);
    };
    EXPECT_EQ(cellAt(8), (std::pair<int, int>('A' % 32, 20 + 'A' / 32)));
    EXPECT_EQ(bitmap->pixel(24, 8), 0xFF000000u); // code 200: the black box shows
    EXPECT_EQ(cellAt(40), (std::pair<int, int>('z' % 32, 20 + 'z' / 32)));
    EXPECT_EQ(cellAt(72), (std::pair<int, int>('~' % 32, 20 + '~' / 32)));
    view->presentScene(nullptr);
}

} // namespace
