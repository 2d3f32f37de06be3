/*
 * Translates the host's VST calls into calls on the plug-in, with the flat VST parameter index
 * always taken as an index into parameter group 0. Program changes also travel the other way:
 * setProgram only asks the plug-in, and the plug-in's PostSetProgramIndex comes back through the
 * listener call at the end, which updates the shell's current program.
 */
#include "BrenikNqtVstPlugin.h"

// The plug-in must exist and already answer its program and parameter counts, because both are
// read here, before the body runs, and handed to the base class once.
BrenikNqtVstPlugin::BrenikNqtVstPlugin(audioMasterCallback callback, BrenikNqtAudioPlugin* plugin_)
    : AudioEffectX(callback, plugin_->GetNumPrograms(), plugin_->GetNumParameters(0)), plugin(plugin_) {
    // Without this the plug-in's program changes would never reach curProgram.
    plugin->AddListener(this);
}

void BrenikNqtVstPlugin::open() { plugin->Open(); }
void BrenikNqtVstPlugin::close() { plugin->Close(); }
void BrenikNqtVstPlugin::suspend() { plugin->StopAudio(); }
void BrenikNqtVstPlugin::resume() { plugin->StartAudio(); }

void BrenikNqtVstPlugin::setSampleRate(float rate) {
    // The base class keeps its own copy, which getSampleRate answers from, so both it and the
    // plug-in have to be told. The block size below works the same way.
    AudioEffectX::setSampleRate(rate);
    plugin->SetSampleRate(rate);
}

void BrenikNqtVstPlugin::setBlockSize(int32_t frames) {
    AudioEffectX::setBlockSize(frames);
    plugin->SetBlockSize(frames);
}

void BrenikNqtVstPlugin::process(float** inputs, float** outputs, int32_t frames) {
    plugin->Process(inputs, outputs, frames);
}

void BrenikNqtVstPlugin::processReplacing(float** inputs, float** outputs, int32_t frames) {
    plugin->ProcessReplacing(inputs, outputs, frames);
}

int32_t BrenikNqtVstPlugin::processEvents(VstEvents* events) {
    // A missing list is accepted like an empty one, with the same result of 1.
    if (!events || !events->events) return 1;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // The type is tested before the cast, since only an event of this type is a VstMidiEvent.
        // Skipping, rather than stopping, keeps the later events of the list.
        if (!event || event->type != kVstMidiType) continue;
        const auto* midi = static_cast<const VstMidiEvent*>(event);
        plugin->MidiIn(midi->midiData[0], midi->midiData[1], midi->midiData[2], midi->deltaFrames);
    }
    return 1;
}

void BrenikNqtVstPlugin::setParameter(int32_t index, float value) { plugin->SetParameterFloat(0, index, value, 0); }
float BrenikNqtVstPlugin::getParameter(int32_t index) { return plugin->GetParameterFloat(0, index); }

void BrenikNqtVstPlugin::getParameterLabel(int32_t index, char* label) {
    plugin->GetParameterLabel(0, index, label, 24);
}

void BrenikNqtVstPlugin::getParameterDisplay(int32_t index, char* text) {
    plugin->GetParameterText(0, index, text, 24);
}

void BrenikNqtVstPlugin::getParameterName(int32_t index, char* text) {
    plugin->GetParameterName(0, index, text, 24);
}

bool BrenikNqtVstPlugin::string2parameter(int32_t index, char* text) {
    return plugin->StringToParameter(0, index, text, 0);
}

bool BrenikNqtVstPlugin::canParameterBeAutomated(int32_t index) { return plugin->CanParameterBeAutomated(0, index); }

// Asks the plug-in rather than returning curProgram, which follows only the changes that the
// plug-in reports.
int32_t BrenikNqtVstPlugin::getProgram() { return plugin->GetProgramIndex(); }
// Leaves curProgram alone: it moves only if the plug-in answers with PostSetProgramIndex.
void BrenikNqtVstPlugin::setProgram(int32_t program) { plugin->SetProgramIndex(program, 0); }
void BrenikNqtVstPlugin::setProgramName(char* name) { plugin->SetProgramName(name); }
void BrenikNqtVstPlugin::getProgramName(char* name) { plugin->GetProgramName(name, 24); }

bool BrenikNqtVstPlugin::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    // With 50 programs the valid indexes are 0 to 49; for -1 or 50 the text is left unwritten. The
    // count is asked anew on each call.
    if (index < 0 || index >= plugin->GetNumPrograms()) return false;
    plugin->GetProgramName(index, text, 24);
    return true;
}

bool BrenikNqtVstPlugin::copyProgram(int32_t destination) { return plugin->CopyProgram(destination); }

// The result is the size of the block in bytes. A plug-in that keeps the defaults gives 0 and
// leaves the data pointer unset.
int32_t BrenikNqtVstPlugin::getChunk(void** data, bool isPreset) {
    return isPreset ? plugin->GetProgramData(data) : plugin->GetBankData(data);
}

int32_t BrenikNqtVstPlugin::setChunk(void* data, int32_t byteSize, bool isPreset) {
    if (isPreset)
        plugin->SetProgramData(data, byteSize);
    else
        plugin->SetBankData(data, byteSize);
    // The plug-in's setters return nothing, so the result is 1 whatever became of the data.
    return 1;
}

bool BrenikNqtVstPlugin::getEffectName(char* name) { return plugin->GetEffectName(name, 32); }
bool BrenikNqtVstPlugin::getVendorString(char* text) { return plugin->GetVendorName(text, 64); }
bool BrenikNqtVstPlugin::getProductString(char* text) { return plugin->GetProductName(text, 64); }
int32_t BrenikNqtVstPlugin::getVendorVersion() { return plugin->GetVersion(); }

// The flag is raised even when the index equals the current one, and this class never lowers it
// again.
void BrenikNqtVstPlugin::OnNqtAudioPluginProgramIndexChanged(BrenikNqtAudioPlugin*, int index) {
    curProgram = index;
    programChanged = true;
}
