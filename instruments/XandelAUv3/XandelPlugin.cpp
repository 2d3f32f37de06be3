#include "XandelAUv3/XandelPlugin.h"

#include "padengine/ExternalSampleFiles.h"

namespace velmar::sorvik::plugin::xandel {

XandelPlugin::XandelPlugin(const std::string& name, const Xandel::EGTimeSettings& times, float seconds)
    : library_(std::make_unique<velmar::pelk::XandelSampleLibrary>()),
      engine_(std::make_unique<Xandel>(44100.0f, seconds, times, 20, 1)) {
    library_->import(name);
    engine_->setSampleLibrary(library_.get());
}

// The engine (and with it the loader that reads the library) goes first.
XandelPlugin::~XandelPlugin() {
    engine_.reset();
}

void XandelPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    if (engine_->process(data) && listener_)
        listener_->parametersUpdated();
}

void XandelPlugin::getListOfExternalFiles(std::vector<std::string>* files) const {
    listExternalSampleFiles(*engine_, *library_, files);
}

bool XandelPlugin::existsExternalDependencies() const {
    std::vector<std::string> files;
    getListOfExternalFiles(&files);
    return !files.empty();
}

} // namespace velmar::sorvik::plugin::xandel
