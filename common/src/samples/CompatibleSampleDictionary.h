// Factory sounds known under a ".crvo" and a ".wav" name in the same pack folder: maps the
// factory identifier of each ".crvo" name to that of its ".wav" name, so a program that
// stored the ".wav" identifier finds the ".crvo" file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmar::pelk {

class CompatibleSampleDictionary {
public:
    // Built on first use (thread-safe), then read-only.
    static const CompatibleSampleDictionary& getInstance();

    const std::map<uint64_t, uint64_t>& map() const { return map_; }
    // The relative paths of the pairs, without extension (pack/NAME), in table order.
    static std::vector<std::string> tableStems();

private:
    CompatibleSampleDictionary();
    std::map<uint64_t, uint64_t> map_;
};

} // namespace velmar::pelk
