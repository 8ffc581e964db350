// The field checks as the property bar runs them: a commit in the bar's editors reaches the check
// of the current kind through the dispatcher, the check works on the rows and the message line the
// pane shows and on its list editor, and an error that ends a check lands in the operation log.

#include "documents/field_checks.h"
#include "tests/support/fresh_session.h"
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
        addProperty(QStringLiteral("计量单位"), QStringLiteral("T17"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                    QStringLiteral("Ji4Liang2Gui1Ge2"), QStringLiteral("T17"));
        addProperty(QStringLiteral("计量规格"), QStringLiteral("T97"), QStringLiteral("1"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T97,T19,T59,T58) Values('G001','螺丝钉','个','个、',0.17,8,9.36)"));
        fill();
        biz::addFieldChecks(testsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &bar->editCycle().checkEditor(); });
    }

    void typeInto(int row, const QString& text) {
        clickValue(row);
        ASSERT_EQ(bar->editCycle().probe().edit->kind, 1);
        bar->editCycle().probe().textEditor->setText(text);
        bar->editCycle().FanHui();
    }
};

}  // namespace

TEST_F(WiringTest, ACommitInTheBarRunsTheCheckOfTheKindOnTheBarsRows) {
    clickValue(0);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 2);
    bar->editCycle().probe().list->SetText(QStringLiteral("G001"));
    bar->editCycle().FanHui();
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));
    EXPECT_EQ(value(2), QStringLiteral("0.17"));

    typeInto(3, QStringLiteral("10"));
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_EQ(value(4), QStringLiteral("11.7"));

    typeInto(3, QStringLiteral("-1"));
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("错误！进价不能为负值或零，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(WiringTest, AnErrorThatEndsACheckIsLoggedAndTheCommitGoesOn) {
    setValue(2, QStringLiteral("-1"));
    setValue(3, QStringLiteral("10"));
    typeInto(4, QStringLiteral("12"));
    EXPECT_EQ(value(4), QStringLiteral("12"));  // accepted before the division failed
    EXPECT_EQ(value(3), QStringLiteral("10"));
    EXPECT_TRUE(loggedActions().contains(QStringLiteral("字段检查中止：购进制单 “含税进价” 错误 11")));
    EXPECT_EQ(grid()->Row(), 5);  // the commit moved on
}

TEST_F(WiringTest, ANewSmallestUnitTypedIntoTheUnitRowsListEditor) {
    clickValue(0);
    bar->editCycle().probe().list->SetText(QStringLiteral("G001"));
    bar->editCycle().FanHui();
    // The unit row's own editor (the kinds' click rules pass over it; the goods-units dialog
    // chooses the unit there).
    goTo(5);
    bar->editCycle().XuanChu();
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 2);
    bar->editCycle().probe().list->SetText(QStringLiteral(" 箱 "));
    ui().answer(platform::vbYes);
    bar->editCycle().FanHui();
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("确定将‘箱’作为此商品的最小计量单位吗？"));
    EXPECT_EQ(value(5), QStringLiteral("箱"));
    EXPECT_EQ(value(6), QStringLiteral("个、"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G001'")),
              (QList<QStringList>{{QStringLiteral("箱")}}));
}
