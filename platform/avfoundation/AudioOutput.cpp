/*
 * Keeps the attached output behind a mutex; audioOutput() returns its own shared reference, so
 * detaching can't destroy an output still in use.
 */
#include "avfoundation/AudioOutput.h"

#include <mutex>

namespace av {

namespace {
std::mutex outputMutex;
std::shared_ptr<AudioOutput> currentOutput;
} // namespace

void setAudioOutput(std::shared_ptr<AudioOutput> output) {
    std::lock_guard lock(outputMutex);
    currentOutput = std::move(output);
}

std::shared_ptr<AudioOutput> audioOutput() {
    std::lock_guard lock(outputMutex);
    return currentOutput;
}

} // namespace av
