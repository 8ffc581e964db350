// The sales and service-record starters in the running workspace: each kind started from the
// function panel with its rows, key, working table and panes; resumed after the user switched
// away (or another started, for the receipts and wholesale vouchers made anew on every press);
// abandoned from the task bar; refused without the right; the records' cursor and default values;
// the supervision record's columns from the settings.

#include "runtime/datetime.h"
#include "runtime/format.h"
#include "tests/support/fresh_session.h"
#include "tests/workspace/starters_fixture.h"
#include "workspace/starters.h"
#include "workspace/starters_sales.h"

using namespace biz;
using runtime::Variant;

namespace {

const KindCase kSalesKinds[] = {
    {"柜台零售", 1, "LSD00000001", "T5,T10,T51,T15,T17,T52,T14,T22,T47,T16", "T22,T10,T5,T16,T52,T15,T17,T51",
     "T49,T50,T14,T21,T37,T69,T48", "提交", "F/T/F", "T15", true},
    {"批发制单", 3, "PFD00000001", "T5,T10,T51,T61,T60,T17,T19,T22,T71,T72,T73,T111,T16",
     "T22,T10,T5,T16,T61,T60,T19,T17,T51", "T49,T50,T71,T73,T24,T31,T21,T37,T69,T101,T52", "提交", "F/T/T", "", true},
    {"批发退回", 8, "PFT00000001", "T22,T10,T5,T61,T60,T52,T17,T51,T101,T111,T207,T112,T24,T31,T19",
     "T111,T24,T31,T22,T10,T5,T61,T60,T19,T52,T17,T51,T101,T207", "T75,T49,T21,T37", "提交", "F/T/T", "", false},
    {"批发退补价", 7, "PFTBJD00000001", "T116,T111,T5,T10,T22,T114,T115,T61,T60,T19,T51,T17,T101,T75,T52",
     "T111,T5,T10,T17,T22,T61,T60,T19,T52,T51,T101,T114,T115", "T75,T49,T24,T31,T21,T37", "提交", "F/F/T", "", false},
    {"销售订单", 71, "XDD00000001", "T5,T10,T99,T53,T17,T19,T73,T303,T301", "T10,T5,T99,T53,T17,T19,T73,T303",
     "T75,T49,T196,T21,T37,T31,T24,T300,T302,T96", "提交", "F/T/T", "", false},
    {"应收应付登记", 73, "YSF00000001", "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123,T526",
     "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123", "T49,T21,T20,T37,T96", "提交", "F/T/F", "", false},
    {"考勤单", 51, "KQD00000001", "T213,T211,T212,T210,T21,T37,T20,T209,T96", "T211,T212,T210,T21,T37,T20,T209,T96", "",
     "保存", "F/T/T", "", false},
    {"投诉单", 53, "TSD00000001", "T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237",
     "T49,T217,T216,T33,T25,T218,T219,T220,T221,T211,T223,T222", "T238,T234,T235,T236,T237", "保存", "F/T/T", "",
     false},
    {"咨询单", 54, "ZXD00000001", "T49,T221,T239,T240,T241", "T49,T221,T239,T240", "", "保存", "F/T/T", "", false},
    // The shipped settings list the supervision record's columns; its number follows them.
    {"监理纪录", 59, "JLD00000001", "T49,T221,T196,T251,T250,T138,T249", "T49,T221,T196,T251,T250,T138", "", "保存",
     "F/T/T", "", false},
};

class SalesStarters : public StarterTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SalesStarters, StartFromTheFunctionPanelMakesTheKindsTask) {
    const KindCase c = GetParam();
    press(c.function);
    expectStarted(c);
}

TEST_P(SalesStarters, ResumeAfterSwitchingAwayOrStartAnotherWhereEveryPressStartsOne) {
    const KindCase c = GetParam();
    const QString kind = QString::fromUtf8(c.kind);
    press(c.function);
    const QString first = testsupport::session().workspace().currentTaskKey();
    addLine();
    barRows().setValueAt(2, QStringLiteral("第三行"));

    ui().answer(platform::vbNo);  // keep the document with its line
    press(0);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("删除") + kind + QStringLiteral("（") + first + QStringLiteral("）单据吗？"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    ui().clear();

    press(c.function);
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, kind);
    if (c.newEachPress) {
        EXPECT_NE(testsupport::session().workspace().currentTaskKey(), first);
        EXPECT_EQ(headerRows(kind), 2);
        EXPECT_EQ(traces(kind, first), allTraces());  // the first one stays parked
        EXPECT_EQ(traces(kind, testsupport::session().workspace().currentTaskKey()), allTraces());
    } else {
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), first);
        EXPECT_EQ(headerRows(kind), 1);
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        EXPECT_EQ(barGrid().TextMatrix(2, 1), QStringLiteral("第三行"));
        EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->Recordset()->RecordCount(), 1);
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_P(SalesStarters, AbandonFromTheTaskBarRemovesEverythingTheStartMade) {
    const KindCase c = GetParam();
    press(c.function);
    const QString key = testsupport::session().workspace().currentTaskKey();
    ASSERT_TRUE(selectInTaskBar(key));
    testsupport::session().app().taskBarPane()->Menu_WorkDel_Click();
    settle();
    EXPECT_EQ(traces(QString::fromUtf8(c.kind), key), noTraces());
    EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 0);
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
}

TEST_P(SalesStarters, WithoutTheRightTheWarningComesOnceAndNothingIsMade) {
    const KindCase c = GetParam();
    setRights(QStringLiteral("查询;"));
    press(c.function);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_EQ(traces(QString::fromUtf8(c.kind), QString::fromUtf8(c.key)), noTraces());
    EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 0);
}

INSTANTIATE_TEST_SUITE_P(SalesAndRecords, SalesStarters, ::testing::ValuesIn(kSalesKinds), CaseName());

// The attendance sheet starts on the staff-number row with today's date and the time written
// month first and on a 24-hour clock, whatever the system's settings.
TEST_F(StarterTest, AttendanceSheetStartsOnTheStaffNumberWithDateAndTime) {
    press(51);
    const QString date = testsupport::session().workspace().propertyBar().values().value(Variant(FieldCaption(testsupport::session().data(), QStringLiteral("T211"))));
    const QString time = testsupport::session().workspace().propertyBar().values().value(Variant(FieldCaption(testsupport::session().data(), QStringLiteral("T212"))));
    EXPECT_EQ(date, QStringLiteral("02-29-2004"));
    EXPECT_EQ(time, QStringLiteral("09:30:15"));
    EXPECT_EQ(barGrid().TextMatrix(barGrid().Row(), 0), FieldCaption(testsupport::session().data(), QStringLiteral("T20")));
    EXPECT_EQ(barGrid().Col(), 1);
    EXPECT_EQ(attendanceTimeText(QDateTime(QDate(2024, 12, 1), QTime(23, 5, 9))), QStringLiteral("23:05:09"));
}

// A complaint fills only its dates and the user's name; its cursor is on the second row.
TEST_F(StarterTest, ComplaintFillsDatesAndTheUsersNameOnly) {
    press(53);
    const QString today = runtime::Format(runtime::Date(), QStringLiteral("Short Date"));
    QStringList filled;
    for (int r = 0; r < barGrid().Rows(); ++r) {
        if (!barGrid().TextMatrix(r, 1).trimmed().isEmpty())
            filled << FieldCode(testsupport::session().data(), barGrid().TextMatrix(r, 0)) + QLatin1Char('=') + barGrid().TextMatrix(r, 1);
    }
    EXPECT_EQ(filled, (QStringList{QStringLiteral("T49=") + today, QStringLiteral("T221=测试员"), QStringLiteral("T211=") + today}));
    EXPECT_EQ(barGrid().Row(), 1);
}

// The supervision record's columns are the settings' list followed by its number, and nothing
// else; without the settings row the start is given up with a message and leaves nothing behind.
TEST_F(StarterTest, SupervisionRecordTakesItsColumnsFromTheSettings) {
    putSetting(QStringLiteral("显示的字段"), QStringLiteral("监理纪录"), QStringLiteral("T49,T221,T196"));
    press(59);
    EXPECT_EQ(columnsOf(QStringLiteral("JLD00000001")),
              (QStringList{QStringLiteral("T49"), QStringLiteral("T221"), QStringLiteral("T196"), QStringLiteral("T249")}));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(StarterTest, SupervisionRecordWithoutItsSettingsRowIsGivenUpCleanly) {
    sys(QStringLiteral("Delete From SysInIs Where Name = '监理纪录'"));
    press(59);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().text.contains(QStringLiteral("监理纪录")));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
    EXPECT_EQ(traces(QStringLiteral("监理纪录"), QStringLiteral("JLD00000001")), noTraces());
    EXPECT_EQ(headerRows(QStringLiteral("监理纪录")), 0);
}

// The retail price is shown but opens no editor; every other row keeps the dictionary's editor.
TEST_F(StarterTest, CounterRetailPriceIsReadOnlyInTheBar) {
    press(1);
    const PropertyLayoutEntry price = propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), FieldCaption(testsupport::session().data(), QStringLiteral("T15")));
    ASSERT_TRUE(price.found);
    EXPECT_EQ(price.editorKind, 0);
    const PropertyLayoutEntry place = propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), FieldCaption(testsupport::session().data(), QStringLiteral("T22")));
    EXPECT_EQ(QString::number(place.editorKind), dictionaryEditor(QStringLiteral("T22")));
}

}  // namespace
