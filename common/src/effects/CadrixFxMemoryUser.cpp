#include "effects/CadrixFxMemoryUser.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryUser::~CadrixFxMemoryUser() = default;

} // namespace velmar::sorvik::plugin::cadrix::effects
