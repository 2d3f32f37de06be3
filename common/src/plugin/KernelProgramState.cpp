/*
 * Converts a program snapshot to JSON text and reads such text back into separate pieces for the
 * caller to apply. Reading is tolerant: input that is not a JSON object is refused as a whole,
 * while a bad member is skipped or clamped and the rest still comes through. Problems reported on
 * the way are collected in the result as warnings, with an extra wrongKind entry where a member is
 * of a kind that write() does not produce.
 */
#include "plugin/KernelProgramState.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/Diagnostics.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"
#include "scale/ScaleConcept.h"

namespace {

using nlohmann::json;

// Replaces every byte that does not belong to a well-formed UTF-8 sequence by U+FFFD.
std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            minimum = 0x10000;
        }
        // A byte that cannot start a sequence (80 to C1, F5 to FF) has left length at 0, and a
        // sequence cut short by the end of the text fails here too, before any byte past the end
        // is read.
        bool ok = length != 0 && i + length <= size;
        uint32_t code = ok ? lead & (0xFFu >> (length + 1)) : 0;
        for (size_t k = 1; ok && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates (D800
        // to DFFF) are not valid in UTF-8 either.
        ok = ok && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte, not by length, so a good character behind a broken one
            // survives: E2 82 41 gives two U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

// A JSON number truncated toward zero into 0..2^64-1; null when it is not a finite number.
std::optional<uint64_t> truncatedUnsigned(const json& value) {
    if (!value.is_number())
        return std::nullopt;
    // Integers are taken without passing through double, which holds every integer exactly only up
    // to 2^53.
    if (value.is_number_unsigned())
        return value.get<uint64_t>();
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        return v < 0 ? 0 : uint64_t(v);
    }
    const double v = value.get<double>();
    if (!std::isfinite(v))
        return std::nullopt;
    if (v <= 0.0)
        return 0;
    // The bound is 2^64. Converting a double outside the target range to an integer is undefined,
    // so both ends are settled before the cast.
    if (v >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(v);
}

// An index into a table of `count` entries, truncated toward zero; null outside the table.
std::optional<uint32_t> tableIndex(const json& value, uint32_t count) {
    if (!value.is_number())
        return std::nullopt;
    const double v = value.get<double>();
    // The bounds apply before truncation: with 12 entries, -0.5 gives 0 and 11.9 gives 11, while
    // -1 and 12 give null.
    if (!std::isfinite(v) || v <= -1.0 || v >= double(count))
        return std::nullopt;
    return uint32_t(std::trunc(v) < 0.0 ? 0.0 : std::trunc(v));
}

// The result points into `object` and is valid only while that lives unchanged. A member holding
// JSON null is found, so callers can tell it from an absent one.
const json* member(const json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

// Has no failure result: parsing stops at the first non-digit, so "12ab" gives 12, and text
// without a leading number, such as "-5", gives 0.
uint64_t KernelProgramState::parseUnsigned(const std::string& text) noexcept {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const uint64_t digit = uint64_t(text[i] - '0');
        // Tests whether value * 10 + digit would pass the maximum without computing it: after
        // 1844674407370955161 a 5 still fits, while a 6 saturates.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return std::numeric_limits<uint64_t>::max();
        value = value * 10 + digit;
    }
    return value;
}

std::string KernelProgramState::write(const Snapshot& snapshot) {
    json root = json::object();
    root["program_param"] = json{{"name", validUtf8(snapshot.programName)},
                                 {"number", snapshot.program.program},
                                 {"bank", snapshot.program.bank}};

    // Both start as empty objects because a default json is null, which read() would report as the
    // wrong kind for an instrument without parameters.
    json params = json::object();
    json ids = json::object();
    for (size_t i = 0; i < snapshot.parameters.size(); ++i) {
        const std::string key = std::to_string(i);
        params[key] = double(snapshot.parameters[i].value);
        // Ids are written as text, since JSON readers that hold numbers as doubles would lose low
        // bits above 2^53. read() accepts only strings here.
        ids[key] = std::to_string(snapshot.parameters[i].id);
    }
    root["param"] = std::move(params);
    root["id_param"] = std::move(ids);

    if (snapshot.scale)
        root["scale_param"] = json{{"type", snapshot.scale->type}, {"key", snapshot.scale->key}};
    if (snapshot.controller)
        root["controller_param"] = snapshot.controller->is_object() ? *snapshot.controller : json::object();

    // Without a map object neither key is written, and read() then leaves controlChangeMap unset.
    if (snapshot.controlChangeMap && snapshot.controlChangeMap->is_object()) {
        for (const char* name : {"cc_map", "pitch_bend"}) {
            const json* value = member(*snapshot.controlChangeMap, name);
            root[name] = value ? *value : json(nullptr);
        }
    }
    return fnd::writeJson(root);
}

std::optional<KernelProgramState::Restored> KernelProgramState::read(const std::vector<uint8_t>& bytes,
                                                                     size_t parameterCount) {
    std::string reason = "a JSON value of another kind";
    const json root = fnd::readJson(bytes, &reason);
    if (root.is_discarded() || !root.is_object()) {
        fnd::warn("kernel : program state is not a JSON object (" + reason + "), ignored");
        return std::nullopt;
    }

    Restored restored;
    auto passedOver = [&](const std::string& field, const char* kind) {
        restored.warnings.push_back("kernel : program state member \"" + field + "\" is not " + kind +
                                    ", passed over");
    };
    // A member of a kind this version never writes: passed over here, refused by the audio unit.
    auto wrongKind = [&](const std::string& field, const char* kind) {
        passedOver(field, kind);
        restored.wrongKind.push_back("member \"" + field + "\" is not " + kind);
    };
    // For values that are kept after adjustment; unlike wrongKind(), it adds only a warning.
    auto clamped = [&](const std::string& field, const json& from, const std::string& to) {
        restored.warnings.push_back("kernel : program state member \"" + field + "\" (" + from.dump() +
                                    ") is out of range, taken as " + to);
    };
    if (const json* program = member(root, "program_param"); program && !program->is_object()) {
        wrongKind("program_param", "an object");
    } else if (program) {
        if (const json* name = member(*program, "name"); name && name->is_string())
            restored.programName = name->get<std::string>();
        else if (name)
            wrongKind("program_param.name", "a string");
        const json* number = member(*program, "number");
        const json* bank = member(*program, "bank");
        if (number && !number->is_number())
            wrongKind("program_param.number", "a number");
        if (bank && !bank->is_number())
            wrongKind("program_param.bank", "a number");
        // Number and bank count only as a pair: if either is missing or not a finite number,
        // program stays unset, though the name above is still taken. Number -3 with bank 2 gives
        // program 0 in bank 2 and a warning.
        if (number && bank) {
            const auto n = truncatedUnsigned(*number);
            const auto b = truncatedUnsigned(*bank);
            if (n && b) {
                restored.program = velmar::pelk::MacroProgramIndex{*n, *b};
                if (number->is_number() && number->get<double>() < 0.0)
                    clamped("program_param.number", *number, "0");
                if (bank->is_number() && bank->get<double>() < 0.0)
                    clamped("program_param.bank", *bank, "0");
            }
        }
    }

    // Sized by the instrument, not by the state: surplus keys in the state are never looked up,
    // and an index it lacks keeps its default entry.
    restored.parameters.resize(parameterCount);
    const json* params = member(root, "param");
    const json* ids = member(root, "id_param");
    if (params && !params->is_object())
        wrongKind("param", "an object");
    if (ids && !ids->is_object())
        wrongKind("id_param", "an object");
    if (params && ids && params->is_object() && ids->is_object()) {
        for (size_t i = 0; i < parameterCount; ++i) {
            const std::string key = std::to_string(i);
            const json* value = member(*params, key.c_str());
            const json* id = member(*ids, key.c_str());
            if (value && !value->is_number())
                wrongKind("param." + key, "a number");
            if (id && !id->is_string())
                wrongKind("id_param." + key, "a string");
            // Value and id are restored together or not at all. A missing partner is skipped
            // without a warning; only a wrong kind was reported above.
            if (!value || !id || !value->is_number() || !id->is_string())
                continue;
            const double v = value->get<double>();
            // Has to precede the clamp, because NaN compares false with both limits and would be
            // kept.
            if (!std::isfinite(v))
                continue;
            const double kept = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
            if (kept != v)
                clamped("param." + key, *value, kept == 0.0 ? "0" : "1");
            restored.parameters[i] = Parameter{float(kept), parseUnsigned(id->get<std::string>())};
        }
    } else if (parameterCount > 0 && (!params || params->is_object()) && (!ids || ids->is_object())) {
        // Reached only when a section is absent and neither is of the wrong kind, so a section
        // already reported above is not reported again.
        restored.warnings.push_back("kernel : program state without parameter values, parameters kept");
    }

    if (const json* scale = member(root, "scale_param"); scale && scale->is_object()) {
        // Set even when type and key both turn out unusable; each of them is judged on its own and
        // stays unset if it fails.
        restored.hasScale = true;
        if (const json* type = member(*scale, "type")) {
            restored.scaleType = tableIndex(*type, scale::kScaleTypeCount);
            if (!type->is_number())
                wrongKind("scale_param.type", "a number");
            else if (!restored.scaleType)
                passedOver("scale_param.type", "a scale type");
        }
        if (const json* key = member(*scale, "key")) {
            restored.scaleKey = tableIndex(*key, scale::kKeyTypeCount);
            if (!key->is_number())
                wrongKind("scale_param.key", "a number");
            else if (!restored.scaleKey)
                passedOver("scale_param.key", "a key");
        }
    } else if (scale) {
        wrongKind("scale_param", "an object");
    }

    // Copied whole; the members inside it are not checked here.
    if (const json* controller = member(root, "controller_param"); controller && controller->is_object())
        restored.controller = *controller;
    else if (controller)
        wrongKind("controller_param", "an object");

    // An entry of the map drives one of this instrument's parameters; one naming a parameter it
    // lacks is passed over. True when the entry stays.
    auto namesParameter = [&](const std::string& field, const json& value) {
        if (value.is_null() && field == "pitch_bend")
            return true;
        if (!value.is_number()) {
            wrongKind(field, "a parameter number");
            return false;
        }
        // Only the test rounds; the entry is later copied as stored. With 40 parameters, 39.4
        // rounds to 39 and stays, while 39.5 rounds to 40 and is passed over.
        const double index = std::round(value.get<double>());
        if (index >= 0.0 && index < double(parameterCount))
            return true;
        restored.warnings.push_back("kernel : program state member \"" + field + "\" (" + value.dump() +
                                    ") names no parameter of this instrument (it has " +
                                    std::to_string(parameterCount) + "), passed over");
        return false;
    };

    // The map's sections are restored only when present, so a state without them keeps the map.
    const json* map = member(root, "cc_map");
    const json* pitchBend = member(root, "pitch_bend");
    // An absent cc_map also takes this branch, so a pitch_bend on its own is still restored.
    if (!map || map->is_object()) {
        json state = json::object();
        if (map) {
            json kept = json::object();
            // Keys name controllers 0 to 126; the map passes over any other.
            for (const auto& [key, value] : map->items()) {
                // std::stoi below throws on text that does not start with a number, so such keys
                // must be gone before it runs.
                const bool digits = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
                if (!digits) {
                    wrongKind("cc_map." + key, "a controller number (0 to 126)");
                    continue;
                }
                // Key 127 is kept (with its warning), as the map reads it back.
                const int controller = key.size() > 3 ? 1000 : std::stoi(key);
                // Keys longer than three digits were given 1000, which keeps std::stoi from
                // overflowing. So "126" passes silently, "127" is warned about but kept, and "128"
                // is warned about and dropped.
                if (controller > 126)
                    passedOver("cc_map." + key, "a controller number (0 to 126)");
                if (controller <= 127 && namesParameter("cc_map." + key, value))
                    kept[key] = value;
            }
            // Stored even when no entry was kept, so an empty cc_map stays distinct from an absent
            // one.
            state["cc_map"] = std::move(kept);
        }
        if (pitchBend && namesParameter("pitch_bend", *pitchBend))
            state["pitch_bend"] = *pitchBend;
        // Left unset when neither section was usable, which tells the caller there is no map to
        // restore.
        if (!state.empty())
            restored.controlChangeMap = std::move(state);
    } else {
        // Both lists are filled directly because wrongKind() would word the warning as "passed
        // over". pitch_bend is not examined in this case, so the whole map stays as it is.
        restored.wrongKind.push_back("member \"cc_map\" is not an object");
        restored.warnings.push_back("kernel : \"cc_map\" of the program state is not an object, map kept");
    }
    return restored;
}
