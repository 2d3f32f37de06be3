/*
 * Anchors the listener interface by defining its virtual destructor out of line.
 */
#include "plugin/CFsConvListener.h"

namespace SorvikiOS::AUv3 {

CFsConvListener::~CFsConvListener() = default;

} // namespace SorvikiOS::AUv3
