/*
 * Checks how a ParameterTree finds parameters, spreads a new value to its observers, reads values
 * back and turns them into text. Most tests build the same two-parameter tree and install
 * callbacks that record what they receive. The last one replaces the value observer on a second
 * thread while the first keeps setting values, and counts the calls to prove that none is lost.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audiounit/ParameterTree.h"

namespace {

using namespace au;

// The addresses 0 and 5 leave a gap, so a lookup by address can't be mistaken for one by position.
std::shared_ptr<ParameterTree> makeTree() {
    return ParameterTree::createTree({
        ParameterTree::createParameter("param0", "Cutoff", 0, 0.0f, 1.0f),
        ParameterTree::createParameter("param5", "Mode", 5, 0.0f, 2.0f, kAudioUnitParameterUnit_Indexed, {},
                                       ParameterTree::kDefaultFlags, {"Low", "Band", "High"}),
    });
}

TEST(ParameterTree, FindsParametersByAddressInCreationOrder) {
    auto tree = makeTree();
    ASSERT_EQ(tree->allParameters().size(), 2u);
    EXPECT_EQ(tree->allParameters()[1]->identifier(), "param5");
    ASSERT_NE(tree->parameterWithAddress(5), nullptr);
    EXPECT_EQ(tree->parameterWithAddress(5)->displayName(), "Mode");
    EXPECT_EQ(tree->parameterWithAddress(1), nullptr);
    EXPECT_EQ(tree->parameterWithAddress(5)->tree(), tree);
}

TEST(ParameterTree, SettingAValueReachesTheImplementorAndTheObserversExceptTheOriginator) {
    auto tree = makeTree();
    std::vector<std::pair<AUParameterAddress, AUValue>> implementor, host, editor;
    tree->setImplementorValueObserver(
        [&](const Parameter& p, AUValue v) { implementor.emplace_back(p.address(), v); });
    const auto hostToken =
        tree->tokenByAddingParameterObserver([&](auto a, auto v) { host.emplace_back(a, v); });
    const auto editorToken =
        tree->tokenByAddingParameterObserver([&](auto a, auto v) { editor.emplace_back(a, v); });

    tree->parameterWithAddress(5)->setValue(2.0f);
    // The editor's token names it as the originator, so it isn't told of its own 0.25, while the
    // implementor and the host are.
    tree->parameterWithAddress(0)->setValue(0.25f, editorToken);
    // From here on the host hears nothing, so 0.5 is missing from its list.
    tree->removeParameterObserver(hostToken);
    tree->parameterWithAddress(0)->setValue(0.5f);

    using Changes = std::vector<std::pair<AUParameterAddress, AUValue>>;
    EXPECT_EQ(implementor, (Changes{{5, 2.0f}, {0, 0.25f}, {0, 0.5f}}));
    EXPECT_EQ(host, (Changes{{5, 2.0f}, {0, 0.25f}}));
    EXPECT_EQ(editor, (Changes{{5, 2.0f}, {0, 0.5f}}));
}

TEST(ParameterTree, ValueComesFromTheProviderWhenOneIsInstalled) {
    auto tree = makeTree();
    auto cutoff = tree->parameterWithAddress(0);
    cutoff->setValue(0.3f);
    EXPECT_FLOAT_EQ(cutoff->value(), 0.3f);

    float engineValue = 0.75f;
    // The provider is asked at each read, so a change of engineValue shows without any setValue().
    tree->setImplementorValueProvider([&](const Parameter&) { return engineValue; });
    EXPECT_FLOAT_EQ(cutoff->value(), 0.75f);
    engineValue = 0.1f;
    EXPECT_FLOAT_EQ(cutoff->value(), 0.1f);

    // Without a provider the stored value counts again; it was still 0.3 all along.
    tree->setImplementorValueProvider(nullptr);
    EXPECT_FLOAT_EQ(cutoff->value(), 0.3f);
}

TEST(ParameterTree, StringFromValueUsesCallbackThenValueStringsThenNumber) {
    auto tree = makeTree();
    auto mode = tree->parameterWithAddress(5);
    auto cutoff = tree->parameterWithAddress(0);
    mode->setValue(1.0f);

    struct Case {
        std::shared_ptr<Parameter> parameter;
        // Empty stands for a null pointer, which asks for the text of the current value.
        std::optional<AUValue> value;
        std::string expected;
    };
    // Value 2 picks the third name, High. Value 7 has no name and falls back to a number with
    // three decimals, as does the cutoff, which has no names.
    for (const auto& c : std::vector<Case>{{mode, std::nullopt, "Band"},
                                           {mode, 2.0f, "High"},
                                           {mode, 7.0f, "7.000"},
                                           {cutoff, 0.5f, "0.500"}}) {
        EXPECT_EQ(c.parameter->stringFromValue(c.value ? &*c.value : nullptr), c.expected);
    }

    // The callback receives null for "the current value" and decides itself.
    tree->setImplementorStringFromValueCallback([](const Parameter& p, const AUValue* v) {
        return p.identifier() + "=" + std::to_string(int(v ? *v : p.value()));
    });
    const AUValue three = 3.0f;
    EXPECT_EQ(mode->stringFromValue(), "param5=1");
    EXPECT_EQ(mode->stringFromValue(&three), "param5=3");
}

// An audio unit switches its value observer on its render thread while the
// host or an editor may be setting values on another thread.
TEST(ParameterTree, ValueObserverCanBeSwappedWhileValuesAreBeingSet) {
    auto tree = makeTree();
    auto cutoff = tree->parameterWithAddress(0);
    std::atomic<int> direct = 0, scheduled = 0;
    tree->setImplementorValueObserver([&](const Parameter&, AUValue) { ++direct; });

    std::atomic<bool> swapped = false;
    std::thread render([&] {
        tree->setImplementorValueObserver([&](const Parameter&, AUValue) { ++scheduled; });
        swapped = true;
    });
    int setsBeforeSwapSeen = 0;
    // Sets values until the other thread reports the swap; the loop may run any number of times,
    // even none.
    while (!swapped) {
        cutoff->setValue(0.5f);
        ++setsBeforeSwapSeen;
    }
    render.join();
    // The swap is complete and no set is under way, so this count must not grow any more.
    const int directAfterSwap = direct;
    cutoff->setValue(0.6f);
    cutoff->setValue(0.7f);

    // Each set reaches exactly one of the two observers; the 2 stands for the sets made after the
    // join.
    EXPECT_EQ(direct + scheduled, setsBeforeSwapSeen + 2);
    EXPECT_EQ(direct, directAfterSwap);
    // A lower bound, because sets made between the swap and the flag also count as scheduled.
    EXPECT_GE(scheduled, 2);
}

} // namespace
