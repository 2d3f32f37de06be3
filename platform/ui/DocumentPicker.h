// Picks documents to import or a place to export to. Here no one browses: a
// process-wide path provider answers instead (the host from a command-line option, a
// test with a path it made), asked when the picker appears. The picker then dismisses
// itself and tells its delegate the documents picked, or that it was cancelled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class DocumentPicker;

enum class DocumentPickerMode { Import, Open, ExportToService, MoveToService };

class DocumentPickerDelegate {
public:
    virtual ~DocumentPickerDelegate() = default;
    virtual void documentPickerDidPickDocumentsAtURLs(DocumentPicker&, const std::vector<std::string>& /*paths*/) {}
    virtual void documentPickerWasCancelled(DocumentPicker&) {}
};

class DocumentPicker : public ViewController {
public:
    using Mode = DocumentPickerMode;
    // For an export, the suggested name is the file name of the first document; the
    // answer is a file path or a folder to put the documents in. For an import or open,
    // the suggested name is empty and the answer is the file picked; an import hands the
    // delegate a copy of it in the app's temporary folder, an open the file itself.
    // Nothing cancels.
    using PathProvider = std::function<std::optional<std::string>(Mode mode, const std::string& suggestedName)>;

    static void setPathProvider(PathProvider provider);
    static bool hasPathProvider();

    // Import or Open documents of the given types.
    static std::shared_ptr<DocumentPicker> documentPickerWithDocumentTypes(std::vector<std::string> documentTypes,
                                                                         Mode mode);
    // Export or move the given files.
    static std::shared_ptr<DocumentPicker> documentPickerWithURLs(std::vector<std::string> paths, Mode mode);

    DocumentPicker(Mode mode, std::vector<std::string> documentTypes, std::vector<std::string> paths);

    Mode documentPickerMode() const { return mode_; }
    const std::vector<std::string>& documentTypes() const { return documentTypes_; }
    const std::vector<std::string>& urls() const { return paths_; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    DocumentPickerDelegate* delegate() const { return delegate_; }
    // Not owned: the owner outlives the picker or clears the delegate.
    void setDelegate(DocumentPickerDelegate* delegate) { delegate_ = delegate; }

    // Asks the provider, carries out the export or move, dismisses the picker when it
    // was presented and tells the delegate. Runs once; presenting the picker calls it
    // from the main run loop.
    void resolve();

    void viewDidAppear(bool animated) override;

private:
    // The picked paths, or nothing when cancelled or failed.
    std::optional<std::vector<std::string>> pick_();

    Mode mode_ = Mode::Import;
    std::vector<std::string> documentTypes_;
    std::vector<std::string> paths_;
    bool allowsMultipleSelection_ = false;
    DocumentPickerDelegate* delegate_ = nullptr;
    bool resolved_ = false;
};

} // namespace ui
