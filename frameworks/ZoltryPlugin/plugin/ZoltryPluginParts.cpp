/*
 * Works out from the tone generator's data which MIDI channels and notes are heard. Both entries
 * take the engine host from SoundingHost, then hold the tone generator's lock while they go
 * through the timbres, and Sounds decides which parts count.
 */
#include "ZoltryPluginParts.h"

#include <mutex>

#include "app/CQ9Vst.h"
#include "plugin/Q9Plugin.h"
#include "plugin/Q9PluginProcessor.h"
#include "plugin/ZoltryHost.h"

#define ZOLTRY_EXPORT __attribute__((visibility("default")))

namespace {

using velmar::q9app::COMBI_EX;
using velmar::q9app::TIMBRE;

velmar::q9app::CQ9Host* SoundingHost(velmar::pelk::Generator<float>* plugin) {
    auto* q9 = dynamic_cast<velmar::q9plugin::Q9Plugin*>(plugin);
    if (!q9 || !q9->getProcessor() || !q9->getProcessor()->getQ9Vst() || q9->getZoltryHost()->IsDspLocked())
        return nullptr;
    return q9->getProcessor()->getQ9Vst()->GetHost();
}

// A part the tone generator plays: switched on, with an oscillator mode it knows.
bool Sounds(const COMBI_EX& data, int part) {
    return !data.timbre[part].IsOff() && data.prog[part].oscMode <= 2;
}

} // namespace

extern "C" {

ZOLTRY_EXPORT uint32_t ZoltryPluginListeningChannels(velmar::pelk::Generator<float>* plugin) {
    velmar::q9app::CQ9Host* host = SoundingHost(plugin);
    if (!host)
        return 0;
    std::lock_guard lock(host->ToneGeneratorLock());
    const COMBI_EX& data = host->GetTgData();
    uint32_t channels = 0;
    for (int part = 0; part < int(std::size(data.timbre)); ++part)
        if (Sounds(data, part))
            channels |= 1u << (data.timbre[part].channel & 15);
    return channels;
}

ZOLTRY_EXPORT bool ZoltryPluginNoteReachesPart(velmar::pelk::Generator<float>* plugin, int channel, int note,
                                               int velocity) {
    velmar::q9app::CQ9Host* host = SoundingHost(plugin);
    // In MIDI a note-on with velocity 0 is a note-off, so it reaches no part.
    if (!host || velocity <= 0)
        return false;
    std::lock_guard lock(host->ToneGeneratorLock());
    const COMBI_EX& data = host->GetTgData();
    for (int part = 0; part < int(std::size(data.timbre)); ++part) {
        const TIMBRE& t = data.timbre[part];
        // The mask gives 0..15, so a channel argument outside that range matches no part.
        if (!Sounds(data, part) || (t.channel & 15) != channel)
            continue;
        // Both ends of a window belong to it, and the key window is tested with the note as
        // played, before transposing.
        if (note > t.keyTop || note < t.keyBottom || velocity > t.velocityTop || velocity < t.velocityBottom)
            continue;
        // Note 120 with a transpose of 12 gives key 132 and is passed over, yet a later part may
        // still take the note.
        const int key = note + t.transpose;
        if (key >= 0 && key <= 127)
            return true;
    }
    return false;
}
}
