// Host state files as sorvik-host restores them (the same reading as saved user
// defaults): JSON with a nesting limit, converted to property-list values and back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"
#include "foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json json = fnd::readJson(std::span<const uint8_t>(data, size));
    if (json.is_discarded())
        return 0;
    // Past the reader's check nothing may be refused as too deep. Whole reals are written
    // as integers, so numbers come back equal in value, not in kind.
    const fnd::Value value = fnd::Value::fromTaggedJson(json);
    const std::string text = fnd::writeJson(value.toTaggedJson());
    const nlohmann::json again = fnd::readJson(text);
    if (again.is_discarded() || !fnd::Value::fromTaggedJson(again).isEqualByValue(value))
        __builtin_trap();
    return 0;
}
