/*
 * Moves a voice towards silence. VoiceOff puts both envelopes into release, StopWithQuickFadeout
 * flags the amplitude envelope for a fast fade, and Reset makes the voice idle and drops its slice
 * pointers.
 */
#include "CEngineREXSlicePlayerVoice.h"

void CEngineREXSlicePlayerVoice::VoiceOff() noexcept {
    // An idle envelope is left idle, so a voice that has already ended is not revived.
    if (amp.state != CEngineREXEnvelope::kIdle)
        amp.state = CEngineREXEnvelope::kRelease;
    if (filter.state != CEngineREXEnvelope::kIdle)
        filter.state = CEngineREXEnvelope::kRelease;
    keyState = kReleased;
}

void CEngineREXSlicePlayerVoice::Reset() noexcept {
    stopPosition = 0;
    slice = nullptr;
    record = nullptr;
    sampleData = nullptr;
    amp.state = CEngineREXEnvelope::kIdle;
    amp.level = 0.000001f;
    filter.state = CEngineREXEnvelope::kIdle;
    filter.level = 0.000001f;
    keyState = kReleased;
    tag = 255;
    channel = -1;
}

void CEngineREXSlicePlayerVoice::StopWithQuickFadeout() noexcept {
    if (!amp.quickFade) {
        amp.quickFade = true;
        keyState = kReleased;
        tag = 255;
    }
    if (amp.state == CEngineREXEnvelope::kRelease && amp.level < 0.00004f)
        Reset();
}
