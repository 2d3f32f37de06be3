/*
 * Connects a plug-in base class to a core object. Each host render call is cut into short blocks
 * before it reaches the base. The OnFsConv callbacks go straight to the base instead, so what they
 * pass on is not cut again. The constructor reads tempo and channel counts through the core
 * pointer, so the core must exist first and outlive this object.
 */
#include "BrenikVst.h"

#include "host/BrenikHost.h"

namespace {

// Packs four characters with the first in the top byte, so "ABCD" gives 0x41424344. The array of 5
// leaves room for the terminator, and the uint8_t casts stop a negative char from spreading its
// sign bits.
constexpr int32_t fourCharacterCode(const char (&code)[5]) {
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

} // namespace

BrenikVst::BrenikVst(audioMasterCallback callback, BrenikCore* core) : BrenikNqtVstPlugin(callback, core), core_(core) {
    core_->Host().SetTempo(tempo_);
    core_->SetTempo(tempo_);
    setUniqueID(fourCharacterCode("VQMV"));
    setNumInputs(core_->GetNumInputs());
    setNumOutputs(core_->GetNumOutputs());
    canProcessReplacing(true);
    programsAreChunks(true);
    isSynth(true);
}

bool BrenikVst::Initialize() {
    suspend();
    return true;
}

template <class Render>
void BrenikVst::renderSubBlocks_(float** inputs, float** outputs, int32_t frames, Render render) {
    // Cleared before the frame check, so even an empty render call drops a pending change flag.
    outputConfigurationChanged_ = false;
    if (frames <= 0) return;
    // Only the channels the shell declared are read from the host's arrays.
    const int inputCount = inputs ? (cEffect.numInputs < kChannels ? cEffect.numInputs : kChannels) : 0;
    const int outputCount = outputs ? (cEffect.numOutputs < kChannels ? cEffect.numOutputs : kChannels) : 0;
    // 70 frames become blocks of 32, 32 and 6, starting at offsets 0, 32 and 64.
    for (int32_t p = 0; p < frames; p += kSubBlockFrames) {
        const int32_t n = frames - p < kSubBlockFrames ? frames - p : kSubBlockFrames;
        float* in[kChannels] = {};
        float* out[kChannels] = {};
        // Channels beyond the count, or null in the host's array, stay null, so render must accept
        // null entries.
        for (int c = 0; c < inputCount; ++c) in[c] = inputs[c] ? inputs[c] + p : nullptr;
        for (int c = 0; c < outputCount; ++c) out[c] = outputs[c] ? outputs[c] + p : nullptr;
        render(in, out, n);
    }
}

void BrenikVst::process(float** inputs, float** outputs, int32_t frames) {
    renderSubBlocks_(inputs, outputs, frames,
                     [this](float** in, float** out, int32_t n) { BrenikNqtVstPlugin::process(in, out, n); });
}

void BrenikVst::processReplacing(float** inputs, float** outputs, int32_t frames) {
    renderSubBlocks_(inputs, outputs, frames, [this](float** in, float** out, int32_t n) {
        // The qualified call is needed: a plain one would dispatch back to this override and
        // recurse without end.
        BrenikNqtVstPlugin::processReplacing(in, out, n);
    });
}

void BrenikVst::OnFsConvProcess(float** inputs, float** outputs, int frames) {
    BrenikNqtVstPlugin::process(inputs, outputs, frames);
}

void BrenikVst::OnFsConvProcessReplacing(float** inputs, float** outputs, int frames) {
    BrenikNqtVstPlugin::processReplacing(inputs, outputs, frames);
}

int32_t BrenikVst::OnFsConvProcessEvents(VstEvents* events) { return BrenikNqtVstPlugin::processEvents(events); }
void BrenikVst::OnFsConvSetSampleRate(float rate) { BrenikNqtVstPlugin::setSampleRate(rate); }
void BrenikVst::OnFsConvSetBlockSize(int frames) { BrenikNqtVstPlugin::setBlockSize(frames); }

void BrenikVst::OnFsConvMidiEvent(unsigned int message, int) {
    // 0x903C6400 is passed on as 0x90, 0x3C and 0x64; the lowest byte is ignored.
    core_->MidiInNoSema(int(message >> 24 & 0xFF), int(message >> 16 & 0xFF), int(message >> 8 & 0xFF), 0, false);
}

void BrenikVst::OnNqtAudioPluginSetParameterAutoFloat(BrenikNqtAudioPlugin*, int, int index, float value, int) {
    setParameterAutomated(index, value);
}

void BrenikVst::EnableOutput34(bool enable) noexcept {
    output34_ = enable;
    // Set even when the value is unchanged; the next render call clears it.
    outputConfigurationChanged_ = true;
}
