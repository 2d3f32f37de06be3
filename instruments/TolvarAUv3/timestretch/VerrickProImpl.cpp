/*
 * Turns a stream of input into overlapping frames, stretches them and resamples the result, so
 * that duration and pitch change separately. Process fills the input ring, windows each complete
 * frame, has the stretcher analyse it and overlap-adds it into the accumulators; finished samples
 * pass through output_stage_ to the output ring, where Retrieve takes them. The stretcher runs at
 * speed x pitch and the resampler at 1 / pitch: speed 1 and pitch 2 stretch to twice the length,
 * then halve it an octave up. VerrickPro itself forwards to Impl and keeps copies of speed and
 * pitch.
 */
#include "VerrickProImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FatalCheck.h"

namespace verrickProTSM {

// The other initialisers read workspace_, not the moved-from parameter, so workspace_ must be
// declared before the three members built from it.
VerrickPro::Impl::Impl(double sampleRate, std::shared_ptr<StretchWorkspace> workspace)
    : workspace_(workspace ? std::move(workspace) : VerrickPro::MakeWorkspace()),
      stretcher_(sampleRate, workspace_), frame_(workspace_->frame), resampled_(workspace_->resampled) {
    stretcher_.Reset();
    stretcher_.SetStretchFactor(speed_ * pitch_);
}

void VerrickPro::Impl::Reset() noexcept {
    for (auto& channel : accumulator_)
        channel.fill(0.0f);
    input_.Reset();
    output_.Reset();
    resampler_.Reset();
    stretcher_.Reset();
    stretcher_.SetStretchFactor(speed_ * pitch_);
    // The log restarts with the stretcher, since a replay must begin at the first frame after a
    // Reset. wholeFrames_ is left alone, as it counts from construction.
    if (log_) {
        log_->count = 0;
        log_->overflowed = false;
    }
}

// Works from the hop and factor in force now, so speed and pitch must be set before the call for
// the skip to fit.
void VerrickPro::Impl::ZeroPadInputBuffer() noexcept {
    // The first real sample sits at the centre of frame k, the first frame whose output
    // there is fully overlapped (k synthesis hops + N/2 >= N - Hs); the output up to that
    // centre is skipped, so a note starts on time at every factor. At factor 1 these are
    // 4096 - Ha zeros and a skip of as many samples; fewer zeros at large factors keep
    // the frames computed before the first output few.
    const uint32_t ha = uint32_t(stretcher_.AnalysisHop());
    const double f = stretcher_.StretchFactor();
    const double half = kFrame / 2.0;
    const double hs = double(ha) * f;
    const double k = std::max(0.0, std::ceil(half / hs - 1.0));
    // With a hop of 1024, factor 1 gives k = 1, a = 3072 and a skip of 3072; factor 4 gives k = 0,
    // a = 2048 and a skip of 2048. The cap leaves at least one hop of real input in the first
    // frame.
    const uint32_t a = std::min(kFrame - ha, uint32_t(half + k * ha));
    zeroPad_ = a;
    input_.WriteZeros(std::min(a, input_.Free()));
    // Maps input position a to the stretched output, where the first frame's centre stays at N/2.
    // The skip therefore counts samples before resampling.
    skip_ = int32_t((double(a) - half) * f + half);
}

void VerrickPro::Impl::SetSpeed(double speed) noexcept {
    VERRICK_FATAL_CHECK(speed > 0, "speed > 0", "SetSpeed", "VerrickProImpl");
    if (speed == speed_)
        return;
    speed_ = speed;
    stretcher_.SetStretchFactor(pitch_ * speed_);
}

void VerrickPro::Impl::SetPitch(double pitch) noexcept {
    if (pitch == pitch_)
        return;
    VERRICK_FATAL_CHECK(pitch > 0, "pitch>0", "SetPitch", "VerrickProImpl");
    pitch_ = pitch;
    // The resampler and the stretcher must change together: a new pitch alters the length by 1 /
    // pitch, which the new factor makes up for.
    resampler_.SetPitchFactor(pitch);
    stretcher_.SetStretchFactor(pitch_ * speed_);
}

// Sends n finished samples, starting at slot offset, to the output ring, through the resampler
// unless it would change nothing. From offset 4000, 512 samples split into 96 up to the end and
// 416 from slot 0.
void VerrickPro::Impl::output_stage_(uint32_t offset, uint32_t n) noexcept {
    // The accumulators are rings: the samples up to their end, then on from their start. A
    // mono source's left accumulator is both channels'.
    const bool mono = stretcher_.Mono();
    const uint32_t first = std::min(n, kFrame - offset);
    const auto at = [&](uint32_t slot, const float** source) {
        source[0] = accumulator_[0].data() + slot;
        source[1] = mono ? source[0] : accumulator_[1].data() + slot;
    };
    const float* source[2];
    if (pitch_ == 1.0 || resampler_.rate() == 1.0 || resampler_.rate() == 0.0) {
        at(offset, source);
        output_.Write(source, first);
        at(0, source);
        output_.Write(source, n - first);
        return;
    }
    VERRICK_FATAL_CHECK(n <= StereoResamplerFixed_c::MaxNumInputs, "numInputSamples <= MaxNumInputs",
                        "Process", "StereoResamplerFixed_c");
    at(offset, source);
    if (first < n) {
        // The resampler takes the samples in one piece: across the rings' end, gathered in
        // the workspace's frame, free once the frame is added.
        for (int c = 0; c < 2; ++c) {
            std::copy_n(source[c], first, frame_[size_t(c)].data());
            std::copy_n(c == 0 || mono ? accumulator_[0].data() : accumulator_[1].data(), n - first,
                        frame_[size_t(c)].data() + first);
        }
        source[0] = frame_[0].data();
        source[1] = frame_[1].data();
    }
    float* target[2] = {resampled_[0].data(), resampled_[1].data()};
    const uint32_t m = resampler_.resample(source, n, target);
    const float* result[2] = {resampled_[0].data(), resampled_[1].data()};
    output_.Write(result, m);
}

void VerrickPro::Impl::overlapAdd_(const float* const* frame) noexcept {
    float* accumulator[2] = {accumulator_[0].data(), accumulator_[1].data()};
    // Read before OverlapAdd, because the h samples it finishes begin where the overlap stood
    // before the call.
    const uint32_t start = stretcher_.OverlapStart();
    const auto h = int32_t(stretcher_.OverlapAdd(frame, accumulator));
    // Drops the priming output first. With skip_ at 1500 and hops of 1024, the first frame gives
    // nothing and leaves 476; the second drops 476 and passes on 548.
    const int32_t d = std::min(h, skip_);
    skip_ = std::max(skip_ - h, 0);
    VERRICK_FATAL_CHECK(d >= 0, "size >= 0", "Process", "VerrickProImpl");
    output_stage_((start + uint32_t(d)) % kFrame, uint32_t(std::max(h - d, 0)));
    // The finished slots become the rings' last, empty.
    const uint32_t before = std::min(uint32_t(h), kFrame - start);
    // Cleared only after output_stage_ has read them; later frames add into these slots and would
    // otherwise sum with old output.
    for (int c = 0; c < stretcher_.Channels(); ++c) {
        auto& channel = accumulator_[size_t(c)];
        std::fill_n(channel.begin() + start, before, 0.0f);
        std::fill_n(channel.begin(), uint32_t(h) - before, 0.0f);
    }
}

void VerrickPro::Impl::Process(const float* const* input, uint32_t count) noexcept {
    uint32_t done = 0;
    while (done < count) {
        const float* source[2] = {input[0] + done, input[1] + done};
        // Write takes only what fits. Running every complete frame below frees room, so the next
        // pass can take the rest of a large block.
        done += input_.Write(source, count - done);
        while (input_.Readable() >= kFrame) {
            float* frame[2] = {frame_[0].data(), frame_[1].data()};
            // The frame windowed as it is taken from the ring.
            input_.PeekScaled(frame, kFrame, stretcher_.Window(), unsigned(stretcher_.Channels()));
            const uint32_t ha = uint32_t(stretcher_.AnalysisHop());
            wholeFrames_ += stretcher_.StretchFactor() != 1.0 ? 1 : 0;
            stretcher_.AnalyseWindowed(frame);
            // Only one hop is consumed, so the next frame sees the remaining kFrame - ha samples
            // again.
            input_.Advance(std::min(ha, input_.Readable()));
            // Keeps the frame as the analysis left it, the same samples overlapAdd_ is about to
            // add. The copy must come first, since output_stage_ may reuse frame_ as scratch.
            if (log_) {
                // The skip before the first frame, which overlapAdd_ then lowers; ReplayWith
                // starts from it again.
                if (log_->count == 0)
                    log_->skip = skip_;
                if (log_->count < FrameLog::kFrames) {
                    auto& kept = log_->frames[size_t(log_->count++)];
                    for (int c = 0; c < stretcher_.Channels(); ++c)
                        std::memcpy(kept[size_t(c)].data(), frame[c], kFrame * sizeof(float));
                } else {
                    // A ninth frame makes the log incomplete, and ReplayWith refuses it until a
                    // Reset.
                    log_->overflowed = true;
                }
            }
            overlapAdd_(frame);
        }
    }
}

// Rebuilds only what follows the analysis: accumulators, resampler, overlap position, skip and
// output ring. The input ring stays, having already advanced past the logged frames. A false
// return may come before any change or midway through, and the caller cannot tell which, so the
// state needs a Reset before further use.
bool VerrickPro::Impl::ReplayWith(const StretchCarry& carry) noexcept {
    if (!log_ || log_->overflowed || log_->count == 0)
        return false;
    for (auto& channel : accumulator_)
        channel.fill(0.0f);
    output_.Reset();
    resampler_.Reset();
    stretcher_.RestartOverlap(carry.synthesisRemainder);
    skip_ = log_->skip;
    for (int i = 0; i < log_->count; ++i) {
        // Tested before each frame, so output from the last one is accepted while output from an
        // earlier one ends the replay.
        if (output_.Readable() > 0)
            return false;
        const auto& kept = log_->frames[size_t(i)];
        const float* frame[2] = {kept[0].data(), kept[1].data()};
        overlapAdd_(frame);
    }
    return true;
}

// Consumes what it copies despite being const. With 200 samples ready, a request for 512 gets
// those and 312 zeros and returns 200; the count is the only way to tell padding from silence.
uint32_t VerrickPro::Impl::Retrieve(float* const* output, uint32_t count) const noexcept {
    const uint32_t n = output_.Read(output, count);
    for (int c = 0; c < 2; ++c)
        std::fill(output[c] + n, output[c] + count, 0.0f);
    return n;
}

VerrickPro::VerrickPro(double sampleRate, std::shared_ptr<StretchWorkspace> workspace)
    : impl_(std::make_unique<Impl>(sampleRate, std::move(workspace))) {
    // Impl's constructor resets only the stretcher; this also covers the rings, accumulators and
    // resampler.
    impl_->Reset();
}
// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
VerrickPro::~VerrickPro() = default;
std::shared_ptr<StretchWorkspace> VerrickPro::MakeWorkspace() {
    return std::make_shared<StretchWorkspace>();
}
void VerrickPro::Reset() noexcept {
    impl_->Reset();
}
void VerrickPro::SetMono(bool mono) noexcept {
    impl_->SetMono(mono);
}
void VerrickPro::ZeroPadInputBuffer() noexcept {
    impl_->ZeroPadInputBuffer();
}
void VerrickPro::applySpeed_(double speed) noexcept {
    impl_->SetSpeed(speed);
    // The inline SetSpeed compares against this copy, so it must match Impl's value or a real
    // change would be ignored; applyPitch_ does the same for pitch.
    speed_ = speed;
}
void VerrickPro::applyPitch_(double pitch) noexcept {
    impl_->SetPitch(pitch);
    pitch_ = pitch;
}
void VerrickPro::Process(const float* const* input, uint16_t count) noexcept {
    impl_->Process(input, count);
}
uint32_t VerrickPro::Available() const noexcept {
    return impl_->Available();
}
uint32_t VerrickPro::Retrieve(float* const* output, uint16_t count) const noexcept {
    return impl_->Retrieve(output, count);
}
bool VerrickPro::TakeFrame(float* frame) noexcept {
    return impl_->TakeFrame(frame);
}
uint32_t VerrickPro::TakeFrames(float* left, float* right, uint32_t count) noexcept {
    return impl_->TakeFrames(left, right, count);
}
uint32_t VerrickPro::AnalysisHop() const noexcept {
    return uint32_t(impl_->Stretcher().AnalysisHop());
}
bool VerrickPro::AnalysisPending() const noexcept {
    return impl_->AnalysisPending();
}
void VerrickPro::AdvanceAnalysis() noexcept {
    impl_->AdvanceAnalysis();
}
uint64_t VerrickPro::WholeFramesRun() const noexcept {
    return impl_->WholeFramesRun();
}
double VerrickPro::StretchFactor() const noexcept {
    return impl_->Stretcher().StretchFactor();
}
void VerrickPro::SaveCarry(StretchCarry& carry) noexcept {
    impl_->SaveCarry(carry);
}
void VerrickPro::LoadCarry(const StretchCarry& carry) noexcept {
    impl_->LoadCarry(carry);
}
// Static, since the answer depends on the two carries and the factor alone, not on any stretcher's
// state.
bool VerrickPro::CarriesAlike(const StretchCarry& a, const StretchCarry& b, double factor) noexcept {
    return VerrickPro_StretcherBest::CarriesAlike(a, b, factor);
}
void VerrickPro::CarryFrom(const StretchCarry& saved) noexcept {
    impl_->CarryFrom(saved);
}
// The caller keeps the log alive while it is set, because Reset and Process write into it.
void VerrickPro::KeepFrames(FrameLog* log) noexcept {
    impl_->KeepFrames(log);
}
bool VerrickPro::CarriesAlikeButSynthesis(const StretchCarry& a, const StretchCarry& b,
                                          double factor) noexcept {
    return VerrickPro_StretcherBest::CarriesAlikeButSynthesis(a, b, factor);
}
bool VerrickPro::ReplayWith(const StretchCarry& carry) noexcept {
    return impl_->ReplayWith(carry);
}

} // namespace verrickProTSM
