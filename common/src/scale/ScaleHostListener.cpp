/*
 * Holds the out-of-line definition of the listener interface's virtual destructor.
 */
#include "scale/ScaleHostListener.h"

namespace scale {

ScaleHostListener::~ScaleHostListener() = default;

} // namespace scale
