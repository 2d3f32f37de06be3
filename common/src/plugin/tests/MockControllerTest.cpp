/*
 * Drives SVMockController through the two forms its settings take: ints held in boxes, and JSON
 * objects whose values are strings. build parses strings into ints, setParameter and getParameter
 * work on the boxes, and store writes the ints out as strings again, so a store followed by a
 * build has to give back the same values. Each test makes its own controllers, so nothing carries
 * over between them.
 */
#include "plugin/SVMockController.h"

#include "foundation/JsonWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

using velmar::ostin::core::boxed;
using velmar::pelk::SVMockController;

namespace {

TEST(MockControllerTest, BuildReadsStringSettingsAndStoreWritesThem) {
    SVMockController controller;
    // Two entries must be dropped: oct_position because its 2 is a JSON number and not a string,
    // and unknown because it is no setting of the controller. The text " 7x" gives 7, since the
    // leading space is skipped and reading stops at the x.
    controller.build(
        "ignored",
        nlohmann::json::parse(R"({"oct_range":"3","oct_position":2,"scale_mode":" 7x","unknown":"5"})"));
    EXPECT_EQ(controller.getParameter("oct_range").get<int>(), 3);
    EXPECT_EQ(controller.getParameter("scale_mode").get<int>(), 7);
    EXPECT_FALSE(controller.hasParameter("oct_position"));
    EXPECT_FALSE(controller.hasParameter("unknown"));

    // An entry already in the target wins: oct_range is 3 in the controller, yet its text stays
    // "kept" and only scale_mode is added.
    nlohmann::json::object_t out{{"oct_range", "kept"}};
    controller.store("ignored", out);
    EXPECT_EQ(fnd::writeJson(out), R"({"oct_range":"kept","scale_mode":"7"})");
}

TEST(MockControllerTest, SettingTextsReadLikeStreamInput) {
    // Reading stops at the first character that cannot continue an int, so "3.7" gives 3. Text
    // without a leading number gives 0, and a number outside the int range becomes the nearest
    // limit.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"  -4", -4}, {"+9 keys", 9},           {"abc", 0},
        {"", 0},    {"3.7", 3},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) {
        SVMockController controller;
        controller.build("", {{"key_bottom", text}});
        EXPECT_EQ(controller.getParameter("key_bottom").get<int>(), value) << '"' << text << '"';
    }
}

TEST(MockControllerTest, SettingsAndMissingValues) {
    SVMockController controller;
    EXPECT_FALSE(controller.hasParameter("chord_pad_type"));
    const boxed missing = controller.getParameter("chord_pad_type");
    EXPECT_TRUE(missing.is<std::nullptr_t>());
    EXPECT_FALSE(missing.is<int>());

    controller.setParameter("chord_pad_type", boxed(1));
    controller.setParameter("chord_pad_type", boxed(2));
    EXPECT_EQ(controller.getParameter("chord_pad_type").get<int>(), 2);

    // An empty box keeps an existing value and makes a new entry without one.
    controller.setParameter("chord_pad_type", boxed());
    EXPECT_EQ(controller.getParameter("chord_pad_type").get<int>(), 2);
    controller.setParameter("chord_pad_mode", boxed());
    EXPECT_TRUE(controller.hasParameter("chord_pad_mode"));
    EXPECT_TRUE(controller.getParameter("chord_pad_mode").is<std::nullptr_t>());

    // A value that is not an object changes nothing.
    controller.build("", nlohmann::json::array({1, 2}));
    controller.build("", "oct_range");
    EXPECT_EQ(controller.getParameter("chord_pad_type").get<int>(), 2);
    EXPECT_FALSE(controller.hasParameter("oct_range"));

    // Settings that hold no int are left out of the stored form instead of stopping the program.
    controller.setParameter("oct_position", boxed(1.5f));
    // By now chord_pad_mode is an empty box and oct_position a float, which leaves chord_pad_type
    // as the one setting to write.
    nlohmann::json::object_t out;
    controller.store("", out);
    EXPECT_EQ(fnd::writeJson(out), R"({"chord_pad_type":"2"})");
}

TEST(MockControllerTest, StoredSettingsRestoreAsInts) {
    SVMockController saved;
    const char* names[] = {"oct_range",      "oct_position",   "scale_steps",
                           "scale_mode",     "key_bottom",     "number_of_keys",
                           "chord_pad_mode", "chord_pad_type", "chord_pad_transpose"};
    // The names get -3 up to 5 in order, so negative values and zero make the trip as well.
    int value = -3;
    for (const char* name : names)
        saved.setParameter(name, boxed(value++));
    nlohmann::json::object_t state;
    saved.store("", state);

    SVMockController restored;
    restored.build("", nlohmann::json::parse(fnd::writeJson(state)));
    value = -3;
    for (const char* name : names)
        EXPECT_EQ(restored.getParameter(name).get<int>(), value++) << name;
}

} // namespace
