#pragma once

// The kernel's program state as the host keeps it ("kernelData"): compact JSON
// text with the current program, every macro parameter value and identifier,
// the scale, the controller model's settings and the control-change map.
// Writing produces the exact canonical text; reading checks every member and
// brings numbers into their valid range, so nothing from a damaged or foreign
// state reaches the engine as an undefined conversion.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/MacroProgramIndex.h"

class KernelProgramState {
public:
    struct Parameter {
        float value = 0.0f;
        uint64_t id = 0;
    };

    struct Scale {
        uint32_t type = 0;
        uint32_t key = 0;
    };

    // Everything getProgramState writes, taken from the live objects.
    struct Snapshot {
        std::string programName;
        velmar::pelk::MacroProgramIndex program;
        std::vector<Parameter> parameters;
        std::optional<Scale> scale;
        // The controller model's settings object.
        std::optional<nlohmann::json> controller;
        // "cc_map" and "pitch_bend" as the control-change map stores them; absent
        // without a macro controller.
        std::optional<nlohmann::json> controlChangeMap;
    };

    // Compact JSON, keys in byte order; the program name is made valid UTF-8 so the
    // text always reads back.
    static std::string write(const Snapshot& snapshot);

    // What a state text offers, each member only when it is usable.
    struct Restored {
        std::optional<std::string> programName;
        std::optional<velmar::pelk::MacroProgramIndex> program;
        // One entry per macro parameter; empty entries keep their parameter's value.
        std::vector<std::optional<Parameter>> parameters;
        bool hasScale = false; // "scale_param" is an object
        std::optional<uint32_t> scaleType;
        std::optional<uint32_t> scaleKey;
        std::optional<nlohmann::json> controller; // an object
        // Those of "cc_map" and "pitch_bend" the text holds, for the control-change map;
        // absent when it holds neither or "cc_map" is not an object, so the map stays.
        std::optional<nlohmann::json> controlChangeMap;
        // One line per member that was clamped or passed over, naming it.
        std::vector<std::string> warnings;
        // One line per member of a kind this version never writes (a value that is no number,
        // a key that is none), naming it; these are passed over too, and among `warnings`.
        // The audio unit refuses a state that has any.
        std::vector<std::string> wrongKind;
    };

    // Null when the text is not JSON, nests too deeply or its root is not an object (a
    // message goes to standard error). Parameters outside 0..1 are clamped; non-finite ones, scale
    // types and keys outside their tables and control-change entries naming no parameter are
    // dropped; members of the wrong kind are passed over. Each such member gets a line in
    // `warnings`.
    static std::optional<Restored> read(const std::vector<uint8_t>& bytes, size_t parameterCount);

    // Formatted input of an unsigned 64-bit integer: leading white space skipped, digits
    // read until the first other character; no number gives 0 and an overflow the maximum.
    static uint64_t parseUnsigned(const std::string& text) noexcept;
};
