// The field checks as the property bar runs them: a commit in the bar's editors reaches the check
// of the current kind through the dispatcher, the check works on the bar's grid, message line and
// list editor, and an error that ends a check lands in the operation log.

#include "documents/field_checks.h"
#include "tests/documents/property_bar_fixture.h"

#include <gtest/gtest.h>

using namespace proptest;

namespace {

class WiringTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        if (HasFatalFailure()) return;
        addProperty(QStringLiteral("商品编号"), QStringLiteral("T5"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                    QStringLiteral("Shang1Pin3"), QStringLiteral("T5"));
        addProperty(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                    QStringLiteral("Shang1Pin3"), QStringLiteral("T10"));
        addProperty(QStringLiteral("税率"), QStringLiteral("T19"), QStringLiteral("1"));
        addProperty(QStringLiteral("进价"), QStringLiteral("T59"), QStringLiteral("1"));
        addProperty(QStringLiteral("含税进价"), QStringLiteral("T58"), QStringLiteral("1"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T19,T59,T58) Values('G001','螺丝钉',0.17,8,9.36)"));
        fill();
        biz::installFieldChecks([this]() -> biz::FieldCheckEditor* { return &bar->checkEditor(); });
    }

    void typeInto(int row, const QString& text) {
        clickValue(row);
        ASSERT_EQ(bar->OpenEditorKind, 1);
        bar->txtEdit()->setText(text);
        bar->FanHui();
    }
};

}  // namespace

TEST_F(WiringTest, ACommitInTheBarRunsTheCheckOfTheKindOnTheBarsRows) {
    clickValue(0);
    ASSERT_EQ(bar->OpenEditorKind, 2);
    bar->Combo1()->SetText(QStringLiteral("G001"));
    bar->FanHui();
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));
    EXPECT_EQ(value(2), QStringLiteral("0.17"));

    typeInto(3, QStringLiteral("10"));
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_EQ(value(4), QStringLiteral("11.7"));

    typeInto(3, QStringLiteral("-1"));
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_EQ(biz::propertyBar().message(), QStringLiteral("错误！进价不能为负值或零，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(WiringTest, AnErrorThatEndsACheckIsLoggedAndTheCommitGoesOn) {
    setValue(2, QStringLiteral("-1"));
    setValue(3, QStringLiteral("10"));
    typeInto(4, QStringLiteral("12"));
    EXPECT_EQ(value(4), QStringLiteral("12"));  // accepted before the division failed
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_TRUE(loggedActions().contains(QStringLiteral("字段检查中止：购进制单 “含税进价” 错误 11")));
    EXPECT_EQ(grid()->Row(), 4);  // the last row: the commit moved on to the buttons
}
