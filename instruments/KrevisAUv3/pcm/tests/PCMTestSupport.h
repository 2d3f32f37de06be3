// Helpers of the sample streaming tests: data files written with the bank writer, and
// driving an engine's control side until its worker has done what was asked.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "KrevisBankWriter.h"
#include "pcm/VirtualPCMEngine.h"

namespace pcmtest {

// A data file of one zone whose plain word at sample i is word(i); returns its path.
template <typename Word> std::string writeDataFile(const std::string& path, uint32_t samples, Word word) {
    velmar::pellux::PCM::ZoneSpec zone;
    zone.samples.resize(samples);
    for (uint32_t i = 0; i < samples; ++i)
        zone.samples[i] = word(i);
    velmar::pellux::PCM::KrevisBankWriter writer;
    writer.addMultisample({"Test", {zone}});
    velmar::pellux::PCM::KrevisBankWriter::writeFile(path, writer.sampleData());
    return path;
}

// Publishes and finishes completions until done() holds; false if it never does.
template <typename Done> bool pumpUntil(velmar::pellux::PCM::VirtualPCM::VirtualPCMEngine& engine, Done done) {
    for (int i = 0; i < 100000; ++i) {
        engine.publish();
        engine.flushCompletions();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

inline bool pumpUntilIdle(velmar::pellux::PCM::VirtualPCM::VirtualPCMEngine& engine) {
    return pumpUntil(engine, [&] { return engine.workerIdle(); });
}

} // namespace pcmtest
