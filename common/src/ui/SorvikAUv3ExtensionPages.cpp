/*
 * Gives an extension's entry table its work on two raw handles, the audio unit and the principal
 * view controller. Calls on the audio unit go from the unit through its kernel to the processor,
 * and report failure when a step is null. Drawing puts the principal's view in a temporary window,
 * runs the main run loop until the editor is connected, lets the caller act on that editor and
 * copies the rendered window out. Checking a page reuses the same drawing path: checkPage fills a
 * shared inspector slot, and drawWindow calls it between layout and rendering. The slot has no
 * lock, so draws and checks must take turns on one thread.
 */
#include "ui/SorvikAUv3ExtensionPages.h"

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ProgramTabViewController.h"
#include "ui/DocumentPicker.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/NavigationController.h"
#include "ui/Rendering.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/SorvikAUv3ViewController.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/Window.h"

namespace {

// Set while a page is checked rather than only drawn: runs on the laid-out window.
std::function<void(const ui::View& window, ui::ViewController& editor)>& windowInspector() {
    // One slot shared by every call here; it is empty except while checkPage runs its drawPage
    // callback.
    static std::function<void(const ui::View&, ui::ViewController&)> inspector;
    return inspector;
}

} // namespace

au::ViewController*
SorvikAUv3ExtensionPages::createViewController(const char* bundlePath,
                                               velmar::pelk::ExtensionDescriptor (*makeDescriptor)()) {
    // A null or empty path leaves the main bundle as it is.
    if (bundlePath && *bundlePath)
        fnd::Bundle::setMain(bundlePath);
    velmar::pelk::registerExtension(makeDescriptor());
    // The caller receives a plain pointer and with it the ownership.
    return new SorvikAUv3ViewController();
}

bool SorvikAUv3ExtensionPages::selectProgram(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program) {
    // The cast is unchecked, which is why the audio unit has to come from this library; a null
    // pointer stays null and is caught below.
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    if (!unit)
        return false;
    SorvikAUv3DSPKernel* kernel = unit->getKernel();
    SorvikAUv3DSPKernel::Processor* processor = kernel->getProcessor();
    if (!processor || program >= processor->getController()->numPrograms(bank))
        return false;
    // The program comes first in this pair, the reverse of the parameter order.
    kernel->loadProgram({program, bank});
    return true;
}

uint64_t SorvikAUv3ExtensionPages::listPrograms(au::AudioUnit* audioUnit,
                                                void (*visit)(void* context, uint64_t bank, uint64_t program,
                                                              const char* name),
                                                void* context) {
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    // A missing unit and a missing processor both end as null here, so one test covers them.
    SorvikAUv3DSPKernel::Processor* processor = unit ? unit->getKernel()->getProcessor() : nullptr;
    if (!processor || !visit)
        return 0;
    const auto* controller = processor->getController();
    uint64_t visited = 0;
    for (unsigned long bank = 0; bank < controller->numBanks(); ++bank) {
        for (unsigned long program = 0; program < controller->numPrograms(bank); ++program) {
            // The local string keeps the characters alive during the visit; a visitor that wants
            // the name afterwards must copy it.
            const std::string name = controller->getProgramName({program, bank});
            visit(context, bank, program, name.c_str());
            ++visited;
        }
    }
    // Banks of 3 and 2 programs give visits (0,0), (0,1), (0,2), (1,0), (1,1) and a result of 5.
    return visited;
}

bool SorvikAUv3ExtensionPages::programHears(au::AudioUnit* audioUnit, uint64_t bank, uint64_t program,
                                            uint32_t controller,
                                            const velmar::pelk::ExtensionDescriptor& descriptor) {
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    SorvikAUv3DSPKernel::Processor* processor = unit ? unit->getKernel()->getProcessor() : nullptr;
    // The bank is tested first, so numPrograms is asked about existing banks alone.
    if (!processor || bank >= processor->getController()->numBanks() ||
        program >= processor->getController()->numPrograms(bank))
        return false;
    // This comes after the range test, so an unknown program is false even when the descriptor has
    // no answer to give.
    if (!descriptor.programHears)
        return true;
    return descriptor.programHears(*processor, {program, bank}, int(controller));
}

int32_t SorvikAUv3ExtensionPages::soundingVoices(au::AudioUnit* audioUnit,
                                                 const velmar::pelk::ExtensionDescriptor& descriptor) {
    auto* unit = static_cast<SorvikAUv3*>(audioUnit);
    SorvikAUv3DSPKernel::Processor* processor = unit ? unit->getKernel()->getProcessor() : nullptr;
    // -1 keeps "cannot tell" apart from 0, which is a real count of silent voices. A missing unit
    // or processor gives -1 too.
    if (!processor || !descriptor.soundingVoices)
        return -1;
    return descriptor.soundingVoices(*processor);
}

void SorvikAUv3ExtensionPages::setDocumentPath(const char* path) {
    // Null or empty removes the provider set by an earlier call.
    if (!path || !*path) {
        ui::DocumentPicker::setPathProvider(nullptr);
        return;
    }
    // The provider holds its own copy of the path, so the caller's buffer may go away. It ignores
    // the picker's mode and text and gives the same path for every request until it is replaced.
    ui::DocumentPicker::setPathProvider(
        [chosen = std::string(path)](ui::DocumentPickerMode, const std::string&) -> std::optional<std::string> {
            return chosen;
        });
}

SorvikAUv3ViewController* SorvikAUv3ExtensionPages::principalToDraw(au::ViewController* viewController,
                                                                    uint32_t width, uint32_t height,
                                                                    const uint32_t* pixels) {
    auto* principal = static_cast<SorvikAUv3ViewController*>(viewController);
    if (!principal || !pixels || width == 0 || height == 0)
        return nullptr;
    return principal;
}

std::shared_ptr<ui::ViewController> SorvikAUv3ExtensionPages::editorOf(SorvikAUv3ViewController& principal) {
    const auto& container = principal.editorVc();
    // The editor can still be null when the container exists, because the container may have found
    // no factory for it.
    return container ? container->editor() : nullptr;
}

// Requires a callable `prepare`, since calling an empty std::function throws. `pixels` is written
// only once an image exists, so a false result leaves the buffer as it was.
bool SorvikAUv3ExtensionPages::drawWindow(SorvikAUv3ViewController& principal, uint32_t width, uint32_t height,
                                          uint32_t* pixels, const Prepare& prepare) {
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, double(width), double(height)));
    const std::shared_ptr<ui::View> root = principal.view();
    window->addSubview(root);
    root->setFrame(window->bounds());
    // The editor is connected on the main queue.
    fnd::RunLoop::main().runUntilIdle();
    // Connecting the editor asks for a new layout, so this has to follow the run loop.
    window->layoutIfNeeded();
    bool drawn = false;
    const auto editor = editorOf(principal);
    if (editor && prepare(*editor)) {
        // Runs what `prepare` queued and lays out again, so that the inspector and the picture
        // both see the final state.
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        if (windowInspector())
            windowInspector()(*window, *editor);
        if (const auto image = ui::renderToImage(*window, 1.0)) {
            const auto& bitmap = image->cgImage();
            // Scale 1.0 gives one pixel per point. In a window 100 wide, x = 3, y = 2 lands at
            // index 203; the size_t cast keeps the product from wrapping at 32 bits.
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    pixels[size_t(y) * width + x] = bitmap->pixel(int(x), int(y));
            drawn = true;
        }
    }
    // Done on the failure path as well, because `prepare` may have presented something before it
    // gave up.
    if (editor && editor->presentedViewController())
        editor->presentedViewController()->view()->removeFromSuperview();
    // The principal keeps its view after this window is gone, so the view is taken out and can
    // enter another window on the next draw.
    root->removeFromSuperview();
    return drawn;
}

bool SorvikAUv3ExtensionPages::checkPage(DrawPage drawPage, au::ViewController* viewController, uint32_t page,
                                         uint32_t width, uint32_t height,
                                         void (*visit)(void* context, const char* fault), void* context) {
    if (!drawPage || !visit)
        return false;
    std::vector<std::string> faults;
    bool inspected = false;
    // The lambda refers to locals of this call, so it must not stay in the slot after the call
    // returns.
    windowInspector() = [&faults, &inspected](const ui::View& window, ui::ViewController& editor) {
        inspected = true;
        EditorLayoutCheck::Sheet sheet = EditorLayoutCheck::collect(window);
        // The shared program section shows the program's name in the program button.
        if (const auto* instrument = dynamic_cast<const SorvikInstrumentEditorController*>(&editor);
            instrument && instrument->programDisplay() && instrument->progButton())
            sheet.allowances.push_back({"", "", "the program name shows in its button",
                                        instrument->programDisplay().get(), instrument->progButton().get()});
        if (const auto* owner = dynamic_cast<const EditorLayoutAllowances*>(&editor)) {
            const auto allowances = owner->layoutAllowances();
            sheet.allowances.insert(sheet.allowances.end(), allowances.begin(), allowances.end());
        }
        // This assignment replaces the list, so faults found outside the check have to be added
        // after it.
        faults = EditorLayoutCheck::check(sheet);
        // Without panels nothing would check that the controls lie inside them.
        if (std::none_of(sheet.items.begin(), sheet.items.end(),
                         [](const auto& item) { return item.kind == EditorLayoutCheck::Kind::Panel; }))
            faults.push_back("the page's pictures describe no panels (no <picture>.layout.json lists any)");
    };
    // A scratch buffer: drawPage needs somewhere to write, but the picture itself is dropped.
    std::vector<uint32_t> pixels(size_t(width) * height);
    const bool shown = drawPage(viewController, page, width, height, pixels.data());
    // Cleared before the early return, so that later draws run without an inspector.
    windowInspector() = nullptr;
    if (!shown)
        return false;
    // Catches a drawPage that succeeds without passing through drawWindow, which would otherwise
    // look like a page with no faults.
    if (!inspected)
        faults.push_back("the page was drawn without the window the check inspects");
    for (const auto& fault : faults)
        visit(context, fault.c_str());
    // True means that the page was shown, not that it had no faults.
    return true;
}

bool SorvikAUv3ExtensionPages::openBrowser(SorvikAUv3ViewController& principal, ui::ViewController& editor,
                                           const cg::Rect& anchor) {
    const auto audioUnit = std::dynamic_pointer_cast<SorvikAUv3>(principal.audioUnit());
    if (!audioUnit)
        return false;
    auto browser = std::make_shared<AUv3ProgramTabViewController>();
    browser->setAudioUnit(audioUnit);
    // The handler holds the editor weakly, so an open browser does not keep its presenter alive;
    // once the editor is gone, closing does nothing.
    browser->setCloseHandler([weakEditor = editor.weak_from_this()] {
        if (const auto presenter = weakEditor.lock())
            presenter->dismissViewController(true);
    });
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    navigation->popoverPresentation().sourceView = editor.view();
    navigation->popoverPresentation().sourceRect = anchor;
    navigation->popoverPresentation().permittedArrowDirections = ui::PopoverArrowDirection::Any;
    editor.presentViewController(navigation, true);
    // False when the editor ends up presenting nothing or some other controller.
    return editor.presentedViewController() == navigation;
}
