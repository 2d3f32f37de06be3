/*
 * Feeds the static effect table's names to the base list and answers knob-name queries from that
 * same table.
 */
#include "KrevisFxLibrary.h"

#include "SXKrevisFxLibrary.h"

namespace velmar::pelk {

KrevisFxLibrary::KrevisFxLibrary() : CommonFxLibrary(SXKrevisFxLibrary::GetAllEffectNames()) {}

std::string KrevisFxLibrary::getSampleInfo(int index, int which) {
    return SXKrevisFxLibrary::GetEffectParameterName(index, which);
}

} // namespace velmar::pelk
