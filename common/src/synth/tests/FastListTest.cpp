/*
 * Checks an intrusive doubly linked list: the caller owns the nodes and the list links them,
 * counts them and records itself in each as owner. One test empties a list from the middle and
 * both ends, the other moves nodes between two lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "synth/FastList.h"

using velmar::ostin::core::FastList;
using List = FastList<int>;

namespace {

std::vector<int> contents(const List& list) {
    std::vector<int> out;
    for (List::Node* n = list.head(); n != nullptr; n = n->next)
        out.push_back(n->data);
    return out;
}

} // namespace

TEST(FastList, AppendUnlinkAndTakeHeadKeepLinksAndCount) {
    List::Node nodes[4];
    for (int i = 0; i < 4; ++i)
        nodes[i].data = i;
    List list;
    for (auto& n : nodes)
        list.append(&n);
    EXPECT_EQ(list.count(), 4);
    EXPECT_TRUE(list.unlink(&nodes[1]));
    EXPECT_EQ(contents(list), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(list.unlink(&nodes[3]));
    // Unlinking the last node must move the tail back, or the next append would hang on a node
    // outside the list.
    EXPECT_EQ(list.tail(), &nodes[2]);
    EXPECT_EQ(list.takeHead(), &nodes[0]);
    EXPECT_EQ(list.head(), &nodes[2]);
    EXPECT_EQ(list.tail(), &nodes[2]);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.takeHead(), &nodes[2]);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.takeHead(), nullptr);
}

TEST(FastList, NodesMoveBetweenListsAndForeignNodesAreLeftAlone) {
    List::Node nodes[3];
    for (int i = 0; i < 3; ++i)
        nodes[i].data = i;
    List playing, free;
    for (auto& n : nodes)
        free.append(&n);
    playing.append(&nodes[1]); // moves it
    EXPECT_EQ(contents(free), (std::vector<int>{0, 2}));
    EXPECT_EQ(contents(playing), (std::vector<int>{1}));
    // nodes[0] belongs to the other list, so the call refuses and changes neither count.
    EXPECT_FALSE(playing.unlink(&nodes[0]));
    EXPECT_EQ(free.count(), 2);
    free.clear();
    EXPECT_TRUE(free.empty());
    EXPECT_EQ(nodes[0].list, nullptr);
    EXPECT_EQ(playing.count(), 1);
}
