// Part (track) parameters 0..27 of the three performance modes: the editor's entry, which
// routes the automatable ones through the plug-in parameters, the per-mode dispatchers with
// their preview rules, the setters and getters on the part records, mute and solo, and
// the main offsets that shift the part's program parameters.

#include <cstring>

#include "app/CParameter.h"
#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace {

// Carries part edits to the part records and the tone generator, and reads the values back.
// SetTrackParameter limits a value, then either hands it to the plug-in parameters as a float or
// calls the current mode's setter through a member pointer. That setter ends in SetPartParameter_,
// which consults the preview state to decide whether the record is written and whether it is
// copied to the tone generator. SetPartParam_ does the storing and passes mute, solo and main
// offsets to methods of their own. Some of these call back into the setter while the lock is held,
// so the mutex has to be recursive.
struct TrackRange {
    int lo, hi;
    bool bitField;
};

// The parameter id is the index, so the order of entries must not change. NormalizeTrackParameter
// clamps only entries without the bit-field mark: 40 for id 16 becomes 24, while ids 4 to 6 and 11
// to 15 pass through unchanged.
constexpr TrackRange kTrackRange[CQ9Host::kTrackParams] = {
    {0, 99, false},   {0, 100, false},  {0, 8, false},    {0, 8, false},    {0, 1, true},
    {0, 1, true},     {0, 1, true},     {0, 127, false},  {0, 127, false},  {1, 127, false},
    {1, 127, false},  {0, 15, true},    {0, 1, true},     {0, 1, true},     {0, 1, true},
    {0, 1, true},     {-24, 24, false}, {-50, 50, false}, {-50, 50, false}, {-50, 50, false},
    {-50, 50, false}, {-50, 50, false}, {-50, 50, false}, {-50, 50, false}, {-50, 50, false},
    {-50, 50, false}, {0, 99, false},   {0, 99, false}};

// Filter bits of ids 12..15 in the part's byte 12.
constexpr uint8_t kFilterBit[4] = {0x01, 0x04, 0x08, 0x02};

// Program parameters each main offset re-sends, with their base-value field.
struct Resend {
    // The first count entries of the two arrays pair up by position; the remaining zeros are
    // filler and must not be sent as parameter 0.
    int count;
    int ids[4];
    int fields[4];
};
// The row is the id minus 18. Id 19 uses row 1 and re-sends program parameters 77 and 102 from
// base fields 2 and 3. Id 25 has no row, because its effect goes through the insert-effect
// routing.
constexpr Resend kResend[7] = {
    {2, {127, 148}, {0, 1}},
    {2, {77, 102}, {2, 3}},
    {2, {79, 104}, {4, 5}},
    {2, {82, 107}, {6, 7}},
    {4, {86, 111, 133, 154}, {8, 9, 10, 11}},
    {4, {88, 113, 135, 156}, {12, 13, 14, 15}},
    {4, {92, 117, 139, 160}, {16, 17, 18, 19}},
};

} // namespace

int8_t* CQ9Host::MainOffsetPtr_(PMode mode, int part) {
    // Program mode has a single row of offsets and ignores the part. In the other modes a part
    // outside 0..7 gives null, which the setter and getter treat as nothing to do.
    switch (mode) {
    case 0:
        return part >= 0 && part < 8 ? m_aacCombiOffset[part] : nullptr;
    case 1:
        return part >= 0 && part < 8 ? m_aacMultiOffset[part] : nullptr;
    case 2:
        return m_acProgModeOffset;
    default:
        return nullptr;
    }
}

int8_t* CQ9Host::GetMainOffsetPtr(int part) {
    return MainOffsetPtr_(GetDspMode(), part);
}

void CQ9Host::NotifyTrackParameterChanged(int part, int id) {
    Notify([&](CQHSHostListener& l) { l.OnTrackParameterChanged(part, id); });
}

int CQ9Host::NormalizeTrackParameter(int, int id, int, int value) {
    if (id < 0 || id >= kTrackParams || kTrackRange[id].bitField)
        return value;
    return Q9Clamp(value, kTrackRange[id].lo, kTrackRange[id].hi);
}

void CQ9Host::SetTrackParamAsPlugin_(int index, float value) {
    if (m_pGlobal->automation == 1)
        SetParameterAutomated(index, value, 0);
    else
        SetParameter(index, value, 0);
}

void CQ9Host::SetParameterAutomated(int index, float value, int offset) {
    // Without an owner nobody forwards the value back, so it is applied here.
    if (GetOwner())
        CQHSHost::SetParameterAutomated(index, value, offset);
    else
        SetParameter(index, value, offset);
}

// Ids 0, 1, 4 to 6 and 18 to 25, and in mode 1 also 26 and 27, leave as plug-in parameters; the
// others go straight to the mode's setter. The lock spans the whole call, so the window check and
// its two writes stay together.
void CQ9Host::SetTrackParameter(int part, int id, int index, int value, void* data) {
    if (id < 0 || id >= kTrackParams)
        return;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    const PMode mode = GetDspMode();
    // These three ids arrive in the index argument. The setters below get the value in both
    // places, since SetPartParameter_ reads ids 2 and 3 from the index and id 11 from the value.
    if (id == 2 || id == 3 || id == 11)
        value = id == 11 ? index : Q9Clamp(index, kTrackRange[id].lo, kTrackRange[id].hi);
    else
        value = NormalizeTrackParameter(part, id, index, value);
    // A part owns 15 consecutive plug-in parameters starting at base + 1: ids 0 and 1 take places
    // 1 and 2, ids 4 to 6 places 3 to 5, ids 18 to 25 places 6 to 13, and ids 26 and 27 places 14
    // and 15. Part 2 with id 18 gives 30 + 6 = 36.
    const int base = 15 * part;
    switch (id) {
    case 0:
    case 1:
        SetTrackParamAsPlugin_(base + 1 + id, CParameter::RegulateFromInt(value, id == 0 ? 100 : 101, 0));
        return;
    case 26:
    case 27:
        // The sends are taken in mode 1 only; in other modes the edit is dropped.
        if (mode == 1)
            SetTrackParamAsPlugin_(base + id - 12, CParameter::RegulateFromInt(value, 100, 0));
        return;
    case 4:
    case 5:
    case 6:
        // Switches travel as their plain number, without the scaling used for the ranged values.
        SetTrackParamAsPlugin_(base + id - 1, float(value));
        return;
    default:
        break;
    }
    if (id >= 18 && id <= 25) {
        // Remembered for ResetMainParamMargin, which takes its snapshot of this parameter.
        m_iLastMainParamId = id;
        SetTrackParamAsPlugin_(base + id - 12, CParameter::RegulateFromInt(value, 101, -50));
        return;
    }
    const SetPartFn setter = m_pfnSetPartParameter;
    // Moving one edge of a window past the other drags the other with it.
    if (id >= 7 && id <= 10 && part >= 0 && part < 8) {
        // Ids 7 and 9 are the upper edges and have their lower edge at the next id.
        const bool top = id == 7 || id == 9;
        const int other = top ? id + 1 : id - 1;
        const int current = GetTrackParameter(part, other);
        // With a window of 40..60, setting the top to 30 first moves the bottom to 30, then the
        // top, so the window never turns inside out.
        if (top ? value < current : value > current) {
            (this->*setter)(part, other, value, value, data);
            NotifyTrackParameterChanged(part, other);
        }
    }
    (this->*setter)(part, id, value, value, data);
    // The filter ids report their change in SetPartParam_, so a notice here would be the second
    // one.
    if (id < 12 || id > 15)
        NotifyTrackParameterChanged(part, id);
}

int CQ9Host::GetTrackParameter(int part, int id, int index, void* data) {
    if (part < 0 || part > 7 || id < 0 || id >= kTrackParams)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    // The sends read as 0 outside mode 1, in line with the setter that ignores them there.
    if (id >= 26 && GetDspMode() != 1)
        return 0;
    return (this->*m_pfnGetPartParameter)(part, id, index, data);
}

// The wrappers fix the mode as a template argument and share one signature, so a single member
// pointer can hold the one for the current mode.
void CQ9Host::SetCombiPartParameter(int part, int id, int index, int value, void* data) {
    SetPartParameter_<0>(part, id, index, value, data);
}

void CQ9Host::SetMultiPartParameter(int part, int id, int index, int value, void* data) {
    SetPartParameter_<1>(part, id, index, value, data);
}

void CQ9Host::SetProgPartParameter(int part, int id, int index, int value, void* data) {
    SetPartParameter_<2>(part, id, index, value, data);
}

int CQ9Host::GetCombiPartParameter(int part, int id, int index, void* data) {
    return GetPartParameter_<0>(part, id, index, data);
}

int CQ9Host::GetMultiPartParameter(int part, int id, int index, void* data) {
    return GetPartParameter_<1>(part, id, index, data);
}

int CQ9Host::GetProgPartParameter(int part, int id, int index, void* data) {
    return GetPartParameter_<2>(part, id, index, data);
}

void CQ9Host::CopyPartToTg_(PMode mode, int part) {
    // Program mode has one part, which occupies timbre 0 of the tone generator data. Of the other
    // two modes, only mode 0 follows the copy with a bus conversion.
    if (mode == 2) {
        m_TgData.timbre[0] = m_ProgModeEdit.timbre;
        return;
    }
    if (TIMBRE* t = PartTimbre_(mode, part)) {
        m_TgData.timbre[part] = *t;
        if (mode == 0)
            BusConvertToTG(part);
    }
}

// Previews own the current track (and, when soloed, keep the other parts silent in the
// tone generator), so edits reach the tone generator only where no preview stands in.
template <PMode M> void CQ9Host::SetPartParameter_(int part, int id, int index, int value, void*) {
    // Program mode accepts part 0 only; the other modes accept 0..7.
    if (id < 0 || id >= kTrackParams || (M == 2 ? part != 0 : (part < 0 || part > 7)))
        return;
    const PreviewState& pv = m_Preview;
    const bool anyPreview = pv.prog || pv.drumKit || pv.multiSound || pv.drumSound;
    const int v = id == 2 || id == 3 ? index : value;
    bool run = false, copy = false;
    if (M == 2) {
        if (id == 4 || id == 5 || id == 26 || id == 27)
            return;
        if (!anyPreview)
            run = copy = true;
        else if (pv.prog || pv.drumKit || pv.drumSound)
            run = id == 6;
    } else if (M == 0 && pv.combi) {
        // During a combination preview only mute, solo and the effect switch are stored, and
        // nothing is copied, so the preview's sound stays in place.
        run = id >= 4 && id <= 6;
    } else if (!anyPreview) {
        run = copy = true;
    } else if (part == GetCurTrackNum()) {
        // The current track is the one being previewed, so its other parameters are refused until
        // the preview ends.
        run = id >= 4 && id <= 6;
    } else {
        run = true;
        // True only if every active preview has its solo flag set. A program preview without solo
        // leaves the other parts sounding, so their edits are copied; with solo they are stored
        // but not copied.
        const bool soloed = (!pv.prog || pv.solo) && (!pv.drumKit || pv.soloDrumKit) &&
                            (!pv.multiSound || pv.soloMultiSound) &&
                            (!pv.drumSound || (pv.soloDrumSound & 1));
        copy = !soloed;
    }
    if (!run)
        return;
    {
        // Storing and copying share one lock scope, so another thread that takes the lock can't
        // see the record changed and the copy still old.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        SetPartParam_<M>(part, id, v);
        if (copy)
            CopyPartToTg_(M, part);
    }
    // The dry/effect balance moves the part's insert-effect balances, outside the lock.
    if (id == 25) {
        // Rows 2 to 5 take the base balances 0 to 3. Sending the bases again makes the routing use
        // the new offset, which SetPartParam_ has stored by now.
        if (const ProgOrgParam* org = ProgOrg_(M, part))
            for (int row = 2; row <= 5; ++row)
                SetIFxRoutingParameter(part, row, 0, org->ifxBalance[row - 2], nullptr);
        // SetPartParam_ stays silent for id 25, so this is where listeners hear of it.
        NotifyTrackParameterChanged(part, 25);
    }
}

template <PMode M> void CQ9Host::SetPartParam_(int part, int id, int value) {
    TIMBRE* t = PartTimbre_(M, part);
    int8_t* offsets = MainOffsetPtr_(M, part);
    if (!t || !offsets)
        return;
    const auto store = [&](uint8_t& field, int v, bool notify) {
        // An unchanged value causes no notice, so a listener that sends the same value back can't
        // start a loop.
        if (field == uint8_t(v))
            return;
        field = uint8_t(v);
        if (notify)
            NotifyTrackParameterChanged(part, id);
    };
    switch (id) {
    case 0:
        store(t->level, Q9Clamp(value, 0, 99), true);
        break;
    case 1:
        store(t->pan, Q9Clamp(value, 0, 101), true);
        break;
    case 2:
        // The bus, window, channel, transpose and detune fields are stored without a notice here;
        // SetTrackParameter sends it after the setter returns.
        t->busAB = uint8_t(Q9Clamp(value, 0, 8));
        break;
    case 3:
        t->busCD = uint8_t(Q9Clamp(value, 0, 8));
        break;
    case 4:
    case 5:
        SetPartMuteSolo_<M>(part, id, Q9Clamp(value, 0, 1));
        break;
    case 6:
        store(t->ifxSwitch, value > 0 ? 1 : 0, true);
        break;
    case 7:
        t->keyTop = uint8_t(Q9Clamp(value, 0, 127));
        break;
    case 8:
        t->keyBottom = uint8_t(Q9Clamp(value, 0, 127));
        break;
    case 9:
        t->velocityTop = uint8_t(Q9Clamp(value, 1, 127));
        break;
    case 10:
        t->velocityBottom = uint8_t(Q9Clamp(value, 1, 127));
        break;
    case 11:
        // Bit 0x10 shares the byte with the channel and must survive: 0x12 with a new channel of 5
        // becomes 0x15. The getter masks the bit out.
        t->channel = uint8_t(Q9Clamp(value, 0, 15) | (t->channel & 0x10));
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // The bit is toggled and the value is not looked at, so sending the same edit twice
        // restores the old state. With 0x05 stored, id 13 flips 0x04 and leaves 0x01.
        t->midiFilter = uint8_t((t->midiFilter & 0x0F) ^ kFilterBit[id - 12]);
        NotifyTrackParameterChanged(part, id);
        break;
    case 16:
        t->transpose = int8_t(Q9Clamp(value, -24, 24));
        break;
    case 17:
        t->detune = int8_t(Q9Clamp(value, -50, 50));
        break;
    case 25:
        offsets[7] = int8_t(Q9Clamp(value, -50, 50));
        break;
    case 26:
    case 27:
        store(t->send[id - 26], Q9Clamp(value, 0, 99), M == 1);
        break;
    default:
        // Ids 18 to 24 land in offsets 0 to 6. The offset has to be stored before the resend,
        // because the re-sent base values are shifted by it.
        offsets[id - 18] = int8_t(Q9Clamp(value, -50, 50));
        ResendMainOffset_(part, id);
        NotifyTrackParameterChanged(part, id);
        break;
    }
}

// The base values of the program parameters an offset shifts, sent again so that the
// program holds base + offset.
void CQ9Host::ResendMainOffset_(int part, int id) {
    // Without base values nothing can be re-sent, but the offset itself is already stored.
    const ProgOrgParam* org = GetProgOrgParamPtr(part);
    if (!org || id < 18 || id > 24)
        return;
    // The base values are addressed as bytes by position, so kResend depends on the order of the
    // leading fields of ProgOrgParam.
    const auto* base = reinterpret_cast<const uint8_t*>(org);
    const Resend& r = kResend[id - 18];
    for (int k = 0; k < r.count; ++k) {
        int value = base[r.fields[k]];
        // The top bit of these base bytes is not part of the value sent: 0xC0 goes out as 64.
        if (id == 20)
            value &= 0x7F;
        SetProgramParameter(part, r.ids[k], 0, value, nullptr, false);
    }
}

template <PMode M> void CQ9Host::SetPartMuteSolo_(int part, int id, int value) {
    if (M == 2) {
        tagQ9CurProgModeParam& r = m_CurProgMode;
        if (id == 4) {
            r.mute = uint8_t(value);
            if (value == 1) {
                r.solo = r.soundMask = 0;
                NotifyTrackParameterChanged(0, 5);
            } else {
                r.soundMask = 1;
            }
            NotifyTrackParameterChanged(0, 4);
        } else {
            r.soundMask = value == 1 ? 1 : (r.mute != 1 ? 1 : 0);
            r.solo = uint8_t(value);
            NotifyTrackParameterChanged(0, 5);
        }
        SetAudiblePartsMask(uint16_t(r.soundMask | 0x100));
        return;
    }
    tagQ9CurMultiParam& r = M == 0 ? m_CurCombi.perf : m_CurMulti;
    // Bit n stands for part n, so solos on parts 0 and 2 give 0x05. The mute mask below sets the
    // bits of parts that are not muted: muting part 1 alone gives 0xFD.
    const auto soloMask = [&r] {
        uint8_t mask = 0;
        for (int n = 0; n < 8; ++n)
            mask = uint8_t(mask | (r.solo[n] == 1 ? 1 << n : 0));
        return mask;
    };
    const auto muteMask = [&r] {
        uint8_t mask = 0;
        for (int n = 0; n < 8; ++n)
            mask = uint8_t(mask | (r.mute[n] != 1 ? 1 << n : 0));
        return mask;
    };
    const auto otherSoloed = [&r, part] {
        for (int n = 0; n < 8; ++n)
            if (n != part && r.solo[n] == 1)
                return true;
        return false;
    };
    if (id == 4) {
        if (otherSoloed()) {
            // Another part is soloed: the mute button solos or un-solos this part instead.
            SetPartParameter_<M>(part, 5, 0, value != 1 ? 1 : 0, nullptr);
            // Solos are in force, so the mask comes from them and the stored mute flag is left as
            // it was.
            r.soundMask = soloMask();
        } else {
            r.mute[part] = uint8_t(value);
            r.soundMask = muteMask();
            // A solo would override the new mute, so it is switched off as well; the nested call
            // then works out the mask again.
            if (r.mute[part] == 1 && r.solo[part] == 1)
                SetPartParameter_<M>(part, 5, 0, 0, nullptr);
        }
        NotifyTrackParameterChanged(part, 4);
    } else {
        NotifyTrackParameterChanged(part, 4);
        // The mute value that GetPartParameter_ returns depends on the solos, so a solo change has
        // to be reported as a mute change for other parts too.
        if (value == 1) {
            for (int m = 0; m < 8; ++m)
                if (m != part && r.solo[m] != 1)
                    NotifyTrackParameterChanged(m, 4);
        } else if (!otherSoloed()) {
            for (int m = 0; m < 8; ++m)
                if (r.mute[m] == 0)
                    NotifyTrackParameterChanged(m, 4);
        } else {
            NotifyTrackParameterChanged(part, 4);
        }
        r.solo[part] = uint8_t(value);
        bool any = false;
        for (int n = 0; n < 8; ++n)
            any = any || r.solo[n] == 1;
        // Solos win over mutes: with only part 2 soloed the mask is 0x04, even if part 2 is muted.
        // When the last solo goes, the mute flags count again.
        r.soundMask = any ? soloMask() : muteMask();
        NotifyTrackParameterChanged(part, 5);
    }
    const PreviewState& pv = m_Preview;
    // During previews the flags and mask above are still updated, but the audible parts are left
    // to the preview: for a combination preview without a program preview, for the previewed
    // track, and for solo edits while that preview is soloed.
    if (pv.combi && !pv.prog)
        return;
    if (pv.prog && (part == GetCurTrackNum() || (id == 5 && pv.solo)))
        return;
    // The mask fills the lower eight bits, so adding 256 sets the ninth without a carry.
    SetAudiblePartsMask(uint16_t(r.soundMask + 256));
}

template <PMode M> int CQ9Host::GetPartParameter_(int part, int id, int, void*) {
    if (id < 0 || id >= kTrackParams || (M == 2 ? part != 0 : (part < 0 || part > 7)))
        return 0;
    const TIMBRE* t = PartTimbre_(M, part);
    const int8_t* offsets = MainOffsetPtr_(M, part);
    if (!t || !offsets)
        return 0;
    switch (id) {
    case 0:
        return t->level;
    case 1:
        return t->pan;
    case 2:
        return t->busAB;
    case 3:
        return t->busCD;
    case 4:
    case 5: {
        if (M == 2)
            return id == 4 ? (m_CurProgMode.solo ? 0 : m_CurProgMode.mute) : m_CurProgMode.solo;
        const tagQ9CurMultiParam& r = M == 0 ? m_CurCombi.perf : m_CurMulti;
        if (id == 5)
            return r.solo[part];
        // The mute is reported as heard, not as stored. With part 3 soloed, part 3 reads 0 and
        // part 0 reads 1 even if its own flag is 0; without solos the stored flag is returned.
        if (r.solo[part] == 1)
            return 0;
        for (int n = 0; n < 8; ++n)
            if (r.solo[n] == 1)
                return 1;
        return r.mute[part];
    }
    case 6:
        return t->ifxSwitch;
    case 7:
        return t->keyTop;
    case 8:
        return t->keyBottom;
    case 9:
        return t->velocityTop;
    case 10:
        return t->velocityBottom;
    case 11:
        return t->channel & 0x0F;
    case 12:
    case 13:
    case 14:
    case 15:
        // Reduces the filter bit to 0 or 1, since the bit's position differs from id to id.
        return (t->midiFilter & kFilterBit[id - 12]) ? 1 : 0;
    case 16:
        return t->transpose;
    case 17:
        return t->detune;
    case 26:
    case 27:
        return M == 1 ? t->send[id - 26] : 0;
    default:
        // Covers ids 18 to 25, including id 25 in offset 7, which the setter handles in a case of
        // its own.
        return offsets[id - 18];
    }
}

void CQ9Host::ResetMainParamMargin(int) {
    // Nothing is captured unless the remembered id is a main offset.
    const int id = m_iLastMainParamId;
    if (id < 18 || id > 25)
        return;
    // Takes the current offsets of the eight parts through the mode's getter. In program mode
    // parts 1 to 7 give 0, because the getter accepts part 0 only.
    for (int p = 0; p < 8; ++p)
        m_aiMainMargin[p] = (this->*m_pfnGetPartParameter)(p, id, 0, nullptr);
}

} // namespace velmar::q9app
