// Placeholder artwork generators. Each source file registers the images it draws; the
// artwork program runs every registered generator into one output folder, except those
// registered for their own extension only, which run when their name is asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Image.h"

namespace artwork {

// Draws into `folder`; returns false when an image could not be written.
using Generator = std::function<bool(const std::string& folder)>;

struct Entry {
    std::string name;
    Generator generate;
    bool ownExtensionOnly = false;
};

std::vector<Entry>& generators();

struct Registration {
    Registration(std::string name, Generator generate, bool ownExtensionOnly = false) {
        generators().push_back({std::move(name), std::move(generate), ownExtensionOnly});
    }
};

// Writes `image` as "<folder>/<name>[@2x].png"; false when it is null or cannot be written.
bool writeImage(const std::shared_ptr<ui::Image>& image, const std::string& folder, const std::string& name);

} // namespace artwork
