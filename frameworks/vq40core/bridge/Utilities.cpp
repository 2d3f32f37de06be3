/*
 * Finds the embedding app's folders and derives the two store paths from the hidden one. The
 * documents path and the hidden path are kept in separate variables of this file, each filled by
 * its own lookup. A failed lookup is not kept, so the next call tries again.
 */
#include "bridge/Utilities.h"

#include "foundation/Containers.h"
#include "foundation/FileManager.h"

namespace {

std::optional<std::string> documentsPath;
std::optional<std::string> hiddenDirPath;

std::optional<std::string> lookUpDocuments() {
    const std::string documents = fnd::Containers::documents();
    if (documents.empty())
        return std::nullopt;
    return documents;
}

} // namespace

std::optional<std::string> Utilities::applicationDocumentsDirectory() {
    if (!documentsPath)
        documentsPath = lookUpDocuments();
    return documentsPath;
}

std::optional<std::string> Utilities::applicationSecretDataDirectory() {
    // A kept path returns before the disk check below, so a folder deleted later is not made again
    // until forgetPaths() is called.
    if (hiddenDirPath)
        return hiddenDirPath;
    if (const auto documents = lookUpDocuments())
        hiddenDirPath = *documents + "/.ivq-40.d";
    if (hiddenDirPath && !fnd::FileManager::defaultManager().fileExists(*hiddenDirPath))
        fnd::FileManager::defaultManager().createDirectory(*hiddenDirPath, true);
    return hiddenDirPath;
}

std::optional<std::string> Utilities::applicationAudioFileDirectory() {
    return applicationDocumentsDirectory();
}

std::optional<std::string> Utilities::applicationSessionDirectory() {
    return applicationSecretDataDirectory();
}

std::optional<std::string> Utilities::applicationProgramSQLitePath() {
    const auto folder = applicationSecretDataDirectory();
    return folder ? std::optional(*folder + "/program_v2.sqlite") : std::nullopt;
}

std::optional<std::string> Utilities::applicationSessionSQLitePath() {
    const auto folder = applicationSecretDataDirectory();
    return folder ? std::optional(*folder + "/session.sqlite") : std::nullopt;
}

// Both go together, since the hidden path was built from the documents folder of the same root.
void Utilities::forgetPaths() {
    documentsPath.reset();
    hiddenDirPath.reset();
}
