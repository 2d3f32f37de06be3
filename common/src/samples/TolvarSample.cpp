#include "samples/TolvarSample.h"

#include "samples/CorvoCoreAudioReader.h"

namespace velmar::tarnvex {

TolvarSample::TolvarSample(const std::string& path, float seconds, bool async)
    : PCMSampleBase(path, seconds, kInitialRate),
      reader_(std::make_shared<sorvik::plugin::corvo::CorvoCoreAudioReader>(path)) {
    start_(async, [this] { setUp_(); });
}

TolvarSample::~TolvarSample() = default;

void TolvarSample::setUp_() {
    setUpFrom_(reader_);
}

} // namespace velmar::tarnvex
