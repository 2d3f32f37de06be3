/*
 * Gives the assigner interface's virtual destructor its one out-of-line definition.
 */
#include "effects/CadrixFxMemoryAssigner.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryAssigner::~CadrixFxMemoryAssigner() = default;

} // namespace velmar::sorvik::plugin::cadrix::effects
