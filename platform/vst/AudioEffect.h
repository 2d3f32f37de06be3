#pragma once

// Our own stand-in for the VST 2 plug-in base class that the instrument
// engines derive from. It keeps the plug-in's effect record (program and
// parameter counts, channel counts, flags, identity), the current program,
// the sample rate and block size, and the default behaviour of the virtual
// operations an engine may replace. Written from what the engines expect of
// it; it contains no host dispatcher, because the runtime calls the virtual
// operations directly.

#include <cstdint>

struct AEffect;
class AEffEditor;

// The host callback: (effect, opcode, index, value, pointer, option). The
// runtime constructs its instruments without one (null).
using audioMasterCallback = long long (*)(AEffect*, int, int, long long, void*, float);

// Host callback opcodes the base class sends when it has a host.
enum AudioMasterOpcode : int {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterGetTime = 7,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterVendorSpecific = 35,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Opcodes a host sends through AEffect::dispatcher.
enum AEffectOpcode : int {
    effOpen = 0,
    effClose = 1, // deletes the plug-in
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4, // name in the pointer argument
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10, // rate in the option argument
    effSetBlockSize = 11,  // frames in the value argument
    effMainsChanged = 12,  // value 0 suspends, 1 resumes
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25, // VstEvents* in the pointer argument
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29, // category in the value argument
    effCopyProgram = 30,
    effGetOutputProperties = 34,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effKeysRequired = 57,
};

// Bits of AEffect::flags.
enum AEffectFlag : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 1,
    effFlagsProgramChunks = 1 << 2,
    effFlagsIsSynth = 1 << 3,
};

// The effect record a host reads.
struct AEffect {
    int32_t numPrograms = 0;
    int32_t numParams = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t flags = 0;
    int32_t initialDelay = 0;
    int32_t uniqueID = 0;
    int32_t version = 1;
    void* object = nullptr; // the AudioEffect that owns the record
    void* user = nullptr;
    intptr_t resvd1 = 0; // free for the plug-in's own use
    intptr_t resvd2 = 0;
    // Entry points for a host that holds only this record (filled by AudioEffect).
    intptr_t (*dispatcher)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float opt) = nullptr;
    void (*setParameter)(AEffect* effect, int32_t index, float value) = nullptr;
    float (*getParameter)(AEffect* effect, int32_t index) = nullptr;
    void (*processReplacing)(AEffect* effect, float** inputs, float** outputs, int32_t frames) = nullptr;
};

class AudioEffect {
public:
    AudioEffect(audioMasterCallback callback, int32_t programs, int32_t params);
    virtual ~AudioEffect() = default;

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() noexcept { return &cEffect; }
    const AEffect* getAeffect() const noexcept { return &cEffect; }

    void setUniqueID(int32_t id) noexcept { cEffect.uniqueID = id; }
    void setNumInputs(int32_t inputs) noexcept { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) noexcept { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true) noexcept { setFlag_(effFlagsCanReplacing, state); }
    void programsAreChunks(bool state = true) noexcept { setFlag_(effFlagsProgramChunks, state); }

    float getSampleRate() const noexcept { return sampleRate; }
    int32_t getBlockSize() const noexcept { return blockSize; }

    // Called when a host opens the plug-in and before it deletes it.
    virtual void open() {}
    virtual void close() {}
    // Called when processing stops and starts again.
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t frames) { blockSize = frames; }
    // Renders frames of audio into outputs, replacing their contents.
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames);
    // Normalised parameter value, 0..1.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    // Stores the value through setParameter and tells the host, if there is one.
    virtual void setParameterAutomated(int32_t index, float value);
    virtual int32_t getProgram() { return curProgram; }
    // Selects a program; numbers outside 0..numPrograms - 1 are ignored.
    virtual void setProgram(int32_t program);
    virtual void setProgramName(char* name);
    // Writes the current program's name (at most 24 characters and terminator).
    virtual void getProgramName(char* name);
    // Unit text of a parameter's value, and the value itself as text
    // (at most 8 characters and terminator each).
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    // The plug-in's state as one block it keeps owning; the result is its length.
    virtual int32_t getChunk(void** data, bool isPreset = false);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false);
    virtual void getParameterName(int32_t index, char* text);
    // Answers a host's dispatcher call; AudioEffectX extends it.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

protected:
    void setFlag_(int32_t flag, bool state) noexcept;

    AEffect cEffect;
    audioMasterCallback audioMaster = nullptr;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms = 0;
    int32_t numParams = 0;
    int32_t curProgram = 0;
};
