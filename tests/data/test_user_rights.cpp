// The rights list a group stores ("零售查询;查询;"): a right is held only as a whole item.

#include "data/user_rights.h"

#include <gtest/gtest.h>

TEST(RightsList, HoldsANameOnlyAsAWholeItem) {
    const struct {
        const char* list;
        const char* name;
        bool held;
    } cases[] = {
        {"零售查询;", "零售查询", true},
        {"查询;零售查询;", "查询", true},      // at the start
        {"零售查询;查询;", "查询", true},      // a later whole item counts
        {"零售查询;零售;", "零售", true},
        {"购进制单;;查询;", "查询", true},     // after an empty item
        {"零售查询;", "查询", false},          // the end of a longer name
        {"零售查询;", "零售", false},          // the start of a longer name
        {"购进制单;查询x;", "查询", false},    // the start of a later, longer name
        {"零售查询", "零售查询", false},       // not followed by ";"
        {"柜台零售;批发制单", "批发制单", false},
        {"Admin;", "admin", false},            // case counts
        {"Abc;", "abc", false},
        {" ", "查询", false},                  // a group without rights
        {" ", " ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(biz::rightsListHolds(QString::fromUtf8(c.list), QString::fromUtf8(c.name)), c.held)
            << c.list << " / " << c.name;
}
