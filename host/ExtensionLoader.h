// Finds extensions in a folder (<dir>/<Name>AUv3/ with lib<Name>AUv3.so and
// Resources/), loads their libraries and creates their audio units as a host does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/ComponentDescription.h"
#include "host/Extension.h"

namespace host {

struct ExtensionInfo {
    std::string name; // "Palvio" for the folder "PalvioAUv3"
    std::string bundlePath;
    std::string libraryPath;
};

class ExtensionLoader {
public:
    explicit ExtensionLoader(std::string directory);

    // <folder of the running executable>/../extensions
    static std::string defaultDirectory();

    const std::string& directory() const { return directory_; }

    // Every folder holding an extension library, sorted by name.
    std::vector<ExtensionInfo> available() const;
    // `name` may be given with or without its "AUv3" suffix.
    std::optional<ExtensionInfo> find(const std::string& name, std::string& error) const;

    // Loads the library, creates the principal view controller and asks it for the
    // audio unit. Null with a one-line reason on any failure.
    std::unique_ptr<Extension> load(const std::string& name, std::string& error) const;
    // Opens the library and looks up its entry only (what load() does first): processes
    // forked afterwards start from the freshly loaded library. False with a reason.
    bool open(const std::string& name, std::string& error) const;

    // The description the host asks for: "AudioComponents"[0] of the bundle's
    // Info.json ("type", "subtype", "manufacturer", "name") when present, else an
    // instrument ("aumu") whose subtype is the first four letters of the name.
    static au::ComponentDescription componentDescription(const ExtensionInfo& info,
                                                         std::string* componentName);

private:
    std::string directory_;
};

} // namespace host
