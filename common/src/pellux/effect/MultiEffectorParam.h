// The parameter interface of a keyboard effect slot: twelve integer parameters (type, switch,
// Edit1..Edit10), clamped on set, named for the requested type and shown as texts. It holds no
// values of its own: every read goes to the slot's atomics. Texts and descriptions are written
// into the caller's buffers; the record-returning form of IParameter is guarded for callers
// on several threads.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "pellux/effect/IParameter.h"

namespace velmar::pellux::effect {

class MultiEffector;

class MultiEffectorParam : public IParameter {
public:
    static constexpr int kParameterCount = 12;
    static constexpr size_t kNameLength = 32;

    explicit MultiEffectorParam(MultiEffector* owner);
    ~MultiEffectorParam() override;

    int32_t getNumParameter() override { return kParameterCount; }
    // Clamps the value into the id's range, writes it back and sets it in the slot.
    void setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string& name) override;

    // The display text of `value` for parameter `id` into `out` (always NUL-terminated).
    void getValueExpression(int32_t id, int32_t value, char* out, size_t size) const;
    // The description of `id` for the requested type, its name copied into `name` (at most 31
    // characters). Ids above 11 give the shared "----" record.
    ParameterDescription describe(int32_t id, char (&name)[kNameLength]) const;

    // Catalogue: the type's display name ("" above 45) and the name of an edit parameter.
    static const char* TypeName(int type) noexcept;
    static void ParameterName(int type, int id, char* out, size_t size) noexcept;

private:
    MultiEffector* owner_;
    std::unique_ptr<Q53710DrumGenericParameter> genericTable_;
    std::mutex recordsLock_;
    std::array<std::array<char, kNameLength>, kParameterCount> names_{};
    std::array<ParameterDescription, kParameterCount> records_{};
};

} // namespace velmar::pellux::effect
