// The app's well-known folders, all below one configurable root so tests run in a sandbox.
#pragma once

#include <string>

namespace fnd {

class Containers {
public:
    // Default root: $HOME/.local/share/sorvik, else <TMPDIR>/sorvik.
    static void setRoot(const std::string& path);
    static std::string root();

    // Each folder is created on first use.
    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string temporary();
    static std::string preferences(); // <library>/Preferences
    // "" for an identifier that is empty or could name a folder outside the root.
    static std::string appGroupContainer(const std::string& groupId);
};

} // namespace fnd
