#include "vst/AudioEffectX.h"

AudioEffectX::AudioEffectX(audioMasterCallback callback, int32_t programs, int32_t params)
    : AudioEffect(callback, programs, params) {}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    if (audioMaster) {
        const long long answer = audioMaster(&cEffect, audioMasterGetTime, 0, filter, nullptr, 0.0f);
        return reinterpret_cast<VstTimeInfo*>(static_cast<intptr_t>(answer));
    }
    timeInfo_.sampleRate = sampleRate;
    timeInfo_.flags = tempoKnown_ ? kVstTempoValid : 0;
    return &timeInfo_;
}

void AudioEffectX::setTimeInfoTempo(double bpm) noexcept {
    timeInfo_.tempo = bpm;
    tempoKnown_ = true;
}

bool AudioEffectX::beginEdit(int32_t index) {
    return audioMaster && audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::endEdit(int32_t index) {
    return audioMaster && audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::sendVstEventsToHost(VstEvents*) {
    return false;
}

int32_t AudioEffectX::processEvents(VstEvents*) {
    return 0;
}

bool AudioEffectX::canParameterBeAutomated(int32_t) {
    return true;
}

bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char* text) {
    if (text)
        text[0] = '\0';
    return false;
}

bool AudioEffectX::getEffectName(char*) {
    return false;
}

bool AudioEffectX::getVendorString(char*) {
    return false;
}

bool AudioEffectX::getProductString(char*) {
    return false;
}

int32_t AudioEffectX::getVendorVersion() {
    return 0;
}

bool AudioEffectX::copyProgram(int32_t) {
    return false;
}
