// One voice of the slice player: the state of one slice being played.
#pragma once

#include <atomic>
#include <cstdint>

#include "SliceSampleReaders.h"

class CDLLREXLoopInfo;

struct CEngineREXEnvelope {
    enum State : int32_t { kIdle = 0, kAttack = 1, kDecay = 2, kRelease = 3 };
    int32_t state = kIdle;
    float level = 0.0f;
    float attackIncrement = 0.0f;
    float decayCoefficient = 0.0f;
    float sustainTerm = 0.0f;
    float releaseCoefficient = 0.0f;
    bool quickFade = false; // amplitude envelope only

    // One 64-frame step; returns the envelope output.
    float Step() noexcept {
        switch (state) {
        case kAttack:
            level += attackIncrement;
            if (level > 1.0f) {
                state = kDecay;
                level = 1.0f;
            }
            return level;
        case kDecay:
            level = sustainTerm + decayCoefficient * level;
            return level;
        case kRelease:
            level = -0.00002f + releaseCoefficient * level;
            return level;
        default:
            return level;
        }
    }
};

class CEngineREXSlicePlayerVoice {
public:
    enum KeyState : int32_t { kReleased = 0, kHeld = 1, kSustained = 2 };

    void VoiceOff() noexcept;
    void StopWithQuickFadeout() noexcept;
    // Forgets the slice and its data: stop position 0, envelopes idle, key released.
    void Reset() noexcept;
    bool IsIdle() const noexcept { return amp.state == CEngineREXEnvelope::kIdle; }

    // The slice's settings word in the engine's table, and the loop record the data
    // belongs to (kept so that a replaced record is freed only once no voice reads it).
    const std::atomic<uint64_t>* slice = nullptr;
    const CDLLREXLoopInfo* record = nullptr;
    const void* sampleData = nullptr;
    int32_t readPosition = 0;
    int32_t fraction = 0;
    int32_t stopPosition = 0;
    bool floatFormat = false;
    ELoopPhase phase = kLoopPhaseForward;
    float pitch = 0.000001f;
    float rateFactor = 0.0f;
    uint32_t allocationStamp = 0;
    float smoothedCutoff = 0.000001f;
    CEngineREXEnvelope amp;
    CEngineREXEnvelope filter;
    float targetGainLeft = 0.000001f;
    float targetGainRight = 0.000001f;
    float currentGainLeft = 0.000001f;
    float currentGainRight = 0.000001f;
    float oscEnvAmount = 0.000001f;
    float cutoffTarget = 0.000001f;
    int32_t resonanceIndex = 0;
    float filterEnvAmount = 0.000001f;
    float filterStateLeft[4] = {0.000001f, 0.000001f, 0.000001f, 0.000001f};
    float filterStateRight[4] = {0.000001f, 0.000001f, 0.000001f, 0.000001f};
    float velocity = 0.000001f;
    uint8_t tag = 255;
    bool stereo = false;
    bool rainyDay = false;
    int32_t keyState = kReleased;
    int32_t startDelay = 0;
    int32_t channel = -1;
};
