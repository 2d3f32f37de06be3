#include "padengine/CorvoPlugin.h"

#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::corvo {

CorvoPlugin::CorvoPlugin(const std::string& name, const Corvo::EGTimeSettings& times, bool backwardRange,
                         float seconds)
    : library_(std::make_unique<velmar::pelk::CorvoSampleLibrary>()),
      engine_(std::make_unique<Corvo>(44100.0f, seconds, times, 16, 1, backwardRange)) {
    library_->import(name);
    engine_->setSampleLibrary(library_.get());
}

// The engine (and with it the loader that reads the library) goes first.
CorvoPlugin::~CorvoPlugin() {
    engine_.reset();
}

void CorvoPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    if (engine_->process(data) && listener_)
        listener_->parametersUpdated();
}

void CorvoPlugin::getListOfExternalFiles(std::vector<std::string>* files) const {
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    for (int index = 0; index < engine_->numberOfParameters(); ++index) {
        if (!engine_->isIdParam(index))
            continue;
        const std::string path = library_->getSamplePath(engine_->getIdParameter(index));
        if (!path.empty() && SorvikPath::Utility::RemoveLastPathComponent(path) == documents && files)
            files->push_back(path);
    }
}

bool CorvoPlugin::existsExternalDependencies() const {
    std::vector<std::string> files;
    getListOfExternalFiles(&files);
    return !files.empty();
}

} // namespace velmar::sorvik::plugin::corvo
