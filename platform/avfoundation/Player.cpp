#include "avfoundation/Player.h"

#include <algorithm>
#include <cmath>

#include "avfoundation/AudioOutput.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

namespace av {

Player::Player(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}

Player::~Player() {
    if (timer_)
        timer_->invalidate();
}

void Player::play() {
    if (playing_ || !item_)
        return;
    if (item_->status() == PlayerItem::Status::ReadyToPlay && item_->position_ >= item_->frameCount())
        return;
    playing_ = true;
    startTime_ = fnd::RunLoop::main().now();
    startFrame_ = item_->position_;
    schedule_();
}

void Player::pause() {
    if (!playing_)
        return;
    renderDue_();
    playing_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void Player::setVolume(float volume) {
    if (!std::isfinite(volume))
        return;
    if (playing_)
        renderDue_();
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void Player::renderDue_() {
    PlayerItem& item = *item_;
    if (item.status() != PlayerItem::Status::ReadyToPlay)
        return;
    const double now = fnd::RunLoop::main().now();
    const int64_t total = item.frameCount();
    const double endTime = startTime_ + double(total - startFrame_) / item.sampleRate();
    // Frames whose time has come; the small margin absorbs rounding of the clock's sums.
    const int64_t elapsed = int64_t(std::floor((now - startTime_) * item.sampleRate() + 1e-6));
    const int64_t due =
        now >= endTime ? total : std::clamp<int64_t>(startFrame_ + elapsed, item.position_, total);
    if (due <= item.position_)
        return;
    if (auto output = audioOutput()) {
        const uint32_t channels = item.channels();
        const auto first = item.samples_.begin() + item.position_ * channels;
        const auto last = item.samples_.begin() + due * channels;
        // The buffer is kept between ticks: it grows to the longest stretch once.
        block_.resize(size_t(last - first));
        const float scale = volume_ / 32768.0f;
        std::transform(first, last, block_.begin(), [scale](int16_t s) { return float(s) * scale; });
        output->write(this, block_.data(), size_t(due - item.position_), channels, item.sampleRate());
    }
    item.position_ = due;
}

void Player::schedule_() {
    // An item without frames plays silence for ever: nothing to time.
    if (item_->status() != PlayerItem::Status::ReadyToPlay)
        return;
    const double now = fnd::RunLoop::main().now();
    const double endTime = startTime_ + double(item_->frameCount() - startFrame_) / item_->sampleRate();
    // The last interval is shortened so that the end falls on the item's duration.
    const double interval = std::clamp(endTime - now, 0.0, kRenderInterval);
    timer_ = fnd::RunLoop::main().scheduleTimer(interval, false, [this](fnd::Timer&) { tick_(); });
}

void Player::tick_() {
    if (!playing_)
        return;
    renderDue_();
    if (item_->position_ < item_->frameCount()) {
        schedule_();
        return;
    }
    playing_ = false;
    timer_.reset();
    // Observers may release this player: nothing of it is touched after the post.
    const std::shared_ptr<PlayerItem> item = item_;
    fnd::NotificationCenter::defaultCenter().post(PlayerItemDidPlayToEndTimeNotification, item.get());
}

} // namespace av
