/*
 * Connects the plain C effect record to the virtual methods of AudioEffect and supplies neutral
 * defaults for operations an engine may override. The constructor fills the record and stores the
 * object's address in it, so calls through the record's function pointers come back to the object.
 * A host's opcodes pass through the dispatcher to the matching virtual method. Changes reported by
 * the plug-in itself go through setParameter first and then to the host callback, if there is one.
 */
#include "vst/AudioEffect.h"

AudioEffect::AudioEffect(audioMasterCallback callback, int32_t programs, int32_t params)
    : audioMaster(callback), numPrograms(programs), numParams(params) {
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 2;
    cEffect.numOutputs = 2;
    // The field is a void*, so it has to hold the same AudioEffect* that the callbacks below cast
    // it back to.
    cEffect.object = this;
    cEffect.dispatcher = [](AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
        return static_cast<AudioEffect*>(e->object)->dispatcher(opcode, index, value, ptr, opt);
    };
    cEffect.setParameter = [](AEffect* e, int32_t index, float value) {
        static_cast<AudioEffect*>(e->object)->setParameter(index, value);
    };
    cEffect.getParameter = [](AEffect* e, int32_t index) {
        return static_cast<AudioEffect*>(e->object)->getParameter(index);
    };
    cEffect.processReplacing = [](AEffect* e, float** inputs, float** outputs, int32_t frames) {
        static_cast<AudioEffect*>(e->object)->processReplacing(inputs, outputs, frames);
    };
}

void AudioEffect::getParameterName(int32_t, char* text) {
    if (text)
        text[0] = '\0';
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        // close() runs while the object is still whole. The delete then ends it, so the effect
        // must have been created with new, and neither it nor its record may be used after this
        // call.
        close();
        delete this;
        return 1;
    case effSetProgram:
        setProgram(int32_t(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effGetProgramName:
        getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(int32_t(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effGetChunk:
        // A nonzero index selects isPreset; the returned length travels back as the dispatcher's
        // result.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        return setChunk(ptr, int32_t(value), index != 0);
    default:
        return 0;
    }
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
    // With 4 programs, 3 is accepted, while 4 and -1 leave curProgram as it was.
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
    // For flags 14, clearing bit 8 gives 14 & ~8 = 6, so the other bits survive.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}
