#pragma once

// Our own stand-in for the extended VST 2 plug-in base class: adds the
// instrument flag, event input, host time information, parameter edit
// framing and the identity strings. Also holds the event and time records.
// With no host callback (as the runtime builds its instruments) nothing is
// sent anywhere: automation calls straight back into setParameter and the
// time information is the tempo the runtime last gave.

#include <cstdint>

#include "vst/AudioEffect.h"

enum VstEventType : int32_t {
    kVstMidiType = 1,
};

// Header shared by every event record.
struct VstEvent {
    int32_t type = 0;
    int32_t byteSize = 0;
    int32_t deltaFrames = 0; // frame offset inside the current block
    int32_t flags = 0;
};

struct VstMidiEvent : VstEvent {
    VstMidiEvent() noexcept {
        type = kVstMidiType;
        byteSize = int32_t(sizeof(VstMidiEvent));
    }
    int32_t noteLength = 0;
    int32_t noteOffset = 0;
    uint8_t midiData[4] = {}; // status, data 1, data 2, unused
    int8_t detune = 0;
    uint8_t noteOffVelocity = 0;
};

// A block's events; a MIDI event (type kVstMidiType) is a VstMidiEvent.
struct VstEvents {
    int32_t numEvents = 0;
    VstEvent** events = nullptr;
};

// Bits of VstTimeInfo::flags and of the request given to getTimeInfo.
enum VstTimeInfoFlag : int32_t {
    kVstTransportChanged = 1 << 0,
    kVstTempoValid = 1 << 10,
};

struct VstTimeInfo {
    double samplePos = 0.0;
    double sampleRate = 44100.0;
    double tempo = 120.0; // beats per minute; meaningful with kVstTempoValid
    int32_t flags = 0;
};

// Bits of VstPinProperties::flags.
enum VstPinPropertiesFlag : int32_t {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
};

struct VstPinProperties {
    char label[64] = {};
    int32_t flags = 0;
    int32_t arrangementType = 0;
    char shortLabel[8] = {};
};

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback callback, int32_t programs, int32_t params);

    void isSynth(bool state = true) noexcept { setFlag_(effFlagsIsSynth, state); }

    // The host's time information, or null when a host gives none. Without a
    // host the record carries the sample rate and, once setTimeInfoTempo has
    // been called, the tempo marked valid.
    VstTimeInfo* getTimeInfo(int32_t filter);
    // Where there is no host, the runtime passes its tempo here.
    void setTimeInfoTempo(double bpm) noexcept;

    // Frame a parameter change made by the plug-in itself; true when a host took note.
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
    // Sends MIDI to the host; false when there is no host to take it.
    bool sendVstEventsToHost(VstEvents* events);

    // Incoming events of the next block; the result is 1 when they were taken.
    virtual int32_t processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(int32_t index);
    // Name of a program of the current bank (at most 24 characters and terminator).
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    // Identity strings (at most 32 characters and terminator) and version.
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int32_t getVendorVersion();
    // Copies the current program to another program slot.
    virtual bool copyProgram(int32_t destination);
    // Accumulating render of the older interface: adds into outputs.
    virtual void process(float** inputs, float** outputs, int32_t frames);
    virtual bool getInputProperties(int32_t index, VstPinProperties* properties);
    virtual bool getOutputProperties(int32_t index, VstPinProperties* properties);
    // 1 for a capability the plug-in has, -1 for one it lacks, 0 when it does not know.
    virtual int32_t canDo(char* text);
    // Sets a parameter from its text; false when the plug-in does not read texts.
    virtual bool string2parameter(int32_t index, char* text);
    // A plug-in's own requests; 0 for those it does not know.
    virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // Host queries; 0 without a host.
    int32_t getMasterVersion();
    int32_t getCurrentUniqueId();
    intptr_t hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);
    bool updateDisplay();

private:
    VstTimeInfo timeInfo_;
    bool tempoKnown_ = false;
};

// Gives an effect one short MIDI message as a block of one event, the way a host passes it.
inline int32_t processShortMidi(AudioEffectX& effect, uint8_t status, uint8_t data1, uint8_t data2,
                                int32_t deltaFrames, int32_t byteSize) {
    VstMidiEvent event;
    event.byteSize = byteSize;
    event.deltaFrames = deltaFrames;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    VstEvent* list[1] = {&event};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    return effect.processEvents(&events);
}
