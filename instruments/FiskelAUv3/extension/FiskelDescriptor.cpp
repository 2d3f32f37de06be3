#include "FiskelDescriptor.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "FiskelAUv3ViewController.h"
#include "FiskelTooltipProvider.h"
#include "foundation/Bundle.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace fiskel_extension {

namespace fs = std::filesystem;

void installFactorySamples(const std::string& resources, const std::string& factoryFolder) {
    const fs::path source = fs::path(resources) / kFactorySampleFolder / kInstrumentName;
    const fs::path target = fs::path(factoryFolder) / kInstrumentName;
    std::error_code error;
    if (resources.empty() || factoryFolder.empty() || !fs::is_directory(source, error))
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
            std::fprintf(stderr, "Fiskel: cannot install the factory sample %s\n", to.string().c_str());
    }
}

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        installFactorySamples(fnd::Bundle::main().resourcePath(),
                              SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<velmar::sorvik::plugin::corvo::CorvoPlugin>(kInstrumentName, kTimes, false,
                                                                            kMaximumSeconds);
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<FiskelTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<FiskelAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace fiskel_extension
