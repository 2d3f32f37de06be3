/*
 * Carries float parameters and MIDI bytes between untyped memory and the typed virtual methods a
 * processor overrides. A parameter of another type, or an event of another kind or length, is
 * dropped without a result, leaving the caller's out untouched.
 */
#include "models/SorvikSoundProcessor.h"

#include <cstring>

namespace velmar::pelk {

void SorvikSoundProcessor::GetParameterValue(int index, void* out) {
    if (GetParameterType(index) != kFloatType)
        return;
    const float v = GetFloatParameter(index);
    // Copied bytewise, so out needs no float alignment.
    std::memcpy(out, &v, sizeof v);
}

void SorvikSoundProcessor::SetParameterValue(int index, const void* in, int sampleOffset) {
    if (GetParameterType(index) != kFloatType)
        return;
    float v;
    std::memcpy(&v, in, sizeof v);
    SetFloatParameter(index, v, sampleOffset);
}

void SorvikSoundProcessor::SendEvent(uint32_t kind, const uint8_t* data, int length, int sampleOffset) {
    if (kind != kMidiEvent || !data)
        return;
    if (length == 2)
        MidiEvent(data[0], data[1], 0, sampleOffset);
    if (length == 3)
        MidiEvent(data[0], data[1], data[2], sampleOffset);
}

} // namespace velmar::pelk
