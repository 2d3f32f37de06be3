#include "TolvarPart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "TolvarAUv3/timestretch/CpuFeatures.h"

namespace velmar::tarnvex {

namespace {

constexpr double kSmoothing = 1.0 / 256.0;
constexpr double kOutputScale = 0.7;

// The nearer of the first crossing not below `frame` and the one before it (the later on a
// tie); the last crossing when none lies at or beyond it.
int64_t snapped(const std::vector<int64_t>& list, int64_t frame) noexcept {
    const auto it = std::lower_bound(list.begin(), list.end(), frame);
    if (it == list.end())
        return list.back();
    if (it == list.begin())
        return *it;
    const int64_t before = *(it - 1);
    return frame - before < *it - frame ? before : *it;
}

double divisor(double d) noexcept {
    return d == 0.0 ? 1.0 : d;
}

#if defined(__x86_64__)
// Both channels of four frames read at the heads' positions p0 to p3 (as fractions of the
// sample, mirrored when `Backward`), as SampleView::readHead reads each, when every frame the
// four read and the one after it lie inside the sample and inside the span's end `hi` (where
// a read would move on to the span's start). False, with nothing written, otherwise. The
// sample's frames and channels fit 32-bit indices.
template <bool Stereo, bool Backward>
__attribute__((target("avx2"))) bool readFour(const int16_t* data, uint32_t channels, int64_t frames,
                                              double p0, double p1, double p2, double p3, int64_t hi,
                                              float* left, float* right) noexcept {
    // The positions in registers: just worked out one by one, they would wait in the store
    // queue for a load of all four at once.
    const __m256d at = _mm256_setr_pd(p0, p1, p2, p3);
    const __m256d p =
        _mm256_mul_pd(Backward ? _mm256_sub_pd(_mm256_set1_pd(1.0), at) : at, _mm256_set1_pd(double(frames)));
    const __m256d whole = _mm256_floor_pd(p);
    const __m128i i = _mm256_cvttpd_epi32(whole);
    // The first of the two frames each read blends: i forward, i - 1 backward.
    const __m128i first = Backward ? _mm_sub_epi32(i, _mm_set1_epi32(1)) : i;
    __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), first),
                                   _mm_cmpgt_epi32(first, _mm_set1_epi32(int32_t(frames - 2))));
    outside = _mm_or_si128(outside, Backward ? _mm_cmpgt_epi32(_mm_set1_epi32(int32_t(frames - hi)), i)
                                             : _mm_cmpgt_epi32(i, _mm_set1_epi32(int32_t(hi - 1))));
    if (_mm_movemask_epi8(outside) != 0)
        return false;
    const __m128 f = _mm256_cvtpd_ps(_mm256_sub_pd(p, whole));
    const __m128 scale = _mm_set1_ps(1.0f / 32767.0f);
    const auto low = [&](__m128i v) {
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(v, 16), 16)), scale);
    };
    const auto high = [&](__m128i v) { return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(v, 16)), scale); };
    const auto blend = [&](__m128 s, __m128 next) {
        return _mm_add_ps(s, _mm_mul_ps(f, _mm_sub_ps(next, s)));
    };
    // The 32-bit lanes loaded one by one: quicker than a gather on many machines.
    alignas(16) int32_t frame[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(frame), first);
    const auto lanes = [data](const int32_t* index) {
        int32_t v[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&v[k], data + index[k], sizeof v[k]);
        return _mm_setr_epi32(v[0], v[1], v[2], v[3]);
    };
    if (Stereo) {
        // The two channels of a frame in one lane.
        int32_t index[4], next[4];
        for (int k = 0; k < 4; ++k) {
            index[k] = frame[k] * int32_t(channels);
            next[k] = index[k] + int32_t(channels);
        }
        const __m128i s = lanes(index), n = lanes(next);
        _mm_storeu_ps(left, blend(low(s), low(n)));
        _mm_storeu_ps(right, blend(high(s), high(n)));
    } else {
        // A frame and the next in one lane.
        const __m128i pair = lanes(frame);
        const __m128 v = blend(low(pair), high(pair));
        _mm_storeu_ps(left, v);
        _mm_storeu_ps(right, v);
    }
    return true;
}
#endif

} // namespace

// ---- envelope ----

void TolvarPart::Envelope::setSampleRate(float sampleRate) noexcept {
    rate[FadeToIdle] = rate[FadeToAttack] = 2000.0 / sampleRate;
}

void TolvarPart::Envelope::trigger() noexcept {
    switch (state) {
    case Attack:
    case Sustain:
    case Release:
        state = FadeToAttack;
        phase = 1.0;
        startLevel = level;
        break;
    case FadeToIdle:
        state = FadeToAttack;
        break;
    case FadeToAttack:
        break;
    case Idle:
        state = Attack;
        phase = 1.0;
        startLevel = 0.0;
        break;
    }
}

void TolvarPart::Envelope::release() noexcept {
    if (state == Attack || state == Sustain) {
        state = Release;
        phase = 1.0;
        startLevel = level;
    } else if (state == FadeToAttack) {
        state = FadeToIdle;
    }
}

void TolvarPart::Envelope::fadeOut() noexcept {
    if (state == Idle || state == FadeToIdle)
        return;
    if (state == FadeToAttack) {
        state = FadeToIdle;
        return;
    }
    state = FadeToIdle;
    phase = 1.0;
    startLevel = level;
}

void TolvarPart::Envelope::step(float* frame) noexcept {
    if (state != Idle) {
        const double raw = phase - rate[size_t(state)];
        phase = std::max(std::clamp(raw, -1.0, 1.0), 0.0);
        const double shape = state == Attack ? phase : phase * phase;
        const double difference = std::clamp(target[size_t(state)] - startLevel, -1.0, 1.0);
        level = std::clamp(startLevel + (1.0 - shape) * difference, -1.0, 1.0);
        if (raw < 0.0) {
            phase = 1.0;
            if (state == Attack) {
                state = Sustain;
                startLevel = target[Attack];
            } else if (state == Release || state == FadeToIdle) {
                state = Idle;
                level = 0.0;
            } else if (state == FadeToAttack) {
                state = Attack;
                startLevel = 0.0;
            }
        }
    }
    frame[0] = float(frame[0] * level);
    frame[1] = float(frame[1] * level);
}

// ---- pad ----

TolvarPart::TolvarPart(float sampleRate, float maximumSeconds, bool stretchers)
    : sampleRate_(sampleRate), maximumSeconds_(maximumSeconds), stretcherRate_(sampleRate) {
    envelope_.setSampleRate(sampleRate);
    envelope_.rate[Envelope::Attack] = 1000.0 / (0.001 * sampleRate);
    envelope_.rate[Envelope::Release] = 1000.0 / (100.0 * sampleRate);
    if (stretchers) {
        const auto workspace = verrickProTSM::VerrickPro::MakeWorkspace();
        Work work;
        makeWork(work, workspace);
        adoptWork(work);
        Spare spare;
        makeSpare(spare, workspace);
        adoptSpare(spare);
    }
}

void TolvarPart::makeWork(Work& work,
                          const std::shared_ptr<verrickProTSM::StretchWorkspace>& workspace) const {
    work.stretcher = std::make_unique<verrickProTSM::VerrickPro>(double(stretcherRate_), workspace);
    work.stretcher->Reset();
}

void TolvarPart::adoptWork(Work& work) noexcept {
    if (stretcher_ || !work.stretcher)
        return;
    stretcher_ = std::move(work.stretcher);
}

void TolvarPart::makeSpare(Spare& spare,
                           const std::shared_ptr<verrickProTSM::StretchWorkspace>& workspace) const {
    spare.stretcher = std::make_unique<verrickProTSM::VerrickPro>(double(stretcherRate_), workspace);
    spare.frames = std::make_unique_for_overwrite<verrickProTSM::VerrickPro::FrameLog>();
}

void TolvarPart::adoptSpare(Spare& spare) noexcept {
    if (strike_.stretcher || !spare.stretcher || !spare.frames)
        return;
    strike_.stretcher = std::move(spare.stretcher);
    strike_.frames = std::move(spare.frames);
    strike_.stretcher->KeepFrames(strike_.frames.get());
    if (!strike_.inPlace)
        strike_.started = strike_.ready = false;
}

bool TolvarPart::releaseSpare(Spare& spare) noexcept {
    if (!strike_.stretcher || playing() || startPending_)
        return false;
    if (!strike_.inPlace)
        strike_.started = strike_.ready = false;
    spare.stretcher = std::move(strike_.stretcher);
    spare.frames = std::move(strike_.frames);
    return true;
}

void TolvarPart::dropStrike_() noexcept {
    if (strike_.started && strike_.inPlace)
        stretcher_->LoadCarry(strike_.own);
    strike_.started = strike_.ready = strike_.inPlace = false;
}

void TolvarPart::setSampleRate(float sampleRate) noexcept {
    sampleRate_ = sampleRate;
    envelope_.setSampleRate(sampleRate);
    dropStrike_();
}

TolvarSample* TolvarPart::setSample(TolvarSample* sample) noexcept {
    TolvarSample* old = sample_;
    voice_.playing = false;
    startPending_ = false;
    dropStrike_();
    envelope_.state = Envelope::Idle;
    envelope_.level = 0.0;
    sample_ = sample;
    prepared_ = false;
    frames_ = 0;
    if (stretcher_)
        stretcher_->Reset();
    forgetAhead_();
    publishPosition_();
    return old;
}

void TolvarPart::prepare_() noexcept {
    frames_ = sample_->length();
    channels_ = std::max<uint32_t>(1, sample_->channels());
    endFadeWindow_ = 0.04 / divisor(double(frames_) / sampleRate_);
    tail_ = double(sampleRate_) * 120.0 / divisor(double(frames_) * 1000.0);
    prepared_ = true;
}

TolvarPart::Points TolvarPart::framePoints(int64_t frames, float start, float length, float loopStart,
                                           float fade, const std::vector<int64_t>* crossings) noexcept {
    Points p;
    if (frames <= 0)
        return p;
    const int64_t last = frames - 1;
    p.start = int64_t(start * float(last));
    const float span = length * float(frames);
    p.loopStart = int64_t(span * loopStart) + p.start;
    p.end = int64_t(span) + p.start;
    if (crossings && !crossings->empty()) {
        p.end = std::max<int64_t>(snapped(*crossings, p.end), 1);
        p.loopStart = snapped(*crossings, p.loopStart);
        if (p.loopStart >= p.end)
            p.loopStart = p.end - 1;
    }
    p.fadeStart = std::max<int64_t>(p.loopStart - int64_t(fade * float(p.end - p.loopStart)), 0);
    p.fadeEnd = p.fadeStart - p.loopStart + p.end;
    p.start = std::clamp<int64_t>(p.start, 0, last);
    p.loopStart = std::clamp<int64_t>(p.loopStart, 0, last);
    p.end = std::clamp<int64_t>(p.end, 0, frames);
    p.fadeStart = std::min(p.fadeStart, last);
    p.fadeEnd = std::clamp<int64_t>(p.fadeEnd, 0, last);
    return p;
}

bool TolvarPart::strikePoints_(bool snap, Points& points) const noexcept {
    points = framePoints(frames_, start_, length_, loopStartSetting_, fade_,
                         snap ? &sample_->zeroCrossings() : nullptr);
    return points.start <= points.end && points.end <= frames_;
}

void TolvarPart::startStretcher_(verrickProTSM::VerrickPro& stretcher, double ratio, double pitch,
                                 uint32_t channels) noexcept {
    // Speed and pitch first, so the zeros primed match the hops the note plays with. A mono
    // sample is read into both channels alike: the stretcher runs one for both.
    stretcher.SetPitch(pitch);
    stretcher.SetSpeed(ratio);
    stretcher.SetMono(channels == 1);
    stretcher.Reset();
    stretcher.ZeroPadInputBuffer();
}

void TolvarPart::feed_(verrickProTSM::VerrickPro& stretcher, Reader& reader) noexcept {
    // One analysis hop at a time: a single frame's output always fits the output ring.
    const auto n = uint16_t(std::min<uint32_t>(kChunk, stretcher.AnalysisHop()));
    readChunk_(reader, n);
    const float* chunk[2] = {chunkLeft_.data(), chunkRight_.data()};
    const uint64_t before = stretcher.WholeFramesRun();
    stretcher.Process(chunk, n);
    wholeFrames_ += stretcher.WholeFramesRun() - before;
}

bool TolvarPart::feedAhead() noexcept {
    if (!runsAhead())
        return false;
    dropReachedAhead_(consumed_);
    // The speed and pitch the voice's next sample would run its frame with.
    stretcher_->SetPitch(pitchFactor_);
    stretcher_->SetSpeed(stretchRatio_);
    const uint32_t ready = stretcher_->Available();
    if (ready == 0 || ready >= kFeedAhead || stretcher_->StretchFactor() == 1.0 ||
        aheadCount_ >= kAheadFrames || !feedsAheadFreely_())
        return false;
    AheadFrame& f = ahead_[size_t((aheadFirst_ + aheadCount_) % kAheadFrames)];
    f.start = consumed_ + ready;
    stretcher_->SaveCarry(f.carry);
    ++aheadCount_;
    feed_(*stretcher_, voice_);
    return true;
}

void TolvarPart::startStrike_(verrickProTSM::VerrickPro& stretcher, const StrikeKey& key,
                              const verrickProTSM::StretchCarry* carry) noexcept {
    strike_.key = key;
    strike_.started = true;
    strike_.ready = false;
    strike_.reader.points = key.points;
    strike_.reader.playing = true;
    strike_.reader.backward = key.backward;
    strike_.reader.loop = key.loop;
    strike_.reader.a.position = strike_.reader.b.position = double(key.points.start) / double(frames_);
    startStretcher_(stretcher, key.ratio, key.pitch, channels_);
    if (carry)
        stretcher.LoadCarry(*carry);
}

uint32_t TolvarPart::prepareStrike(float start, float length, float loopStart, float fade, bool loop,
                                   bool backward, bool snap, uint32_t budget) noexcept {
    // A strike waiting for its first frame starts from what the pad's stretcher holds now.
    if (!sample_ || !sample_->loaded() || !stretcher_ || startPending_)
        return 0;
    if (!prepared_)
        prepare_();
    if (frames_ == 0)
        return 0;
    StrikeKey key;
    key.sample = sample_;
    key.points =
        framePoints(frames_, start, length, loopStart, fade, snap ? &sample_->zeroCrossings() : nullptr);
    if (!(key.points.start <= key.points.end && key.points.end <= frames_))
        return 0;
    key.backward = backward;
    key.loop = loop;
    key.ratio = stretchRatio_;
    key.pitch = pitchFactor_;
    const bool unity = key.ratio * key.pitch == 1.0;
    const bool silent = !playing();
    // A start made while the pad sounded is of no use once it is silent, and the other way.
    if (strike_.started && strike_.inPlace != silent)
        dropStrike_();
    if (!silent && !strike_.stretcher)
        return 0;
    verrickProTSM::VerrickPro& stretcher = silent ? *stretcher_ : *strike_.stretcher;
    // Its frames' analyses run in steps too, as do those of the voice it last played.
    if (stretcher.AnalysisPending()) {
        stretcher.AdvanceAnalysis();
        return 1;
    }
    if (!strike_.started || !(strike_.key == key)) {
        if (silent) {
            // The pad's own stretcher starts as the strike would start it, from the carry the
            // strike would see: the one taken when it first started ahead.
            if (!strike_.started) {
                takeDueCarry_();
                strike_.carry.assign(dueCarry_);
                stretcher_->SaveCarry(strike_.own);
                strike_.inPlace = true;
            }
            startStrike_(*stretcher_, key, &strike_.carry);
            return 1;
        }
        // The carry is taken with the pad's own waiting analysis complete: one step at a time.
        if (!unity && stretcher_->AnalysisPending()) {
            stretcher_->AdvanceAnalysis();
            return 1;
        }
        // At factor 1 nothing carried shapes the frames this start misses (CarryFrom covers
        // the fraction); elsewhere the spare starts from the carry a strike now would see.
        if (!unity) {
            takeDueCarry_();
            strike_.carry.assign(dueCarry_);
        }
        startStrike_(stretcher, key, unity ? nullptr : &strike_.carry);
        return 1;
    }
    if (strike_.ready)
        return 0;
    // Away from factor 1 every hop fed runs a whole frame at once.
    if (!unity && budget < kFrameSteps)
        return 0;
    feed_(stretcher, strike_.reader);
    strike_.ready = stretcher.Available() > 0;
    return unity ? 1 : kFrameSteps;
}

void TolvarPart::startVoice_() noexcept {
    startPending_ = false;
    const StrikeKey key{sample_, voice_.points, voice_.backward, voice_.loop, strikeRatio_, strikePitch_};
    const bool same = strike_.key == key && stretchRatio_ == strikeRatio_ && pitchFactor_ == strikePitch_;
    if (strike_.started && strike_.inPlace) {
        // The pad's own stretcher started ahead: it plays on when ready for this strike, and
        // otherwise starts again from the carry the strike sees.
        forgetAhead_();
        const bool ready = strike_.ready && same;
        dueCarry_.assign(strike_.carry);
        strike_.started = strike_.ready = strike_.inPlace = false;
        if (ready) {
            voice_ = strike_.reader;
            return;
        }
        startStretcher_(*stretcher_, strikeRatio_, strikePitch_, channels_);
        stretcher_->LoadCarry(dueCarry_);
        return;
    }
    takeDueCarry_();
    forgetAhead_();
    if (strike_.stretcher && strike_.ready && same) {
        using verrickProTSM::VerrickPro;
        const double factor = strike_.stretcher->StretchFactor();
        bool fits = factor == 1.0 || VerrickPro::CarriesAlike(dueCarry_, strike_.carry, factor);
        if (!fits && VerrickPro::CarriesAlikeButSynthesis(dueCarry_, strike_.carry, factor)) {
            fits = strike_.stretcher->ReplayWith(dueCarry_);
            // A replay that does not fit has spoilt the spare.
            strike_.started = strike_.ready = fits;
        }
        if (fits) {
            if (factor == 1.0)
                strike_.stretcher->CarryFrom(dueCarry_);
            stretcher_->Swap(*strike_.stretcher);
            stretcher_->KeepFrames(nullptr);
            strike_.stretcher->KeepFrames(strike_.frames.get());
            voice_ = strike_.reader;
            strike_.started = strike_.ready = false;
            return;
        }
    }
    startStretcher_(*stretcher_, strikeRatio_, strikePitch_, channels_);
    stretcher_->LoadCarry(dueCarry_);
}

void TolvarPart::takeDueCarry_() noexcept {
    if (aheadCount_ > 0)
        dueCarry_.assign(ahead_[size_t(aheadFirst_)].carry);
    else
        stretcher_->SaveCarry(dueCarry_);
}

bool TolvarPart::feedsAheadFreely_() const noexcept {
    // A loop reads on for ever. A sample read to its end stops the voice once the read head
    // has gone a tail past it: feeding ahead ends far enough before that the output drains
    // first and the voice stops where it would have.
    if (voice_.loop)
        return true;
    const double len = double(frames_);
    return voice_.a.position + double(kFeedMargin) / len < double(voice_.points.end) / len + tail_;
}

void TolvarPart::triggerOn(int, int velocity) noexcept {
    if (velocity < 1 || velocity > 127 || !sample_ || !sample_->loaded() || !stretcher_)
        return;
    if (!prepared_)
        prepare_();
    if (frames_ == 0)
        return;
    // Snapping only applies to a loop.
    Points points;
    if (!strikePoints_(snapOn_ && loopOn_, points))
        return;
    const bool wasSilent = !playing();
    voice_.points = points;
    voice_.playing = true;
    voice_.backward = backward_;
    voice_.loop = loopOn_;
    voice_.a.position = voice_.b.position = double(points.start) / double(frames_);
    // The stretcher starts at the next frame, with the speed and pitch of now.
    startPending_ = true;
    strikeRatio_ = stretchRatio_;
    strikePitch_ = pitchFactor_;
    if (wasSilent) {
        smoothedLevel_ = levelGain_;
        smoothedLeft_ = leftGain_;
        smoothedRight_ = rightGain_;
    }
    gate_ = true;
    envelope_.trigger();
}

void TolvarPart::noteOff() noexcept {
    if (!gate_)
        return;
    gate_ = false;
    if (mode_ == EgMode::Oneshot)
        return;
    envelope_.release();
}

void TolvarPart::allSoundOff() noexcept {
    envelope_.fadeOut();
}

void TolvarPart::stop() noexcept {
    voice_.playing = false;
    startPending_ = false;
    gate_ = false;
    envelope_.state = Envelope::Idle;
    envelope_.level = 0.0;
    if (strike_.inPlace)
        dropStrike_();
    if (stretcher_)
        stretcher_->Reset();
    forgetAhead_();
    publishPosition_();
}

template <bool Stereo> inline void TolvarPart::SampleView::frameAt(int64_t frame, float* out) const noexcept {
    if (frame < 0 || frame >= frames) {
        out[0] = out[1] = 0.0f;
        return;
    }
    const int16_t* at = data + size_t(frame) * channels;
    out[0] = float(at[0]) * (1.0f / 32767.0f);
    out[1] = Stereo ? float(at[1]) * (1.0f / 32767.0f) : out[0];
}

template <bool Stereo, bool Backward>
inline void TolvarPart::SampleView::readHead(double position, int64_t lo, int64_t hi,
                                             float* out) const noexcept {
    const double p = (Backward ? 1.0 - position : position) * double(frames);
    // std::floor without the library call.
    auto i = int64_t(p);
    if (double(i) > p)
        --i;
    const auto f = float(p - double(i));
    // Both channels of the frame read and of the one the head moves on to.
    float s[2], next[2];
    if (!Backward) {
        frameAt<Stereo>(i, s);
        frameAt<Stereo>(i + 1 > hi ? lo : i + 1, next);
    } else {
        frameAt<Stereo>(i <= frames - 1 - hi ? frames - 1 - lo : i - 1, s);
        frameAt<Stereo>(i, next);
    }
    for (int c = 0; c < 2; ++c)
        out[c] = s[c] + f * (next[c] - s[c]);
}

template <bool Stereo, bool Backward, bool Loop>
void TolvarPart::readFrames_(const SampleView& view, Reader& reader, const Span& span, float* left,
                             float* right, int frames, bool four) noexcept {
    const Points& points = reader.points;
    Head& headA = reader.a;
    Head& headB = reader.b;
    // Four frames at a time where AVX2 runs and no frame of the four needs a read's edge case;
    // the heads move on frame by frame as one at a time.
#if defined(__x86_64__)
    four = four && verrickProTSM::HasAvx2() && view.frames < (int64_t(1) << 26) && view.channels <= 16;
    const auto readFour_ = [&view](const double* position, int64_t hi, float* l, float* r) {
        return readFour<Stereo, Backward>(view.data, view.channels, view.frames, position[0], position[1],
                                          position[2], position[3], hi, l, r);
    };
#else
    four = false;
    const auto readFour_ = [](const double*, int64_t, float*, float*) { return false; };
#endif
    int i = 0;
    if (!Loop) {
        for (; i < frames;) {
            if (four && i + 4 <= frames) {
                double position[4];
                double next = headA.position;
                int k = 0;
                for (; k < 4 && next <= span.end + span.tail; ++k) {
                    position[k] = next;
                    next += span.step;
                }
                if (k == 4 && readFour_(position, points.end, left + i, right + i)) {
                    for (k = 0; k < 4; ++k)
                        if (position[k] > span.end - span.endFade) {
                            const auto g = float(endFadeGain(position[k], span.end, span.endFade));
                            left[i + k] *= g;
                            right[i + k] *= g;
                        }
                    headA.position = next;
                    i += 4;
                    continue;
                }
            }
            const double position = headA.position;
            if (position > span.end + span.tail) {
                reader.playing = false;
                break;
            }
            float frame[2];
            view.readHead<Stereo, Backward>(position, points.start, points.end, frame);
            if (position > span.end - span.endFade) {
                const auto g = float(endFadeGain(position, span.end, span.endFade));
                frame[0] *= g;
                frame[1] *= g;
            }
            headA.position += span.step;
            left[i] = frame[0];
            right[i] = frame[1];
            ++i;
        }
        // A read gone past its end is silent from there.
        std::fill(left + i, left + frames, 0.0f);
        std::fill(right + i, right + frames, 0.0f);
        return;
    }
    const auto wrap = [](Head& head, double from, double to) {
        if (head.position <= to)
            return;
        double over = head.position - to;
        const double length = to - from;
        if (length > 0.0 && over > length)
            over = std::fmod(over, length);
        head.position = from + over;
    };
    for (; i < frames;) {
        if (four && i + 4 <= frames) {
            double positionA[4], positionB[4];
            Head a = headA, b = headB;
            for (int k = 0; k < 4; ++k) {
                positionA[k] = a.position;
                positionB[k] = b.position;
                a.position += span.step;
                b.position += span.step;
                wrap(a, span.loopStart, span.end);
                wrap(b, span.fadeStart, span.fadeEnd);
            }
            float al[4], ar[4], bl[4], br[4];
            if (readFour_(positionA, points.end, al, ar) && readFour_(positionB, points.fadeEnd, bl, br)) {
                for (int k = 0; k < 4; ++k) {
                    if (positionA[k] <= span.fadeEnd) {
                        left[i + k] = (al[k] + bl[k]) * 0.5f;
                        right[i + k] = (ar[k] + br[k]) * 0.5f;
                    } else {
                        const auto [ga, gb] = crossfadeGains(positionA[k], span.end, span.fadeEnd);
                        left[i + k] = float(al[k] * ga + bl[k] * gb);
                        right[i + k] = float(ar[k] * ga + br[k] * gb);
                    }
                }
                headA = a;
                headB = b;
                i += 4;
                continue;
            }
        }
        float a[2], b[2];
        view.readHead<Stereo, Backward>(headA.position, points.loopStart, points.end, a);
        view.readHead<Stereo, Backward>(headB.position, points.fadeStart, points.fadeEnd, b);
        if (headA.position <= span.fadeEnd) {
            left[i] = (a[0] + b[0]) * 0.5f;
            right[i] = (a[1] + b[1]) * 0.5f;
        } else {
            const auto [ga, gb] = crossfadeGains(headA.position, span.end, span.fadeEnd);
            left[i] = float(a[0] * ga + b[0] * gb);
            right[i] = float(a[1] * ga + b[1] * gb);
        }
        headA.position += span.step;
        headB.position += span.step;
        wrap(headA, span.loopStart, span.end);
        wrap(headB, span.fadeStart, span.fadeEnd);
        ++i;
    }
}

double TolvarPart::endFadeGain(double position, double end, double window) noexcept {
    const double mid = end - window / 2.0;
    const double x = ((mid - std::min(position, end)) / divisor(end - mid)) * 0.5 + 0.5;
    return std::sqrt(std::clamp(x, 0.0, 1.0));
}

std::array<double, 2> TolvarPart::crossfadeGains(double position, double end, double fadeEnd) noexcept {
    const double mid = (end + fadeEnd) / 2.0;
    const double x = std::clamp(((std::min(position, end) - mid) / divisor(end - mid)) * 0.5, -0.5, 0.5);
    return {std::sqrt(0.5 - x), std::sqrt(0.5 + x)};
}

void TolvarPart::readChunk_(Reader& reader, int frames) noexcept {
    if (!sample_ || frames_ == 0) {
        std::fill_n(chunkLeft_.begin(), frames, 0.0f);
        std::fill_n(chunkRight_.begin(), frames, 0.0f);
        return;
    }
    const SampleView view{sample_->data().data(), frames_, channels_};
    readSpan_(view, reader, tail_, endFadeWindow_, chunkLeft_.data(), chunkRight_.data(), frames, true);
}

void TolvarPart::readSpan_(const SampleView& view, Reader& reader, double tail, double endFade, float* left,
                           float* right, int frames, bool four) noexcept {
    const double len = double(view.frames);
    const Points& points = reader.points;
    const Span span{1.0 / len,
                    double(points.end) / len,
                    double(points.loopStart) / len,
                    double(points.fadeStart) / len,
                    double(points.fadeEnd) / len,
                    tail,
                    endFade};
    // The heads in locals for the loop: the frames stored do not touch them.
    Reader heads = reader;
    if (!heads.playing) {
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
        return;
    }
    // One loop for each kind of read, so none of them tests its kind frame by frame.
    using Read = void (*)(const SampleView&, Reader&, const Span&, float*, float*, int, bool) noexcept;
    static constexpr Read kReads[8] = {&readFrames_<false, false, false>, &readFrames_<false, false, true>,
                                       &readFrames_<false, true, false>,  &readFrames_<false, true, true>,
                                       &readFrames_<true, false, false>,  &readFrames_<true, false, true>,
                                       &readFrames_<true, true, false>,   &readFrames_<true, true, true>};
    kReads[(view.channels > 1 ? 4 : 0) + (heads.backward ? 2 : 0) + (heads.loop ? 1 : 0)](
        view, heads, span, left, right, frames, four);
    reader = heads;
}

bool TolvarPart::readForTest(const int16_t* data, int64_t frames, uint32_t channels, const Points& points,
                             bool backward, bool loop, double tail, double endFade, double& a, double& b,
                             int count, bool oneByOne, float* left, float* right) noexcept {
    const SampleView view{data, frames, channels};
    Reader reader;
    reader.points = points;
    reader.playing = true;
    reader.backward = backward;
    reader.loop = loop;
    reader.a.position = a;
    reader.b.position = b;
    readSpan_(view, reader, tail, endFade, left, right, count, !oneByOne);
    a = reader.a.position;
    b = reader.b.position;
    return reader.playing;
}

void TolvarPart::publishPosition_() noexcept {
    float position = -1.0f;
    if (sample_ && playing())
        position = float(voice_.backward ? 1.0 - voice_.a.position : voice_.a.position);
    position_.store(position, std::memory_order_relaxed);
}

void TolvarPart::skipIdle(uint32_t) noexcept {
    publishPosition_();
}

void TolvarPart::process(int, float* frame) noexcept {
    if (!playing()) {
        publishPosition_();
        return;
    }
    frame[0] = frame[1] = 0.0f;
    smoothedLevel_ += (levelGain_ - smoothedLevel_) * kSmoothing;
    smoothedLeft_ += (leftGain_ - smoothedLeft_) * kSmoothing;
    smoothedRight_ += (rightGain_ - smoothedRight_) * kSmoothing;
    dropReachedAhead_(consumed_);
    if (startPending_)
        startVoice_();
    stretcher_->SetPitch(pitchFactor_);
    stretcher_->SetSpeed(stretchRatio_);
    // Most samples only take the next one out; an empty output feeds first.
    if (!stretcher_->TakeFrame(frame)) {
        while (stretcher_->Available() == 0)
            feed_(*stretcher_, voice_);
        float* out[2] = {&frame[0], &frame[1]};
        stretcher_->Retrieve(out, 1);
    }
    ++consumed_;
    envelope_.process(frame);
    frame[0] = float(frame[0] * smoothedLevel_ * kOutputScale * smoothedLeft_);
    frame[1] = float(frame[1] * smoothedLevel_ * kOutputScale * smoothedRight_);
    publishPosition_();
}

void TolvarPart::render(float* left, float* right, uint32_t frames) noexcept {
    if (!playing()) {
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
        publishPosition_();
        return;
    }
    // A release or a fade may end the voice at any sample: those run sample by sample.
    if (envelope_.state == Envelope::Release || envelope_.state == Envelope::FadeToIdle) {
        for (uint32_t i = 0; i < frames; ++i) {
            float frame[2] = {0.0f, 0.0f};
            process(0, frame);
            left[i] = frame[0];
            right[i] = frame[1];
        }
        return;
    }
    // Otherwise only the end of the read stops the voice, after the sample whose feed met it.
    // Speed and pitch hold through the block.
    dropReachedAhead_(consumed_);
    if (startPending_)
        startVoice_();
    stretcher_->SetPitch(pitchFactor_);
    stretcher_->SetSpeed(stretchRatio_);
    uint32_t taken = 0;
    while (taken < frames && voice_.playing) {
        if (stretcher_->Available() == 0) {
            while (stretcher_->Available() == 0)
                feed_(*stretcher_, voice_);
            taken += stretcher_->TakeFrames(left + taken, right + taken, 1);
        } else {
            taken += stretcher_->TakeFrames(left + taken, right + taken, frames - taken);
        }
    }
    consumed_ += taken;
    // The frames fed ahead dropped as the last sample taken left them.
    if (taken > 0)
        dropReachedAhead_(consumed_ - 1);
    const bool settled =
        smoothedLevel_ == levelGain_ && smoothedLeft_ == leftGain_ && smoothedRight_ == rightGain_;
    if (settled && envelope_.held()) {
        // The gains stand still and the envelope leaves the frames as they are.
        envelope_.level = 1.0;
        const double level = smoothedLevel_, l = smoothedLeft_, r = smoothedRight_;
        for (uint32_t i = 0; i < taken; ++i) {
            left[i] = float(left[i] * level * kOutputScale * l);
            right[i] = float(right[i] * level * kOutputScale * r);
        }
    } else {
        for (uint32_t i = 0; i < taken; ++i) {
            smoothedLevel_ += (levelGain_ - smoothedLevel_) * kSmoothing;
            smoothedLeft_ += (leftGain_ - smoothedLeft_) * kSmoothing;
            smoothedRight_ += (rightGain_ - smoothedRight_) * kSmoothing;
            float frame[2] = {left[i], right[i]};
            envelope_.process(frame);
            left[i] = float(frame[0] * smoothedLevel_ * kOutputScale * smoothedLeft_);
            right[i] = float(frame[1] * smoothedLevel_ * kOutputScale * smoothedRight_);
        }
    }
    std::fill(left + taken, left + frames, 0.0f);
    std::fill(right + taken, right + frames, 0.0f);
    publishPosition_();
}

} // namespace velmar::tarnvex
