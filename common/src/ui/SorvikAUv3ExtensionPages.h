// What every extension's entry table shares: making the principal view controller,
// choosing programs, answering document pickers, and drawing a page of the editor in
// a window of the host view's size, popovers included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/Geometry.h"
#include "plugin/ExtensionDescriptor.h"
#include "ui/ViewController.h"

namespace au {
class AudioUnit;
class ViewController;
} // namespace au

class SorvikAUv3ViewController;

class SorvikAUv3ExtensionPages {
public:
    // Makes `bundlePath` the main bundle before anything reads it (the descriptor
    // included), registers the extension and returns its principal view controller.
    static au::ViewController* createViewController(const char* bundlePath,
                                                    velmar::pelk::ExtensionDescriptor (*makeDescriptor)());
    // Only audio units made by the calling library may be passed.
    static bool selectProgram(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program);
    // Every program of every bank, in order, to `visit`; the number visited.
    static uint64_t listPrograms(au::AudioUnit* audioUnit,
                                 void (*visit)(void* context, uint64_t bank, uint64_t program, const char* name),
                                 void* context);
    static void setDocumentPath(const char* path);
    // The descriptor's answer of whether a program hears `controller`; true where it gives
    // none. False for a program the audio unit does not have.
    static bool programHears(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program, uint32_t controller,
                             const velmar::pelk::ExtensionDescriptor& descriptor);
    // The descriptor's count of the voices the engine sounds now; -1 where it gives none.
    static int32_t soundingVoices(au::AudioUnit* audioUnit,
                                  const velmar::pelk::ExtensionDescriptor& descriptor);

    // Only view controllers made by the calling library may be passed; null when
    // there is nothing to draw into.
    static SorvikAUv3ViewController* principalToDraw(au::ViewController* viewController, uint32_t width,
                                                     uint32_t height, const uint32_t* pixels);
    // The instrument's editor; null until it is built.
    static std::shared_ptr<ui::ViewController> editorOf(SorvikAUv3ViewController& principal);

    // Acts on the editor as a user would before a page is drawn; false when it cannot.
    using Prepare = std::function<bool(ui::ViewController& editor)>;
    // Shows the principal view in a window of width x height points, lets `prepare`
    // act on the editor and draws the whole window into `pixels`. A popover's view
    // leaves with the window; the popover itself stays presented until closed.
    static bool drawWindow(SorvikAUv3ViewController& principal, uint32_t width, uint32_t height, uint32_t* pixels,
                           const Prepare& prepare);
    // Shows the page as `drawPage` does and runs the layout check on the window just
    // before it is drawn, passing each fault to `visit`; false when there is no such page.
    using DrawPage = bool (*)(au::ViewController* viewController, uint32_t page, uint32_t width, uint32_t height,
                              uint32_t* pixels);
    static bool checkPage(DrawPage drawPage, au::ViewController* viewController, uint32_t page, uint32_t width,
                          uint32_t height, void (*visit)(void* context, const char* fault), void* context);
    // Opens the program browser over `editor` as an editor's program control does:
    // inside a navigation controller, as a popover pointing at `anchor` from any side.
    static bool openBrowser(SorvikAUv3ViewController& principal, ui::ViewController& editor, const cg::Rect& anchor);
};
