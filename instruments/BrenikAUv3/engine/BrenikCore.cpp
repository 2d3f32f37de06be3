#include "BrenikCore.h"

void BrenikCore::MidiInNoSema(int status, int data1, int data2, int offset, bool flag) {
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginMidiIn(this, status, data1, data2, offset, flag); });
}
