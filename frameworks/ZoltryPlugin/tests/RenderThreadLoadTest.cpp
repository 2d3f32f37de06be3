// A program requested through the program parameter loads inside the render call from
// the images already in memory, without one heap allocation.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ZoltryLoadFixture.h"
#include "app/CQ9Vst.h"
#include "plugin/Q9Plugin.h"
#include "plugin/ZoltryHost.h"
#include "plugin/ZoltryParameter.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

} // namespace

// Every form of new and delete the program uses goes through malloc and free, and the
// plain forms count while counting is on.
namespace {

void* Allocate(std::size_t size) noexcept {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace zoltry_test;

TEST(ZoltryRenderThreadLoad, AProgramRequestLoadsInTheRenderCallWithoutAllocating) {
    CraftedHost images; // only for its images, written before the plug-in is made
    for (int n = 0; n < 8; ++n) {
        PROG p = NamedProgram(("Card " + std::to_string(n)).c_str());
        p.oscMode = uint8_t(n == 5 ? 2 : 0);
        images.images.CardProgram(0, n, p);
    }
    InstallPresetImages();
    velmar::q9plugin::Q9Plugin plugin(44100.0f);
    ASSERT_FALSE(plugin.getZoltryHost()->IsDspLocked());
    CQ9Host& host = *plugin.getProcessor()->getQ9Vst()->GetHost();
    images.images.Install(*host.GetPreset());
    // The counter sees an allocation.
    gCounting = true;
    delete new int(1);
    gCounting = false;
    ASSERT_EQ(gAllocations.load(), 1);
    Block block(64);
    for (int i = 0; i < 4; ++i)
        plugin.process2(block.data);
    for (const int n : {3, 5}) {
        block.Change(0, velmar::q9plugin::ZoltryParameter::RegulateProgramIndex(0, n), 0);
        gAllocations = 0;
        gCounting = true;
        plugin.process2(block.data);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << n;
        EXPECT_EQ(host.GetCurrentBank(0), 0);
        EXPECT_EQ(host.GetCurrentProgram(0), n);
        EXPECT_EQ(Name(host.GetTgData().prog[0].name), "Card " + std::to_string(n));
    }
}
