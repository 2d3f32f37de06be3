/*
 * Creates its shared object thread-safely and discards each code it receives.
 */
#include "ui/Q9ErrorReporter.h"

Q9ErrorReporter* Q9ErrorReporter::sharedInstance() {
    static Q9ErrorReporter instance;
    return &instance;
}

void Q9ErrorReporter::reportError(int) {}
