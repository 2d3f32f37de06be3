#pragma once

// The description tables of the synthesizer family's 147 flat parameters: one row per
// program, misc, global, micro-tune, host, editor, category-name and "General" parameter,
// with the texts their rows show. Every instrument of the family takes them over by
// deriving from this holder.

#include <string>

#include "synth/SynthParameterFormat.h"

namespace velmar::sorvik::plugin::synth {

class SynthParameterTables {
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

    // A program row as it is used: the PCM rows count the multisounds present (1 for an
    // instrument without PCM waveforms: a single value).
    static PARAM_DESC ProgRow(int index, int multisoundCount);
    // Display text of a program row at normalised v.
    static std::string ProgParameterDisplay(int index, float v, int multisoundCount,
                                            const MidiSourceAssignment& sources);
};

} // namespace velmar::sorvik::plugin::synth
