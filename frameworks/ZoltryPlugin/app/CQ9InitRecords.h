#pragma once

// The initial records every new or cleared performance starts from, assembled once when
// the library loads, and the names of the host's 121 plug-in parameters.

#include <array>
#include <string>

#include "app/Q9Records.h"

namespace velmar::q9app {

struct CQ9InitRecords {
    static const DRUMKIT sm_mInitTgDrumkitParam;
    static const INSERT_FX sm_mInitIFxEffectParam;
    static const MASTER_FX sm_mInitMFxEffectParam;
    static const TIMBRE sm_mInitTimbreParam;
    static const TIMBRE sm_mInitCombiTimbreParam;
    static const ProgOrgParam sm_mInitProgOrgParam;
    static const tagQ9GlobalParam sm_mInitGlobalParam;
    static const PROG sm_mInitTgProgParam;
    static const COMBI sm_mInitCombiParam;
    static const MULTI sm_mInitTgMultiParam;
    static const PROG_MODE sm_mInitTgProgModeParam;
    static constexpr int kParamNames = 121;
    static const std::array<std::string, kParamNames> sm_asParamName;
};

} // namespace velmar::q9app
