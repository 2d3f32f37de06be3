/*
 * Turns a browser's program operations into calls on the processor's controller, translating bank
 * names to numbers on the way in. Edits of the user bank go to the controller first, are then
 * written to the user bank file and, except for an overwrite in place, are reported to the
 * listener last. Selecting a program takes another path: a timestamped MIDI program change is
 * queued, so the controller may still report the old program when the call returns. Listener calls
 * go through one check that the listener is still alive.
 */
#include "ui/SXPluginProgramListViewModel.h"

#include <cctype>
#include <iostream>
#include <optional>
#include <vector>

#include "foundation/HostClock.h"
#include "plugin/MacroControllerBase.h"
#include "plugin/MidiMessage.h"
#include "plugin/SMSorvikPath.h"

namespace {

constexpr unsigned long kUserBank = 2;
constexpr unsigned long kNoBank = ~0ul;
constexpr size_t kExtensionLimit = 255; // the extension is formatted into 256 bytes

// Only the three bank names themselves name a bank.
unsigned long strictBank(const std::string& name) {
    // programBankNumber answers 0 for an unknown name, so the number is turned back into a name
    // and compared. "Factory2" gives 1 and comes back as "Factory2"; "Piano" gives 0, which reads
    // "Factory", and becomes kNoBank.
    const unsigned long bank = programBankNumber(name);
    return programBankName(bank) == name ? bank : kNoBank;
}

} // namespace

SXPluginProgramListViewModel::SXPluginProgramListViewModel(AUv3ProgramProcessor* processor)
    : processor_(processor) {}

SXPluginProgramListViewModel::~SXPluginProgramListViewModel() {
    listenerLife_.reset();
}

void SXPluginProgramListViewModel::setListener(IProgramListViewModelListener* listener) {
    listener_ = listener;
    // Calls use the raw pointer; the weak one only tells whether the listener still exists.
    // Passing null clears both.
    listenerLife_ = listener ? listener->getWeakListener() : std::weak_ptr<IProgramListViewModelListener>();
}

std::string SXPluginProgramListViewModel::getSorvikName() {
    return processor_->getName();
}

std::string SXPluginProgramListViewModel::getExportFileExtension() {
    // A processor named "Big Synth" gives "bigsynth_programs": only spaces are dropped. The cast
    // to unsigned char is needed because tolower is undefined for negative values other than EOF.
    std::string stem;
    for (const char c : processor_->getName())
        if (c != ' ')
            stem += char(std::tolower(static_cast<unsigned char>(c)));
    std::string extension = stem + "_programs";
    if (extension.size() > kExtensionLimit)
        extension.resize(kExtensionLimit);
    return extension;
}

std::string SXPluginProgramListViewModel::getCurrentProgramBank() {
    return programBankName(processor_->getController()->getProgram().bank);
}

uint64_t SXPluginProgramListViewModel::getCurrentProgramIndex() {
    return processor_->getController()->getProgram().program;
}

std::string SXPluginProgramListViewModel::getCurrentProgramName() {
    return processor_->getController()->getCurrentProgramName();
}

void SXPluginProgramListViewModel::updateCurrentProgramName(const std::string& name) {
    processor_->getController()->setProgramName(name);
}

uint64_t SXPluginProgramListViewModel::numProgramsInBank(const std::string& bank) {
    const unsigned long number = strictBank(bank);
    // An unknown bank counts as empty, which also lets hasProgramName answer false for it without
    // asking for any name.
    return number == kNoBank ? 0 : processor_->getController()->numPrograms(number);
}

std::string SXPluginProgramListViewModel::getProgramName(uint64_t index, const std::string& bank) {
    const unsigned long number = strictBank(bank);
    if (number == kNoBank)
        return {};
    return processor_->getController()->getProgramName({static_cast<unsigned long>(index), number});
}

void SXPluginProgramListViewModel::loadProgram(uint64_t index, const std::string& bank) {
    const unsigned long number = strictBank(bank);
    if (number != kNoBank)
        pushProgramChange_(static_cast<unsigned long>(index), number);
}

void SXPluginProgramListViewModel::saveProgramAs(const std::string& name) {
    auto* controller = processor_->getController();
    controller->setProgramName(name);
    controller->addProgramWithCurrentState(kUserBank);
    // The new program is taken to be the last of the bank: with 4 user programs before the call,
    // the count is now 5 and the index 4.
    const uint64_t added = controller->numPrograms(kUserBank) - 1;
    pushProgramChange_(static_cast<unsigned long>(added), kUserBank);
    saveUserProgramFile();
    notifyProgramAdded(&added, 1, "User");
}

bool SXPluginProgramListViewModel::hasProgramName(const std::string& bank, const std::string& name) {
    const uint64_t count = numProgramsInBank(bank);
    for (uint64_t i = 0; i < count; ++i)
        if (getProgramName(i, bank) == name)
            return true;
    return false;
}

void SXPluginProgramListViewModel::overwriteCurrentProgram() {
    auto* controller = processor_->getController();
    const velmar::pelk::MacroProgramIndex current = controller->getProgram();
    if (current.bank != kUserBank)
        return;
    const std::string name = controller->getCurrentProgramName();
    // A stored program is replaced only while the current name still matches it. If slot 2 holds
    // "Pad" and the current program was renamed "Pad Soft", the edit is saved as a new program and
    // "Pad" stays. The range test comes first so that getProgramName is not asked about an index
    // past the end.
    if (current.program < controller->numPrograms(kUserBank) && controller->getProgramName(current) == name) {
        controller->updateProgramWithCurrentState(current);
        pushProgramChange_(current.program, current.bank);
        saveUserProgramFile();
        // No listener call is made here: the number, order and names of the programs are
        // unchanged.
        return;
    }
    saveProgramAs(name);
}

void SXPluginProgramListViewModel::removeProgram(uint64_t index, const std::string& bank) {
    auto* controller = processor_->getController();
    const velmar::pelk::MacroProgramIndex target{static_cast<unsigned long>(index), programBankNumber(bank)};
    // The deleted program no longer exists as stored: the current state is left
    // without a program of its own (the hidden bank 3).
    if (controller->getProgram() == target)
        controller->setProgramIndex({target.program, 3});
    // The current index is compared before this call, because removal can change which program an
    // index refers to.
    controller->removeProgram(target);
    saveUserProgramFile();
    notifyProgramRemoved(&index, 1, bank);
}

void SXPluginProgramListViewModel::reorderProgram(uint64_t from, uint64_t to, const std::string& bank) {
    processor_->getController()->reorderProgram(programBankNumber(bank), static_cast<unsigned long>(from),
                                                static_cast<unsigned long>(to));
    saveUserProgramFile();
    notifyProgramReordered(from, to, bank);
}

bool SXPluginProgramListViewModel::isUserProgramsExportable() {
    return true;
}

void SXPluginProgramListViewModel::importUserProgramsFromPath(const std::string& path) {
    auto* controller = processor_->getController();
    // The counts before and after the read tell which programs are new, taking them to be
    // appended: 3 before and 5 after give the indices 3 and 4.
    const uint64_t before = controller->numPrograms(kUserBank);
    readImportFile(processor_, path, kUserBank);
    const uint64_t after = controller->numPrograms(kUserBank);
    saveUserProgramFile();
    std::vector<uint64_t> added;
    for (uint64_t i = before; i < after; ++i)
        added.push_back(i);
    // The bank is announced as renewed first, then the new indices. An import that adds nothing
    // still sends both, the second with a count of 0.
    notifyProgramBankRenewed("User");
    notifyProgramAdded(added.data(), added.size(), "User");
}

void SXPluginProgramListViewModel::exportUserProgramsToPath(const std::string& path) {
    writeExportFile(processor_, path, kUserBank);
}

IProgramListViewModelListener* SXPluginProgramListViewModel::liveListener_() const {
    return listener_ != nullptr && !listenerLife_.expired() ? listener_ : nullptr;
}

void SXPluginProgramListViewModel::notifyProgramAdded(const uint64_t* indices, uint64_t count,
                                                      const std::string& bank) {
    if (auto* listener = liveListener_())
        listener->onProgramAdded(this, indices, count, bank);
}

void SXPluginProgramListViewModel::notifyProgramRemoved(const uint64_t* indices, uint64_t count,
                                                        const std::string& bank) {
    if (auto* listener = liveListener_())
        listener->onProgramRemoved(this, indices, count, bank);
}

void SXPluginProgramListViewModel::notifyProgramReordered(uint64_t from, uint64_t to, const std::string& bank) {
    if (auto* listener = liveListener_())
        listener->onProgramReordered(this, from, to, bank);
}

void SXPluginProgramListViewModel::notifyProgramBankRenewed(const std::string& bank) {
    if (auto* listener = liveListener_())
        listener->onProgramBankRenewed(this, bank);
}

void SXPluginProgramListViewModel::notifyProgramChanged() {
    if (auto* listener = liveListener_())
        listener->onProgramChanged(this);
}

bool SXPluginProgramListViewModel::saveUserProgramFile() {
    const std::optional<std::string> path = SMSorvikPath::pathForKey(nsSorvikPath_UserProgram, getSorvikName());
    if (!path) {
        std::cerr << "program list: no folder for the user programs; the user bank is not saved\n";
        return false;
    }
    std::string file = *path;
    // The path is cut at its last "prog" and given this processor's extension instead: "user.prog"
    // becomes "user.bigsynth_programs". Without a "prog" it is used unchanged.
    if (const size_t at = file.rfind("prog"); at != std::string::npos)
        file = file.substr(0, at) + getExportFileExtension();
    return saveUserBankFile(processor_, file, kUserBank);
}

void SXPluginProgramListViewModel::pushProgramChange_(unsigned long index, unsigned long bank) {
    velmar::pelk::MidiMessage message =
        velmar::pelk::MidiMessage::programChange(1, static_cast<int>(bank), static_cast<int>(index));
    message.setTime(fnd::hostTime());
    processor_->getMidiRequests().push(message); // a full ring drops the change
}
