#include "FornelMacroTable.h"

#include "FornelAUv3/Fornel.h"
#include "MacroRows.h"

namespace fornel_resources {

using namespace velmar::sorvik::tools;
using namespace velmar::sorvik::tools::macro_rows;
using velmar::sorvik::plugin::fornel::Fornel;

namespace {

// Rows that select among named choices.
bool isSelector(int index) {
    switch (index) {
    case 0: case 4: case 8: case 9: case 10: case 11: case 37: case 38: case 39: case 41: case 52: case 53: case 54:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> rowTexts(int index) {
    std::vector<std::string> texts;
    for (int step = 0; step < Fornel::Rows()[size_t(index)].steps; ++step) {
        std::string text = Fornel::StepText(index, step);
        text.erase(0, text.find_first_not_of(' '));
        texts.push_back(text);
    }
    return texts;
}

} // namespace

std::vector<MacroRow> fornelMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> table;
    const std::vector<std::string> offOn = kOffOn;
    for (int i = 0; i < Fornel::kParameterCount; ++i) {
        const Fornel::Row& r = Fornel::Rows()[size_t(i)];
        const std::string name = std::string(r.name).substr(0, 15);
        const int slotRow = i - Fornel::kFirstEffectRow;
        if (slotRow >= 0 && i <= Fornel::kLastEffectRow) {
            switch (slotRow % 4) {
            case 0: table.push_back(selector(name, allChoices(i, int(effectNames.size())), effectNames)); break;
            case 1: table.push_back(selector(name, allChoices(i, 2), offOn)); break;
            default: table.push_back(row(name, linear(i), 128)); break;
            }
            continue;
        }
        if (isSelector(i))
            table.push_back(selector(name, allChoices(i, r.steps), rowTexts(i)));
        else if (r.steps <= 231)
            table.push_back(row(name, {linear(i)}, r.steps, rowTexts(i)));
        else
            table.push_back(row(name, linear(i), r.steps));
    }
    return table;
}

std::function<float(const Setting&)> fornelNormaliser(int effectTypes) {
    return [effectTypes](const Setting& s) {
        const int slotRow = s.flat - Fornel::kFirstEffectRow;
        if (slotRow >= 0 && s.flat <= Fornel::kLastEffectRow) {
            switch (slotRow % 4) {
            case 0: return s.value / float(effectTypes - 1);
            case 1: return s.value;
            default: return s.value / 127.0f;
            }
        }
        const Fornel::Row& r = Fornel::Rows()[size_t(s.flat)];
        return (s.value - float(r.minimum)) / float(r.maximum - r.minimum);
    };
}

} // namespace fornel_resources
