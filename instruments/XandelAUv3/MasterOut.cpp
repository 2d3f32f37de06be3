/*
 * Multiplies a stereo pair in place by a gain read from a level table. setLevel only moves the
 * target and processReplacing glides towards it frame by frame, while reset jumps straight to the
 * gain of the current level.
 */
#include "XandelAUv3/MasterOut.h"

#include <algorithm>
#include <cmath>

#include "padengine/PadGainTables.h"

namespace velmar::sorvik::plugin::xandel {

MasterOut::MasterOut() {
    reset();
}

void MasterOut::reset() noexcept {
    gain_ = target_ = float(corvo::PadGainTables::kOutputLevel[level_]) / 32767.0f;
    smoothing_ = false;
}

void MasterOut::setLevel(int level) noexcept {
    level = std::clamp(level, 0, 127);
    if (level == level_)
        return;
    level_ = level;
    const float target = float(corvo::PadGainTables::kOutputLevel[level]) / 32767.0f;
    // Neighbouring levels with equal table entries start no glide. A change during a glide just
    // redirects it from the gain reached so far.
    if (target != target_) {
        target_ = target;
        smoothing_ = true;
    }
}

void MasterOut::processReplacing(float** io, int frames) noexcept {
    float* left = io[0];
    float* right = io[1];
    for (int i = 0; i < frames; ++i) {
        if (smoothing_) {
            gain_ += (target_ - gain_) * kGlide;
            // The glide can stall a few units short of the target; land on it then.
            if (gain_ == target_ || std::abs(target_ - gain_) < 1e-7f) {
                gain_ = target_;
                smoothing_ = false;
            }
        }
        left[i] *= gain_;
        right[i] *= gain_;
    }
}

} // namespace velmar::sorvik::plugin::xandel
