/*
 * Keeps the list of listeners and turns each change operation into one call on every listener. The
 * operations store no value: they pass on their arguments with this plug-in as the sender, so a
 * derived engine that changes its own state has to call the matching Post operation for listeners
 * to hear of it. Listeners run one after another on the caller's thread, inside the call. A
 * listener must not add or remove listeners from within a notification, since the walk holds
 * iterators into the vector.
 */
#include "BrenikNqtAudioPlugin.h"

#include <algorithm>

bool BrenikNqtAudioPlugin::AddListener(BrenikNqtAudioPluginListener* listener) {
    // Each entry is dereferenced on every notification, so the pointer must not be null and the
    // listener must live until it is removed.
    listeners_.push_back(listener);
    return true;
}

bool BrenikNqtAudioPlugin::RemoveListener(BrenikNqtAudioPluginListener* listener) {
    // The search runs from the front while notifications run from the back, so a listener that was
    // added twice loses its oldest entry and keeps its later place.
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

// A request only: the plug-in's own value is not touched here, and it changes only if a listener
// acts on the call.
void BrenikNqtAudioPlugin::SetParameterAutoFloat(int group, int index, float value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginSetParameterAutoFloat(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::PostSetParameterFloat(int group, int index, float value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginParameterFloatChanged(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::SetParameterAutoInt(int group, int index, int value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginSetParameterAutoInt(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::PostSetParameterInt(int group, int index, int value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginParameterIntChanged(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::SetParameterAutoPtr(int group, int index, void* value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginSetParameterAutoPtr(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::PostSetParameterPtr(int group, int index, void* value, int offset) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginParameterPtrChanged(this, group, index, value, offset); });
}

void BrenikNqtAudioPlugin::PostSetProgramIndex(int index) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginProgramIndexChanged(this, index); });
}

// The listeners receive the caller's own pointer, so the block has to stay valid until the last of
// them returns.
void BrenikNqtAudioPlugin::PostSetProgramData(void* data, int size) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginProgramDataChanged(this, data, size); });
}

void BrenikNqtAudioPlugin::PostSetProgramName(const char* name) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginProgramNameChanged(this, name); });
}

void BrenikNqtAudioPlugin::PostSetBankIndex(int bank) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginBankIndexChanged(this, bank); });
}

void BrenikNqtAudioPlugin::PostSetBankData(void* data, int size) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginBankDataChanged(this, data, size); });
}

// An override that does not call this version cuts the listeners off from the idle call.
void BrenikNqtAudioPlugin::Idle() {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginIdle(this); });
}
