// The library's only exported symbol: the entry through which a host creates the
// TestSynth view controller and its audio unit, draws its editor and its program
// browser, tells its document pickers where to export and import, and says which programs
// give a controller nothing to reach.

#include <cstdint>

#include "TestSynthDescriptor.h"
#include "audiounit/ExtensionEntry.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

namespace {

using Pages = SorvikAUv3ExtensionPages;

// Where the browser's popover points: the editor's title, where an editor's program
// display sits.
const cg::Rect kBrowserAnchor{34, 40, 300, 40};

au::ViewController* createViewController(const char* bundlePath) {
    return Pages::createViewController(bundlePath, &testsynth::makeDescriptor);
}

bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
              uint32_t* pixels) {
    auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
    if (!principal)
        return false;
    // A browser left open by an earlier drawing closes.
    if (const auto editor = Pages::editorOf(*principal); editor && editor->presentedViewController())
        editor->dismissViewController(false);
    switch (page) {
    case kSorvikExtensionPageEditor:
        return Pages::drawWindow(*principal, width, height, pixels, [](ui::ViewController&) { return true; });
    case kSorvikExtensionPageBrowser:
        return Pages::drawWindow(*principal, width, height, pixels, [principal](ui::ViewController& editor) {
            return Pages::openBrowser(*principal, editor, kBrowserAnchor);
        });
    default:
        return false;
    }
}

bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height, uint32_t* pixels) {
    return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
}

bool checkPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
               void (*visit)(void* context, const char* fault), void* context) {
    return Pages::checkPage(&drawPage, viewController, page, width, height, visit, context);
}

bool programHears(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program, uint32_t controller) {
    return Pages::programHears(audioUnit, bank, program, controller, testsynth::makeDescriptor());
}

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    static const SorvikExtensionInterface entry{kSorvikExtensionInterfaceVersion,
                                                &createViewController,
                                                &Pages::selectProgram,
                                                &drawEditor,
                                                &drawPage,
                                                &Pages::setDocumentPath,
                                                &Pages::listPrograms,
                                                &checkPage,
                                                nullptr,
                                                &programHears};
    return &entry;
}
