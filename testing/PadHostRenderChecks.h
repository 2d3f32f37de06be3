// What the pad instruments' host render tests check alike, on the helpers of
// PadHostRender.h: each pad note of the initial kit sounds, every factory program plays
// the pads (the instrument's own measure or the common one: finite, audible, within full
// scale), and every editor page draws a picture of its own while a missing page is refused.
// A test names its instrument and states only what is its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PadHostRender.h"
#include "host/ExtensionLoader.h"

namespace pad_host_render {

struct PadExtension {
    std::string host;       // the sorvik-host program
    std::string extensions; // the folder of built extensions
    std::string name;
    int pads = 16;

    int run(const TempDir& folder, const std::string& arguments, std::string& output) const {
        return runHost(host, extensions, folder, arguments, output);
    }
};

// A program change loads its samples in the background: the notes start this much later.
inline constexpr uint32_t kProgramLoadMs = 1500;

// The initial kit plays a hit above `minPeak`, within full scale, on each pad note from 36;
// the sound goes to `sound` for the instrument's own checks.
inline void checkEachPadNoteSounds(const PadExtension& e, float minPeak,
                                   std::vector<float>* sound = nullptr) {
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, e.pads, 0));
    std::string output;
    ASSERT_EQ(e.run(folder,
                    "render " + e.name + " --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                        quoted(folder / "pads.wav"),
                    output),
              0)
        << output;
    const std::vector<float> pads = readMono(folder / "pads.wav");
    for (int i = 0; i < e.pads; ++i) {
        const Level level = levelOf(pads, uint32_t(i) * kStepMs, uint32_t(i) * kStepMs + kNoteMs);
        EXPECT_GT(level.peak, minPeak) << "note " << 36 + i;
        EXPECT_LE(level.peak, 1.0f);
    }
    if (sound)
        *sound = pads;
}

// Renders the pad notes on every factory program (at least 32, following Init in bank 0)
// and hands each program's sound to `check`.
inline void forEveryFactoryProgram(const PadExtension& e,
                                   const std::function<void(int, const std::vector<float>&)>& check) {
    host::ExtensionLoader loader(e.extensions);
    std::string error;
    auto extension = loader.load(e.name, error);
    ASSERT_TRUE(extension) << error;
    int programs = 0;
    while (extension->selectProgram(0, uint64_t(1 + programs)))
        ++programs;
    extension.reset();
    ASSERT_GE(programs, 32);

    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, e.pads, kProgramLoadMs));
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(::testing::Message() << "program " << program);
        std::string output;
        ASSERT_EQ(e.run(folder,
                        "render " + e.name + " --midi " + quoted(folder / "pads.mid") +
                            " --rate 48000 --out " + quoted(folder / "p.wav") +
                            " --program 0:" + std::to_string(1 + program),
                        output),
                  0)
            << output;
        check(program, readMono(folder / "p.wav"));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Every factory program sounds on the pads: finite, audible and within full scale.
inline void checkEveryFactoryProgramSoundsOnThePads(const PadExtension& e) {
    forEveryFactoryProgram(e, [&](int, const std::vector<float>& sound) {
        const Level level = levelOf(sound, 0, kProgramLoadMs + uint32_t(e.pads) * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.02f);
        EXPECT_LE(level.peak, 1.0f);
    });
}

// Each of `pages` draws, each differently from the others; `missingPage` is refused, with
// `message` in its output when one is given.
inline void checkEditorPages(const PadExtension& e, const std::vector<std::string>& pages,
                             const std::string& missingPage, const std::string& message = {}) {
    TempDir folder;
    std::string failures;
    const auto pictures = drawPages(e.host, e.extensions, folder, e.name, pages, failures);
    EXPECT_TRUE(failures.empty()) << failures;
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t j = i + 1; j < pages.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << pages[i] << " and " << pages[j];
    std::string output;
    EXPECT_NE(e.run(folder,
                    "editor " + e.name + " --page " + missingPage + " --out " +
                        quoted(folder / (missingPage + ".png")),
                    output),
              0);
    if (!message.empty()) {
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

} // namespace pad_host_render
