// The library's only exported symbol: the entry through which a host creates the Vossel
// view controller and its audio unit, selects programs and draws the editor's screens (the
// title, the wave and parameter pages, the waveform browser and the game) and its program
// browser.

#include "VosselAUv3ViewController.h"
#include "VosselDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = VosselAUv3ViewController;

// A press of the page button as the finger gives it, held `seconds`.
void pressPageButton(Editor& editor, double seconds) {
    auto& button = *editor.pageButton();
    const double t0 = fnd::RunLoop::main().now();
    auto touch = std::make_shared<ui::Touch>(1, button.convertPointToView(button.bounds().center(), nullptr), t0);
    const ui::TouchSet touches{touch};
    const ui::Event down(t0, touches);
    button.touchesBegan(touches, &down);
    const ui::Event up(t0 + seconds, touches);
    button.touchesEnded(touches, &up);
}

// The title: a press during the opening scroll finishes it.
bool showTitle(Editor& editor) {
    if (!editor.scrollFinished())
        pressPageButton(editor, 0.1);
    return editor.scrollFinished() && editor.startLabel() != nullptr;
}

// Page 0 (wave) or 1 (parameters), reached by short presses from the title; an open browser
// or game is closed first, as the user would close it.
bool showPage(Editor& editor, uint64_t page) {
    showTitle(editor);
    if (editor.isGameMode())
        pressPageButton(editor, 0.5);
    if (editor.waveformCollectionDisplayed())
        editor.toggleWaveBankButton();
    for (int i = 0; i < 3 && (editor.startLabel() || editor.layout().currentPageNumber != page); ++i)
        pressPageButton(editor, 0.1);
    return editor.layout().currentPageNumber == page && !editor.startLabel();
}

bool showBrowser(Editor& editor) {
    if (!showPage(editor, 0))
        return false;
    editor.toggleWaveBankButton();
    return editor.waveformCollectionDisplayed();
}

// The game, behind a long press on the wave page; its first frame stands on the screen.
bool showGame(Editor& editor) {
    if (!showPage(editor, 0))
        return false;
    pressPageButton(editor, 0.5);
    fnd::RunLoop::main().runUntilIdle();
    return editor.isGameMode();
}

struct VosselEntry {
    using Editor = VosselAUv3ViewController;
    static constexpr auto makeDescriptor = vossel_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, showTitle},
        {kSorvikExtensionPageSecond, [](Editor& e) { return showPage(e, 0); }},
        {kSorvikExtensionPageThird, [](Editor& e) { return showPage(e, 1); }},
        {kSorvikExtensionPageThird + 1, showBrowser},
        {kSorvikExtensionPageThird + 2, showGame},
        {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
    };
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<VosselEntry>::interface();
}
