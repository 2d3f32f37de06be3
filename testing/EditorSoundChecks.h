// What an editor test needs to hear that a control moves the sound: a phrase of MIDI
// messages, a case naming a macro parameter, two settings of it and the parameters set
// first, and a fresh audio unit playing the phrase so that two settings can be compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "plugin/SorvikAUv3.h"

namespace editor_sound {

// MIDI messages at their times in seconds, and how long to render.
struct Phrase {
    std::vector<std::pair<double, std::vector<uint8_t>>> midi;
    double seconds = 0.8;
};

inline Phrase note(int key, double off = 0.6, double seconds = 0.8) {
    return {{{0.0, {0x90, uint8_t(key), 100}}, {off, {0x80, uint8_t(key), 0}}}, seconds};
}

// C major held until a tenth of a second before the end.
inline Phrase chord(double seconds = 1.2) {
    Phrase p{{}, seconds};
    for (int key : {60, 64, 67})
        p.midi.push_back({0.0, {0x90, uint8_t(key), 100}});
    for (int key : {60, 64, 67})
        p.midi.push_back({seconds - 0.1, {0x80, uint8_t(key), 0}});
    return p;
}

struct SoundCase {
    int parameter;
    float a, b;                                         // the two settings compared
    std::vector<std::pair<const char*, float>> context; // macro parameters by name, set first
    Phrase phrase;
};

// A block of 512 frames of `au` into `out` at `time`, which moves on by the block.
inline void renderBlock(SorvikAUv3& au, au::OwnedAudioBufferList& out, double& time) {
    out.reset(512);
    au.getKernel()->setBuffers(out.list());
    au::AudioTimeStamp stamp;
    stamp.mSampleTime = time;
    stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
    au.getKernel()->processWithEvents(
        &stamp, 512, nullptr,
        [](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) { return au::OSStatus(0); });
    time += 512;
}

// The macro parameter of the editor with that name; -1 when there is none.
template <class Editor> int macroIndexOf(const Editor& editor, const std::string& name) {
    for (int i = 0; i < int(editor.getNumberOfMacroParameters()); ++i)
        if (editor.getMacroParameterName(i) == name)
            return i;
    return -1;
}

// The left channel of the case's phrase played by `fresh`, a unit no one has played, with
// the case's context set first and its parameter at `value`; empty without a unit.
template <class Editor>
std::vector<float> playSoundCase(const std::shared_ptr<SorvikAUv3>& fresh, const SoundCase& c, float value) {
    if (!fresh)
        return {};
    auto controls = std::make_shared<Editor>(fresh);
    for (const auto& [name, v] : c.context) {
        const int index = macroIndexOf(*controls, name);
        EXPECT_GE(index, 0) << name;
        controls->setMacroParameter(index, v);
    }
    controls->setMacroParameter(c.parameter, value);
    const double rate = fresh->outputBusses()->at(0)->format().sampleRate();
    au::OwnedAudioBufferList out(2, 1, 512);
    std::vector<float> left;
    double time = 0;
    size_t next = 0;
    while (time < c.phrase.seconds * rate) {
        for (; next < c.phrase.midi.size() && c.phrase.midi[next].first * rate <= time; ++next)
            fresh->getKernel()->pushMidiEvent(c.phrase.midi[next].second);
        renderBlock(*fresh, out, time);
        left.insert(left.end(), out.data(0), out.data(0) + 512);
    }
    return left;
}

} // namespace editor_sound
