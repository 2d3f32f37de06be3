// The user's two card libraries ("library.cards", "library2.cards") and the best bank
// ("preset_best.cards"): raw images of records as they are held in memory, read at
// start-up and written whole through a temporary file.

#include "CQ9Host.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/CNqtFile.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9NameText.h"
#include "app/Q9Preset.h"
#include "foundation/FileManager.h"
#include "tg/Q9SampleDirectory.h"

namespace velmar::q9app {

namespace {

constexpr size_t kLibraryCombis = 100, kLibraryProgs = 100, kLibraryKits = 40;
constexpr size_t kProgOffset = kLibraryCombis * sizeof(COMBI);
constexpr size_t kKitOffset = kProgOffset + kLibraryProgs * sizeof(PROG);
static_assert(kKitOffset + kLibraryKits * sizeof(DRUMKIT) == CQ9Host::kLibraryImageSize);
static_assert(CQ9Host::kBestImageSize == CQ9Host::kBestPrograms * sizeof(PROG));

// Library 1 is slots 37 and 38, library 2 slots 40 and 41; each library's records lie
// one after the other in the host's library banks.
constexpr size_t kLibraryBankItems = 2 * CQ9Host::kBankItems;
constexpr size_t kLibraryBankKits = 2 * CQ9Host::kBankKits;
static_assert(kLibraryBankItems == kLibraryCombis && kLibraryBankKits == kLibraryKits);

bool WholeFile(const std::string& path, void* bytes, size_t size) {
    ScopedNqtFile file;
    if (!file.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary))
        return false;
    std::vector<uint8_t> image;
    try {
        image.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (file.Read(image.data(), size) != size)
        return false;
    std::memcpy(bytes, image.data(), size);
    return true;
}

bool WriteFile(const std::string& path, const void* bytes, size_t size) {
    ScopedNqtFile file;
    if (path.empty() || !file.Open(path.c_str(), CNqtFile::kWrite | CNqtFile::kBinary))
        return false;
    return file.Write(bytes, size) == size && file.Close();
}

} // namespace

bool CQ9Host::LoadLibraryFile(const std::string& path, uint8_t* destination) {
    if (!destination)
        return false;
    if (path.empty() || !fnd::FileManager::defaultManager().fileExists(path)) {
        for (size_t i = 0; i < kLibraryCombis; ++i)
            std::memcpy(destination + i * sizeof(COMBI), &CQ9InitRecords::sm_mInitCombiParam, sizeof(COMBI));
        for (size_t i = 0; i < kLibraryProgs; ++i)
            std::memcpy(destination + kProgOffset + i * sizeof(PROG), &CQ9InitRecords::sm_mInitTgProgParam,
                        sizeof(PROG));
        for (size_t i = 0; i < kLibraryKits; ++i)
            std::memcpy(destination + kKitOffset + i * sizeof(DRUMKIT), &CQ9InitRecords::sm_mInitTgDrumkitParam,
                        sizeof(DRUMKIT));
        return true;
    }
    // A library that cannot be read whole is left as it was, without a report.
    return WholeFile(path, destination, kLibraryImageSize);
}

bool CQ9Host::SaveLibraryFile(const std::string& path, const uint8_t* source) {
    return source && WriteFile(path, source, kLibraryImageSize);
}

void CQ9Host::LoadLibrary(const std::string& path1, const std::string& path2) {
    if (!AllocateBanksDone_())
        return;
    std::vector<uint8_t> image;
    try {
        image.assign(kLibraryImageSize, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    const std::string* paths[2] = {&path1, &path2};
    for (size_t library = 0; library < 2; ++library) {
        // A library that cannot be read keeps what it holds; the image is never handed on
        // to the other library.
        if (!LoadLibraryFile(*paths[library], image.data()))
            continue;
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // Records equal to what the banks hold (the initial ones, without a library file)
        // leave banks that share them shared.
        m_LibraryCombi.Put(library * kLibraryBankItems, image.data(), kLibraryCombis);
        m_LibraryProg.Put(library * kLibraryBankItems, image.data() + kProgOffset, kLibraryProgs);
        m_LibraryDrumKit.Put(library * kLibraryBankKits, image.data() + kKitOffset, kLibraryKits);
    }
}

bool CQ9Host::SaveLibrary(const std::string& path1, const std::string& path2) {
    if (!AllocateBanksDone_())
        return false;
    std::vector<uint8_t> image;
    try {
        image.assign(kLibraryImageSize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::string* paths[2] = {&path1, &path2};
    bool ok = true;
    for (size_t library = 0; library < 2; ++library) {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            std::memcpy(image.data(), m_LibraryCombi.Read() + library * kLibraryBankItems, kProgOffset);
            std::memcpy(image.data() + kProgOffset, m_LibraryProg.Read() + library * kLibraryBankItems,
                        kKitOffset - kProgOffset);
            std::memcpy(image.data() + kKitOffset, m_LibraryDrumKit.Read() + library * kLibraryBankKits,
                        kLibraryImageSize - kKitOffset);
        }
        ok = SaveLibraryFile(*paths[library], image.data()) && ok;
    }
    return ok;
}

bool CQ9Host::SaveBest(const std::string& path) {
    if (!m_pBestProg)
        return false;
    const auto* factoryKit = m_pPreset ? reinterpret_cast<const DRUMKIT*>(m_pPreset->GetDrumKitPointer(0, 0)) : nullptr;
    // A multisound of bank 2 or more becomes the best bank's entry that stands for it; one
    // the table does not hold stays as it is.
    const auto toBestBank = [](uint8_t& bank, uint8_t& number) {
        if (bank < 2)
            return;
        for (uint8_t i = 0; i < 24; ++i)
            if (kBestBankMultisounds[i].bank == bank && kBestBankMultisounds[i].number == number) {
                bank = uint8_t(Q9SampleDirectory::kBestSlot), number = i;
                return;
            }
    };
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int n = 0; n < kBestPrograms; ++n) {
            PROG& prog = m_pBestProg[n];
            if (prog.oscMode == 2)
                continue;
            prog.drumKitBank = 0;
            prog.drumKitNumber = 0;
            if (factoryKit)
                prog.drumKit = *factoryKit;
            toBestBank(prog.osc1Bank, prog.osc1Number);
            toBestBank(prog.osc2Bank, prog.osc2Number);
        }
    }
    return WriteFile(path, m_pBestProg.get(), kBestImageSize);
}

} // namespace velmar::q9app
