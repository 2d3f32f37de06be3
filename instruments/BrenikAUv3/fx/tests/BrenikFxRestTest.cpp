// The families that rest: once their input has stayed silent and their lines have emptied,
// silent blocks skip the lines, and every output sample is what rendering gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxDLYDsp.h"
#include "fx/BrenikFxREVDsp.h"
#include "plugin/DenormalFrame.h"

namespace {

// A burst, 40 s of silence (the lines empty within 25 s) and a second burst, in the engine's
// 32-frame blocks. With
// `resting` false the silence is 1e-12, which the types flush to 0 before anything reads it
// but which keeps the input from counting as silent.
template <class T> std::vector<float> RestPhrase(bool resting, bool& rested) {
    // Denormals flushed, as on the render thread.
    const velmar::ostin::core::math::DenormalFrame flushed(false);
    auto fx = brenikfxtest::Make<T>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    const int burst = 8820, silence = 44100 * 40;
    std::vector<float> heard;
    std::vector<float> l(32), r(32);
    rested = false;
    for (int at = 0; at < 2 * burst + silence + 44100; at += 32) {
        const bool sounding = at < burst || (at >= burst + silence && at < 2 * burst + silence);
        for (int i = 0; i < 32; ++i) {
            l[size_t(i)] = sounding ? noise(rng) : resting ? 0.0f : 1e-12f;
            r[size_t(i)] = sounding ? noise(rng) : resting ? 0.0f : 1e-12f;
        }
        float* io[2] = {l.data(), r.data()};
        fx->ProcessReplacing(io, io, 32, 0);
        rested = rested || fx->Resting();
        heard.insert(heard.end(), l.begin(), l.end());
        heard.insert(heard.end(), r.begin(), r.end());
    }
    return heard;
}

TEST(BrenikFxRest, ARestingTypeRendersWhatRenderingGives) {
    const struct {
        const char* name;
        std::function<std::vector<float>(bool, bool&)> phrase;
    } types[] = {{"reverb 001", RestPhrase<BrenikFx001Dsp>},
                 {"reverb 009", RestPhrase<BrenikFx009Dsp>},
                 {"delay 021", RestPhrase<BrenikFx021Dsp>},
                 {"delay 041", RestPhrase<BrenikFx041Dsp>}};
    for (const auto& type : types) {
        SCOPED_TRACE(type.name);
        bool rested = false, never = false;
        const std::vector<float> resting = type.phrase(true, rested), rendered = type.phrase(false, never);
        EXPECT_TRUE(rested);
        EXPECT_FALSE(never);
        ASSERT_EQ(resting.size(), rendered.size());
        size_t first = 0;
        while (first < resting.size() && resting[first] == rendered[first])
            ++first;
        EXPECT_EQ(first, resting.size());
    }
}

} // namespace
