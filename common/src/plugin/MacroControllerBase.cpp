/*
 * Holds macro controls, their targets and a fixed number of program banks, and moves values
 * between live controls, stored programs and serialized chunks. Edits go to banks_ and are then
 * published to renderBanks_, from which enqueueProgramChange takes a program. The current
 * program's index and texts live apart in current_, so an edit that shifts programs has to correct
 * the index there. A bank must hold as many parameters as there are controls, which conformBank_
 * restores before programs are stored or measured. A macro chunk is parsed into a separate object
 * and taken over once its checks have passed.
 */
#include "plugin/MacroControllerBase.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/SorvikPath.h"

#include <algorithm>
#include <iostream>

namespace velmar::pelk {

namespace {

constexpr uint32_t kVersion200 = 0x200;
constexpr uint32_t kVersion300 = 0x300;
constexpr uint32_t kVersion400 = 0x400;
constexpr uint32_t kVersion500 = 0x500;

// Returns false so that a parse step can refuse in one statement. The message holds because
// parseMacroChunk_ fills the chunk object it is given and leaves controls_, banks_ and current_
// alone.
bool refuseMacroChunk(const char* reason) {
    std::cerr << "macro controller: macro chunk refused: " << reason
              << "; the controller is left as it was\n";
    return false;
}

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    // The end of the scope writes false, not the earlier value, so two scopes on the same flag
    // must not be nested.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    bool& flag_;
};

} // namespace

// A macro chunk read and checked whole, ready to be taken over.
struct MacroControllerBase::MacroChunk {
    uint32_t version = 0;
    unsigned long count = 0; // N: parameters the chunk's programs and values hold
    // True for version 0x200 or when the caller asks for new controls. Otherwise controls, targets
    // and programs stay empty, and just the values and the current-program record are taken over.
    bool rebuild = false;
    std::vector<std::unique_ptr<MacroParameterControl>> controls;
    std::vector<std::unique_ptr<MacroParameterControlTarget>> targets;
    std::unique_ptr<MacroProgramDatabase> programs; // null when the chunk holds none
    // Resized to count entries; the identifiers are read for version 0x500 and keep their initial
    // value for older ones.
    std::vector<MacroRenderBanks::Entry> values;
    // Stays false for version 0x200, whose header has no name, creator or program number.
    bool hasCurrent = false;
    MacroCurrentProgram::Record current;
};

// renderBanks_ and banks_ get the same number of banks, so a number checked against banks_ also
// fits the published side.
MacroControllerBase::MacroControllerBase(unsigned long numberOfBanks) : renderBanks_(numberOfBanks) {
    banks_.reserve(numberOfBanks);
    for (unsigned long b = 0; b < numberOfBanks; ++b)
        banks_.push_back(std::make_unique<MacroProgramDatabase>(this));
}

// Clears without notice: parametersChanged is virtual, and the derived part is already gone when
// this runs.
MacroControllerBase::~MacroControllerBase() {
    clearControls_(false);
}

MacroProgramIndex MacroControllerBase::getProgram() const {
    return current_.read().index;
}

// Changes the index alone: the record is read, altered and written back so that name, creator and
// time stay, and no parameter value is applied.
void MacroControllerBase::setProgramIndex(MacroProgramIndex index) {
    auto record = current_.read();
    record.index = index;
    current_.write(record);
}

std::string MacroControllerBase::getCurrentProgramName() const {
    return MacroCurrentProgram::Record::text(current_.read().name);
}

void MacroControllerBase::setProgramName(const std::string& name) {
    auto record = current_.read();
    MacroCurrentProgram::Record::setText(record.name, name);
    current_.write(record);
}

std::string MacroControllerBase::getCurrentProgramCreator() const {
    return MacroCurrentProgram::Record::text(current_.read().creator);
}

int32_t MacroControllerBase::getCurrentModifiedTime() const {
    return current_.read().modifiedTime;
}

const MacroProgramDatabase* MacroControllerBase::getBank(unsigned long bank) const {
    return bank < banks_.size() ? banks_[bank].get() : nullptr;
}

unsigned long MacroControllerBase::numPrograms(unsigned long bank) const {
    return bank < banks_.size() ? banks_[bank]->numPrograms() : 0;
}

std::string MacroControllerBase::getProgramName(MacroProgramIndex index) const {
    return index.bank < banks_.size() ? banks_[index.bank]->getProgramName(index.program) : std::string();
}

// Program changes read renderBanks_, not banks_, so an edit to a database stays unseen by them
// until this is called.
void MacroControllerBase::publishBank_(unsigned long bank) {
    renderBanks_.publish(bank, *banks_[bank]);
}

// Brings a bank to the number of controls. With 3 stored parameters and 5 controls, parameters 3
// and 4 take their defaults; with 5 stored and 3 controls the loop does not run. The bank number
// is not checked here, so callers must do it.
void MacroControllerBase::conformBank_(unsigned long bank) {
    MacroProgramDatabase& database = *banks_[bank];
    const unsigned long count = numParameters();
    const unsigned long before = database.getParameterCount();
    if (before == count)
        return;
    database.resetParameterCount(count);
    // Only the parameters this bank lacked take their defaults; what its
    // programs stored stays.
    for (unsigned long i = before; i < count; ++i)
        database.resetProgramParameter(i, getDefaultParameter(i));
    publishBank_(bank);
}

void MacroControllerBase::conformBanks_() {
    for (unsigned long b = 0; b < banks_.size(); ++b)
        conformBank_(b);
}

bool MacroControllerBase::addProgramWithCurrentState(unsigned long bank) {
    if (bank >= banks_.size())
        return false;
    // Conformed first, so the database already has the controls' parameter count when it stores
    // the new program.
    conformBank_(bank);
    banks_[bank]->addProgramWithCurrentState();
    publishBank_(bank);
    return true;
}

bool MacroControllerBase::updateProgramWithCurrentState(MacroProgramIndex index) {
    if (index.bank >= banks_.size() || index.program >= banks_[index.bank]->numPrograms())
        return false;
    conformBank_(index.bank);
    banks_[index.bank]->updateProgramWithCurrentState(index.program);
    publishBank_(index.bank);
    return true;
}

// Keeps the current index on the same program when an earlier one goes: with program 5 current,
// removing 2 makes it 4. Removing 5 itself also gives 4, and index 0 stays 0 so that the unsigned
// number cannot wrap.
bool MacroControllerBase::removeProgram(MacroProgramIndex index) {
    if (index.bank >= banks_.size() || index.program >= banks_[index.bank]->numPrograms())
        return false;
    banks_[index.bank]->removeProgram(index.program);
    publishBank_(index.bank);
    auto record = current_.read();
    if (record.index.bank == index.bank && index.program <= record.index.program) {
        if (record.index.program > 0)
            --record.index.program;
        current_.write(record);
    }
    return true;
}

// Moves one program and lets the current index follow. Moving 1 to 4 shifts programs 2 to 4 down,
// so a current 3 becomes 2; moving 4 to 1 shifts 1 to 3 up, so a current 2 becomes 3. A current
// index outside the moved range is left alone.
bool MacroControllerBase::reorderProgram(unsigned long bank, unsigned long from, unsigned long to) {
    if (bank >= banks_.size() || from == to)
        return false;
    const unsigned long count = banks_[bank]->numPrograms();
    if (from >= count || to >= count)
        return false;
    banks_[bank]->reorderProgram(from, to);
    publishBank_(bank);
    auto record = current_.read();
    if (record.index.bank != bank)
        return true;
    // Refers into the local copy of the record, so a changed number reaches current_ through the
    // write below.
    unsigned long& p = record.index.program;
    if (p == from)
        p = to;
    else if (from < to && from < p && p <= to)
        --p;
    else if (to < from && to <= p && p < from)
        ++p;
    else
        return true;
    current_.write(record);
    return true;
}

void MacroControllerBase::resizePrograms(unsigned long bank) {
    if (bank < banks_.size())
        conformBank_(bank);
}

// Conforms the bank before measuring. writeProgramBlock is const and cannot do so, which is why
// the size should be asked for first and the bank left unchanged until the block is written.
unsigned long MacroControllerBase::getProgramChunkSize(unsigned long bank) {
    if (bank >= banks_.size())
        return 0;
    conformBank_(bank);
    return banks_[bank]->getProgramChunkSize();
}

// No size is passed, so the buffer must have room for what getProgramChunkSize returned for this
// bank. A null buffer or an unknown bank writes nothing.
void MacroControllerBase::writeProgramBlock(unsigned long bank, void* out) const {
    if (bank < banks_.size() && out)
        banks_[bank]->writeBlock(out);
}

bool MacroControllerBase::loadProgramChunk(unsigned long bank, const void* chunk, unsigned long count,
                                           unsigned long size, bool keep) {
    if (bank >= banks_.size()) {
        std::cerr << "macro controller: program chunk for bank " << bank << " refused: no such bank\n";
        return false;
    }
    if (!banks_[bank]->load(chunk, size, count, keep))
        return false;
    // Published before conforming, because conformBank_ returns without publishing when the loaded
    // programs already have the right parameter count.
    publishBank_(bank);
    conformBanks_();
    return true;
}

// Reads a file of version, parameter count and chunk size followed by a program chunk, and hands
// that chunk to loadProgramChunk after checking its length and whether it fits this instrument. A
// missing or empty file gives false without a message.
bool MacroControllerBase::loadProgramFile(const std::string& path, unsigned long bank) {
    if (path.empty() || !SorvikPath::Utility::FileExistsAtPath(path))
        return false;
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(path);
    if (bytes.empty())
        return false;
    ByteReader reader(bytes.data(), bytes.size());
    uint32_t version = 0, chunkSize = 0;
    int32_t count = 0;
    reader.readU32(version);
    reader.readI32(count);
    reader.readU32(chunkSize);
    // Twelve header bytes are read above; the chunk starts at 20 for versions after 0x300 and at
    // 16 otherwise. The size is compared with the start before the subtraction, which would wrap
    // on a shorter file. A 100-byte file of version 0x400 can thus hold a chunk of at most 80
    // bytes.
    const size_t start = version > kVersion300 ? 20 : 16;
    if (!reader.ok() || count < 0 || bytes.size() < start || bytes.size() - start < chunkSize) {
        std::cerr << "macro controller: program file \"" << path
                  << "\" refused: shorter than its header says; bank " << bank << " is left as it was\n";
        return false;
    }
    if (const std::string reason =
            foreignBankReason(bytes.data() + start, chunkSize, static_cast<unsigned long>(count));
        !reason.empty()) {
        std::cerr << "macro controller: program file \"" << path
                  << "\" refused: it holds another instrument's programs (" << reason << "); bank " << bank
                  << " is left as it was\n";
        return false;
    }
    return loadProgramChunk(bank, bytes.data() + start, static_cast<unsigned long>(count), chunkSize, false);
}

// True as soon as a live control or a stored program in some bank has a nonzero identifier.
// foreignBankReason takes that as a sign that this instrument can use programs with identifiers.
bool MacroControllerBase::takesIdentifiers_() const {
    for (const auto& control : controls_)
        if (control->getIdParameter() != 0)
            return true;
    for (const auto& database : banks_) {
        for (unsigned long p = 0; p < database->numPrograms(); ++p) {
            unsigned long size = 0;
            const uint8_t* entries = database->getParamChunk(p, size);
            ByteReader reader(entries, size);
            // Steps over the four-byte value to reach the identifier; a rest shorter than one
            // entry is not read.
            for (; reader.remaining() >= MacroProgram::kEntrySize;) {
                uint64_t id = 0;
                reader.skip(4);
                reader.readU64(id);
                if (id != 0)
                    return true;
            }
        }
    }
    return false;
}

// Returns why a program chunk belongs to another instrument, or an empty text when nothing speaks
// against it. A chunk that ends early also gives an empty text, so emptiness does not mean the
// chunk is readable; that is left to the database's load.
std::string MacroControllerBase::foreignBankReason(const void* chunk, unsigned long size,
                                                   unsigned long count) const {
    if (count > numParameters())
        return "its programs hold " + std::to_string(count) + " parameters and this instrument has " +
               std::to_string(numParameters());
    // Only the current layout stores identifiers.
    ByteReader reader(chunk, size);
    uint32_t version = 0;
    int32_t programs = 0;
    // takesIdentifiers_ comes last because it may walk through the stored programs of each bank,
    // which is needless when the cheaper tests already decide.
    if (!reader.readU32(version) || !reader.readI32(programs) || version != kVersion400 || programs <= 0 ||
        takesIdentifiers_())
        return {};
    for (int32_t p = 0; p < programs; ++p) {
        if (!reader.skip(MacroProgram::kHeaderSize))
            return {};
        for (unsigned long i = 0; i < count; ++i) {
            uint64_t id = 0;
            if (!reader.skip(4) || !reader.readU64(id))
                return {};
            if (id != 0)
                return "its programs name samples and this instrument plays none";
        }
    }
    return {};
}

// Checks the header and section lengths first, then builds controls and programs if asked, then
// reads values and texts. Results go to the chunk object, so a return of false at any step leaves
// the live controls in place.
bool MacroControllerBase::parseMacroChunk_(const uint8_t* data, size_t size, bool createControls,
                                           MacroChunk& chunk) {
    ByteReader header(data, size);
    uint32_t version = 0;
    if (!header.readU32(version))
        return refuseMacroChunk("shorter than its version");
    if (version != kVersion200 && version != kVersion300 && version != kVersion400 &&
        version != kVersion500) {
        std::cerr << "macro controller: macro chunk of unknown version 0x" << std::hex << version << std::dec
                  << " ignored\n";
        return false;
    }
    int32_t count = 0, modifiedTime = 0, program = 0, bank = 0;
    uint32_t controlsSize = 0, programsSize = 0, valuesSize = 0, nameLength = 0, creatorLength = 0;
    header.readI32(count);
    header.readU32(controlsSize);
    header.readU32(programsSize);
    header.skip(4);
    // The header takes 24 bytes for version 0x200, 44 for 0x300 and 48 for 0x400 and 0x500. The
    // reader must stand exactly at its end, since its position becomes the start of the controls
    // section.
    if (version == kVersion200) {
        header.skip(4);
    } else {
        header.readU32(valuesSize);
        if (version >= kVersion400)
            header.skip(4);
        header.readU32(nameLength);
        header.readU32(creatorLength);
        header.readI32(modifiedTime);
        header.readI32(program);
        header.readI32(bank);
    }
    if (!header.ok())
        return refuseMacroChunk("shorter than its header");
    if (count < 0)
        return refuseMacroChunk("negative parameter count");

    // Version 0x500 stores a four-byte float and an eight-byte identifier per parameter, older
    // ones just the float. The product is formed in 64 bits, as the largest count times 12 does
    // not fit into 32.
    const uint64_t entrySize = version == kVersion500 ? 12 : 4;
    const uint64_t valuesLength = uint64_t(count) * entrySize;
    if (version != kVersion200 && valuesSize < valuesLength)
        return refuseMacroChunk("the values section is smaller than its parameter count");
    const uint64_t controlsAt = header.position();
    const uint64_t programsAt = controlsAt + controlsSize;
    const uint64_t valuesAt = programsAt + programsSize;
    // Sums 32-bit sizes in 64 bits, so large sizes cannot wrap past the check below. For version
    // 0x500 with 100 bytes of controls, 200 of programs, 24 of values and texts of 5 and 3, the
    // sections start at 48, 148 and 348 and the chunk needs 380 bytes. Surplus bytes are accepted.
    const uint64_t end =
        version == kVersion200 ? valuesAt + valuesLength : valuesAt + valuesSize + nameLength + creatorLength;
    if (end > size)
        return refuseMacroChunk("shorter than its sections");

    chunk.version = version;
    chunk.count = static_cast<unsigned long>(count);
    chunk.rebuild = version == kVersion200 || createControls;

    if (chunk.rebuild) {
        ByteReader controls(data + controlsAt, controlsSize);
        uint32_t controlCount = 0;
        // Each control has a four-byte size in the table, so a count above a quarter of the
        // remaining bytes cannot be true. Checking it here keeps a damaged count from causing a
        // huge allocation in the next step.
        if (!controls.readU32(controlCount) || controlCount > controls.remaining() / 4)
            return refuseMacroChunk("the controls section is shorter than its count");
        std::vector<uint32_t> sizes(controlCount);
        for (auto& s : sizes)
            controls.readU32(s);
        // Change reports that arrive while these controls are built are ignored by
        // macroParameterControlChanged, as the controls are not yet part of controls_. The flag is
        // also cleared on the early returns below.
        FlagScope building(buildingControls_);
        for (uint32_t i = 0; i < controlCount; ++i) {
            const uint8_t* controlData = nullptr;
            if (!controls.readView(controlData, sizes[i]))
                return refuseMacroChunk("a control runs past the controls section");
            auto target = createControlTarget();
            auto control = std::make_unique<MacroParameterControl>(target.get(), this);
            // An empty control chunk gives a control without curves.
            if (sizes[i] > 0 && !control->setChunk(controlData, sizes[i]))
                return refuseMacroChunk("a control is unreadable");
            chunk.targets.push_back(std::move(target));
            chunk.controls.push_back(std::move(control));
        }
        // The new database is loaded with the chunk's own parameter count; matching it to the
        // controls is done after the takeover, by conformBanks_.
        if (programsSize > 0) {
            chunk.programs = std::make_unique<MacroProgramDatabase>(this);
            if (!chunk.programs->load(data + programsAt, programsSize, chunk.count, false))
                return refuseMacroChunk("its program chunk is unreadable");
        }
    }

    // Limited to the bytes the count calls for. A values section may be longer: its surplus is
    // skipped here, while the texts below are found through the full valuesSize.
    ByteReader values(data + valuesAt, valuesLength);
    chunk.values.resize(chunk.count);
    for (auto& entry : chunk.values) {
        values.readF32(entry.value);
        if (version == kVersion500)
            values.readU64(entry.idParameter);
    }

    if (version >= kVersion300) {
        const auto* text = reinterpret_cast<const char*>(data + valuesAt + valuesSize);
        chunk.hasCurrent = true;
        // The texts have no terminator: the name is bounded by its length, and the creator starts
        // directly behind it.
        MacroCurrentProgram::Record::setText(chunk.current.name, std::string_view(text, nameLength));
        MacroCurrentProgram::Record::setText(chunk.current.creator,
                                             std::string_view(text + nameLength, creatorLength));
        chunk.current.modifiedTime = modifiedTime;
        // A negative number names no program; the first one is taken.
        chunk.current.index.program = static_cast<unsigned long>(std::max(program, 0));
        chunk.current.index.bank = static_cast<unsigned long>(std::max(bank, 0));
    }
    return true;
}

// Takes over a macro chunk in a fixed order: controls and programs, then followers, then values,
// then the current-program record, then the notice. Without a rebuild, the existing controls,
// curves and banks stay and no notice is sent.
bool MacroControllerBase::loadMacroChunk(const void* data, size_t size, bool createControls) {
    if (!data || size == 0)
        return refuseMacroChunk("empty");
    MacroChunk chunk;
    if (!parseMacroChunk_(static_cast<const uint8_t*>(data), size, createControls, chunk))
        return false;

    if (chunk.rebuild) {
        // The old controls are cleared before the members are replaced, which also sets banks 0
        // and 2 to zero parameters.
        if (!controls_.empty())
            clearControls_(true);
        controls_ = std::move(chunk.controls);
        targets_ = std::move(chunk.targets);
        // Without a program chunk, bank 0 keeps its present database and is conformed to the new
        // controls like the other banks.
        if (chunk.programs)
            banks_[0] = std::move(chunk.programs);
        publishBank_(0);
        conformBanks_();
        // Needed before the values are applied below, since keepInStep_ works from this table and
        // clearControls_ has emptied it.
        findFollowers_();
    }

    // Values and controls may differ in number: 10 values on 8 controls apply the first 8, and 6
    // values on 8 controls leave the last two as they are.
    const unsigned long n = std::min<unsigned long>(chunk.count, numParameters());
    for (unsigned long i = 0; i < n; ++i) {
        MacroParameterControl& control = *controls_[i];
        const MacroRenderBanks::Entry& entry = chunk.values[i];
        // An entry with an identifier sets that alone; its stored float is not applied and no
        // follower is moved.
        if (chunk.version == kVersion500 && entry.idParameter != 0) {
            control.setIdParameter(entry.idParameter);
            continue;
        }
        // These two layouts hold no identifiers, so the control's identifier is set to 0 before
        // its plain value is applied.
        if (chunk.version == kVersion300 || chunk.version == kVersion400)
            control.setIdParameter(0);
        control.setParameter(entry.value);
        control.setFutureParameter(entry.value);
        // With no process data, followers take the engine value but no output change is pushed.
        keepInStep_(i, entry.value, 0, nullptr);
    }

    if (chunk.hasCurrent)
        current_.write(chunk.current);
    // Sent last, so a listener that reads back finds the new controls, values and current program
    // in place. The earlier notice from clearControls_ reported the emptied set.
    if (chunk.rebuild)
        parametersChanged();
    return true;
}

// Writes the version 0x500 layout that parseMacroChunk_ reads, so field order and sizes must be
// changed in both together. Bank 0 is the one whose programs are included, and it is conformed
// first to match the count in the header.
std::vector<uint8_t> MacroControllerBase::getMacroChunk() {
    conformBank_(0);
    const unsigned long count = numParameters();

    ByteWriter controls;
    controls.writeU32(uint32_t(count));
    // The size table comes before the control data, so the chunks are collected first and appended
    // in a second pass. Two controls of 10 and 6 bytes give a section of 4 + 8 + 16 = 28 bytes.
    std::vector<std::vector<uint8_t>> controlChunks;
    controlChunks.reserve(count);
    for (const auto& control : controls_) {
        controlChunks.push_back(control->getChunk());
        controls.writeU32(uint32_t(controlChunks.back().size()));
    }
    for (const auto& c : controlChunks)
        controls.writeBytes(c.data(), c.size());

    std::vector<uint8_t> programs(banks_[0]->getProgramChunkSize());
    banks_[0]->writeBlock(programs.data());

    // The texts are taken from one reading of the record, so the lengths in the header match the
    // bytes appended at the end.
    const auto record = current_.read();
    const std::string name = MacroCurrentProgram::Record::text(record.name);
    const std::string creator = MacroCurrentProgram::Record::text(record.creator);

    ByteWriter out;
    out.writeU32(kVersion500);
    out.writeI32(int32_t(count));
    out.writeU32(uint32_t(controls.size()));
    out.writeU32(uint32_t(programs.size()));
    // The parser skips this word and the zero two lines further on, but they must be written to
    // keep the later fields at their places.
    out.writeU32(0);
    // Must equal what the loop over the controls writes below: 4 bytes of value and 8 of
    // identifier each, so 36 for three controls.
    out.writeU32(uint32_t(count * 12));
    out.writeU32(0);
    out.writeU32(uint32_t(name.size()));
    out.writeU32(uint32_t(creator.size()));
    out.writeI32(record.modifiedTime);
    out.writeI32(int32_t(record.index.program));
    out.writeI32(int32_t(record.index.bank));
    out.writeBytes(controls.bytes().data(), controls.size());
    out.writeBytes(programs.data(), programs.size());
    for (const auto& control : controls_) {
        out.writeF32(control->getParameter(false));
        out.writeU64(control->getIdParameter());
    }
    out.writeBytes(name.data(), name.size());
    out.writeBytes(creator.data(), creator.size());
    return out.take();
}

MacroParameterControl* MacroControllerBase::getControl(unsigned long index) const {
    return index < controls_.size() ? controls_[index].get() : nullptr;
}

float MacroControllerBase::getDefaultParameter(unsigned long index) const {
    return index < controls_.size() ? controls_[index]->getDefaultValue() : 0.0f;
}

// Reads one value out of a program's packed entries by skipping the entries before it. An unknown
// bank, program or control gives no value, while a program too short for a valid control gives
// that control's default.
std::optional<float> MacroControllerBase::getProgramParameter(MacroProgramIndex index,
                                                              unsigned long control) const {
    if (index.bank >= banks_.size() || index.program >= banks_[index.bank]->numPrograms() ||
        control >= controls_.size())
        return std::nullopt;
    unsigned long size = 0;
    const uint8_t* entries = banks_[index.bank]->getParamChunk(index.program, size);
    ByteReader reader(entries, size);
    float value = 0.0f;
    if (!reader.skip(size_t(control) * MacroProgram::kEntrySize) || !reader.readF32(value))
        return getDefaultParameter(control);
    return value;
}

// Looks for the first curve that drives the engine parameter and sends the program's stored macro
// value through it. If several controls drive the same one, the lowest control number decides;
// with no such curve there is no value.
std::optional<float> MacroControllerBase::getProgramEngineValue(MacroProgramIndex index,
                                                                int engineIndex) const {
    for (unsigned long c = 0; c < controls_.size(); ++c)
        for (size_t k = 0; k < controls_[c]->numberOfConnections(); ++k)
            if (const MacroSetBase* curve = controls_[c]->getConnection(k);
                curve->getIndex() == engineIndex) {
                const std::optional<float> value = getProgramParameter(index, c);
                return value ? std::optional<float>(curve->getValue(*value)) : std::nullopt;
            }
    return std::nullopt;
}

bool MacroControllerBase::isExcludedParameter(uint64_t index) const {
    return std::find(excludedParameters_.begin(), excludedParameters_.end(), index) !=
           excludedParameters_.end();
}

// Call this before enqueueProgramChange, which makes the program current, after which this returns
// at once. Clamping and defaults must stay the same in both, or values other than those applied
// would be prepared. Entries with an identifier are passed over.
void MacroControllerBase::prepareProgramChange(MacroProgramIndex index) const {
    // What enqueueProgramChange will apply: nothing for the current program, else the
    // program clamped into its bank, parameters it lacks at their defaults.
    if (getProgram() == index)
        return;
    const MacroRenderBanks::Bank* bank = renderBanks_.published(index.bank);
    if (!bank || bank->programs.empty())
        return;
    const MacroRenderBanks::Program& program =
        bank->programs[std::min<unsigned long>(index.program, bank->programs.size() - 1)];
    for (unsigned long i = 0; i < numParameters(); ++i) {
        if (i >= program.entries.size())
            prepareParameterChange(i, getDefaultParameter(i));
        else if (program.entries[i].idParameter == 0)
            prepareParameterChange(i, program.entries[i].value);
    }
}

void MacroControllerBase::prepareParameterChange(unsigned long index, float value) const {
    if (index < controls_.size())
        controls_[index]->prepareParameter(value);
}

void MacroControllerBase::enqueueProgramChange(MacroProgramIndex index, int offset,
                                               ProcessDataStructure<float>& data) noexcept {
    MacroProgramIndex current;
    // When the index cannot be read at this moment, the change goes ahead as if another program
    // were current.
    if (current_.tryReadIndex(current) && current == index)
        return;
    const MacroRenderBanks::Bank* bank = renderBanks_.acquire(index.bank);
    if (!bank || bank->programs.empty()) {
        // acquire is paired with release on each way out, also when there is no bank or it is
        // empty.
        renderBanks_.release();
        return;
    }
    // A number past the end selects the last program: 12 in a bank of 10 gives 9, and 9 is also
    // what the record below stores. The bank is known not to be empty here, so the subtraction
    // cannot wrap.
    const unsigned long number = std::min<unsigned long>(index.program, bank->programs.size() - 1);
    const MacroRenderBanks::Program& program = bank->programs[number];

    MacroCurrentProgram::Record record;
    record.index = {number, index.bank};
    record.name = program.name;
    record.creator = program.creator;
    record.modifiedTime = program.modifiedTime;
    current_.writeFromRender(record);

    // A negative offset is taken as the start of the block, as the conversion to unsigned would
    // make it huge.
    const uint32_t at = offset > 0 ? uint32_t(offset) : 0;
    const unsigned long count = numParameters();
    for (unsigned long i = 0; i < count; ++i) {
        if (i >= program.entries.size())
            enqueueParameterChange(i, at, data, getDefaultParameter(i));
        else if (program.entries[i].idParameter != 0)
            enqueueIdParameterChange(i, program.entries[i].idParameter, at, data);
        else
            enqueueStoredParameterChange(i, program.entries[i].value, 0, at, data);
    }
    // Released after the loop, because program refers into the acquired bank.
    renderBanks_.release();
}

// The output change reports 0.0f as its value and carries the identifier; plain changes report
// identifier 0 instead.
void MacroControllerBase::enqueueIdParameterChange(unsigned long index, uint64_t identifier, uint32_t offset,
                                                   ProcessDataStructure<float>& data) noexcept {
    if (index >= controls_.size())
        return;
    controls_[index]->enqueueIdParameterChanges(identifier, offset, data);
    if (data.outputParameterChanges)
        data.outputParameterChanges->push(ValueChange<float>{int32_t(index), 0.0f, offset, identifier});
}

// Handles a stored value with or without an identifier. With one, value and identifier are
// enqueued together; with 0, the control first forgets its identifier and the value then takes the
// plain path, which also moves the followers.
void MacroControllerBase::enqueueStoredParameterChange(unsigned long index, float value, uint64_t identifier,
                                                       uint32_t offset,
                                                       ProcessDataStructure<float>& data) noexcept {
    if (index >= controls_.size())
        return;
    if (identifier == 0) {
        controls_[index]->forgetIdParameter();
        enqueueParameterChange(index, offset, data, value);
        return;
    }
    controls_[index]->enqueueRestoredIdParameterChanges(identifier, value, offset, data);
    if (data.outputParameterChanges)
        data.outputParameterChanges->push(ValueChange<float>{int32_t(index), value, offset, identifier});
}

void MacroControllerBase::enqueueParameterChange(unsigned long index, uint32_t offset,
                                                 ProcessDataStructure<float>& data, float value) noexcept {
    if (index >= controls_.size())
        return;
    MacroParameterControl& control = *controls_[index];
    control.enqueueParameterChanges(value, offset, data);
    control.setFutureParameter(value);
    if (data.outputParameterChanges)
        data.outputParameterChanges->push(ValueChange<float>{int32_t(index), value, offset, 0});
    // Comes after the control's own output change, so its followers are reported behind it at the
    // same offset.
    keepInStep_(index, value, offset, &data);
}

// Lists for each control the others that must move with it. A follower has exactly one connection,
// and that engine parameter is also driven by the leading control. If control 0 drives engine
// parameters 5 and 7 and control 3 drives just 7, followers_[0] gets connection 1 with control 3,
// while followers_[3] stays empty.
void MacroControllerBase::findFollowers_() {
    followers_.assign(controls_.size(), {});
    for (unsigned long j = 0; j < controls_.size(); ++j) {
        if (controls_[j]->numberOfConnections() != 1)
            continue;
        const int engine = controls_[j]->getConnection(0)->getIndex();
        for (unsigned long k = 0; k < controls_.size(); ++k) {
            if (k == j)
                continue;
            for (size_t c = 0; c < controls_[k]->numberOfConnections(); ++c)
                if (controls_[k]->getConnection(c)->getIndex() == engine)
                    followers_[k].push_back({c, j});
        }
    }
}

// Turns the moved control's value into the engine value of the shared connection and gives that to
// each follower. It does not call itself for a follower, so two controls on the same engine
// parameter that follow each other cause no endless loop.
void MacroControllerBase::keepInStep_(unsigned long index, float value, uint32_t offset,
                                      ProcessDataStructure<float>* data) noexcept {
    // An emptied table means no followers. The stored control and connection numbers are used
    // unchecked below, so findFollowers_ must run again after controls or connections change.
    if (index >= followers_.size())
        return;
    const MacroParameterControl& moved = *controls_[index];
    for (const Follower& follower : followers_[index]) {
        MacroParameterControl& control = *controls_[follower.control];
        const float engine = moved.getConnection(follower.connection)->getValue(value);
        // An output change is pushed when followEngineValue returns true and the caller supplied
        // process data with an output list; the follower's own macro value is reported, not the
        // engine value.
        if (control.followEngineValue(engine) && data && data->outputParameterChanges)
            data->outputParameterChanges->push(
                ValueChange<float>{int32_t(follower.control), control.getParameter(false), offset, 0});
    }
}

// An index past the controls gives 0, so a caller with a larger parameter count than controls_
// does not read out of range.
float MacroControllerBase::macroProgramDatabaseGetParameter(unsigned long index) {
    return index < controls_.size() ? controls_[index]->getParameter(false) : 0.0f;
}

uint64_t MacroControllerBase::macroProgramDatabaseGetIdParameter(unsigned long index) {
    return index < controls_.size() ? controls_[index]->getIdParameter() : 0;
}

// The follower table is rebuilt before the notice because it stores connection numbers, which a
// changed control may have made stale.
void MacroControllerBase::macroParameterControlChanged() {
    if (buildingControls_)
        return;
    findFollowers_();
    parametersChanged();
}

// With notify false, the banks and any listener are left alone, as the destructor needs. Otherwise
// banks 0 and 2 are reduced as well and the notice goes out even if there were no controls.
void MacroControllerBase::clearControls_(bool notify) {
    // Each target goes before its control, last first, as the controls hold
    // their targets by plain pointer.
    while (!controls_.empty()) {
        if (!targets_.empty())
            targets_.pop_back();
        controls_.pop_back();
    }
    targets_.clear();
    followers_.clear();
    if (!notify)
        return;
    // A bank already at zero parameters is not published again. The other banks keep their stored
    // values, and a later conformBank_ fits them to the new number of controls.
    for (unsigned long bank : {0ul, 2ul}) {
        if (bank < banks_.size() && banks_[bank]->getParameterCount() != 0) {
            banks_[bank]->resetParameterCount(0);
            publishBank_(bank);
        }
    }
    parametersChanged();
}

} // namespace velmar::pelk
