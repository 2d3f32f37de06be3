#include "XandelAUv3/MasterOut.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::xandel {

const int32_t MasterOut::kLevelTable[128] = {
    0,     8,     10,    13,    18,    24,    32,    43,    57,    77,    103,   138,   184,   245,   327,
    367,   412,   462,   519,   582,   653,   733,   823,   923,   1036,  1149,  1274,  1413,  1568,  1739,
    1929,  2164,  2401,  2663,  2954,  3276,  3470,  3634,  3849,  4031,  4270,  4471,  4736,  4959,  5253,
    5500,  5826,  6172,  6463,  6846,  7168,  7593,  7951,  8422,  8819,  9341,  9782,  10361, 10603, 10850,
    11231, 11493, 11760, 12174, 12457, 12747, 13044, 13503, 13817, 14139, 14468, 14977, 15326, 15683, 16234,
    16612, 16999, 17395, 18006, 18426, 18855, 19294, 19972, 20437, 20913, 21648, 22153, 22669, 23197, 24012,
    24571, 25144, 26027, 26634, 27254, 27889, 28869, 29541, 30229, 30934, 32021, 32767, 33530, 34708, 35517,
    36344, 37190, 38497, 39394, 40312, 41728, 42700, 43695, 45231, 46284, 47362, 49027, 50169, 51337, 53141,
    54379, 55646, 56942, 58943, 60316, 61721, 63890, 65378};

MasterOut::MasterOut() {
    reset();
}

void MasterOut::reset() noexcept {
    gain_ = target_ = float(kLevelTable[level_]) / 32767.0f;
    smoothing_ = false;
}

void MasterOut::setLevel(int level) noexcept {
    level = std::clamp(level, 0, 127);
    if (level == level_)
        return;
    level_ = level;
    const float target = float(kLevelTable[level]) / 32767.0f;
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
