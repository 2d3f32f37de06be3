// The drum machine's factory sounds: ten categories of synthesized hits, each sound a dry
// take (the hit) and an ambient take (the hit through a generated room), written as
// "Xandel/PCM/<NN Category>/<Sound>/<Sound> Dry.wav" and "... Amb.wav".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FactorySampleSet.h"
#include "PadSampleSynth.h"

namespace xandel_takes {

struct Sound {
    std::string category; // the folder, e.g. "01 Kick"
    std::string name;     // the sound's folder and the stem of its takes
    pad_samples::Hit hit;
    int character = 0;
};

std::vector<Sound> sounds();

// The takes' paths below the catalogue's root ("/01 Kick/Deep/Deep Dry.wav"), and their
// identifiers.
std::string dryPath(const Sound& sound);
std::string ambientPath(const Sound& sound);
uint64_t dryIdentifier(const Sound& sound);
uint64_t ambientIdentifier(const Sound& sound);

// The ambient take of a dry hit: early reflections and a diffuse tail, mostly room.
pad_samples::Mono roomTake(const pad_samples::Mono& dry, int character);

// Every take, with paths below the factory sample folder ("Xandel/PCM/...").
std::vector<pad_samples::FactorySample> takes();

} // namespace xandel_takes
