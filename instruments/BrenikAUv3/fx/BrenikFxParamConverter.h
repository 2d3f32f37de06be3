// Decodes the 21-byte packed effect block of a performance (routing, both type codes, the
// two mix records and eight parameter bytes per slot) into BRENIK_FX_PARAM.
#pragma once

#include <cstdint>

struct BRENIK_FX_PARAM {
    int32_t routing;
    int32_t fx1Code;
    int32_t fx2Code;
    int32_t mix3Level;
    int32_t mix4Level;
    int32_t mix3DModSrc;
    int32_t mix4DModSrc;
    int32_t mix3DModAmount;
    int32_t mix4DModAmount;
    int32_t extendedType;
    int32_t fx1Values[14];
    int32_t fx2Values[14];
};
static_assert(sizeof(BRENIK_FX_PARAM) == 38 * 4);

class BrenikFxParamConverter {
public:
    static constexpr int kBlockSize = 21;

    // block: 21 bytes.
    static void UnpackParams(unsigned char* block, BRENIK_FX_PARAM* param);
    // The eight parameter bytes of slot under the layout of type code `code`; all 14 values
    // are written, those the layout does not name (or a code without one) as 0.
    static void UnpackEffectParams(unsigned char* block, BRENIK_FX_PARAM* param, int slot, int code);
};
