// The settlement list's statement as a function of the bar's conditions, show option and order,
// and what a listing does to the journal.

#include "accounts/settlement_list.h"
#include "runtime/functions.h"
#include "tests/accounts/accounts_fixture.h"
#include "tests/support/fresh_session.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/workspace_session.h"
#include "app/session.h"
#include "workspace/task_model.h"

#include <gtest/gtest.h>

namespace {

using biz::accounts::BoundStatement;
using biz::accounts::SettlementConditions;
using biz::accounts::settlementListStatement;
using runtime::Variant;

// Each case checks the whole SQL text, spacing included, and the bound values in the order of
// their placeholders. A condition left empty adds neither a placeholder nor a value.
TEST(SettlementListStatement, ConditionsShowAndOrder) {
    const QString head = "SELECT NoS,T47,T118 FROM Jie2Suan4_Menu  Where ";
    struct Case {
        SettlementConditions conditions;
        QString show, order;
        QString sql;
        QList<Variant> parameters;
    };
    // The five conditions stand for T47, T21, T37, T24 and T5 in that order. " JHD1 " is bound
    // trimmed, and "S'1" keeps its quote as it is because it travels as a parameter.
    const QList<Case> cases = {
        {{}, "不显示", "按单据", head + " VisibleS = 0  Order by T47 asc ", {}},
        {{}, "显示", "按日期", head + " NoS >= 0  Order by T49 asc ", {}},
        {{" JHD1 ", "", "", "S'1", ""}, "不显示", "按部门", head + "T47 = ? and T24 = ? and  VisibleS = 0  Order by T21 asc ",
         {Variant("JHD1"), Variant("S'1")}},
        {{"", "部", "张", "", "G"}, "显示", "按明细", head + "T21 = ? and T37 = ? and T5 = ? and  NoS >= 0  Order by T118 asc ",
         {Variant("部"), Variant("张"), Variant("G")}},
        {{}, "显示", "按金额", head + " NoS >= 0  Order by T118 asc ", {}},
        {{}, "显示", "按商品", head + " NoS >= 0  Order by T10 asc ", {}},
        {{}, "显示", "按职员", head + " NoS >= 0  Order by T37 asc ", {}},
        // An order that is none of the seven lists nothing, whatever the conditions.
        {{"JHD1", "", "", "", ""}, "显示", " ", head + "NoS < 0 ", {}},
        {{"JHD1", "", "", "", ""}, "显示", "按单据 ", head + "NoS < 0 ", {}},
    };
    for (const Case& c : cases) {
        // The blanks around the codes must vanish: " NoS, T47 ,T118" has to give the
        // "NoS,T47,T118" of the expected head.
        const BoundStatement s = settlementListStatement(" NoS, T47 ,T118", c.conditions, c.show, c.order);
        EXPECT_EQ(s.sql, c.sql) << c.order.toStdString();
        EXPECT_EQ(s.parameters, c.parameters) << c.order.toStdString();
    }
    // Codes of the setting that are not plain names never reach the statement.
    EXPECT_EQ(settlementListStatement("T47,T118 From X;--", {}, "显示", "按单据").sql,
              "SELECT T47 FROM Jie2Suan4_Menu  Where  NoS >= 0  Order by T47 asc ");
}

// The text form puts the bound values in place of the placeholders, so a quote inside a value must
// be doubled: O'Brien becomes 'O''Brien'.
TEST(SettlementListStatement, TextQuotesItsValues) {
    const BoundStatement s = settlementListStatement("T47", {"", "", "", "O'Brien", ""}, "显示", "按单据");
    EXPECT_EQ(biz::accounts::statementText(s),
              "SELECT T47 FROM Jie2Suan4_Menu  Where T24 = 'O''Brien' and  NoS >= 0  Order by T47 asc ");
}

class ShowSettlementListTest : public accountstest::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // lines below would run on a half-made session.
        if (HasFatalFailure()) return;
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Settlement, "JSD00000001"});
        putSetting("显示的字段", "结算", "NoS,T47,T118,T119");
        // Only B stays open, with 4 of 10 settled. C has nothing due, and O'B has 7.00003 settled
        // against 7, which is equal once rounded to four decimals.
        row("A", 10, 10, 5);
        row("B", 10, 4, 3);
        row("C", 0, 0, 0);
        row("O'B", 7, 0.00004 + 6.99999, 0);
    }
    // The number also serves as the trader (T24), so a trader condition picks exactly one row.
    void row(const QString& no, double due, double settled, double settling) {
        insert("Jie2Suan4_Menu", {{"T47", no}, {"T118", due}, {"T119", settled}, {"T120", settling}, {"T121", "否"}, {"T24", no}});
    }
    void bar(const QString& trader, const QString& show, const QString& order) {
        session().workspace().propertyBar().values().setRows({{biz::FieldCaption(session().data(), "T24"), trader, {}},
                                                  {biz::FieldCaption(session().data(), "T157"), show, {}},
                                                  {biz::FieldCaption(session().data(), "T122"), order, {}}});
    }
    // Reads what the grid really shows. The cursor ends past the last row, so a second call
    // without a new listing in between returns nothing.
    QStringList listed() {
        QStringList numbers;
        dao::AdoRecordset* rs = session().workspace().lineGridState().data().Recordset();
        if (!rs->IsOpen() || rs->Eof()) return numbers;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) numbers << runtime::CStr(rs->Value("T47"));
        return numbers;
    }
    biz::accounts::SettlementListing listing;
};

TEST_F(ShowSettlementListTest, MarksSettledRowsListsAndClearsPendingAmounts) {
    // A trader of one blank counts as no condition, so only the mark in VisibleS decides what is
    // listed.
    bar(" ", "不显示", "按明细");
    biz::accounts::ShowSettlementList(session().workspace(), dataDb(), listing);
    // Settled to four decimals: A, C and O'B; pending amounts cleared on every row.
    EXPECT_EQ(listed(), (QStringList{"B"}));
    EXPECT_EQ(queryRows(dataDb(), "Select T47, VisibleS, T120, T121 From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{"A", "1", "0", " "}, {"B", "0", "0", " "}, {"C", "1", "0", " "}, {"O'B", "1", "0", " "}}));
    ASSERT_TRUE(listing.statement().has_value());

    // O'B was marked settled by the listing before; "显示" brings it back, and its quote must
    // survive the trader condition.
    bar("O'B", "显示", "按单据");
    biz::accounts::ShowSettlementList(session().workspace(), dataDb(), listing);
    EXPECT_EQ(listed(), (QStringList{"O'B"}));
    EXPECT_EQ(session().workspace().lineGridState().data().Tag(), session().workspace().lineGridState().data().RecordSource());

    // An empty order is none of the known ones, so the list comes out empty although "显示" would
    // admit every row.
    bar("", "显示", "");
    biz::accounts::ShowSettlementList(session().workspace(), dataDb(), listing);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ShowSettlementListTest, WithoutDisplayedFieldsOnlyMarks) {
    // Start from 0 everywhere, so that each 1 found below was set by this listing.
    data("Update Jie2Suan4_Menu Set VisibleS = 0");
    sys("Delete From SysInIs Where Index = '显示的字段' And Name = '结算'");
    bar("", "显示", "按单据");
    biz::accounts::ShowSettlementList(session().workspace(), dataDb(), listing);
    EXPECT_FALSE(listing.statement().has_value());
    // The settled rows are marked, but the pending amounts 5 and 3 stay, unlike after a listing
    // that has fields to show.
    EXPECT_EQ(queryRows(dataDb(), "Select VisibleS, T120 From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{"1", "5"}, {"0", "3"}, {"1", "0"}, {"1", "0"}}));
}

}  // namespace
