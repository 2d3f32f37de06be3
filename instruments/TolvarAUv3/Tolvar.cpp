#include "Tolvar.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "TolvarAUv3/TolvarTables.h"
#include "samples/TolvarSampleCenter.h"

namespace velmar::tarnvex {

Tolvar::Tolvar(float sampleRate, float maximumSeconds)
    : sampleRate_(sampleRate), loader_(pad::kPads, maximumSeconds) {
    for (size_t p = 0; p < pads_.size(); ++p) {
        pads_[p] = std::make_unique<TolvarPart>(sampleRate, maximumSeconds, false);
    }
    loader_.setBeforeHandOver([this](int p) {
        if (workMade_[size_t(p)])
            return;
        workMade_[size_t(p)] = true;
        if (!workspace_)
            workspace_ = verrickProTSM::VerrickPro::MakeWorkspace();
        pads_[size_t(p)]->makeWork(work_[size_t(p)], workspace_);
        workReady_[size_t(p)].store(true, std::memory_order_release);
    });
    loader_.setAfterPass([this] {
        const int wanted = std::min(sparesWanted_.load(std::memory_order_acquire), pad::kPads);
        // Made with the stretchers of a pad that has some: every pad's are alike.
        // Only this thread makes spares, so its own count is the one it last published.
        int made = sparesMade_.load(std::memory_order_relaxed);
        if (!workspace_ || made >= wanted)
            return;
        for (; made < wanted; ++made)
            pads_[0]->makeSpare(madeSpares_[size_t(made)], workspace_);
        sparesMade_.store(made, std::memory_order_release);
    });
}

void Tolvar::lendSpares_() noexcept {
    for (const int made = sparesMade_.load(std::memory_order_acquire); sparesTaken_ < made; ++sparesTaken_)
        spares_[size_t(idleSpares_++)] = std::move(madeSpares_[size_t(sparesTaken_)]);
    for (auto& part : pads_)
        if (idleSpares_ < pad::kPads && part->releaseSpare(spares_[size_t(idleSpares_)]))
            ++idleSpares_;
    int shortOf = 0;
    for (auto& part : pads_) {
        if (!part->wantsSpare())
            continue;
        if (idleSpares_ > 0)
            part->adoptSpare(spares_[size_t(--idleSpares_)]);
        else
            ++shortOf;
    }
    // The ones on their way count: they are lent as they come.
    const int wanted = std::min(sparesTaken_ + shortOf, pad::kPads);
    if (shortOf > 0 && wanted > sparesWanted_.load(std::memory_order_relaxed)) {
        sparesWanted_.store(wanted, std::memory_order_release);
        loader_.wake();
    }
}

bool Tolvar::takeSample_(int p) noexcept {
    TolvarSample* ready = nullptr;
    if (!loader_.take(p, ready))
        return false;
    // Made before the sample was handed over: seen once the sample is.
    if (workReady_[size_t(p)].exchange(false, std::memory_order_acquire))
        pads_[size_t(p)]->adoptWork(work_[size_t(p)]);
    loader_.retire(p, pads_[size_t(p)]->setSample(ready));
    return true;
}

Tolvar::~Tolvar() {
    for (int p = 0; p < pad::kPads; ++p)
        takeSample_(p);
    loader_.waitUntilIdle();
    for (auto& part : pads_)
        if (TolvarSample* sample = part->setSample(nullptr))
            TolvarSampleCenter::unload(sample->path(), sample->seconds());
}

void Tolvar::setSampleRate(float sampleRate) noexcept {
    sampleRate_ = sampleRate;
    for (auto& part : pads_)
        part->setSampleRate(sampleRate);
}

void Tolvar::setTempo(float bpm) noexcept {
    if (!std::isfinite(bpm) || bpm <= 0.0f || bpm == tempo_)
        return;
    tempo_ = bpm;
    for (int p = 0; p < pad::kPads; ++p)
        updateVerrickParam_(p);
}

float Tolvar::clamped_(int p, int parameter) const noexcept {
    const TolvarParameterRecord& record = tolvarParameter(parameter);
    const float v = values_[size_t(p * pad::kParameters + parameter)];
    // A NaN becomes the minimum.
    return v >= record.minimum ? std::min(v, record.maximum) : record.minimum;
}

int Tolvar::rounded_(int p, int parameter) const noexcept {
    return int(std::lround(clamped_(p, parameter)));
}

void Tolvar::updateVerrickParam_(int p) noexcept {
    const double pitch = std::pow(2.0, double(clamped_(p, pad::kPitch)) / 12.0);
    double ratio = 1.0;
    if (rounded_(p, pad::kBpmSync) != 0)
        ratio = double(clamped_(p, pad::kBpm)) / double(tempo_);
    // Both hops of the stretcher stay at least one sample.
    ratio = std::clamp(ratio, 1.0 / (kMaximumStretch * pitch), kMaximumStretch / pitch);
    pads_[size_t(p)]->setStretch(ratio, pitch);
}

void Tolvar::updateCoef_(unsigned index) noexcept {
    const int p = int(index) / pad::kParameters;
    const int parameter = int(index) % pad::kParameters;
    TolvarPart& part = *pads_[size_t(p)];
    switch (parameter) {
    case pad::kBpm:
    case pad::kBpmSync:
    case pad::kPitch:
        updateVerrickParam_(p);
        break;
    case pad::kEgAttack:
    case pad::kEgRelease: {
        const float v = clamped_(p, parameter);
        const int at = std::clamp(int(std::lround(v * 127.0f)), 0, 127);
        if (parameter == pad::kEgAttack)
            part.setAttackRate(1000.0 / (double(tables::kAttackMs[size_t(at)]) * sampleRate_));
        else
            part.setReleaseRate(1000.0 / (double(tables::kReleaseMs[size_t(at)]) * sampleRate_));
        break;
    }
    case pad::kLevel: {
        const double v = clamped_(p, parameter);
        double gain = 0.0;
        if (v > 0.0)
            gain = std::pow(10.0, v <= 50.0    ? 0.05 * v - 3.0
                                  : v <= 250.0 ? 0.005 * v - 0.75
                                               : 0.05 * v - 12.0);
        part.setLevel(gain);
        break;
    }
    case pad::kPan: {
        const float position = std::clamp(clamped_(p, parameter) + 50.0f, 0.0f, 100.0f);
        part.setPanGains(tables::kPan[size_t(position)], tables::kPan[size_t(100.0f - position)]);
        break;
    }
    default:
        break;
    }
}

void Tolvar::setParameter(unsigned index, float value) noexcept {
    if (index >= values_.size())
        return;
    values_[index] = value;
    updateCoef_(index);
}

void Tolvar::setSample(int p, uint64_t identifier) noexcept {
    if (p < 0 || p >= pad::kPads)
        return;
    loader_.request(p, identifier);
    samplesRequested_.store(true, std::memory_order_relaxed);
}

void Tolvar::adoptSamples() noexcept {
    for (int p = 0; p < pad::kPads; ++p) {
        takeSample_(p);
        if (deferred_[size_t(p)] && !loader_.awaiting(p)) {
            deferred_[size_t(p)] = false;
            startPad_(p);
        }
    }
    lendSpares_();
}

void Tolvar::settleSamples() noexcept {
    if (samplesRequested_.load(std::memory_order_relaxed))
        loader_.settle(samplesRequested_, [this] { adoptSamples(); });
}

void Tolvar::note(int note, bool on) noexcept {
    const int p = note - kFirstNote;
    if (p < 0 || p >= pad::kPads)
        return;
    TolvarPart& part = *pads_[size_t(p)];
    const bool oneshot = std::clamp(rounded_(p, pad::kEgMode), 0, 1) == 1;
    if (!on) {
        // A gated note released before its sample arrived is not played.
        if (!oneshot)
            deferred_[size_t(p)] = false;
        part.noteOff();
        return;
    }
    if (loader_.awaiting(p)) {
        deferred_[size_t(p)] = true;
        return;
    }
    startPad_(p);
}

Tolvar::Strike Tolvar::strike_(int p) const noexcept {
    Strike s;
    s.start = std::clamp(clamped_(p, pad::kStart), 0.0f, 0.9999f);
    s.loopStart = std::clamp(clamped_(p, pad::kLoopStart), 0.0f, 0.9999f);
    s.length = std::clamp(clamped_(p, pad::kLength), 0.0001f, 1.0f);
    s.fade = std::clamp(clamped_(p, pad::kFade), 0.0f, 1.0f);
    s.backward = std::clamp(rounded_(p, pad::kDirection), 0, 1) == 1;
    s.loop = rounded_(p, pad::kLoopOn) != 0;
    s.mode = std::clamp(rounded_(p, pad::kEgMode), 0, 1) == 1 ? TolvarPart::EgMode::Oneshot
                                                              : TolvarPart::EgMode::Gate;
    s.snap = rounded_(p, pad::kSnapOn) != 0 && s.loop;
    return s;
}

void Tolvar::startPad_(int p) noexcept {
    TolvarPart& part = *pads_[size_t(p)];
    const Strike s = strike_(p);
    part.setRegion(s.start, s.length, s.loopStart, s.fade);
    part.setModes(s.mode, s.loop, s.backward, s.snap);
    part.triggerOn(0, 100);
}

uint32_t Tolvar::feedAhead_(uint32_t frames, uint32_t struck) noexcept {
    // The pads away from factor 1 (where a frame's analysis runs whole; at factor 1 it runs in
    // steps), by the whole blocks their ready output lasts (0: it runs out in this block),
    // the soonest first. A pad struck in this block starts its stretcher again: a frame fed
    // ahead now would be lost.
    std::array<int, pad::kPads> order{};
    std::array<uint32_t, pad::kPads> blocks{};
    int count = 0;
    for (int p = 0; p < pad::kPads; ++p) {
        const TolvarPart& part = *pads_[size_t(p)];
        if (!part.runsAhead() || (struck >> p & 1))
            continue;
        const uint32_t b = part.outputReady() / frames;
        int i = count++;
        for (; i > 0 && blocks[size_t(i - 1)] > b; --i) {
            blocks[size_t(i)] = blocks[size_t(i - 1)];
            order[size_t(i)] = order[size_t(i - 1)];
        }
        blocks[size_t(i)] = b;
        order[size_t(i)] = p;
    }
    // The fewest frames a block that still leave no pad short: the i + 1 soonest pads need
    // theirs within blocks[i] + 1 blocks. The soonest take them; a pad that cannot run its
    // frame ahead now runs it when its output runs out, in its turn.
    uint32_t due = 0;
    for (int i = 0; i < count; ++i)
        due = std::max(due, (uint32_t(i) + blocks[size_t(i)] + 1) / (blocks[size_t(i)] + 1));
    uint32_t fed = 0;
    for (int i = 0; i < count && uint32_t(i) < due; ++i)
        if (pads_[size_t(order[size_t(i)])]->feedAhead())
            ++fed;
    return fed;
}

void Tolvar::prepareAhead(uint32_t frames, uint32_t struck) noexcept {
    // Steps per 64 frames: enough for six pads' analyses at factor 1 (ten steps a frame of
    // 1024) with room for their spares, few enough that a block never holds many; fewer in
    // a block where pads run frames of their own or start their stretchers, none beside a
    // frame fed ahead.
    constexpr uint32_t kStepsPer64 = 6, kStepsPerFrameDue = 3, kStepsPerStrike = 2;
    frames = std::max<uint32_t>(1, frames);
    uint32_t budget = kStepsPer64 * std::max<uint32_t>(1, frames / 64);
    for (int p = 0; p < pad::kPads; ++p)
        if (struck >> p & 1)
            budget -= std::min(budget, kStepsPerStrike);
    // Away from factor 1 the frames that fall due are spread over the blocks before.
    const uint32_t fed = feedAhead_(frames, struck);
    budget -= std::min(budget, fed * TolvarPart::kFrameSteps);
    for (const auto& part : pads_)
        if (part->frameDue(frames))
            budget -= std::min(budget, kStepsPerFrameDue);
    // The waiting analyses first, pad by pad in turn: each must end before its pad's next frame.
    for (bool any = true; any && budget > 0;) {
        any = false;
        for (auto& part : pads_)
            if (budget > 0 && part->advanceAnalysis()) {
                --budget;
                any = true;
            }
    }
    for (int i = 0; i < pad::kPads && budget > 0; ++i) {
        const int p = (nextPrepared_ + i) % pad::kPads;
        const Strike s = strike_(p);
        while (budget > 0) {
            const uint32_t used = pads_[size_t(p)]->prepareStrike(s.start, s.length, s.loopStart, s.fade,
                                                                  s.loop, s.backward, s.snap, budget);
            if (used == 0)
                break;
            budget -= std::min(budget, used);
        }
        if (budget == 0)
            nextPrepared_ = p;
    }
    // A block with room for a whole frame still left tops up the output of the pad that
    // runs out soonest, so that frames falling due together later find some ahead.
    if (budget >= TolvarPart::kFrameSteps && fed == 0) {
        int soonest = -1;
        for (int p = 0; p < pad::kPads; ++p) {
            const TolvarPart& part = *pads_[size_t(p)];
            if (part.runsAhead() && !(struck >> p & 1) &&
                (soonest < 0 || part.outputReady() < pads_[size_t(soonest)]->outputReady()))
                soonest = p;
        }
        if (soonest >= 0)
            pads_[size_t(soonest)]->feedAhead();
    }
}

void Tolvar::allSoundOff() noexcept {
    deferred_.fill(false);
    for (auto& part : pads_)
        part->allSoundOff();
}

void Tolvar::resume() noexcept {
    deferred_.fill(false);
    for (auto& part : pads_)
        part->stop();
}

float Tolvar::getCurrentPlayPosition(int p) const noexcept {
    if (p < 0 || p >= pad::kPads)
        return -1.0f;
    return pads_[size_t(p)]->playPosition();
}

bool Tolvar::silent() const noexcept {
    for (const auto& part : pads_)
        if (part->playing())
            return false;
    for (size_t c = 0; c < 4; ++c)
        if (dcInput_[c] != 0.0f || dcOutput_[c] != 0.0f)
            return false;
    return true;
}

void Tolvar::skipSilence(uint32_t frames) noexcept {
    for (auto& part : pads_)
        part->skipIdle(frames);
    // A blocker at rest fed zeros stays at (positive) zero.
    dcInput_.fill(0.0f);
    dcOutput_.fill(0.0f);
}

void Tolvar::processSample(float* send, float* dry) noexcept {
    float sums[4] = {0, 0, 0, 0};
    for (int p = 0; p < pad::kPads; ++p) {
        float frame[2] = {0.0f, 0.0f};
        pads_[size_t(p)]->process(0, frame);
        const int bus = values_[size_t(p * pad::kParameters + pad::kEffectOn)] >= 0.5f ? 0 : 2;
        sums[bus] += frame[0];
        sums[bus + 1] += frame[1];
    }
    for (size_t c = 0; c < 4; ++c) {
        const float x = sums[c] * kDcInputScale;
        const float y = x - dcInput_[c] + kDcFeedback * dcOutput_[c];
        dcInput_[c] = x;
        dcOutput_[c] = y;
        sums[c] = y;
    }
    send[0] = sums[0];
    send[1] = sums[1];
    dry[0] = sums[2];
    dry[1] = sums[3];
}

void Tolvar::processBlock(float* out, uint32_t frames) noexcept {
    constexpr uint32_t kSlice = 256;
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(frames - done, kSlice);
        float* sums = out + size_t(4) * done;
        std::fill_n(sums, size_t(4) * n, 0.0f);
        // Pad by pad, each into its bus in the pads' order (a pad that does not play adds
        // zeros, which leave a sum as it is).
        float left[kSlice], right[kSlice];
        for (int p = 0; p < pad::kPads; ++p) {
            TolvarPart& part = *pads_[size_t(p)];
            const bool sounding = part.playing();
            part.render(left, right, n);
            if (!sounding)
                continue;
            const int bus = values_[size_t(p * pad::kParameters + pad::kEffectOn)] >= 0.5f ? 0 : 2;
            for (uint32_t i = 0; i < n; ++i) {
                sums[4 * i + uint32_t(bus)] += left[i];
                sums[4 * i + uint32_t(bus) + 1] += right[i];
            }
        }
        // The four DC blockers side by side.
#if defined(__SSE2__)
        const __m128 scale = _mm_set1_ps(kDcInputScale), feedback = _mm_set1_ps(kDcFeedback);
        __m128 input = _mm_loadu_ps(dcInput_.data()), output = _mm_loadu_ps(dcOutput_.data());
        for (uint32_t i = 0; i < n; ++i) {
            const __m128 x = _mm_mul_ps(_mm_loadu_ps(sums + 4 * i), scale);
            output = _mm_add_ps(_mm_sub_ps(x, input), _mm_mul_ps(feedback, output));
            input = x;
            _mm_storeu_ps(sums + 4 * i, output);
        }
        _mm_storeu_ps(dcInput_.data(), input);
        _mm_storeu_ps(dcOutput_.data(), output);
#else
        for (uint32_t i = 0; i < n; ++i)
            for (size_t c = 0; c < 4; ++c) {
                const float x = sums[4 * i + c] * kDcInputScale;
                const float y = x - dcInput_[c] + kDcFeedback * dcOutput_[c];
                dcInput_[c] = x;
                dcOutput_[c] = y;
                sums[4 * i + c] = y;
            }
#endif
        done += n;
    }
}

} // namespace velmar::tarnvex
