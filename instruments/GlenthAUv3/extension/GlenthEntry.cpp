// The library's only exported symbol: the entry through which a host creates the Glenth
// view controller and its audio unit, selects programs and draws the editor's pages: the
// panel, whose program list is its browser, and the effect type list.

#include "GlenthAUv3ViewController.h"
#include "GlenthDescriptor.h"
#include "ui/SorvikAUv3ExtensionEntry.h"

namespace {

using Editor = GlenthAUv3ViewController;

bool openEffectList(Editor& glenth) {
    if (!glenth.layout() || glenth.layout()->uiControls.size() <= size_t(Editor::kFx1Type))
        return false;
    auto* button = dynamic_cast<ui::Control*>(glenth.layout()->uiControls[Editor::kFx1Type].get());
    if (!button)
        return false;
    glenth.effectTypeButtonPushed(*button);
    return glenth.presentedViewController() != nullptr;
}

struct GlenthEntry {
    using Editor = ::Editor;
    static constexpr auto makeDescriptor = glenth_extension::makeDescriptor;
    static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
        {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
        {kSorvikExtensionPageEffect, openEffectList},
    };
    // The program name being typed is given up.
    static void beforePage(Editor& glenth) {
        if (glenth.programTitleLabel())
            glenth.programTitleLabel()->resignFirstResponder();
    }
};

} // namespace

SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
    return SorvikAUv3ExtensionEntry<GlenthEntry>::interface();
}
