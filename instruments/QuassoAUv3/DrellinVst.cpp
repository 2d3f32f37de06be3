/*
 * Holds the one activity flag all DrellinVst instances share, initially false.
 */
#include "QuassoAUv3/DrellinVst.h"

namespace velmar::sorvik::plugin::drellin {

std::atomic<bool> DrellinVst::DspActivity{false};

} // namespace velmar::sorvik::plugin::drellin
