/*
 * Turns calls into a loaded extension's entry table into pictures, layout faults and PNG files.
 * render checks the size and the table's version, lets the extension fill a pixel buffer and
 * returns it; offeredPages finds the pages by calling render for each, and check asks for faults
 * instead of pixels. repeatedPages compares finished pictures through samePicture, and writePNG
 * sends one through cairo to an OutputFile. Nothing is kept between calls, so each call tests the
 * table again.
 */
#include "host/EditorRenderer.h"

#include <cstring>
#include <exception>

#include <cairo.h>

#include "audiounit/ExtensionEntry.h"
#include "host/OutputFile.h"

namespace host {

namespace {

// Maps the host's page to the number that drawPage and checkPage take. The switch has no default,
// so a compiler that warns about unhandled enumerators points at a page added without a number; at
// run time such a page would be drawn as the editor.
uint32_t pageNumber(EditorPage page) {
    switch (page) {
    case EditorPage::Browser:
        return kSorvikExtensionPageBrowser;
    case EditorPage::Mod:
        return kSorvikExtensionPageMod;
    case EditorPage::Arp:
        return kSorvikExtensionPageArp;
    case EditorPage::Effect:
        return kSorvikExtensionPageEffect;
    case EditorPage::Marker:
        return kSorvikExtensionPageMarker;
    case EditorPage::Import:
        return kSorvikExtensionPageImport;
    case EditorPage::Files:
        return kSorvikExtensionPageFiles;
    case EditorPage::Second:
        return kSorvikExtensionPageSecond;
    case EditorPage::Info:
        return kSorvikExtensionPageInfo;
    case EditorPage::Third:
    case EditorPage::Fourth:
    case EditorPage::Fifth:
    case EditorPage::Sixth:
    case EditorPage::Seventh:
    case EditorPage::Eighth:
        // Third to Eighth must stay consecutive in EditorPage, and the entry's numbers must run on
        // from its third page: Fifth is two after Third, so it gets the third page's number plus
        // 2.
        return kSorvikExtensionPageThird + uint32_t(int(page) - int(EditorPage::Third));
    case EditorPage::Keyboard:
        return kSorvikExtensionPageKeyboard;
    case EditorPage::Patterns:
        return kSorvikExtensionPagePatterns;
    case EditorPage::Amps:
        return kSorvikExtensionPageAmps;
    case EditorPage::Sounds:
        return kSorvikExtensionPageSounds;
    case EditorPage::Editor:
        break;
    }
    return kSorvikExtensionPageEditor;
}

} // namespace

const char* EditorRenderer::pageName(EditorPage page) {
    switch (page) {
    case EditorPage::Browser:
        return "browser";
    case EditorPage::Mod:
        return "mod";
    case EditorPage::Arp:
        return "arp";
    case EditorPage::Effect:
        return "effect";
    case EditorPage::Marker:
        return "marker";
    case EditorPage::Import:
        return "import";
    case EditorPage::Files:
        return "files";
    case EditorPage::Second:
        return "page2";
    case EditorPage::Info:
        return "info";
    case EditorPage::Third:
    case EditorPage::Fourth:
    case EditorPage::Fifth:
    case EditorPage::Sixth:
    case EditorPage::Seventh:
    case EditorPage::Eighth: {
        static const char* const kNumbered[] = {"page3", "page4", "page5", "page6", "page7", "page8"};
        // The same offset picks the name, so Fifth gives index 2, "page5". A further numbered page
        // needs a name here as well as a case, or the index runs past the array.
        return kNumbered[int(page) - int(EditorPage::Third)];
    }
    case EditorPage::Keyboard:
        return "keyboard";
    case EditorPage::Patterns:
        return "patterns";
    case EditorPage::Amps:
        return "amps";
    case EditorPage::Sounds:
        return "sounds";
    case EditorPage::Editor:
        break;
    }
    return "editor";
}

std::optional<EditorImage> EditorRenderer::render(const Extension& extension, uint32_t width, uint32_t height,
                                                  std::string& error, EditorPage page) {
    // The size is checked before anything is allocated: at the largest, 4096 by 4096, the buffer
    // takes 16,777,216 pixels of four bytes, 64 MiB.
    if (width < kMinimumSide || height < kMinimumSide || width > kMaximumSide || height > kMaximumSide) {
        error = "editor size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range (" +
                std::to_string(kMinimumSide) + " to " + std::to_string(kMaximumSide) + " points a side)";
        return std::nullopt;
    }
    const SorvikExtensionInterface* interface = extension.interface();
    const bool browser = page == EditorPage::Browser;
    const bool mod = page == EditorPage::Mod;
    // Used only in the error lines. The range test for the numbered pages would also match
    // Keyboard, Patterns, Amps and Sounds, which come later in EditorPage, so those four must be
    // tested before it.
    const char* what = browser                      ? "program browser"
                       : mod                        ? "modulation page"
                       : page == EditorPage::Arp    ? "arpeggiator page"
                       : page == EditorPage::Effect ? "effect page"
                       : page == EditorPage::Marker ? "marker page"
                       : page == EditorPage::Import ? "sample import screen"
                       : page == EditorPage::Files  ? "file browser"
                       : page == EditorPage::Second ? "second page"
                       : page == EditorPage::Info   ? "information page"
                       : page == EditorPage::Keyboard ? "long-keyboard layout"
                       : page == EditorPage::Patterns ? "rhythm-pattern list"
                       : page == EditorPage::Amps     ? "amp-type list"
                       : page == EditorPage::Sounds   ? "sound selector"
                       : page >= EditorPage::Third  ? "numbered page"
                                                    : "editor";
    // Fields beyond a table's version are absent and must not be read: drawEditor
    // came with version 2, drawPage with version 3.
    const bool hasPages = interface && interface->version >= 3 && interface->drawPage;
    const bool hasEditor = interface && interface->version >= 2 && interface->drawEditor;
    // drawEditor can stand in for the editor page only: a version 2 table draws Editor but is
    // refused for Mod, and so is a version 3 table whose drawPage is null. A missing table is
    // reported as version 0.
    if (!extension.viewController() || !(hasPages || (page == EditorPage::Editor && hasEditor))) {
        error = "extension '" + extension.name() + "' cannot draw its " + what + " (interface version " +
                std::to_string(interface ? interface->version : 0) + ")";
        return std::nullopt;
    }
    EditorImage image;
    image.width = width;
    image.height = height;
    // The extension gets a bare pointer and the size, so the buffer must have its full length
    // beforehand. Zero is fully transparent in this format, so pixels the extension leaves alone
    // stay transparent.
    image.pixels.assign(size_t(width) * height, 0);
    bool drawn = false;
    try {
        au::ViewController* viewController = extension.viewController().get();
        if (hasPages)
            drawn = interface->drawPage(viewController, pageNumber(page), width, height, image.pixels.data());
        else
            drawn = interface->drawEditor(viewController, width, height, image.pixels.data());
    } catch (const std::exception& e) {
        error = "extension '" + extension.name() + "' failed to draw its " + what + ": " + e.what();
        return std::nullopt;
    }
    if (!drawn) {
        error = "extension '" + extension.name() + "' has no " + what;
        return std::nullopt;
    }
    return image;
}

// Looks only at the table and draws nothing, so true does not promise that render succeeds. A
// version 3 table without drawPage still counts when it has drawEditor.
bool EditorRenderer::drawsEditor(const Extension& extension) {
    const SorvikExtensionInterface* interface = extension.interface();
    return extension.viewController() && interface &&
           ((interface->version >= 3 && interface->drawPage) || (interface->version >= 2 && interface->drawEditor));
}

// Tries each page by drawing it in full and keeps those that succeed, so one call can cost twenty
// renders. The loop relies on Editor being the first enumerator and Sounds the last; one added
// after Sounds would not be tried. A size out of range gives an empty list.
std::vector<EditorPage> EditorRenderer::offeredPages(const Extension& extension, uint32_t width, uint32_t height) {
    std::vector<EditorPage> pages;
    for (int p = int(EditorPage::Editor); p <= int(EditorPage::Sounds); ++p) {
        std::string ignored;
        if (render(extension, width, height, ignored, EditorPage(p)))
            pages.push_back(EditorPage(p));
    }
    return pages;
}

std::string EditorRenderer::pageList(const std::vector<EditorPage>& pages) {
    std::string list;
    for (EditorPage page : pages)
        list += (list.empty() ? "" : ", ") + std::string(pageName(page));
    return list;
}

std::optional<std::vector<std::string>> EditorRenderer::check(const Extension& extension, uint32_t width,
                                                              uint32_t height, EditorPage page, std::string& error) {
    const SorvikExtensionInterface* interface = extension.interface();
    if (!interface || interface->version < 5 || !interface->checkPage || !extension.viewController()) {
        error = "extension '" + extension.name() + "' cannot check its pages";
        return std::nullopt;
    }
    std::vector<std::string> faults;
    bool shown = false;
    try {
        shown = interface->checkPage(
            extension.viewController().get(), pageNumber(page), width, height,
            [](void* context, const char* fault) { static_cast<std::vector<std::string>*>(context)->push_back(fault); },
            &faults);
    } catch (const std::exception& e) {
        error = "extension '" + extension.name() + "' failed to check its " + pageName(page) + " page: " + e.what();
        return std::nullopt;
    }
    // Without this test a page the extension does not have would return an empty list and so count
    // as passed.
    if (!shown) {
        error = "extension '" + extension.name() + "' has no " + pageName(page) + " page";
        return std::nullopt;
    }
    return faults;
}

bool EditorRenderer::samePicture(const EditorImage& first, const EditorImage& second) {
    if (first.width != second.width || first.height != second.height || first.pixels.size() != second.pixels.size())
        return false;
    size_t differing = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i)
        differing += first.pixels[i] != second.pixels[i];
    // Multiplying avoids the rounding of an integer division. At 802 by 468 there are 375,336
    // pixels: 3,753 differing gives 375,300 and still counts as the same, 3,754 gives 375,400 and
    // does not. Two empty pictures do not match, as 0 is not less than 0.
    return differing * 100 < first.pixels.size();
}

std::vector<std::string>
EditorRenderer::repeatedPages(const std::vector<std::pair<EditorPage, EditorImage>>& pages) {
    std::vector<std::string> faults;
    // Each picture is compared with the ones before it up to the first match, so a page yields at
    // most one line: when three pages look alike, the second and the third both name the first.
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (samePicture(pages[j].second, pages[i].second)) {
                faults.push_back(std::string("the ") + pageName(pages[i].first) + " page draws the same picture as the " +
                                 pageName(pages[j].first) + " page");
                break;
            }
    return faults;
}

bool EditorRenderer::writePNG(const EditorImage& image, const std::string& path, std::string& error) {
    // The copy below reads width pixels for each of height rows, so the buffer must match the size
    // exactly.
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height) {
        error = "no editor picture to write";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(image.width), int(image.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = "cannot make a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height);
        return false;
    }
    // cairo may pad its rows, so the copy goes row by row using the stride. The pixels need no
    // conversion, as ARGB32 is also premultiplied with alpha in the top byte of a native 32-bit
    // value. The flush must come before the direct writes and mark_dirty after them, so that cairo
    // takes up the new contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (uint32_t y = 0; y < image.height; ++y)
        std::memcpy(data + size_t(y) * size_t(stride), &image.pixels[size_t(y) * image.width],
                    size_t(image.width) * sizeof(uint32_t));
    cairo_surface_mark_dirty(surface);
    // Written as the WAV is: a stopped or failed write leaves the picture that was there.
    struct Stream {
        OutputFile output;
        std::string error;
    } stream;
    if (!stream.output.open(path, error)) {
        cairo_surface_destroy(surface);
        return false;
    }
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* to = static_cast<Stream*>(closure);
            // cairo learns only that the write failed; the reason stays in the stream for the
            // error line below.
            return to->output.write(bytes, length, to->error) ? CAIRO_STATUS_SUCCESS
                                                              : CAIRO_STATUS_WRITE_ERROR;
        },
        &stream);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = stream.error.empty() ? "cannot write '" + path + "': " + cairo_status_to_string(status)
                                     : stream.error;
        return false;
    }
    // Commit comes last, once cairo has passed on the whole PNG, so a failed encoding returns
    // above without reaching it.
    return stream.output.commit(error);
}

} // namespace host
