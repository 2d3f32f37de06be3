/*
 * Adds the instrument side of the effect on top of AudioEffect: queries to the host, time
 * information, and a dispatcher for the extended opcodes. Host queries go out through the
 * audioMaster callback and fall back to false or 0 when it is null, while time information falls
 * back to a record kept in the object. Incoming opcodes are tried here first and otherwise handed
 * to the base dispatcher. The virtual defaults mostly report that a feature is not provided,
 * leaving engines to override what they support.
 */
#include "vst/AudioEffectX.h"

AudioEffectX::AudioEffectX(audioMasterCallback callback, int32_t programs, int32_t params)
    : AudioEffect(callback, programs, params) {}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    if (audioMaster) {
        // The filter travels in the value argument, and the host's answer is an address carried as
        // an integer. The record belongs to the host, and an answer of 0 becomes a null pointer,
        // so callers must check it.
        const long long answer = audioMaster(&cEffect, audioMasterGetTime, 0, filter, nullptr, 0.0f);
        return reinterpret_cast<VstTimeInfo*>(static_cast<intptr_t>(answer));
    }
    // Rate and flags are refreshed on each call, so a later setSampleRate shows up at the next
    // query. Callers share this one record, which lives as long as the effect; the filter plays no
    // part here.
    timeInfo_.sampleRate = sampleRate;
    timeInfo_.flags = tempoKnown_ ? kVstTempoValid : 0;
    return &timeInfo_;
}

void AudioEffectX::setTimeInfoTempo(double bpm) noexcept {
    timeInfo_.tempo = bpm;
    // Tells a given tempo apart from the record's default of 120. The valid flag itself appears at
    // the next getTimeInfo call.
    tempoKnown_ = true;
}

bool AudioEffectX::beginEdit(int32_t index) {
    // The null test short-circuits, so without a host the result is false and nothing is called.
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

void AudioEffectX::process(float**, float**, int32_t) {}

bool AudioEffectX::getInputProperties(int32_t, VstPinProperties*) {
    return false;
}

bool AudioEffectX::getOutputProperties(int32_t, VstPinProperties*) {
    return false;
}

int32_t AudioEffectX::canDo(char*) {
    return 0;
}

int32_t AudioEffectX::getMasterVersion() {
    return audioMaster ? int32_t(audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.0f)) : 0;
}

int32_t AudioEffectX::getCurrentUniqueId() {
    return audioMaster ? int32_t(audioMaster(&cEffect, audioMasterCurrentId, 0, 0, nullptr, 0.0f)) : 0;
}

intptr_t AudioEffectX::hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    return audioMaster ? intptr_t(audioMaster(&cEffect, audioMasterVendorSpecific, index, value, ptr, opt)) : 0;
}

bool AudioEffectX::updateDisplay() {
    return audioMaster && audioMaster(&cEffect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::string2parameter(int32_t, char*) {
    return false;
}

intptr_t AudioEffectX::vendorSpecific(int32_t, intptr_t, void*, float) {
    return 0;
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    switch (opcode) {
    case effProcessEvents:
        return processEvents(static_cast<VstEvents*>(ptr));
    case effGetOutputProperties:
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetEffectName:
        return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return canDo(static_cast<char*>(ptr));
    case effSetProgramName:
        setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramNameIndexed:
        // The order changes here: the category arrives in value and the program number in index.
        return getProgramNameIndexed(int32_t(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effString2Parameter:
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    default:
        // This path includes effClose, which deletes the object, so no member may be touched after
        // the call returns.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
