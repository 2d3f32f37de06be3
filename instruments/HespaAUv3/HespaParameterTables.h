#pragma once

// Hespa's description tables: one row per program, misc, global, micro-tune, host,
// editor, category-name and general parameter, with the texts their rows show. The
// instrument class takes them over by deriving from this holder.

#include <cstdint>
#include <string>

#include "synth/SynthParameterFormat.h"

namespace velmar::sorvik::plugin::hespa {

using synth::PARAM_DESC;

class HespaParameterTables {
public:
    static constexpr int kProgParamCount = 109;
    static constexpr int kProgMiscParamCount = 4;
    static constexpr int kGlobalParamCount = 23;
    static constexpr int kGlobalTuneParamCount = 12;
    static constexpr int kGlobalHostParamCount = 8;
    static constexpr int kGlobalEditorParamCount = 8;
    static constexpr int kGlobalCategoryNameParamCount = 16;
    static constexpr int kGeneralParamCount = 32;
    static constexpr int kFirstPCMRow = 97; // "VCO 1 PCM" .. "VCO 4 PCM"

    static const PARAM_DESC sm_amProgParamDesc[kProgParamCount];
    static const PARAM_DESC sm_amProgMiscParamDesc[kProgMiscParamCount];
    static const PARAM_DESC sm_amGlobalParamDesc[kGlobalParamCount];
    static const PARAM_DESC sm_amGlobalTuneParamDesc[kGlobalTuneParamCount];
    static const PARAM_DESC sm_amGlobalHostParamDesc[kGlobalHostParamCount];
    static const PARAM_DESC sm_amGlobalEditorParamDesc[kGlobalEditorParamCount];
    static const PARAM_DESC sm_amGlobalCategoryNameParamDesc[kGlobalCategoryNameParamCount];
    static const PARAM_DESC sm_amGeneralParamDesc[kGeneralParamCount];
    static const PARAM_DESC reservedDesc_;

    // The compare flags of the 17 effect-slot indexes (type, parameters 1-14, spare, switch).
    static constexpr uint8_t sm_amProgFxCompare[17] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

    // A program row as it is used: the four PCM rows hold one value (maximum 0).
    static PARAM_DESC ProgRow(int index);
    // Display text of a program row at normalised v.
    static std::string ProgParameterDisplay(int index, float v, const synth::MidiSourceAssignment& sources);
};

} // namespace velmar::sorvik::plugin::hespa
