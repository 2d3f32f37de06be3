// The plug-in object's 121 parameters (the master volume, then fifteen track parameters
// of each of tracks 1..8), their display texts, and the program list: the current program
// is a number within the current bank of the current mode.

#include <string>

#include "app/CParameter.h"
#include "app/CQ9Host.h"
#include "app/CQ9InitRecords.h"

namespace velmar::q9app {

namespace {

struct TrackSlot {
    int id, steps, offset;
};

// Offset k of a track: its part parameter, steps and offset of the normalisation.
constexpr TrackSlot kTrackSlot[15] = {{0, 100, 0},    {1, 101, 0},    {4, 2, 0},      {5, 2, 0},
                                      {6, 2, 0},      {18, 101, -50}, {19, 101, -50}, {20, 101, -50},
                                      {21, 101, -50}, {22, 101, -50}, {23, 101, -50}, {24, 101, -50},
                                      {25, 101, -50}, {26, 100, 0},   {27, 100, 0}};

} // namespace

void CQ9Host::SetParameter(int index, float value, int) {
    if (index < 1 || index > 120)
        return;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    const int t = (index - 1) / 15, k = (index - 1) % 15;
    if (k >= 13 && m_pfnSetPartParameter != &CQ9Host::SetMultiPartParameter)
        return;
    const TrackSlot& s = kTrackSlot[k];
    (this->*m_pfnSetPartParameter)(t, s.id, 0, CParameter::QuantizeToInt(value, s.steps, s.offset), nullptr);
}

float CQ9Host::GetParameter(int index) {
    if (index < 1 || index > 120)
        return 0.0f;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    const int t = (index - 1) / 15, k = (index - 1) % 15;
    const PMode mode = GetDspMode();
    if (k >= 13 && mode != 1)
        return 0.0f;
    const TrackSlot& s = kTrackSlot[k];
    int v = 0;
    if (mode == 0)
        v = GetCombiPartParameter(t, s.id, 0, nullptr);
    else if (mode == 1)
        v = GetMultiPartParameter(t, s.id, 0, nullptr);
    else if (mode == 2)
        v = GetProgPartParameter(t, s.id, 0, nullptr);
    return CParameter::RegulateFromInt(v, s.steps, s.offset);
}

std::string CQ9Host::GetParameterNameStatic(int index) {
    if (index < 0 || index >= CQ9InitRecords::kParamNames)
        return {};
    return CQ9InitRecords::sm_asParamName[size_t(index)];
}

std::string CQ9Host::GetParameterDisplay(int index) {
    if (index <= 0 || index > 120)
        return {};
    const int t = (index - 1) / 15, k = (index - 1) % 15;
    const int v = GetTrackParameter(t, kTrackSlot[k].id);
    switch (k) {
    case 1:
        return v < 50 ? "L" + std::to_string(50 - v) : (v == 50 ? "CNT" : "R" + std::to_string(v - 50));
    case 2:
    case 3:
    case 4:
        return v == 1 ? "ON" : "OFF";
    default:
        return std::to_string(v);
    }
}

void CQ9Host::SetProgram(int number, int) {
    switch (GetDspMode()) {
    case 0:
        if (number != m_CurCombi.number)
            LoadCombination(m_CurCombi.bank, number);
        break;
    case 1: {
        const int track = GetCurTrackNum() & 7;
        const TIMBRE& t = m_MultiEdit.timbre[track];
        if (number != t.programNumber)
            LoadProgram(track, t.programBank, number, false);
        break;
    }
    case 2:
        if (number != m_ProgModeEdit.timbre.programNumber)
            LoadProgram(GetCurTrackNum(), m_ProgModeEdit.timbre.programBank, number, false);
        break;
    default:
        break;
    }
}

// Banks 0..2 hold 100 numbers each, 3..17 fifty from 300, 18..21 a hundred from 1,050,
// 22..25 fifty from 1,450; the caller clamps a number past the end to its bank.
int CQ9Host::ConvertProgNumToBankAndNum(int flat, int* bank) noexcept {
    int b = 0, n = flat;
    if (flat < 100) {
        b = 0, n = flat;
    } else if (flat < 300) {
        b = flat / 100, n = flat % 100;
    } else if (flat < 1050) {
        b = 3 + (flat - 300) / 50, n = (flat - 300) % 50;
    } else if (flat < 1450) {
        b = 18 + (flat - 1050) / 100, n = (flat - 1050) % 100;
    } else if (flat < 1650) {
        b = 22 + (flat - 1450) / 50, n = (flat - 1450) % 50;
    } else {
        b = 25, n = 99;
    }
    if (bank)
        *bank = b;
    return n;
}

} // namespace velmar::q9app
