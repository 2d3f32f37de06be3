/*
 * Runs a block-breaking game in one pass per frame: the paddle takes the knob's value, the ball
 * moves, contacts are resolved, the sprites are placed, and the state machine takes its step last.
 * The speed, angle and ball position set by that step therefore show from the next frame on. The
 * stage cells decide which blocks stand; the block sprites are a pool dealt out anew each frame.
 * Waits are counted in 1/60-s frames.
 */
#include "VosselGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin/CParameter.h"
#include "spritekit/ShapeNode.h"

namespace {

constexpr int32_t kLaunchSpeed = 2 * VosselGame::kOne; // 2 game pixels per frame
// The tenth bounce of a game raises 2 pixels per frame to 2.25; a new launch goes back to 2 while
// the bounce count runs on.
constexpr int32_t kSpeedUp = VosselGame::kOne / 4;     // every tenth bounce
constexpr uint8_t kBlockNote = 83, kPaddleNote = 71, kLostNote = 23;
constexpr uint32_t kBlockPoints = 100;
constexpr uint32_t kMessageBand = 5;
constexpr double kMessageY = 56;

// The shift drops the fraction, so sprites sit on whole pixels: 98,304 (1.5 pixels) gives 1.
double pixels(int32_t fixed) {
    return static_cast<double>(fixed >> 16);
}

} // namespace

VosselGame::VosselGame(cg::Size size) : sk::Scene(size) {
    setBackgroundColor({0, 0, 0, 0});
    // Puts the origin at the top left, so the stage lies at negative scene y, as
    // VosselGameObject::setPosition expects.
    setAnchorPoint({0, 1});

    paddlePositionX_ = stageSizeX / 2;
    paddlePositionY_ = stageSizeY - 12 * kOne;
    ballPositionX_ = paddlePositionX_ + paddleSizeX / 2;
    ballPositionY_ = paddlePositionY_ - ballSizeY;
    stageBlocks_.assign(numBlocks, 0);

    auto outline = sk::ShapeNode::shapeNodeWithRect(frame());
    outline->setLineWidth(5);
    addChild(outline);
    ball_ = VosselGameObject::spriteNodeWithColor({1, 1, 1, 1}, {pixels(ballSizeX), pixels(ballSizeY)});
    addChild(ball_);
    blocks_.reserve(numBlocks);
    for (int32_t k = 0; k < numBlocks; ++k) {
        auto block =
            VosselGameObject::spriteNodeWithColor({1, 1, 1, 1}, {pixels(blockSizeX), pixels(blockSizeY)});
        block->setHidden(true);
        addChild(block);
        blocks_.push_back(std::move(block));
    }
    paddle_ = VosselGameObject::spriteNodeWithColor({0, 1, 1, 1}, {pixels(paddleSizeX), pixels(paddleSizeY)});
    paddle_->setZPosition(1);
    addChild(paddle_);
}

void VosselGame::setFont(std::shared_ptr<ui::Image> font) {
    font_ = std::move(font);
    if (font_)
        fontTexture_ = sk::Texture::textureWithImage(font_);
}

// A NaN fails the comparison and gives 0, like a negative value.
void VosselGame::setValue(float value) {
    // The paddle stays on the stage whatever the knob sends.
    value_ = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

void VosselGame::setStageBlock(int32_t column, int32_t row, bool block) {
    if (column >= 0 && column < numBlocksX && row >= 0 && row < numBlocksY)
        stageBlocks_[static_cast<size_t>(row * numBlocksX + column)] = block ? 1 : 0;
}

void VosselGame::didMoveToView(sk::View*) {
    triggered_ = false;
    value_ = 0.5f;
    frameCount_ = 0;
    gameState_ = 0;
    // Time 0 also clears lastTime_, so the first real frame takes its own time as the start and
    // steps 1, however long the scene was away.
    update(0);
}

uint32_t VosselGame::hitCheck(const cg::Rect& r) const {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const double bx = ballPositionX_, by = ballPositionY_, bw = ballSizeX, bh = ballSizeY;
    if (x + w < bx || x > bx + bw || y + h < by || y > by + bh)
        return 0;
    const double lx = ballLastPositionX_, ly = ballLastPositionY_;
    uint32_t flags = 0;
    if (x + w < lx || x > lx + bw)
        flags |= 1;
    if (y + h < ly || y > ly + bh)
        flags |= 2;
    // Still 0 when the last position already overlapped on both axes, so a ball already inside
    // does not bounce again; a diagonal entry gives 3.
    return flags;
}

void VosselGame::update(double currentTime) {
    // Frame step: the 1/60-s frames elapsed since the last one, to the nearest, 1 to 5.
    if (lastTime_ == 0)
        lastTime_ = currentTime;
    const double dt = currentTime - lastTime_;
    lastTime_ = currentTime;
    const int32_t a = dt < 0.025              ? 1
                      : dt < 0.025 + 1.0 / 60 ? 2
                      : dt < 0.025 + 1.0 / 30 ? 3
                      : dt < 0.075            ? 4
                                              : 5;

    paddlePositionX_ = static_cast<int32_t>(value_ * static_cast<float>(stageSizeX - paddleSizeX));
    paddlePositionY_ = stageSizeY - blockSizeY;

    ballLastPositionX_ = ballPositionX_;
    ballLastPositionY_ = ballPositionY_;
    const float radians = static_cast<float>(ballAngle_) * 0.017453294f;
    const float travel = static_cast<float>(ballSpeed_) * static_cast<float>(a);
    // With y downward, 270 degrees is straight up: angle 290 at 2 pixels per frame moves about
    // 0.68 right and 1.88 up.
    ballPositionX_ += static_cast<int32_t>(travel * std::cos(radians));
    ballPositionY_ += static_cast<int32_t>(travel * std::sin(radians));

    uint32_t flags = 0;
    for (int32_t i = 0; i < numBlocksY; ++i)
        for (int32_t j = 0; j < numBlocksX; ++j) {
            uint32_t& cell = stageBlocks_[static_cast<size_t>(i * numBlocksX + j)];
            if (!cell)
                continue;
            const uint32_t d = hitCheck(
                {double(j * blockSizeX), double(i * blockSizeY), double(blockSizeX), double(blockSizeY)});
            if (d) {
                noteOn_(kBlockNote);
                cell = 0;
                if (auto editor = editor_.lock())
                    editor->scoreUp(kBlockPoints);
                // Flags are merged, so two blocks hit from below in one frame both go but turn the
                // ball once.
                flags |= d;
            }
        }

    if (ballPositionX_ < 0) {
        ballPositionX_ = -ballPositionX_;
        flags |= 1;
    }
    if (ballPositionX_ + ballSizeX > stageSizeX) {
        // Mirrors the overshoot: a ball at 254 pixels has its right edge 2 past the stage and
        // returns to 250.
        ballPositionX_ = 2 * stageSizeX - 2 * ballSizeX - ballPositionX_;
        flags |= 1;
    }
    if (ballPositionY_ < 0) {
        ballPositionY_ = -ballPositionY_;
        flags |= 2;
    }
    if (flags) {
        // Several bounces in one frame count once.
        if (++hitCount_ % 10 == 0)
            ballSpeed_ += kSpeedUp;
        // A side hit turns 290 (up right) into -110, the same as 250 (up left); sine and cosine
        // take negative angles as they are.
        if (flags & 1)
            ballAngle_ = 180 - ballAngle_;
        if (flags & 2)
            ballAngle_ = 360 - ballAngle_;
    }

    if (hitCheck(
            {double(paddlePositionX_), double(paddlePositionY_), double(paddleSizeX), double(paddleSizeY)})) {
        // -1 at the paddle's left end, +1 at its right end; never straight up.
        const float p = static_cast<float>(ballPositionX_ + ballSizeX - paddlePositionX_) * 2.0f /
                            static_cast<float>(ballSizeX + paddleSizeX) -
                        1.0f;
        // The left half gives 210 to 255 degrees and the right half 285 to 330, so the ball leaves
        // upward whatever its angle was.
        ballAngle_ =
            p < 0 ? static_cast<int32_t>(p * 45.0f + 255.0f) : static_cast<int32_t>(p * 45.0f + 285.0f);
        noteOn_(kPaddleNote);
    }

    paddle_->setPosition({pixels(paddlePositionX_), pixels(paddlePositionY_)});
    ball_->setPosition({pixels(ballPositionX_), pixels(ballPositionY_)});
    // Sprite k goes to the k-th standing block, not to a fixed cell; the rest of the pool is
    // hidden, and k ends as the count that state 5 tests.
    size_t k = 0;
    for (int32_t i = 0; i < numBlocksY; ++i)
        for (int32_t j = 0; j < numBlocksX; ++j)
            if (stageBlocks_[static_cast<size_t>(i * numBlocksX + j)]) {
                blocks_[k]->setPosition({pixels(j * blockSizeX), pixels(i * blockSizeY)});
                blocks_[k]->setHidden(false);
                ++k;
            }
    blockCount_ = static_cast<int32_t>(k);
    for (; k < blocks_.size(); ++k)
        blocks_[k]->setHidden(true);

    stateStep_();

    // Added after the state step, so a state entered with the count at zero sees this frame's step
    // on its first turn.
    frameCount_ += static_cast<uint32_t>(a);
    // A trigger lasts one frame: given outside state 4 it is lost rather than kept for the launch.
    triggered_ = false;
}

// States 0 to 4 set up the game, announce the ball and wait for the launch. Play (5) leads to 6
// and 7 when the ball is lost, or to 8 and 9 when the stage is cleared; 7 goes back to 2, or on to
// 10 and 11 with no ball left.
void VosselGame::stateStep_() {
    switch (gameState_) {
    case 0: // new game
        removeMessage_();
        hitCount_ = 0;
        ballSpeed_ = 0;
        numBalls_ = 3;
        ballOnPaddle_();
        std::fill(stageBlocks_.begin(), stageBlocks_.end(), 0);
        for (int32_t i = 0; i < numBlocksX; ++i) {
            float sample = 0.0f;
            if (auto editor = editor_.lock())
                sample = editor->getCurrentWaveFormAtIndex(static_cast<uint32_t>(i));
            // The clamp keeps the row inside the grid: level 15 goes to row 0 at the top, level 0
            // to row 15.
            const int32_t q = std::clamp(CParameter::QuantizeToInt(sample, 16, 0), 0, 15);
            stageBlocks_[static_cast<size_t>((15 - q) * numBlocksX + i)] = 1;
        }
        showMessage_(" GAME START ", 88);
        frameCount_ = 0;
        gameState_ = 1;
        break;
    case 1:
        ballOnPaddle_();
        if (waited_(120)) {
            removeMessage_();
            gameState_ = 2;
        }
        break;
    case 2: {
        char message[40];
        std::snprintf(message, sizeof message, numBalls_ < 2 ? " %u BALL LEFT " : " %u BALLS LEFT ",
                      numBalls_);
        showMessage_(message, 80);
        ballOnPaddle_();
        frameCount_ = 0;
        gameState_ = 3;
        break;
    }
    case 3:
        ballPositionX_ = paddlePositionX_ + paddleSizeX / 2;
        if (waited_(120)) {
            removeMessage_();
            gameState_ = 4;
        }
        break;
    case 4:
        ballPositionX_ = paddlePositionX_ + paddleSizeX / 2;
        if (triggered_ || frameCount_ > 119) {
            ballSpeed_ = kLaunchSpeed;
            ballAngle_ = 290;
            frameCount_ = 0;
            gameState_ = 5;
        }
        break;
    case 5: // play
        // Tested before the loss, so clearing the last block while the ball drops out still wins.
        if (blockCount_ == 0) {
            frameCount_ = 0;
            gameState_ = 8;
        } else if (ballPositionY_ > stageSizeY) {
            frameCount_ = 0;
            gameState_ = 6;
        }
        break;
    case 6: // ball lost
        ballSpeed_ = 0;
        --numBalls_;
        noteOn_(kLostNote);
        frameCount_ = 0;
        gameState_ = 7;
        break;
    case 7:
        if (waited_(60))
            gameState_ = numBalls_ > 0 ? 2 : 10;
        break;
    case 8:  // cleared
    case 10: // game over
        showMessage_(gameState_ == 8 ? " CLEAR!! " : " GAME OVER ", gameState_ == 8 ? 104 : 88);
        ballSpeed_ = 0;
        frameCount_ = 0;
        // Moves 8 to 9 and 10 to 11, each the wait for its own message.
        ++gameState_;
        break;
    case 9:
    case 11:
        // The final message stays three seconds; then the game closes itself (after a
        // cleared stage the next game takes the message away).
        if (waited_(180)) {
            if (gameState_ == 11)
                removeMessage_();
            gameState_ = 0;
            if (auto editor = editor_.lock())
                editor->setGameViewVisible(false);
        }
        break;
    default:
        gameState_ = 0;
        break;
    }
}

// The count must be zeroed on entering the waiting state; the surplus of a long frame is dropped,
// not carried on.
bool VosselGame::waited_(uint32_t frames) {
    if (frameCount_ < frames)
        return false;
    frameCount_ = 0;
    return true;
}

void VosselGame::ballOnPaddle_() {
    ballPositionX_ = paddlePositionX_ + paddleSizeX / 2;
    ballPositionY_ = paddlePositionY_ - ballSizeY;
}

void VosselGame::showMessage_(const std::string& message, double x) {
    // A message replaced is taken from the scene, so none is left behind unseen.
    removeMessage_();
    text_ = VosselGameText::spriteNodeWithTexture(fontTexture_);
    text_->setPosition({x, kMessageY});
    // Colour comes before text, because setText cuts its glyphs from the band set at that moment.
    text_->setTextColor(kMessageBand);
    text_->setText(message);
    addChild(text_);
}

void VosselGame::removeMessage_() {
    if (text_)
        text_->removeFromParent();
    text_.reset();
}

void VosselGame::noteOn_(uint8_t note) {
    if (auto editor = editor_.lock())
        editor->noteOn(note);
}
