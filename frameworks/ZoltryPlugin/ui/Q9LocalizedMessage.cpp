#include "ui/Q9LocalizedMessage.h"

#include <iterator>

#include "ui/SVLocalizableStrings.h"

namespace {

// The keys by message index: file operations, then the program browser, then the rest.
constexpr const char* kMessageKeys[] = {
    "FileNew",
    "FileOpen",
    "FileSave",
    "FileSaveAs",
    "FileImport",
    "FileExport",
    "FileVRCImport",
    "FileVRCExport",
    "FileSyxImport",
    "FileVRCImportNotFound",
    "FileSyxImportNotFound",
    "FileSyxImportAll",
    "FileSyxImportCombi",
    "FileSyxImportProg",
    "FileSyxImportGlobal",
    "FileSyxImportSuccess",
    "FileSyxImportFailure",
    "FileBack",
    "FileDelete",
    "BrowserPopularNotDownloaded",
    "BrowserCommentWriteToLibrary",
    "BrowserCommentWriteToUser",
    "BrowserCommentWriteToCard",
    "BrowserCommentDelete",
    "BrowserCommentRename",
    "BrowserCommentOverwrite",
    "BrowserPopularDownload",
    "BrowserPopularDownloading",
    "BrowserPopularDownloadFailure",
    "BrowserSearchNotFound",
    "MiscFix",
    "MiscCancel",
    "MiscRanking",
    "MiscOK",
    "MiscYes",
    "MiscNo",
    "MiscClose",
    "MiscRename",
    "MiscInit",
};
static_assert(std::size(kMessageKeys) == 39);

// The key of message `index`, or "" outside the table; a negative index reads as a large
// unsigned one, outside the table like any other.
std::string messageKey(int index) {
    const auto slot = static_cast<size_t>(static_cast<unsigned>(index));
    return slot < std::size(kMessageKeys) ? kMessageKeys[slot] : "";
}

} // namespace

std::string Q9LocalizedMessage::getText(int index) {
    const std::string key = messageKey(index);
    if (key.empty())
        return "";
    return retrieveLocalizableString(key, isPreferredLanguageJapanese() ? "ja" : "en");
}

std::string Q9LocalizedMessage::retrieveLocalizableString(const std::string& key, const std::string& lang) {
    // The bundle answers a missing key with the key itself; this class answers it with "".
    const auto text = SVLocalizableStrings::retrieveLocalizableString(key, lang);
    return text && *text != key ? *text : "";
}

std::string Q9LocalizedMessage::retrievePreferredLanguage() {
    return SVLocalizableStrings::retrievePreferredLanguage();
}

bool Q9LocalizedMessage::isPreferredLanguageJapanese() {
    return retrievePreferredLanguage() == "ja";
}
