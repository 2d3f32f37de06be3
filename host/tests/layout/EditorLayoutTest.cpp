// The layout check on every page of every built extension: each page the host offers
// passes the extension's layout check (no overlapping controls, each inside its panel
// and the window, every caption fitting its frame) and draws a picture of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audiounit/ExtensionEntry.h"
#include "host/EditorRenderer.h"
#include "host/ExtensionLoader.h"

#if defined(__SANITIZE_ADDRESS__)
// The extensions draw text through fontconfig, whose process-lifetime caches the leak
// checker cannot follow (as in sorvik-host).
extern "C" const char* __lsan_default_suppressions() {
    // The media libraries, loaded on the first decode of a file the plain reader does not
    // take, bring a transport library that allocates once when loaded and keeps it.
    return "leak:libfontconfig\nleak:libsrt\n";
}
#endif

namespace {

using host::EditorImage;
using host::EditorPage;
using host::EditorRenderer;

constexpr uint32_t kWidth = 802, kHeight = 468; // the host's default editor size

const EditorPage kPages[] = {
    EditorPage::Editor, EditorPage::Browser,  EditorPage::Mod,      EditorPage::Arp,    EditorPage::Effect,
    EditorPage::Marker, EditorPage::Import,   EditorPage::Files,    EditorPage::Second, EditorPage::Info,
    EditorPage::Third,  EditorPage::Fourth,   EditorPage::Fifth,    EditorPage::Sixth,  EditorPage::Seventh,
    EditorPage::Eighth, EditorPage::Keyboard, EditorPage::Patterns, EditorPage::Amps,   EditorPage::Sounds};

bool captionFault(const std::string& fault) {
    return fault.find("has no caption inside or next to it") != std::string::npos ||
           fault.find(" both read '") != std::string::npos;
}

std::vector<std::string> builtExtensions() {
    std::vector<std::string> names;
    for (const auto& info : host::ExtensionLoader(EXTENSIONS_DIR).available())
        names.push_back(info.name);
    return names;
}

EditorImage picture(uint32_t shade) {
    EditorImage image;
    image.width = 40;
    image.height = 30;
    image.pixels.assign(size_t(40) * 30, shade);
    return image;
}

class EveryEditorPage : public testing::TestWithParam<std::string> {};

TEST_P(EveryEditorPage, PassesTheLayoutCheckAndDrawsAPictureOfItsOwn) {
    const host::ExtensionLoader loader{EXTENSIONS_DIR};
    std::string error;
    const auto extension = loader.load(GetParam(), error);
    ASSERT_TRUE(extension) << error;
    // An extension whose editor is not built yet offers no drawing at all.
    const SorvikExtensionInterface* entry = extension->interface();
    if (entry && !entry->drawEditor && !(entry->version >= 3 && entry->drawPage))
        GTEST_SKIP() << GetParam() << " has no editor yet";
    std::vector<std::pair<EditorPage, EditorImage>> drawn;
    for (const EditorPage page : kPages) {
        const auto image = EditorRenderer::render(*extension, kWidth, kHeight, error, page);
        const auto faults = EditorRenderer::check(*extension, kWidth, kHeight, page, error);
        // A page the extension does not offer is neither drawn nor checked.
        ASSERT_EQ(bool(image), bool(faults)) << EditorRenderer::pageName(page) << ": " << error;
        if (!image)
            continue;
        for (const auto& fault : *faults) {
            // The host's test extension draws bare knobs on a plain view: it has no panels
            // and no captions.
            if (GetParam() == "TestSynth" && fault.find("describe no panels") != std::string::npos)
                continue;
            if (GetParam() == "TestSynth" && captionFault(fault))
                continue;
            ADD_FAILURE() << GetParam() << " " << EditorRenderer::pageName(page) << ": " << fault;
        }
        drawn.emplace_back(page, *image);
    }
    EXPECT_FALSE(drawn.empty()) << GetParam() << " draws no page";
    for (const auto& fault : EditorRenderer::repeatedPages(drawn))
        ADD_FAILURE() << GetParam() << ": " << fault;
}

INSTANTIATE_TEST_SUITE_P(BuiltExtensions, EveryEditorPage, testing::ValuesIn(builtExtensions()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(RepeatedPages, APageDrawingAnEarlierPagesPictureIsNamed) {
    // A small menu open over the editor (ten pixels in 1200) is no page of its own.
    EditorImage lamp = picture(0xff202020);
    for (size_t i = 0; i < 10; ++i)
        lamp.pixels[7 + i] = 0xffff0000;
    const std::vector<std::pair<EditorPage, EditorImage>> pages = {{EditorPage::Editor, picture(0xff202020)},
                                                                   {EditorPage::Mod, picture(0xff808080)},
                                                                   {EditorPage::Effect, lamp}};
    const auto faults = EditorRenderer::repeatedPages(pages);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "the effect page draws the same picture as the editor page");
    EXPECT_TRUE(EditorRenderer::repeatedPages({pages[0], pages[1]}).empty());
}

} // namespace
