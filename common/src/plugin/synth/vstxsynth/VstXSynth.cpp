/*
 * Translates the host's plug-in calls into calls on the drum kit. Parameter calls go through
 * table_, which splits a flat id into a table and an index, and convert between the host's 0 to 1
 * floats and the table's integer range. MIDI events become key, program and sequencer calls, while
 * rendering, programs and chunks pass straight to the kit. The General MIDI name and category
 * queries use only constant tables and channelPrograms_, so they do not depend on the kit's state.
 */
#include "plugin/synth/vstxsynth/VstXSynth.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix {

namespace {

// The General MIDI level 1 program names.
const char* const kGeneralMidiNames[128] = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavi",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "SynthStrings 1",
    "SynthStrings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "SynthBrass 1",
    "SynthBrass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (sawtooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (soundtrack)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (brightness)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bag pipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// The limit leaves out the closing zero, so the target needs limit + 1 bytes. Longer text is cut.
void CopyText(char* to, const std::string& text, size_t limit) {
    const size_t n = std::min(text.size(), limit);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

// Picks the last category whose start is not above the program, which relies on ascending starts.
// Program 33 passes 0 up to 32 but not 40, so it gets category 4, "Bass".
int CategoryOf(int program) {
    int category = 0;
    for (int c = 0; c < int(VstXSynth::kCategoryStarts.size()); ++c)
        if (program >= VstXSynth::kCategoryStarts[size_t(c)])
            category = c;
    return category;
}

} // namespace

const std::array<int, 16> VstXSynth::kCategoryStarts = {0,  7,  16, 24, 32, 40,  48,  56,
                                                        64, 72, 80, 88, 96, 104, 112, 120};
// The first sixteen names pair with kCategoryStarts by index. "DrumSets" at 16 has no start, so
// CategoryOf never returns it.
const std::array<const char*, VstXSynth::kCategoryCount> VstXSynth::kCategoryNames = {
    "Piano", "Percussion", "Organ",    "Guitar",        "Bass",   "Strings",    "Ensemble", "Brass",   "Reed",
    "Pipe",  "Synth Lead", "SynthPad", "Synth Effects", "Ethnic", "Percussive", "Effects",  "DrumSets"};

VstXSynth::VstXSynth(audioMasterCallback callback, int, int laneCount, const std::string& folder,
                     unsigned long framesPerLane)
    : AudioEffectX(callback, kPrograms, 0) {
    // The ROM must exist before the kit, which is given a plain pointer to it and does not own it.
    rom_ = std::make_unique<DrumPCMROM>(folder);
    kit_ = std::make_unique<SorvikDrumKit>(44100.0f, rom_.get(), laneCount, framesPerLane);
    // Each channel starts on the program of its own number, so channel 5 reports program 5.
    for (int c = 0; c < 16; ++c)
        channelPrograms_[size_t(c)] = c;
    setNumInputs(0);
    setNumOutputs(2);
    // These calls describe the plug-in to a host, so they are left out when the object is built
    // without one.
    if (callback) {
        canProcessReplacing();
        isSynth();
        // Packs four characters with the first in the top byte: 0x56, 0x78, 0x53 and 0x32 give
        // 0x56785332. Hosts recognise a plug-in by this id, so changing it would cut saved
        // projects off from the instrument.
        setUniqueID(int32_t('V') << 24 | int32_t('x') << 16 | int32_t('S') << 8 | int32_t('2'));
    }
    // A fresh kit is silent until its master level is set: apply the current program.
    kit_->programs().applyProgram();
}

// The kit reads the ROM's tables, so it goes first.
VstXSynth::~VstXSynth() {
    kit_.reset();
    rom_.reset();
}

IParameter* VstXSynth::table_(int32_t id, const IParameter::ParameterDescription** description) {
    // Negative ids have to go before the division, which rounds towards zero and would turn -1
    // into table 0.
    if (!kit_ || id < 0 || id >= kNumIds)
        return nullptr;
    // Id 293 is table 18, index 5. A table may hold fewer than 16 parameters, so the index is
    // checked against its own count, and on every null return the caller's description pointer is
    // left untouched.
    IParameter* table = kit_->parameterTable(id / kGroupSize);
    const int32_t index = id % kGroupSize;
    if (!table || index >= table->getNumParameter())
        return nullptr;
    const IParameter::ParameterDescription* d = table->getParameterDescription(index);
    if (!d)
        return nullptr;
    *description = d;
    return table;
}

void VstXSynth::setParameter(int32_t id, float value) {
    const IParameter::ParameterDescription* d = nullptr;
    IParameter* table = table_(id, &d);
    if (!table)
        return;
    // Adding 0.5 before truncating rounds to the nearest step: for a range of 0 to 127, value 0.5
    // gives 63.5 + 0.5 = 64. The result needs a named variable because the table takes its value
    // by non-const reference.
    int32_t v = d->minimum + int32_t(std::trunc(float(d->maximum - d->minimum) * value + 0.5f));
    table->setParameter(id % kGroupSize, v);
}

void VstXSynth::setGlobalParameter(int32_t index, float value) {
    // The low five bits of 288 are clear, so for indexes 0 to 31 the OR equals an addition: index
    // 5 becomes id 293. These ids fall in tables 18 and 19.
    const int32_t id = index | kGlobalBase;
    if (id >= kNumIds)
        return;
    setParameter(id, value);
}

float VstXSynth::getParameter(int32_t id) {
    if (!kit_)
        return 0.0f;
    const IParameter::ParameterDescription* d = nullptr;
    IParameter* table = table_(id, &d);
    // An unknown id reads -1, outside the normalised range, so a caller can tell it from a
    // parameter at its minimum.
    if (!table)
        return -1.0f;
    // A single-value range (Mod Type, Trigger) reads 0 instead of dividing by zero.
    if (d->maximum == d->minimum)
        return 0.0f;
    // The inverse of setParameter: 64 in a range of 0 to 127 reads about 0.504.
    return float(table->getParameter(id % kGroupSize) - d->minimum) / float(d->maximum - d->minimum);
}

std::string VstXSynth::GetParameterDisplay(int32_t id) {
    const IParameter::ParameterDescription* d = nullptr;
    IParameter* table = table_(id, &d);
    if (!table)
        return {};
    const float normalised = getParameter(id);
    // Uses the same rounding as setParameter, so the float from getParameter comes back as the
    // table's own integer even if the product lands just below it, such as 63.99999 for 64.
    const int32_t v = d->minimum + int32_t(std::trunc(float(d->maximum - d->minimum) * normalised + 0.5f));
    return table->getValueExpression(id % kGroupSize, v);
}

void VstXSynth::getParameterDisplay(int32_t id, char* text) {
    // Seven characters and the zero fill the 8 bytes that VST 2 sets aside for a parameter text.
    if (text)
        CopyText(text, GetParameterDisplay(id), 7);
}

void VstXSynth::getParameterLabel(int32_t, char* label) {
    if (label)
        label[0] = 0;
}

void VstXSynth::getParameterName(int32_t id, char* text) {
    if (!text)
        return;
    // The name starts out empty, so without a kit an empty text is copied. The caller's buffer
    // needs 32 bytes.
    paramDesc d;
    GetParameterDescription(id, d);
    CopyText(text, d.name, 31);
}

// False means only that there is no kit. An id without a parameter still returns true, with the
// neutral values set here, so callers must not take true as proof that the parameter exists.
bool VstXSynth::GetParameterDescription(int32_t id, paramDesc& description) {
    if (!kit_)
        return false;
    description.name[0] = 0;
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    description.defaultValue = 0.0f;
    description.step = 0.0f;
    if (id < 0 || id >= kNumIds)
        return true;
    const int32_t group = id / kGroupSize;
    const int32_t index = id % kGroupSize;
    IParameter* table = kit_->parameterTable(group);
    if (!table)
        return true;
    const IParameter::ParameterDescription* d =
        index < table->getNumParameter() ? table->getParameterDescription(index) : nullptr;
    char name[64];
    // The prefix is the table number in three digits, as in "018: ", except that the effect slot
    // shows 000. An index without a description keeps the prefix alone.
    std::snprintf(name, sizeof name, "%03d: %s", group == SorvikDrumKit::kEffectSlot ? 0 : int(group),
                  d && d->name ? d->name : "");
    CopyText(description.name, name, 31);
    if (!d)
        return true;
    // A single-value range has default 0 and step 1.
    const float span = float(d->maximum - d->minimum);
    // With a range of 0 to 127 and default 64, the default becomes about 0.504 and the step 1/127,
    // about 0.0079.
    description.defaultValue = span > 0.0f ? float(d->defaultValue - d->minimum) / span : 0.0f;
    description.step = span > 0.0f ? 1.0f / span : 1.0f;
    return true;
}

int32_t VstXSynth::processEvents(VstEvents* events) {
    if (!kit_ || !events)
        return 1;
    for (int32_t e = 0; e < events->numEvents; ++e) {
        const VstEvent* event = events->events ? events->events[e] : nullptr;
        // The type must be checked before the cast below, as only MIDI events have the
        // VstMidiEvent layout.
        if (!event || event->type != kVstMidiType)
            continue;
        const auto* midi = static_cast<const VstMidiEvent*>(event);
        // Dropping the low half removes the channel, so notes on all channels play the same kit.
        const int status = midi->midiData[0] & 0xF0;
        const int data1 = midi->midiData[1] & 0x7F;
        const int data2 = midi->midiData[2] & 0x7F;
        // Needs the unmasked byte, because status has lost the low half and would read 0xF0.
        if (midi->midiData[0] == 0xF4) {
            if (data1 == 3)
                kit_->seqStarted();
            else if (data1 == 2)
                kit_->seqRegionChanged();
        } else if (status == 0x80 || (status == 0x90 && data2 == 0)) {
            // By MIDI convention a note-on with velocity 0 is a note-off. It has to be caught
            // before the next branch, which would strike the key instead.
            kit_->keyOff(data1, 0);
        } else if (status == 0x90) {
            kit_->keyOn(data1, data2);
        } else if (status == 0xB0 && (data1 == 123 || data1 == 126)) {
            // Controller 123 is all notes off, and 126 (mono mode on) also ends sounding notes in
            // the MIDI standard. Both become single key-offs.
            for (int note = 0; note <= 126; ++note)
                kit_->keyOff(note, 127);
        } else if (status == 0xC0) {
            // The 7-bit mask keeps the number within 0 to 127, which matches the 128 programs.
            kit_->setProgram(data1);
        }
    }
    return 1;
}

void VstXSynth::processReplacing(float**, float** outputs, int32_t frames) {
    // The instrument declares no inputs, so the kit gets null for them.
    if (kit_)
        kit_->processReplacing(nullptr, outputs, frames);
}

void VstXSynth::resume() {
    if (kit_)
        kit_->resume();
}

void VstXSynth::suspend() {
    if (kit_)
        kit_->suspend();
}

int32_t VstXSynth::getProgram() {
    return kit_ ? kit_->getProgram() : 0;
}

void VstXSynth::setProgram(int32_t program) {
    if (kit_)
        kit_->setProgram(program);
}

void VstXSynth::writeProgram(int32_t program) {
    if (kit_)
        kit_->writeProgram(program);
}

void VstXSynth::swapProgram(int32_t a, int32_t b) {
    if (kit_)
        kit_->swapProgram(a, b);
}

std::string VstXSynth::getProgramName(int32_t program) {
    return kit_ ? kit_->getProgramName(program) : std::string();
}

std::string VstXSynth::getProgramName() {
    return kit_ ? kit_->getProgramName() : std::string();
}

void VstXSynth::setProgramName(const std::string& name) {
    if (kit_)
        kit_->setProgramName(name);
}

void VstXSynth::initializeEditBuffer() {
    if (kit_)
        kit_->initializeEditBuffer();
}

int32_t VstXSynth::getChunk(void** data, bool isPreset) {
    // The kit alone fills the chunk and chooses the result; -1 is added here for the case of no
    // kit.
    return kit_ ? kit_->getChunk(data, isPreset) : -1;
}

int32_t VstXSynth::setChunk(void* data, int32_t size, bool isPreset) {
    return kit_ ? kit_->setChunk(data, size, isPreset) : -1;
}

bool VstXSynth::getEffectName(char* name) {
    // The copy has no length limit: the name must be non-null and hold at least 10 bytes, the
    // closing zero included.
    std::strcpy(name, "VstXSynth");
    return true;
}

bool VstXSynth::getProductString(char* text) {
    // Needs 15 bytes at the target.
    std::strcpy(text, "Vst Test Synth");
    return true;
}

bool VstXSynth::getVendorString(char* text) {
    std::strcpy(text, "Steinberg Media Technologies");
    return true;
}

int32_t VstXSynth::canDo(char* text) {
    if (!text)
        return -1;
    // An exact, case-sensitive match. In VST 2 an answer of 1 means yes and -1 no; the 0 for
    // "don't know" is never given here.
    for (const char* can : {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames"})
        if (std::strcmp(text, can) == 0)
            return 1;
    return -1;
}

bool VstXSynth::getOutputProperties(int32_t index, VstPinProperties* properties) {
    if (!properties || index < 0 || index > 1)
        return false;
    // Labels count from 1, so output 0 is "Vstx 1" and output 1 is "Vstx 2".
    std::snprintf(properties->label, sizeof properties->label, "Vstx %d", int(index + 1));
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

// Takes the program index from the record and returns how many programs the channel has: 1 for the
// drum channel, 128 for others, and 0 for a null record or an index outside 0 to 127.
int32_t VstXSynth::getMidiProgramName(int32_t channel, MidiProgramName* record) const {
    if (!record)
        return 0;
    const int32_t program = record->thisProgramIndex;
    if (program < 0 || program > 127)
        return 0;
    // Channels count from 0, so 9 is MIDI channel 10, the percussion channel of General MIDI.
    if (channel == 9) {
        std::snprintf(record->name, sizeof record->name, "Standard");
        record->parentCategoryIndex = 0;
        return 1;
    }
    // Index 33 gives "Electric Bass (finger)" with parent category 4.
    std::snprintf(record->name, sizeof record->name, "%s", kGeneralMidiNames[program]);
    record->parentCategoryIndex = CategoryOf(program);
    return 128;
}

int32_t VstXSynth::getCurrentMidiProgram(int32_t channel, MidiProgramName* record) const {
    if (channel < 0 || channel > 15 || !record)
        return -1;
    // Must be set before the next call, which reads the index from the record to find the name and
    // category.
    record->thisProgramIndex = channelPrograms_[size_t(channel)];
    getMidiProgramName(channel, record);
    return record->thisProgramIndex;
}

int32_t VstXSynth::getMidiProgramCategory(int32_t channel, MidiProgramCategory* record) const {
    if (!record)
        return 0;
    if (channel == 9) {
        std::snprintf(record->name, sizeof record->name, "Drums");
        return 1;
    }
    // An index outside the table gives an empty name but still returns the count of 17, so a
    // caller can learn the count with any index.
    const int32_t c = record->thisCategoryIndex;
    std::snprintf(record->name, sizeof record->name, "%s",
                  c >= 0 && c < kCategoryCount ? kCategoryNames[size_t(c)] : "");
    return kCategoryCount;
}

bool VstXSynth::getMidiKeyName(int32_t, char* name) const {
    // Clears the text so that a caller who ignores the false result does not show old contents.
    if (name)
        name[0] = 0;
    return false;
}

} // namespace velmar::sorvik::plugin::cadrix
