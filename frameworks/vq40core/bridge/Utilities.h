// Where the embedding app keeps its documents, its hidden data folder and its two stores.
// The two folder paths are found on first use and kept; call first from one thread.
#pragma once

#include <optional>
#include <string>

class Utilities {
public:
    static std::optional<std::string> applicationDocumentsDirectory();
    // The documents folder plus ".ivq-40.d", created on the call that first finds it.
    static std::optional<std::string> applicationSecretDataDirectory();
    static std::optional<std::string> applicationAudioFileDirectory();
    static std::optional<std::string> applicationSessionDirectory();
    static std::optional<std::string> applicationProgramSQLitePath();
    static std::optional<std::string> applicationSessionSQLitePath();

    // Forgets the kept paths, so that a test can move the containers' root.
    static void forgetPaths();
};
