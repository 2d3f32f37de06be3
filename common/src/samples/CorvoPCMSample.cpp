/*
 * Picks the reader by the file's extension and hands it to the base class, which does the loading.
 */
#include "samples/CorvoPCMSample.h"

#include "plugin/SorvikPath.h"
#include "samples/CorvoCoreAudioReader.h"
#include "samples/CorvoCrvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

CorvoPCMSample::CorvoPCMSample(const std::string& path, float seconds, bool async)
    : PCMSampleBase(path, seconds, 44100.0f) {
    if (SorvikPath::Utility::GetPathExtension(path) == "crvo")
        reader_ = std::make_shared<CorvoCrvoAudioReader>(path);
    else
        reader_ = std::make_shared<CorvoCoreAudioReader>(path);
    // Comes last because a background load may begin at once, and setUp_() needs reader_ to be
    // set.
    start_(async, [this] { setUp_(); });
}

CorvoPCMSample::~CorvoPCMSample() = default;

void CorvoPCMSample::setUp_() {
    setUpFrom_(reader_);
}

} // namespace velmar::sorvik::plugin::corvo
