#pragma once

// Position of a program: its index within a bank and the bank.
// Bank 0 holds the manifest's programs, 1 the factory file's, 2 the user's.

namespace velmar::pelk {

struct MacroProgramIndex {
    unsigned long program = 0;
    unsigned long bank = 0;

    bool operator==(const MacroProgramIndex&) const = default;
};

} // namespace velmar::pelk
