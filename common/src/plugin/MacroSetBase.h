#pragma once

// A response curve of a macro parameter: maps the macro value (0..1) to the
// value of one engine parameter. The control keeps one curve per engine
// parameter it drives; curves are stored as a type word and a payload.

#include "plugin/BoxedValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velmar::pelk {

enum class MacroSetType : uint32_t {
    Linear = 0,
    LinearFlipped = 1,
    Quantized = 2,
    Squared = 3,
    SquaredFlipped = 4,
    LogCurved = 5,
    LogCurvedFlipped = 6,
    CubicCurve = 7,
    BiquadCurve = 8,
    TwoBinded = 9,
};

// The end points of a linear-family curve, as boxed curve parameter.
struct tmm {
    float from = 0;
    float to = 0;
    bool operator==(const tmm&) const = default;
};

// The three breakpoints of a two-part curve, as boxed curve parameter.
struct tmmm {
    float p0 = 0;
    float p1 = 0;
    float p2 = 0;
    bool operator==(const tmmm&) const = default;
};

class MacroSetBase {
public:
    virtual ~MacroSetBase() = default;

    virtual MacroSetType getType() const = 0;
    virtual std::string getTypeName() const = 0;
    virtual size_t getChunkSize() const = 0;
    // Reads a payload of this curve's type; a malformed payload is refused
    // (false) and leaves the curve as it was.
    virtual bool load(const void* data, size_t size) = 0;
    // Writes getChunkSize() bytes.
    virtual void store(void* data) const = 0;
    virtual int getIndex() const = 0;
    virtual void setIndex(int index) = 0;
    virtual float getValue(float x) const noexcept = 0;
    // The macro value whose curve value lies nearest `y`; among equally near ones the
    // lowest. Monotonic curves are inverted by bisection, others by a fine search.
    virtual float getInverse(float y) const noexcept;
    virtual int numberOfParameters() const = 0;
    // Editable curve parameters for the editor; an index the curve does not
    // have reads as the int 0 and is ignored when set. Setting a value of the
    // wrong kind is a programming error caught by the box.
    virtual ostin::core::boxed getParameter(int index) const = 0;
    virtual unsigned long long getIdValue(unsigned long long value) const noexcept { return value; }
    virtual void setParameter(int index, ostin::core::boxed value) = 0;

    static bool isKnownType(uint32_t type) { return type <= uint32_t(MacroSetType::TwoBinded); }

    // A curve of the given type read from a payload; null when the type is
    // unknown or the payload malformed.
    static std::unique_ptr<MacroSetBase> create(MacroSetType type, const void* payload, size_t size);
    // A fresh curve of a type 0 to 8 for an engine parameter; linear-family
    // curves span from..to, a quantised curve starts with an empty table.
    static std::unique_ptr<MacroSetBase> create(MacroSetType type, int index, float from, float to);
};

} // namespace velmar::pelk
