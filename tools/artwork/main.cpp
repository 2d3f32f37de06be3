// Draws the placeholder images the toolkit's controls ask for into one folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ArtworkRegistry.h"

namespace artwork {

std::vector<Entry>& generators() {
    // Built on first use, so registrations in other source files find the list ready whatever
    // order their static objects are constructed in. That order also decides the order of the
    // entries.
    static std::vector<Entry> list;
    return list;
}

namespace {
// Keyed by the picture, which the table keeps alive so that no later picture takes its
// address (and its captions).
std::map<std::shared_ptr<ui::Image>, std::vector<PageCaption>>& describedCaptions() {
    static std::map<std::shared_ptr<ui::Image>, std::vector<PageCaption>> captions;
    return captions;
}
} // namespace

void describeCaptions(const std::shared_ptr<ui::Image>& image, std::vector<PageCaption> captions) {
    // A second call for the same picture replaces its captions. The call has to come before
    // writeImage(), which looks them up.
    if (image)
        describedCaptions()[image] = std::move(captions);
}

bool writeImage(const std::shared_ptr<ui::Image>& image, const std::string& folder, const std::string& name) {
    if (!image)
        return false;
    // The lookup goes by the picture's identity, not its pixels. The layout is written first and
    // without panels, under the plain name, so it replaces one that writeLayout() put there
    // earlier for that name.
    if (const auto it = describedCaptions().find(image); it != describedCaptions().end())
        if (!writeLayout({{}, it->second}, folder, name))
            return false;
    // Images drawn at 2x or 3x carry the scale in their file name, as the image loader expects.
    const int scale = static_cast<int>(image->scale());
    const std::string suffix = scale > 1 ? "@" + std::to_string(scale) + "x" : "";
    return image->writePNG(folder + "/" + name + suffix + ".png");
}

bool writeLayout(const PageLayout& layout, const std::string& folder, const std::string& name) {
    auto rect = [](const cg::Rect& r) {
        return nlohmann::json::array({r.minX(), r.minY(), r.width(), r.height()});
    };
    // Started as arrays so that a layout without panels or captions yields [] where a default json
    // value would print null.
    nlohmann::json panels = nlohmann::json::array(), captions = nlohmann::json::array();
    for (const auto& panel : layout.panels)
        panels.push_back(
            {{"name", panel.name}, {"frame", rect(panel.frame)}, {"header", rect(panel.header)}});
    for (const auto& caption : layout.captions)
        captions.push_back({{"text", caption.text},
                            {"frame", rect(caption.frame)},
                            {"size", caption.size},
                            {"weight", caption.weight},
                            {"align", caption.alignment == cg::TextAlignment::Left    ? "left"
                                      : caption.alignment == cg::TextAlignment::Right ? "right"
                                                                                      : "center"}});
    std::ofstream out(folder + "/" + name + ".layout.json");
    // The texts must be valid UTF-8, or dump() throws.
    out << nlohmann::json{{"panels", panels}, {"captions", captions}}.dump() << "\n";
    // A failed open leaves the stream in its fail state through the insertions, so this one test
    // reports it too.
    return bool(out);
}

} // namespace artwork

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artwork_gen <output folder> [generator...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Generators kept for their own extension run only when named.
    const std::set<std::string> named(argv + 2, argv + argc);
    std::error_code ec;
    // Returns false for a folder that already exists as well, so the error code is what tells
    // failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "artwork_gen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& entry : artwork::generators()) {
        // Names add generators and do not restrict the run: those not marked for their own
        // extension are drawn either way.
        if (entry.ownExtensionOnly && !named.count(entry.name))
            continue;
        // The first failing generator ends the run, and files written before it stay in the
        // folder.
        if (!entry.generate(folder)) {
            std::fprintf(stderr, "artwork_gen: %s images could not be written to %s\n", entry.name.c_str(),
                         folder.c_str());
            return 1;
        }
    }
    return 0;
}
