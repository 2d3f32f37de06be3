#include "PalvioFactoryPrograms.h"

namespace palvio_resources {

namespace {

// Program rows used below.
enum Row : int {
    kMasterTune = 0,
    kVco1Wave = 1,
    kVco1Semi = 2,
    kVco1Level = 3,
    kVco2Tune = 4,
    kVco2Wave = 5,
    kVco2Semi = 6,
    kVco2Level = 7,
    kPortamento = 16,
    kDetune = 17,
    kPwmIntensity = 21,
    kPwWidth = 22,
    kNoise = 23,
    kCutoff = 24,
    kResonance = 25,
    kEgInt = 26,
    kKbdTrack = 27,
    kFilterA = 28,
    kFilterD = 29,
    kFilterS = 30,
    kFilterR = 31,
    kAmpA = 32,
    kAmpD = 33,
    kAmpS = 34,
    kAmpR = 35,
    kOscMod = 36,
    kOscModType = 37,
    kXModInt = 39,
    kMg1Wave = 43,
    kMg1Freq = 44,
    kMg2Freq = 50,
    kTrigger = 56,
    kKeyAssign = 58,
    kArpRange = 60,
    kArpMode = 61,
    kArpSwitch = 62,
    kPatch1Src = 64, // virtual patch 1, beside the panel's matrix
    kPatch1Dest = 72,
    kPatch1Int = 80,
    kPatchSrcA = 68, // the panel's matrix row A (virtual patch 5)
    kPatchDestA = 76,
    kPatchIntA = 84,
    kTotalVoices = 88,
    kUnisonVoices = 89,
    kUnisonDetune = 90,
    kUnisonSpread = 91,
    kAnalog = 92,
    kVolume = 94,
    kVco1Pcm = 97,
    kVco2Pcm = 98,
    kFilterType = 101,
};

// Effect slot parameters and the slot ids used below.
enum Fx : int { kFx1Type = 109, kFx1Edit1 = 111, kFx1Edit2 = 112, kFx2Type = 113, kFx2Edit1 = 115, kFx2Edit2 = 116 };
enum Slot : int {
    kBypass = 0,
    kEnsemble = 3,
    kChorus = 4,
    kPhaser = 5,
    kShortDelay = 12,
    kBpmDelay = 13,
    kRoomReverb = 14,
    kHallReverb = 15,
    kGateReverb = 16,
    kCompressor = 17,
    kDistortion = 20,
    kTalkMod = 29,
};
// Choices of the list rows used below.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kPcm = 4 };
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3 };
enum : int { kUnison = 1, kPoly = 3 };
enum : int { kSourceVcfEg = 14, kSourceMg1Bipolar = 88, kSourceMg2Bipolar = 124 };
enum : int { kDestPitch = 1, kDestCutoff = 17, kDestPanpot = 35 };

std::vector<FactoryProgram> build() {
    return {
        // A plain tone: one triangle oscillator, open filter, no drift and no effects.
        {"Pure Triangle",
         {{kVco1Wave, kTriangle}, {kVco2Level, 0}, {kAnalog, 0}, {kDetune, 0}, {kCutoff, 10}, {kAmpA, 0.2f},
          {kAmpR, 2}}},
        {"Warm Strings",
         {{kVco1Wave, kSaw},      {kVco2Wave, kSaw},      {kVco2Tune, 8},         {kVco2Level, 7},
          {kFilterType, kLpf24},  {kCutoff, 5.5f},        {kResonance, 1.5f},     {kEgInt, 1},
          {kFilterA, 4},          {kFilterD, 6},          {kFilterS, 6},          {kFilterR, 5},
          {kAmpA, 4.5f},          {kAmpD, 5},             {kAmpS, 9},             {kAmpR, 5.5f},
          {kFx1Type, kEnsemble},  {kFx1Edit1, 90},        {kFx1Edit2, 100},       {kFx2Type, kHallReverb},
          {kFx2Edit1, 90},        {kFx2Edit2, 70}}},
        {"Mono Sub Bass",
         {{kVco1Wave, kSaw},    {kVco2Wave, kPulse},  {kVco2Semi, -12},     {kVco2Level, 8},  {kKeyAssign, kUnison},
          {kTrigger, 1},        {kCutoff, 3.5f},      {kResonance, 3},      {kEgInt, 2.5f},   {kFilterA, 0},
          {kFilterD, 3},        {kFilterS, 2},        {kFilterR, 1},        {kAmpA, 0},       {kAmpD, 5},
          {kAmpS, 10},          {kAmpR, 1},           {kFx2Type, kCompressor}, {kFx2Edit1, 80}, {kFx2Edit2, 20}}},
        {"Sync Lead",
         {{kVco1Wave, kSaw},      {kVco2Wave, kSaw},      {kVco2Semi, 7},       {kVco2Level, 8},
          {kOscMod, 1},           {kOscModType, 2},       {kXModInt, 3},        {kKeyAssign, kUnison},
          {kPortamento, 2},       {kCutoff, 7},           {kResonance, 2},      {kEgInt, 1.5f},
          {kFilterD, 4},          {kFilterS, 5},          {kAmpA, 0},           {kAmpS, 10},
          {kAmpR, 2},             {kPatchSrcA, kSourceMg1Bipolar}, {kPatchDestA, kDestPitch}, {kPatchIntA, 0.6f},
          {kMg1Freq, 5.5f},       {kFx1Type, kDistortion}, {kFx1Edit1, 50},     {kFx1Edit2, 90},
          {kFx2Type, kBpmDelay},  {kFx2Edit1, 64},        {kFx2Edit2, 60}}},
        {"Arp Pluck",
         {{kVco1Wave, kSaw},     {kVco2Wave, kPwm},        {kVco2Level, 5},   {kArpSwitch, 1},
          {kArpMode, 2},         {kArpRange, 1},           {kCutoff, 3},      {kResonance, 4},
          {kEgInt, 4},           {kFilterA, 0},            {kFilterD, 2.5f},  {kFilterS, 0},
          {kFilterR, 2},         {kAmpA, 0},               {kAmpD, 3},        {kAmpS, 0},
          {kAmpR, 2.5f},         {kFx1Type, kShortDelay},  {kFx1Edit1, 70},   {kFx1Edit2, 50},
          {kFx2Type, kRoomReverb}, {kFx2Edit1, 60},        {kFx2Edit2, 60}}},
        // Sampled keys: the plucked multisound with a sine underneath.
        {"PCM Keys",
         {{kVco1Wave, kPcm},     {kVco1Pcm, kPluck},  {kVco1Level, 9},  {kVco2Wave, kPcm},   {kVco2Pcm, kSine},
          {kVco2Semi, -12},      {kVco2Level, 3},     {kCutoff, 8},     {kKbdTrack, 0.5f},   {kAmpA, 0},
          {kAmpD, 7},            {kAmpS, 3},          {kAmpR, 4},       {kFx1Type, kChorus}, {kFx1Edit1, 40},
          {kFx1Edit2, 50},       {kFx2Type, kRoomReverb}, {kFx2Edit1, 70}, {kFx2Edit2, 50}}},
        {"Unison Brass",
         {{kVco1Wave, kSaw},      {kVco2Wave, kSaw},     {kVco2Tune, -6},       {kTotalVoices, 32},
          {kUnisonVoices, 4},     {kUnisonDetune, 3},    {kUnisonSpread, 8},    {kCutoff, 4},
          {kResonance, 1},        {kEgInt, 3},           {kFilterA, 2},         {kFilterD, 5},
          {kFilterS, 5},          {kAmpA, 1},            {kAmpS, 9},            {kAmpR, 3},
          {kFx2Type, kHallReverb}, {kFx2Edit1, 70},      {kFx2Edit2, 50}}},
        // Effects showcase: filtered noise swept by a slow LFO through the talking filter.
        {"Noise Sweep FX",
         {{kVco1Level, 0},        {kVco2Level, 0},       {kNoise, 8},          {kFilterType, kBpf},
          {kCutoff, 5},           {kResonance, 6},       {kPatchSrcA, kSourceMg2Bipolar}, {kPatchDestA, kDestCutoff},
          {kPatchIntA, 6},        {kMg2Freq, 2},         {kAmpA, 3},           {kAmpR, 6},
          {kFx1Type, kTalkMod},   {kFx1Edit1, 60},       {kFx1Edit2, 40},      {kFx2Type, kGateReverb},
          {kFx2Edit1, 80},        {kFx2Edit2, 80}}},
        {"Phase Bells",
         {{kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 19},       {kVco2Level, 5},
          {kOscMod, 1},           {kOscModType, 3},       {kXModInt, 5},         {kCutoff, 9},
          {kAmpA, 0},             {kAmpD, 7},             {kAmpS, 0},            {kAmpR, 6},
          {kPatch1Src, kSourceVcfEg}, {kPatch1Dest, kDestPanpot}, {kPatch1Int, 4},
          {kFx1Type, kPhaser},    {kFx1Edit1, 30},        {kFx1Edit2, 80},       {kFx2Type, kHallReverb},
          {kFx2Edit1, 100},       {kFx2Edit2, 70}}},
    };
}

} // namespace

const std::vector<FactoryProgram>& palvioFactoryPrograms() {
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace palvio_resources
