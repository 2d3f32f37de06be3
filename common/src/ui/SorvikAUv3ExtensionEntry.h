// An extension's entry table made from a description of the extension: how its descriptor
// is made, the type of its editor, the pages a host may draw and how the user reaches
// each of them. An extension describes itself in a type and exports the table:
//
//   struct JaspinEntry {
//       using Editor = JaspinAUv3ViewController;
//       static velmar::pelk::ExtensionDescriptor makeDescriptor() { ... }
//       static constexpr SorvikAUv3EntryPage<Editor> pages[] = {
//           {kSorvikExtensionPageEditor, sorvikShowEditor<Editor>},
//           {kSorvikExtensionPageBrowser, sorvikOpenProgramBrowser<Editor>},
//       };
//       // Optional:
//       static constexpr bool picksDocuments = true;  // answers setDocumentPath
//       static constexpr bool entryMakesEditor = true; // the descriptor leaves createEditor
//                                                      // to the entry: it makes an Editor
//       static void beforePage(Editor& editor);       // runs before any page is drawn
//       static constexpr bool drawsNothing = true;    // no editor yet: no drawing offered
//   };
//   SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry() {
//       return SorvikAUv3ExtensionEntry<JaspinEntry>::interface();
//   }
#pragma once

#include <cstdint>
#include <memory>

#include "audiounit/ExtensionEntry.h"
#include "foundation/RunLoop.h"
#include "ui/SorvikAUv3ExtensionPages.h"
#include "ui/SorvikAUv3ViewController.h"

// One page a host may draw, and how the user reaches it on the editor; false when it
// cannot be reached.
template <class Editor> struct SorvikAUv3EntryPage {
    uint32_t page;
    bool (*prepare)(Editor& editor);
};

// The editor as it shows when it opens.
template <class Editor> bool sorvikShowEditor(Editor&) {
    return true;
}

// Opens the program browser from the editor's program button.
template <class Editor> bool sorvikOpenProgramBrowser(Editor& editor) {
    if (!editor.progButton())
        return false;
    editor.programControlPushed(*editor.progButton());
    return editor.presentedViewController() != nullptr;
}

template <class Description> class SorvikAUv3ExtensionEntry {
public:
    using Editor = typename Description::Editor;
    using Pages = SorvikAUv3ExtensionPages;

    static const SorvikExtensionInterface* interface() {
        static const SorvikExtensionInterface entry{
            .version = kSorvikExtensionInterfaceVersion,
            .createViewController = &createViewController,
            .selectProgram = &Pages::selectProgram,
            .drawEditor = draws() ? &drawEditor : nullptr,
            .drawPage = draws() ? &drawPage : nullptr,
            .setDocumentPath = picksDocuments() ? &Pages::setDocumentPath : nullptr,
            .listPrograms = &Pages::listPrograms,
            .checkPage = draws() ? &checkPage : nullptr,
            .hearsVelocity = &hearsVelocity,
            .programHears = &programHears,
            .soundingVoices = &soundingVoices,
        };
        return &entry;
    }

    static bool hearsVelocity() { return Description::makeDescriptor().hearsVelocity; }
    static bool programHears(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program, uint32_t controller) {
        return Pages::programHears(audioUnit, bank, program, controller, Description::makeDescriptor());
    }

    static int32_t soundingVoices(au::AudioUnit* audioUnit) {
        return Pages::soundingVoices(audioUnit, Description::makeDescriptor());
    }

    static au::ViewController* createViewController(const char* bundlePath) {
        return Pages::createViewController(bundlePath, &makeDescriptor);
    }

    // Only view controllers made by this library come back here. A popover left open by
    // an earlier drawing closes first.
    static bool drawPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
                         uint32_t* pixels) {
        auto* principal = Pages::principalToDraw(viewController, width, height, pixels);
        if (!principal)
            return false;
        if (const auto editor = std::dynamic_pointer_cast<Editor>(Pages::editorOf(*principal))) {
            editor->dismissPopover(false);
            if constexpr (requires(Editor & e) { Description::beforePage(e); })
                Description::beforePage(*editor);
        }
        const SorvikAUv3EntryPage<Editor>* found = nullptr;
        for (const auto& entry : Description::pages)
            if (entry.page == page)
                found = &entry;
        if (!found)
            return false;
        // What the audio unit queued while it was set up is handled before the editor
        // appears, as in a host that shows the editor after loading the extension.
        principal->view();
        fnd::RunLoop::main().runUntilIdle();
        const auto prepare = found->prepare;
        return Pages::drawWindow(*principal, width, height, pixels, [prepare](ui::ViewController& editor) {
            auto* ours = dynamic_cast<Editor*>(&editor);
            return ours && prepare(*ours);
        });
    }

    static bool drawEditor(au::ViewController* viewController, uint32_t width, uint32_t height,
                           uint32_t* pixels) {
        return drawPage(viewController, kSorvikExtensionPageEditor, width, height, pixels);
    }

    static bool checkPage(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
                          void (*visit)(void* context, const char* fault), void* context) {
        return Pages::checkPage(&drawPage, viewController, page, width, height, visit, context);
    }

private:
    // An extension whose editor is not built yet (`drawsNothing`) offers no drawing at all.
    static constexpr bool draws() {
        if constexpr (requires { Description::drawsNothing; })
            return !Description::drawsNothing;
        return true;
    }
    static constexpr bool picksDocuments() {
        if constexpr (requires { Description::picksDocuments; })
            return Description::picksDocuments;
        return false;
    }

    static velmar::pelk::ExtensionDescriptor makeDescriptor() {
        velmar::pelk::ExtensionDescriptor descriptor = Description::makeDescriptor();
        if constexpr (requires { Description::entryMakesEditor; }) {
            if constexpr (Description::entryMakesEditor)
                descriptor.createEditor =
                    [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
                    return std::shared_ptr<ui::ViewController>(std::make_shared<Editor>(audioUnit));
                };
        }
        return descriptor;
    }
};
