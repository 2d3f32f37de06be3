// Global parameters 0..22: tuning, transpose, scale, MIDI channel and filters, voice count,
// output gain and number, effect switches and editor preferences in the global block.

#include <cstring>

#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace {

// Global parameter 7 is an index into this list. The last entry does not fit a byte, which is why
// the count is stored in two.
constexpr int kVoiceCounts[6] = {8, 16, 32, 64, 128, 256};
// Indexed by the stored outputGain, with unity in the middle at index 2.
constexpr float kOutputGains[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// A decimal integer: leading blanks and a sign allowed, reading stops at the first
// non-digit, no digits give 0; saturates instead of overflowing.
int ParseDecimal(const void* text) noexcept {
    const char* s = static_cast<const char*>(text);
    // A null pointer reads as 0, the same as text without digits.
    if (!s)
        return 0;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v')
        ++s;
    bool negative = false;
    // Either sign is stepped over, and only a minus sets the flag.
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v < 1000000000LL)
            v = v * 10 + (*s - '0');
    return int(negative ? -v : v);
}

void Put16(uint8_t* field, int v) noexcept {
    // Low byte first: 42000 is stored as 16 and 164, since 164 * 256 + 16 = 42000.
    field[0] = uint8_t(v & 0xFF);
    field[1] = uint8_t(v >> 8 & 0xFF);
}

} // namespace

void CQ9Host::SetGlobalParameter(int id, int index, int value, void* data) {
    if (id < 0 || id > 22)
        return;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    tagQ9GlobalParam& g = *m_pGlobal;
    // Taken before the switch and clamped, so that a stored type out of range cannot index past
    // the micro tuning table.
    const int scale = Q9Clamp(g.scaleType, 0, 15);
    switch (id) {
    // Ids 0, 2, 3 and 4 flip bits 3, 2, 1 and 0 and ignore the value. Two equal calls cancel out,
    // so a caller that wants a given state must read it first.
    case 0:
        g.switches ^= 0x08;
        break;
    case 1:
        g.bendRange = int8_t(Q9Clamp(value, -12, 12));
        break;
    case 2:
        g.switches ^= 0x04;
        break;
    case 3:
        g.switches ^= 0x02;
        break;
    case 4:
        g.switches ^= 0x01;
        break;
    // The channel arrives in index, not in value. The global block always gets it; the timbres
    // follow only when the old mode is 2.
    case 6: {
        const uint8_t channel = uint8_t(Q9Clamp(index, 0, 15));
        g.channel = channel;
        if (GetOldMode() != 2)
            break;
        // The channel is the low four bits; the high four keep their flags.
        for (auto& t : m_TgData.timbre)
            t.channel = uint8_t((t.channel & 0xF0) | channel);
        const PreviewState& pv = m_Preview;
        // While any preview is active the edited timbre is left alone, and timbre 0 of the tone
        // generator is not replaced by it.
        if (!pv.prog && !pv.drumKit && !pv.multiSound && !pv.drumSound) {
            // Only bit 4 of the old byte is carried over here, unlike the loop above, which keeps
            // all four high bits. The finished timbre then replaces timbre 0.
            m_ProgModeEdit.timbre.channel = uint8_t(channel | (m_ProgModeEdit.timbre.channel & 0x10));
            m_TgData.timbre[0] = m_ProgModeEdit.timbre;
        }
        break;
    }
    case 7:
        Put16(g.maxVoices, kVoiceCounts[Q9Clamp(index, 0, 5)]);
        break;
    case 8:
        Put16(g.masterTune, Q9Clamp(value, 42000, 46000));
        break;
    case 9:
        g.keyTranspose = int8_t(Q9Clamp(value, -24, 24));
        break;
    case 10: {
        g.scaleType = uint8_t(Q9Clamp(index, 0, 15));
        // Types 4 to 15 have editable tunings, so their stored cents are brought into -99..99 when
        // selected. Types 0 to 3 are left untouched.
        if (g.scaleType > 3)
            for (int note = 0; note < 12; ++note) {
                int8_t& cents = g.microTuning[g.scaleType][note];
                cents = int8_t(Q9Clamp(cents, -99, 99));
            }
        break;
    }
    // Id 11 takes the cents from value and id 22 from text; both change one note of the current
    // scale and do nothing for scales 0 to 3.
    case 11:
    case 22:
        if (scale > 3 && index >= 0 && index < 12)
            g.microTuning[scale][index] = int8_t(Q9Clamp(id == 11 ? value : ParseDecimal(data), -99, 99));
        break;
    case 12:
        g.rootKey = uint8_t(Q9Clamp(index, 0, 11));
        break;
    case 13:
        g.outputGain = uint8_t(Q9Clamp(index, 0, 4));
        // The factor is cached beside the index, so the two have to change together.
        m_fOutputGain = kOutputGains[g.outputGain];
        break;
    case 14:
        g.outputNumber = uint8_t(Q9Clamp(index, 0, 7));
        break;
    case 15:
        g.automation = value > 0 ? 1 : 0;
        break;
    case 16:
        g.keyFocus = value > 0 ? 1 : 0;
        break;
    case 17:
        g.toolTips = value > 0 ? 1 : 0;
        break;
    case 18:
        g.insertFxOff = value > 0 ? 1 : 0;
        break;
    case 19:
        g.masterFxOff = value > 0 ? 1 : 0;
        break;
    case 21:
        // Same field and range as id 8, but read from text. Text without digits parses as 0 and
        // therefore gives 42000.
        Put16(g.masterTune, Q9Clamp(ParseDecimal(data), 42000, 46000));
        break;
    default:
        break; // 5 and 20: accepted, no effect
    }
}

int CQ9Host::GetGlobalParameter(int id, int index, void*) {
    const tagQ9GlobalParam& g = *m_pGlobal;
    switch (id) {
    case 0:
        return g.switches >> 3 & 1;
    case 1:
        return g.bendRange;
    case 2:
        return g.switches >> 2 & 1;
    case 3:
        return g.switches >> 1 & 1;
    case 4:
        return g.switches & 1;
    case 6:
        return g.channel;
    case 7:
        // Turns the stored count back into its index, so 64 gives 3. Index 0 needs no test,
        // because both 8 and a count not in the list fall through to 0.
        for (int i = 1; i < 6; ++i)
            if (g.MaxVoices() == kVoiceCounts[i])
                return i;
        return 0;
    case 8:
        return g.MasterTune();
    case 9:
        return g.keyTranspose;
    case 10:
        return g.scaleType;
    case 11:
        // Readable for all scales, including 0 to 3, which the setter does not change.
        return index >= 0 && index < 12 ? g.microTuning[Q9Clamp(g.scaleType, 0, 15)][index] : 0;
    case 12:
        return g.rootKey;
    case 13:
        return g.outputGain;
    case 14:
        return g.outputNumber;
    case 15:
        return g.automation;
    case 16:
        return g.keyFocus;
    case 17:
        return g.toolTips;
    case 18:
        return g.insertFxOff;
    case 19:
        return g.masterFxOff;
    default:
        return 0;
    }
}

void CQ9Host::PostGlobalParameterChange(int a, int b, int c, void* data) {
    // The pointer is used as a plain number and never followed, so it must carry an integer that
    // fits an int.
    const int d = int(reinterpret_cast<intptr_t>(data));
    Notify([&](CQHSHostListener& l) { l.OnGlobalParameterChanged(a, b, c, d); });
}

} // namespace velmar::q9app
