/*
 * Defines the process-wide activity flag, which is false until something stores true.
 */
#include "UlmarAUv3/UlmarVst.h"

namespace velmar::sorvik::plugin::ulmar {

std::atomic<bool> UlmarVst::DspActivity{false};

} // namespace velmar::sorvik::plugin::ulmar
