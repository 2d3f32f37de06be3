// One audio file made ready to play: the whole file is decoded when the item is
// created (previews are short samples), at the file's own rate, as mono or stereo.
// A file that cannot be opened or decoded gives an item without frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/URL.h"

namespace av {

inline constexpr const char* PlayerItemDidPlayToEndTimeNotification =
    "AVPlayerItemDidPlayToEndTimeNotification";

class PlayerItem {
public:
    enum class Status { ReadyToPlay, Failed };

    explicit PlayerItem(fnd::URL url);
    static std::shared_ptr<PlayerItem> playerItemWithURL(const fnd::URL& url) {
        return std::make_shared<PlayerItem>(url);
    }

    const fnd::URL& url() const { return url_; }
    Status status() const { return status_; }
    double sampleRate() const { return sampleRate_; }
    uint32_t channels() const { return channels_; }
    int64_t frameCount() const { return int64_t(samples_.size() / channels_); }
    // Seconds; 0 for a failed item.
    double duration() const { return sampleRate_ > 0 ? double(frameCount()) / sampleRate_ : 0.0; }
    // Seconds played so far.
    double currentTime() const { return sampleRate_ > 0 ? double(position_) / sampleRate_ : 0.0; }
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    friend class Player;

    fnd::URL url_;
    Status status_ = Status::Failed;
    double sampleRate_ = 0;
    uint32_t channels_ = 1;
    std::vector<int16_t> samples_; // interleaved
    int64_t position_ = 0;         // next frame to play
};

} // namespace av
