// Fixtures of the tone generator's tests and benchmark: a PCM bank of four looped cosine
// waves written with the bank writer, performances built from the template patch with
// wave sequences over them, and a host stub that records what the tone generator asks.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FeldaneBankWriter.h"
#include "TempDir.h"
#include "engine/BrenikTG.h"

namespace brenik_tg_fixtures {

// Waves 32..35: cosines of these frequencies at 48 kHz, rooted at key 69, looping over
// 4,800 samples (a whole number of periods each). Wave 36 is a one-shot: 2,400 samples of
// the 440 Hz cosine without a loop (50 ms). Wave 37, the last, plays wave 35's sample again,
// so a wave above the count still plays a looped cosine.
inline constexpr double kWaveHz[4] = {440.0, 880.0, 220.0, 660.0};
inline constexpr int kOneShotWave = 36;
inline constexpr int kOneShotFrames = 2400;
inline constexpr int kFixtureWaves = 6;

inline bool LoadFixtureBank() {
    static const bool loaded = [] {
        namespace fs = std::filesystem;
        // Read from for the whole process, removed when it ends.
        const fs::path folder = processFolder("brenik-tg-bank");
        Clarent::feldane::FeldaneBankWriter writer;
        auto cosine = [](double hz, int frames, bool loop) {
            Clarent::feldane::SampleSpec sample;
            sample.values.resize(size_t(frames));
            for (int i = 0; i < frames; ++i)
                sample.values[size_t(i)] = int32_t(std::lround(16000.0 * std::cos(2.0 * M_PI * hz * i / 48000.0)));
            sample.loopStart = 0;
            sample.end = uint32_t(frames);
            sample.loop = loop;
            return sample;
        };
        int index = 0;
        for (int w = 0; w < 4; ++w) {
            index = writer.addSample(cosine(kWaveHz[w], 4800, true));
            writer.addMultisample({"Cosine " + std::to_string(w), {{index, 69, 0, false, 127}}});
        }
        const int oneShot = writer.addSample(cosine(kWaveHz[0], kOneShotFrames, false));
        writer.addMultisample({"One-shot", {{oneShot, 69, 0, false, 127}}});
        writer.addMultisample({"Cosine 3 again", {{index, 69, 0, false, 127}}});
        if (folder.empty() || !writer.write(folder.string())) return false;
        BrenikTG::ReadFELDANEPCMBank(folder.string());
        BrenikTG::setBankAvailability(3, true);
        return BrenikTG::BankReader().isLoaded();
    }();
    return loaded;
}

// Takes uses of the fixture waves and lets the reader load their blocks.
inline void PinFixtureWaves(BrenikTG& tg) {
    for (int w = 32; w < 32 + kFixtureWaves; ++w) tg.LoadFeldaneMSWaveData(3, w);
    auto& reader = BrenikTG::BankReader();
    for (int pass = 0; pass < 8; ++pass) reader.RunLoadAndReleasePass();
}

struct Step {
    int wave = 32;
    int duration = 500;
    int xfade = 0;
};

// Fills an oscillator's wave sequence with a chain of steps 1..n (bank 3 waves).
inline void SetSequence(INDIV_BRENIK& osc, const std::vector<Step>& steps, int ratio = 2) {
    tagmvblockbrenik& seq = osc.WaveSeq;
    seq = tagmvblockbrenik{};
    seq.Header.FirstLink.set(1);
    seq.Header.StartLink.set(1);
    seq.Header.StepRatio = uint8_t(ratio);
    seq.Header.TotalTime.set(1);
    for (size_t k = 0; k < steps.size(); ++k) {
        BRENIK_WAVESTEP& s = seq.Steps[k + 1];
        s.NextLink.set(uint16_t(k + 1 < steps.size() ? k + 2 : 0));
        s.PrevLink.set(uint16_t(k));
        s.LoopLink.set(0xFFFF);
        velmar::brenik::SetStepWave(s, 7, steps[k].wave, 0);
        s.WaveDuration.set(uint16_t(steps[k].duration));
        s.WaveXFade.set(uint16_t(steps[k].xfade));
        s.WaveLevel = 99;
    }
}

// The first stored performance the host builds, part 0 playing the template patch with the
// given structure (0: one, 1: two, 2: four oscillators), every oscillator on the steps.
inline std::unique_ptr<progbrenik> MakePerformance(int structure, const std::vector<Step>& steps, int ratio = 2) {
    auto perf = std::make_unique<progbrenik>(velmar::brenik::InitProgramPerformance());
    velmar::brenik::MakeInitStoredPerformance(*perf, velmar::brenik::InitProgramPatch());
    tagPATCH_BRENIK& patch = perf->Patch[0];
    patch.Structure = int8_t(structure);
    // The vector mix rests at the centre: every point 0, so every segment slope is 0.
    for (int k = 0; k < 5; ++k) patch.MixX[k] = patch.MixY[k] = 0;
    for (INDIV_BRENIK& osc : patch.Osc) {
        SetSequence(osc, steps, ratio);
        osc.PitchSrc1Amt = osc.PitchSrc2Amt = 0;
    }
    perf->Part[0].Output = 50;
    return perf;
}

class RecordingHost : public BrenikTGHost {
public:
    double rate = 44100.0;
    int bank = -1, program = -1, bendRange = -1, nrpnCount = 0;
    float fx[16] = {};
    int fxCalls = 0;
    double GetSampleRate() const override { return rate; }
    void SetFxDModValue(int source, float value, int) override {
        if (source >= 0 && source < 16) fx[source] = value;
        ++fxCalls;
    }
    void SetPitchBendRange(int r) override { bendRange = r; }
    void SetBankIndex(int b) override { bank = b; }
    void SetProgramIndex(int p) override { program = p; }
    void ReciveNRPNMessage(int, int, int) override { ++nrpnCount; }
};

// Renders n frames in sub-blocks of at most 32 into left (and right), applying the
// recorded host requests after every sub-block as the host does.
inline void Render(BrenikTG& tg, int frames, std::vector<float>* left = nullptr, std::vector<float>* right = nullptr) {
    float bus[4][32];
    float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
    for (int done = 0; done < frames;) {
        const int n = std::min(32, frames - done);
        tg.ProcessReplacing(nullptr, outs, n);
        tg.ApplyHostRequests();
        if (left) left->insert(left->end(), bus[0], bus[0] + n);
        if (right) right->insert(right->end(), bus[1], bus[1] + n);
        done += n;
    }
}

// Frequency from the rising zero crossings of a signal (linear interpolation).
inline double MeasureHz(const std::vector<float>& x, size_t from, size_t to, double rate = 44100.0) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0) first = t;
            else ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

} // namespace brenik_tg_fixtures
