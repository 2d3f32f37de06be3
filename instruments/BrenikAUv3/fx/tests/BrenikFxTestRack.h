// A rack with four input and four output channels of one block, for the rack and family
// tests.
#pragma once

#include "fx/BrenikFx.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct BrenikFxTestRack {
    explicit BrenikFxTestRack(int block = 32) : block(block) {
        for (int i = 0; i < 4; ++i) {
            inBuf[i].assign(size_t(block), 0.0f);
            outBuf[i].assign(size_t(block), 0.0f);
            in[i] = inBuf[i].data();
            out[i] = outBuf[i].data();
        }
    }

    // Normalised value of an integer step of a master parameter.
    static float Master(int index, int step) {
        const int* s = BrenikFx::sm_aParamSettings[index];
        return float(step - s[0]) / float(s[1] - s[0]);
    }

    // Renders `blocks` blocks, filling the inputs from `source` (channel, frame) and
    // handing each output frame to `sink` (frame index over all blocks).
    void Run(int blocks, const std::function<float(int, long)>& source,
             const std::function<void(long, const float*)>& sink = {}) {
        for (int b = 0; b < blocks; ++b) {
            for (int n = 0; n < block; ++n)
                for (int c = 0; c < 4; ++c)
                    in[c][n] = source ? source(c, frame + n) : 0.0f;
            fx->processReplacing(in.data(), out.data(), block);
            if (sink)
                for (int n = 0; n < block; ++n) {
                    const float o[4] = {out[0][n], out[1][n], out[2][n], out[3][n]};
                    sink(frame + n, o);
                }
            frame += block;
        }
    }

    int block;
    long frame = 0;
    std::unique_ptr<BrenikFx> fx = std::make_unique<BrenikFx>();
    std::array<std::vector<float>, 4> inBuf, outBuf;
    std::array<float*, 4> in{}, out{};
};
