#pragma once

// The block-breaker mini game of the Vossel editor: each of the 32 samples of the current
// waveform becomes a block at the height of its value; the paddle follows the editor's
// value knob, the page button launches the ball, and every event is sounded through the
// editor. Positions and sizes are fixed point with 16 fractional bits (65,536 units = one
// game pixel), y growing downward from the top of the stage. Runs on the main thread,
// one frame per `update`; it makes no random choices, so a game replays exactly from its
// frame times and paddle values.

#include <cstdint>
#include <memory>
#include <vector>

#include "VosselGameDelegate.h"
#include "VosselGameObject.h"
#include "VosselGameText.h"
#include "spritekit/Scene.h"
#include "spritekit/Texture.h"
#include "ui/Image.h"

class VosselGame : public sk::Scene {
public:
    static constexpr int32_t kOne = 65536; // one game pixel in fixed point

    static constexpr int32_t numBlocksX = 32;
    static constexpr int32_t numBlocksY = 16;
    static constexpr int32_t numBlocks = numBlocksX * numBlocksY;
    static constexpr int32_t blockSizeX = 8 * kOne;
    static constexpr int32_t blockSizeY = 8 * kOne;
    static constexpr int32_t stageSizeX = 256 * kOne;
    static constexpr int32_t stageSizeY = 128 * kOne;
    static constexpr int32_t ballSizeX = 4 * kOne;
    static constexpr int32_t ballSizeY = 4 * kOne;
    static constexpr int32_t paddleSizeX = 24 * kOne;
    static constexpr int32_t paddleSizeY = 4 * kOne;

    // The editor's stage is 512 x 256 points.
    explicit VosselGame(cg::Size size);
    static std::shared_ptr<VosselGame> sceneWithSize(cg::Size size) {
        return std::make_shared<VosselGame>(size);
    }

    // The font image; the texture of the messages is made from it when there is one.
    void setFont(std::shared_ptr<ui::Image> font);
    const std::shared_ptr<ui::Image>& font() const { return font_; }
    const std::shared_ptr<sk::Texture>& fontTexture() const { return fontTexture_; }
    // Held weakly: once the editor has gone the game asks it nothing.
    void setEditor(std::weak_ptr<VosselGameDelegate> editor) { editor_ = std::move(editor); }

    void start() { update(0); }
    // The paddle position, 0 (left end) to 1 (right end).
    void setValue(float value);
    float value() const { return value_; }
    // Launches the ball when it waits on the paddle.
    void trigger() { triggered_ = true; }
    bool triggered() const { return triggered_; }

    // A new game begins every time the scene is presented.
    void didMoveToView(sk::View* view) override;
    void update(double currentTime) override;

    // Contact of the ball with a rectangle (fixed point): 0 without contact, else bit 1 when
    // the ball came from the side (its last position did not overlap horizontally) and bit
    // 2 when it came from above or below.
    uint32_t hitCheck(const cg::Rect& rect) const;

    int32_t ballPositionX() const { return ballPositionX_; }
    int32_t ballPositionY() const { return ballPositionY_; }
    void setBallPosition(int32_t x, int32_t y) {
        ballPositionX_ = x;
        ballPositionY_ = y;
    }
    int32_t ballLastPositionX() const { return ballLastPositionX_; }
    int32_t ballLastPositionY() const { return ballLastPositionY_; }
    int32_t paddlePositionX() const { return paddlePositionX_; }
    int32_t paddlePositionY() const { return paddlePositionY_; }
    int32_t ballSpeed() const { return ballSpeed_; }
    void setBallSpeed(int32_t speed) { ballSpeed_ = speed; }
    int32_t ballAngle() const { return ballAngle_; }
    void setBallAngle(int32_t degrees) { ballAngle_ = degrees; }
    int32_t hitCount() const { return hitCount_; }
    int32_t blockCount() const { return blockCount_; }
    uint32_t gameState() const { return gameState_; }
    void setGameState(uint32_t state) { gameState_ = state; }
    uint32_t frameCount() const { return frameCount_; }
    uint32_t numBalls() const { return numBalls_; }
    double lastTime() const { return lastTime_; }
    // Row by row, 1 where a block stands.
    const std::vector<uint32_t>& stageBlocks() const { return stageBlocks_; }
    void setStageBlock(int32_t column, int32_t row, bool block);

    // The message shown, if any.
    const std::shared_ptr<VosselGameText>& text() const { return text_; }
    const std::shared_ptr<VosselGameObject>& paddle() const { return paddle_; }
    const std::shared_ptr<VosselGameObject>& ball() const { return ball_; }
    const std::vector<std::shared_ptr<VosselGameObject>>& blocks() const { return blocks_; }

private:
    void stateStep_();
    // Whether `frames` frames have passed in this state; the count then starts again.
    bool waited_(uint32_t frames);
    void ballOnPaddle_();
    void showMessage_(const std::string& message, double x);
    void removeMessage_();
    void noteOn_(uint8_t note);

    float value_ = 0.5f;
    bool triggered_ = false;
    int32_t ballPositionX_ = 0, ballPositionY_ = 0;
    int32_t ballLastPositionX_ = 0, ballLastPositionY_ = 0;
    int32_t paddlePositionX_ = 0, paddlePositionY_ = 0;
    int32_t ballSpeed_ = 0;
    int32_t ballAngle_ = 60;
    int32_t hitCount_ = 0;
    int32_t blockCount_ = 0;
    uint32_t gameState_ = 0;
    uint32_t frameCount_ = 0;
    uint32_t numBalls_ = 0;
    std::weak_ptr<VosselGameDelegate> editor_;
    std::shared_ptr<ui::Image> font_;
    std::shared_ptr<sk::Texture> fontTexture_;
    std::shared_ptr<VosselGameText> text_;
    std::shared_ptr<VosselGameObject> paddle_;
    std::shared_ptr<VosselGameObject> ball_;
    std::vector<std::shared_ptr<VosselGameObject>> blocks_;
    std::vector<uint32_t> stageBlocks_;
    double lastTime_ = 0.0;
};
