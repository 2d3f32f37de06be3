// A player of one item. Playback is timed by the main run loop's clock: while the
// player plays, a timer on the main run loop hands the frames that have become due,
// scaled by the volume, to the attached audio output, and when the last frame is
// due the player stops and "AVPlayerItemDidPlayToEndTimeNotification" is posted on
// the main run loop with the item as object. An item without frames plays silence
// and never ends. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "avfoundation/PlayerItem.h"
#include "foundation/Timer.h"

namespace av {

class Player {
public:
    explicit Player(std::shared_ptr<PlayerItem> item);
    explicit Player(const fnd::URL& url) : Player(PlayerItem::playerItemWithURL(url)) {}
    static std::shared_ptr<Player> playerWithURL(const fnd::URL& url) {
        return std::make_shared<Player>(url);
    }
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    // Starts or resumes from the item's current time; an item at its end stays there.
    void play();
    // Stops where playback is now; play() resumes from there.
    void pause();
    // 1 while playing, 0 when paused or at the end.
    float rate() const { return playing_ ? 1.0f : 0.0f; }
    float volume() const { return volume_; }
    // 0...1; frames due before the change keep the previous volume.
    void setVolume(float volume);

    // Longest stretch handed to the output at once, in seconds.
    static constexpr double kRenderInterval = 0.01;

private:
    void renderDue_();
    void schedule_();
    void tick_();

    std::shared_ptr<PlayerItem> item_;
    float volume_ = 1.0f;
    bool playing_ = false;
    double startTime_ = 0; // run loop time at which startFrame_ was due
    int64_t startFrame_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    std::vector<float> block_; // the scaled frames handed to the output
};

} // namespace av
