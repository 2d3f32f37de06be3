#pragma once

// What the extensions' resource generators share: writing files with a diagnostic on
// failure, and building the runtime's chunks (control, first macro chunk, program
// block, misc chunk) and the parameter defaults document.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/MacroControllerBase.h"
#include "plugin/MacroSetBase.h"
#include "plugin/ParameterDescription.h"

namespace velmar::sorvik::tools {

class ExtensionResources {
public:
    // `program` names the generator in its diagnostics.
    explicit ExtensionResources(std::string program);

    // Each reports a failure on standard error and returns false.
    bool createFolder(const std::filesystem::path& folder) const;
    bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const;
    bool writeText(const std::filesystem::path& path, const std::string& text) const;

    // A control chunk holding the description, completed by the control itself with
    // its response curves; empty when the control refuses the description.
    static std::vector<uint8_t> controlChunk(const velmar::pelk::ParameterDescription& description,
                                             std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves);

    // The first macro chunk: the controls, an empty bank 0 and the initial program's
    // values under its name.
    static std::vector<uint8_t> seedMacroChunk(const std::vector<std::vector<uint8_t>>& controls,
                                               const std::vector<float>& values, const std::string& name);

    // A bank as a program file: the header, then the controller's block of the bank.
    static std::vector<uint8_t> programBlock(velmar::pelk::MacroControllerBase& controller,
                                             unsigned long bank);

    // The misc chunk every extension starts with (render on).
    static std::vector<uint8_t> miscChunk();

    // "parameters.json": [index, 0, value] for every macro parameter.
    static nlohmann::json parameterDefaults(const std::vector<float>& values);

    // The setup manifest "readme.json" naming the files after the stem: the value texts of
    // the macro rows that have them (rows with a `texts` list) and the rows a host does not
    // automate.
    template <class Rows>
    static nlohmann::json setupManifest(const std::string& stem, const Rows& rows,
                                        const nlohmann::json& blacklist = nlohmann::json::array()) {
        nlohmann::json indice = nlohmann::json::array();
        nlohmann::json texts = nlohmann::json::array();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].texts.empty())
                continue;
            indice.push_back(i);
            texts.push_back(rows[i].texts);
        }
        return {
            {"processor",
             {{"plugin_chunk", stem + ".chunk"},
              {"macro_chunk", stem + ".macro"},
              {"parameter_expressions", {{"indice", indice}, {"parameters", texts}}},
              {"automation", {{"blacklist", blacklist}}},
              {"parameter_description", "parameters.json"},
              {"cc_map", stem + ".ccmap"},
              {"misc_chunk", stem + ".misc"}}},
            {"controller",
             {{"oct_position", "3"}, {"oct_range", "2"}, {"scale_mode", "0"}, {"scale_steps", "12"}}},
        };
    }

private:
    std::string program_;
};

} // namespace velmar::sorvik::tools
