#include "padengine/CorvoPlugin.h"

#include "padengine/ExternalSampleFiles.h"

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
    listExternalSampleFiles(*engine_, *library_, files);
}

bool CorvoPlugin::existsExternalDependencies() const {
    std::vector<std::string> files;
    getListOfExternalFiles(&files);
    return !files.empty();
}

} // namespace velmar::sorvik::plugin::corvo
