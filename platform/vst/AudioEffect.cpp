#include "vst/AudioEffect.h"

AudioEffect::AudioEffect(audioMasterCallback callback, int32_t programs, int32_t params)
    : audioMaster(callback), numPrograms(programs), numParams(params) {
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 2;
    cEffect.numOutputs = 2;
    cEffect.object = this;
}

void AudioEffect::processReplacing(float**, float**, int32_t) {}

void AudioEffect::setParameter(int32_t, float) {}

float AudioEffect::getParameter(int32_t) {
    return 0.0f;
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
    setParameter(index, value);
    if (audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setProgram(int32_t program) {
    if (program >= 0 && program < numPrograms)
        curProgram = program;
}

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char* name) {
    if (name)
        name[0] = '\0';
}

void AudioEffect::getParameterLabel(int32_t, char* label) {
    if (label)
        label[0] = '\0';
}

void AudioEffect::getParameterDisplay(int32_t, char* text) {
    if (text)
        text[0] = '\0';
}

int32_t AudioEffect::getChunk(void** data, bool) {
    if (data)
        *data = nullptr;
    return 0;
}

int32_t AudioEffect::setChunk(void*, int32_t, bool) {
    return 0;
}

void AudioEffect::setFlag_(int32_t flag, bool state) noexcept {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}
