#include "padengine/PadFactorySamples.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/Bundle.h"
#include "plugin/SMSorvikPath.h"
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
        // Written under a name of this process's own, then renamed into place: an instance
        // starting meanwhile in another process reads the old file or the whole new one,
        // never a part.
        const fs::path part =
            to.parent_path() / ("." + to.filename().string() + "." + std::to_string(::getpid()) + ".part");
        fs::remove(part, ignored);
        bool installed = SorvikPath::Utility::DuplicateFile(it->path().string(), part.string());
        if (installed) {
            fs::rename(part, to, ignored);
            installed = !ignored;
        }
        if (!installed) {
            fs::remove(part, ignored);
            std::fprintf(stderr, "%s: cannot install the factory sample %s\n", instrument.c_str(),
                         to.string().c_str());
        }
    }
}

void installBundledFactorySamples(const std::string& instrument) {
    installPadFactorySamples(instrument, fnd::Bundle::main().resourcePath(),
                             SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
}

} // namespace velmar::sorvik::plugin::corvo
