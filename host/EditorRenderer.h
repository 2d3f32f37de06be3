// Draws a loaded extension's editor, its program browser opened over the editor, or
// its modulation tab, as a host would show it in a view of a given size, and writes the picture as a PNG.
// The extension draws with its own copy of the platform layer (entry version 2, and
// version 3 for the other pages); the host only receives the pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/CommandLine.h"
#include "host/Extension.h"

namespace host {

struct EditorImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels; // premultiplied 0xAARRGGBB, row by row from the top

    uint32_t pixel(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

class EditorRenderer {
public:
    static constexpr uint32_t kMinimumSide = CommandLine::kMinimumEditorSide;
    static constexpr uint32_t kMaximumSide = CommandLine::kMaximumEditorSide;

    // Null with a one-line reason when the size is out of range, the extension's
    // entry predates the page or it has no editor.
    static std::optional<EditorImage> render(const Extension& extension, uint32_t width, uint32_t height,
                                             std::string& error, EditorPage page = EditorPage::Editor);
    static bool writePNG(const EditorImage& image, const std::string& path, std::string& error);
    // Whether the extension's entry offers drawing its editor at all.
    static bool drawsEditor(const Extension& extension);

    // Runs the extension's layout check on a page: the faults it found (empty when the page
    // passes), or null with a one-line reason when the page cannot be checked.
    static std::optional<std::vector<std::string>> check(const Extension& extension, uint32_t width, uint32_t height,
                                                         EditorPage page, std::string& error);
    // Whether two pictures show the same thing: of the same size, with fewer than one pixel
    // in 100 differing (a lamp, a caret or a small menu does not make a page of its own).
    static bool samePicture(const EditorImage& first, const EditorImage& second);
    // One line for each page that shows the same picture as an earlier one of the list.
    static std::vector<std::string> repeatedPages(const std::vector<std::pair<EditorPage, EditorImage>>& pages);
    // The page's name as the command line takes it.
    static const char* pageName(EditorPage page);
    // The pages the extension draws in a view of that size, in the command line's order,
    // and their names as one list ("editor, browser, page2").
    static std::vector<EditorPage> offeredPages(const Extension& extension, uint32_t width, uint32_t height);
    static std::string pageList(const std::vector<EditorPage>& pages);
};

} // namespace host
