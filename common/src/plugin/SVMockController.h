#pragma once

// The controller model every extension uses: a plain store of named settings,
// each an int in practice, read from and written to JSON as decimal strings.

#include "plugin/SVController.h"

#include <map>
#include <string>

namespace velmar::pelk {

class SVMockController : public SVController {
public:
    // For each known setting whose member is a string, stores the int the
    // string starts with (0 when it starts none). A value that is not an
    // object changes nothing.
    void build(const std::string& name, const nlohmann::json& value) override;
    // Each int setting as a decimal string, in name order; members `out`
    // already holds keep their values. Settings of another kind are skipped.
    void store(const std::string& name, nlohmann::json::object_t& out) const override;
    // An empty box stores nothing: a new entry then has no value.
    void setParameter(const std::string& key, ostin::core::boxed value) override;
    // A box holding nullptr when the key is missing or has no value.
    ostin::core::boxed getParameter(const std::string& key) const override;
    bool hasParameter(const std::string& key) const override;

private:
    std::map<std::string, ostin::core::boxed> settings_; // an empty box: an entry without value
};

} // namespace velmar::pelk
