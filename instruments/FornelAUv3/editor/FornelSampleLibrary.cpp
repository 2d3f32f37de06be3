#include "FornelSampleLibrary.h"

#include "FornelAUv3/SXFornelSampleLibrary.h"

using velmar::sorvik::plugin::fornel::SXFornelSampleLibrary;

namespace {

bool isDrumSet(const std::string& name) {
    static const std::string kDrum = "[DRUM]";
    return name.size() >= kDrum.size() && name.compare(name.size() - kDrum.size(), kDrum.size(), kDrum) == 0;
}

bool startsWith(const std::string& name, const std::string& prefix) {
    return name.rfind(prefix, 0) == 0;
}

} // namespace

FornelSampleLibrary::FornelSampleLibrary() : FornelSampleLibrary(SXFornelSampleLibrary::names()) {}

FornelSampleLibrary::FornelSampleLibrary(std::vector<std::string> names) : names_(std::move(names)) {
    // One category per source title, in the order of the multisound groups, and a last one
    // for the drum sets and any untagged name. A drum set's name carries its title's tag
    // too, so it is recognised by its "[DRUM]" ending first.
    const auto& titles = SXFornelSampleLibrary::kGroupTitles;
    counts_.assign(titles.size() + 1, 0);
    for (const std::string& name : names_) {
        size_t category = titles.size();
        if (!isDrumSet(name))
            for (size_t g = 0; g < titles.size(); ++g)
                if (startsWith(name, sourceTag(titles[g]))) {
                    category = g;
                    break;
                }
        ++counts_[category];
    }
}

std::string FornelSampleLibrary::sourceTag(int title) {
    return std::string{'G', char('A' + title), ' '};
}

std::string FornelSampleLibrary::sourceTitle(int title) {
    // Neutral placeholders for the titles the multisounds are taken from.
    static const std::array<const char*, kTitleCount> kTitles = {
        "GAME A:", "GAME B:", "GAME C:", "GAME D:", "GAME E:", "GAME F:"};
    return title >= 0 && title < kTitleCount ? kTitles[size_t(title)] : "";
}

std::string FornelSampleLibrary::displayName(const std::string& name) {
    if (isDrumSet(name))
        return name;
    for (int t = 0; t < kTitleCount; ++t)
        if (startsWith(name, sourceTag(t)))
            return sourceTitle(t) + name.substr(sourceTag(t).size() - 1);
    return name;
}

int FornelSampleLibrary::numberOfSamples(int category) {
    return category >= 0 && size_t(category) < counts_.size() ? counts_[size_t(category)] : 0;
}

std::string FornelSampleLibrary::getSampleName(int index) {
    return index >= 0 && size_t(index) < names_.size() ? names_[size_t(index)] : std::string();
}

int FornelSampleLibrary::getSampleCategory(int index) {
    int rest = index;
    for (size_t c = 0; c < counts_.size(); ++c) {
        rest -= counts_[c];
        if (rest < 0)
            return int(c);
    }
    return 0;
}
