#include "padengine/PadFactorySamples.h"

#include <cstdio>
#include <filesystem>

#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::corvo {

namespace fs = std::filesystem;

void installPadFactorySamples(const std::string& instrument, const std::string& resources,
                              const std::string& factoryFolder) {
    if (instrument.empty() || resources.empty() || factoryFolder.empty())
        return;
    const fs::path source = fs::path(resources) / kFactorySampleFolder / instrument;
    const fs::path target = fs::path(factoryFolder) / instrument;
    std::error_code error;
    if (!fs::is_directory(source, error))
        return;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        const fs::path to = target / fs::relative(it->path(), source);
        // A file already there stays unless the bundle's copy is another size or newer.
        std::error_code ignored;
        if (fs::exists(to, ignored) && fs::file_size(to, ignored) == it->file_size() &&
            fs::last_write_time(to, ignored) >= it->last_write_time())
            continue;
        fs::create_directories(to.parent_path(), ignored);
        fs::remove(to, ignored);
        if (!SorvikPath::Utility::DuplicateFile(it->path().string(), to.string()))
            std::fprintf(stderr, "%s: cannot install the factory sample %s\n", instrument.c_str(),
                         to.string().c_str());
    }
}

} // namespace velmar::sorvik::plugin::corvo
