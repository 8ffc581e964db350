// The checks of the service records on their starters' property rows: the attendance sheet with
// a fixed clock and a scheme of 08:30 to 17:30 on weekdays (Saturday's start equal to its end),
// the complaint stages, the consultation answer and the supervision record numbers.

#include "data/data_session.h"
#include "documents/attendance_schedule.h"
#include "documents/service_record_checks.h"
#include "runtime/clock.h"
#include "runtime/format.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

dao::Database& business() { return *testsupport::session().data().businessDatabase(); }

// Field codes are plain ASCII, so Latin-1 is enough here. The Chinese text of the tests has to
// pass through u() below, which decodes UTF-8.
QString cap(const char* code) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }
QString u(const char* text) { return QString::fromUtf8(text); }

// 14 December 2026 is a Monday (weekday 2), 19 December a Saturday (7).
QDateTime monday(int h, int m, int s) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }

class ServiceRecordTest : public FieldCheckTest {
protected:
    // The HasFatalFailure check is needed because an ASSERT that fails in the base SetUp leaves
    // just that function, and this one would go on inserting into a half-built session.
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        // The digit in a column name is the weekday number, Sunday being 1. Filled are Monday (2),
        // whose middle is (8:30 + 17:30) / 2 = 13:00, and Saturday (7), whose start and end are
        // both 9:00. The other weekdays stay without times.
        data(u("Insert Into KaoQinShiShu (NameS,Start2,End2,Start7,End7) Values('标准班',#8:30:00#,#17:30:00#,#9:00:00#,#9:00:00#)"));
        data(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0002','李四','标准班')"));
        // No row of KaoQinShiShu is named 夜班, so 0003 stands for a member whose scheme cannot be
        // found.
        data(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0003','王五','夜班')"));
        data(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'售后部','ID7')"));
        // A department's own staff table is named Bu4Men2_ plus the Index value of its row, here
        // ID7. It holds 0002 alone, so the other members get no department.
        data(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
        data(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));
        testsupport::session().runtime().setClock([] { return monday(8, 30, 0); });
    }
    void at(const QDateTime& moment) {
        // The moment is captured by value, because the clock is asked long after the caller's
        // temporary has gone.
        testsupport::session().runtime().setClock([moment] { return moment; });
    }
    // Gives the table that the list of a caption is read from, as recorded in the temporary
    // database under the current task's key. It can therefore be asked only while a task is
    // started.
    QString source(const QString& caption) {
        QString s;
        readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), caption, s);
        return s;
    }
};

}  // namespace

TEST_F(ServiceRecordTest, ScheduleMidTimeIsTheMiddleOfTodaysWorkingTime) {
    // The clock still stands at Monday 08:30 from SetUp, so Start2 and End2 apply.
    EXPECT_EQ(runtime::Format(ScheduleMidTime(business(), u("0002")), u("hh:mm:ss")), u("13:00:00"));
    at(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
    EXPECT_EQ(runtime::Format(ScheduleMidTime(business(), u("0002")), u("hh:mm:ss")), u("09:00:00"));
    // Sunday has no times; an unknown member, a scheme that is not there: 0.
    at(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    // The quote in x'y would end a text literal in a query, so this number also shows that such a
    // value gives 0 rather than a query error.
    for (const char* staff : {"0002", "0001", "0003", "9999", "x'y"})
        EXPECT_EQ(ScheduleMidTime(business(), u(staff)).toDate(), 0.0) << staff;
}

// Committing a staff number stamps date and time from the clock, fills name and department, and
// derives the clock kind from the middle of the working time and then the status from kind and
// time.
TEST_F(ServiceRecordTest, AttendanceStaffNumberFillsTheLineAndItsStatus) {
    struct Case {
        QDateTime now;
        const char* staff;
        const char* kind;    // 上班 or 下班
        const char* status;  // "" when the status row keeps its value
    };
    const QDateTime saturday(QDate(2026, 12, 19), QTime(8, 0));
    // Both limits belong to the good side: 08:30:00 is on time and 08:30:01 late, 17:30:00 is
    // regular and 17:29:59 early. The kind turns at 13:00:00 exactly, which is already a
    // clock-out. On Saturday the middle is 09:00, so 08:00 is a clock-in and 16:00 a clock-out.
    // Without a scheme the middle is 0, and 08:00 lies after it.
    const Case cases[] = {
        {monday(8, 30, 0), "0002", "上班", "正常 √"},
        {monday(8, 30, 1), "0002", "上班", "迟到 ◎"},
        {monday(17, 30, 0), "0002", "下班", "正常 √"},
        {monday(17, 29, 59), "0002", "下班", "早退 ⊙"},
        {monday(12, 59, 59), "0002", "上班", "迟到 ◎"},
        {monday(13, 0, 0), "0002", "下班", "早退 ⊙"},
        // A day whose start is its end: overtime both ways.
        {saturday, "0002", "上班", "加班 §"},
        {saturday.addSecs(3600 * 8), "0002", "下班", "加班 §"},
        // No scheme: every event is a clock-out, and no status is derived.
        {monday(8, 0, 0), "0001", "下班", ""},
        {monday(8, 0, 0), "0003", "下班", ""},
    };
    for (const Case& c : cases) {
        startTask(kindName(TaskKindId::AttendanceSheet), u("KQD00000001"));
        // The row is given a value that no case expects to be derived, so a status left alone can
        // be told from one written anew.
        put(cap("T209"), u("旷工 ×"));
        // The clock must be set before the commit, since the commit reads the moment that the rows
        // are compared with.
        at(c.now);
        const checktest::Outcome out = commitCode("T20", u(c.staff), Editor::List);
        const QString label = c.now.toString() + u(" ") + u(c.staff);
        EXPECT_EQ(out.reject, 0) << label.toStdString();
        EXPECT_EQ(atCode("T211"), c.now.date().toString(u("MM-dd-yyyy"))) << label.toStdString();
        EXPECT_EQ(atCode("T212"), c.now.time().toString(u("HH:mm:ss"))) << label.toStdString();
        // 0001 is not inserted by this class's SetUp; its name comes with the base fixture.
        EXPECT_EQ(atCode("T37"), u(c.staff) == u("0002") ? u("李四") : u(c.staff) == u("0001") ? u("张三") : u("王五")) << label.toStdString();
        // The department is found through the department's staff table, where 0002 is the single
        // entry.
        EXPECT_EQ(atCode("T21"), u(c.staff) == u("0002") ? u("售后部") : u("")) << label.toStdString();
        EXPECT_EQ(atCode("T210"), u(c.kind)) << label.toStdString();
        EXPECT_EQ(atCode("T209"), *c.status ? u(c.status) : u("旷工 ×")) << label.toStdString();
        EXPECT_EQ(ui().beeps(), 0) << label.toStdString();
    }
}

TEST_F(ServiceRecordTest, AttendanceRowsAndTheStampOfEveryEdit) {
    startTask(kindName(TaskKindId::AttendanceSheet), u("KQD00000001"));
    // A picked date is replaced by the moment of the edit; the status needs all four rows.
    put(cap("T209"), u("旷工 ×"));
    at(monday(17, 45, 0));
    // The edit is accepted although its typed date is thrown away: the row then shows the clock's
    // 12-14-2026 instead of 01-01-2000.
    EXPECT_EQ(commitCode("T211", u("01-01-2000"), Editor::Date).reject, 0);
    EXPECT_EQ(atCode("T211"), u("12-14-2026"));
    EXPECT_EQ(atCode("T212"), u("17:45:00"));
    EXPECT_EQ(atCode("T209"), u("旷工 ×"));

    // A staff name fills the number and departments, not the clock kind.
    EXPECT_EQ(commitCode("T37", u("李四"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T20"), u("0002"));
    EXPECT_EQ(atCode("T21"), u("售后部"));
    EXPECT_EQ(atCode("T209"), u("旷工 ×"));
    // The clock kind chosen: the status follows, and replaces one chosen by hand.
    EXPECT_EQ(commitCode("T210", u("下班"), Editor::List).reject, 0);
    // 17:45 lies after the end at 17:30, so a clock-out is regular.
    EXPECT_EQ(atCode("T209"), u("正常 √"));
    // With number, date, time and kind all filled, the status is derived again after this edit
    // too. The choice 事假 ▲ is accepted and then overwritten.
    EXPECT_EQ(commitCode("T209", u("事假 ▲"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T209"), u("正常 √"));

    // Refusals: their messages, no beep; the rows the stamp and the status wrote stay.
    struct Refusal {
        const char* code;
        const char* typed;
        QString message;
    };
    const Refusal refusals[] = {
        {"T210", "午休", u("错误！") + cap("T210") + u("名称非法，请重新录入。")},
        {"T209", "迟迟", u("错误！") + cap("T209") + u("名称非法，请重新录入。")},
        {"T37", "赵六", u("错误！") + cap("T37") + u("非法，请重新录入。")},
        {"T20", "9999", u("错误！") + cap("T20") + u("非法，请重新录入。")},
    };
    // A refused edit is still an edit for the stamp: the time row moves from 17:45:00 to 08:00:00
    // while the refused row keeps what it held before.
    for (const Refusal& r : refusals) {
        const QString before = atCode(r.code);
        at(monday(8, 0, 0));
        EXPECT_EQ(commitCode(r.code, u(r.typed), Editor::List).reject, -1) << r.code;
        EXPECT_EQ(message(), r.message) << r.code;
        EXPECT_EQ(atCode(r.code), before) << r.code;
        EXPECT_EQ(atCode("T212"), u("08:00:00")) << r.code;
    }
    EXPECT_EQ(ui().beeps(), 0);
    EXPECT_EQ(commitCode("T96", u("忘带卡")).reject, 0);
}

// Choosing a department narrows the lists of staff names and staff numbers together, so that the
// two rows cannot offer members of different departments.
TEST_F(ServiceRecordTest, AttendanceDepartmentSwitchesBothStaffLists) {
    startTask(kindName(TaskKindId::AttendanceSheet), u("KQD00000001"));
    EXPECT_EQ(commitCode("T21", u("售后部"), Editor::List).reject, 0);
    EXPECT_EQ(source(u("职员名称")), u("Bu4Men2_ID7"));
    EXPECT_EQ(source(cap("T20")), u("Bu4Men2_ID7"));
    EXPECT_EQ(listOf(cap("T20")), QStringList{u("0002")});
    // The refusal has an effect of its own: both lists go back to the full staff table Zhi2Yuan2
    // instead of staying with the department chosen before.
    EXPECT_EQ(commitCode("T21", u("不存在部"), Editor::List).reject, -1);
    EXPECT_EQ(message(), u("错误！部门名称非法，请重新录入。"));
    EXPECT_EQ(source(u("职员名称")), u("Zhi2Yuan2"));
    EXPECT_EQ(source(cap("T20")), u("Zhi2Yuan2"));
}

// The last two rows of the bar are reused for the stages of a complaint. The complaint number and
// the handling row decide which pair of captions they carry, and each such decision blanks their
// values.
TEST_F(ServiceRecordTest, ComplaintStages) {
    data(u("Insert Into TouShuDan_All (T217,T216,T222,T223) Values('TS-1','老客户投诉','漏水','电话')"));
    struct Case {
        const char* number;
        const char* handling;  // the T220 value committed afterwards; nullptr: none
        const char* text;      // the codes the last two rows then carry
        const char* memo;
    };
    // TS-1 is recorded: without handling it gets T235 and T234, with a handling value T237 and
    // T236, and an emptied handling takes it back to T235 and T234. The unknown numbers keep the
    // first pair, whatever the handling says.
    const Case cases[] = {
        {"TS-1", nullptr, "T235", "T234"}, {"TS-9", nullptr, "T223", "T222"},
        {"TS-1", "已上门", "T237", "T236"}, {"TS-1", "", "T235", "T234"},
        {"TS-9", "已上门", "T223", "T222"}, {"O'Brien", nullptr, "T223", "T222"},
    };
    for (const Case& c : cases) {
        startTask(kindName(TaskKindId::Complaint), u("TSD00000001"));
        // The bar shows the starter's shown rows; the other stages' rows are held back.
        rows().setRowCount(findStarterKind(TaskKindId::Complaint)->shownCount);
        // The stage rows are addressed by position, counted from the end of the shown rows,
        // because their captions change during the test.
        const int last = rows().rowCount() - 1;
        ASSERT_EQ(rows().captionAt(last), cap("T222"));
        // Old text is put in first, so that the blank expected below proves that the value was
        // overwritten.
        rows().setValueAt(last, u("旧内容"));
        EXPECT_EQ(commitCode("T217", u(c.number)).reject, 0) << c.number;
        // A null pointer commits nothing, whereas an empty string commits an emptied row. These
        // are two different cases of the table.
        if (c.handling) { EXPECT_EQ(commitCode("T220", u(c.handling)).reject, 0) << c.number; }
        EXPECT_EQ(rows().captionAt(last - 1), cap(c.text)) << c.number;
        EXPECT_EQ(rows().captionAt(last), cap(c.memo)) << c.number;
        // The blanked value is one space, not an empty string, and it is written even where the
        // captions stay the same.
        EXPECT_EQ(rows().valueAt(last - 1), u(" ")) << c.number;
        EXPECT_EQ(rows().valueAt(last), u(" ")) << c.number;
        // A known complaint refilled the bar.
        EXPECT_EQ(atCode("T216"), u(c.number) == u("TS-1") ? u("老客户投诉") : u("")) << c.number;
    }
    EXPECT_TRUE(ui().messages().isEmpty());

    // A last row that is no stage row: the box, nothing switched, the number accepted.
    rows().setText(rows().rowCount() - 1, 0, cap("T96"));
    EXPECT_EQ(commitCode("T217", u("TS-1")).reject, 0);
    // An ASSERT, because the next line reads the last message and needs one to be there.
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, kComplaintStageError);
    EXPECT_EQ(rows().captionAt(rows().rowCount() - 1), cap("T96"));

    EXPECT_EQ(commitCode("T221", u("无名氏"), Editor::List).reject, -1);
    EXPECT_EQ(message(), u("错误！") + cap("T221") + u("非法，请重新录入。"));
    EXPECT_EQ(commitCode("T221", u("张三"), Editor::List).reject, 0);
}

// A question found among the recorded consultations brings its answer into the answer row; one
// that is not found leaves the row alone.
TEST_F(ServiceRecordTest, ConsultationBringsBackItsAnswer) {
    data(u("Insert Into ZhiXunDan_All (T239,T240) Values('地板保养','每月打蜡一次')"));
    startTask(kindName(TaskKindId::Consultation), u("ZXD00000001"));
    put(cap("T240"), u("草稿"));
    EXPECT_EQ(commitCode("T239", u("新问题")).reject, 0);
    EXPECT_EQ(atCode("T240"), u("草稿"));
    // The blanks around the question are ignored in the search, and the recorded answer replaces
    // the draft.
    EXPECT_EQ(commitCode("T239", u(" 地板保养 ")).reject, 0);
    EXPECT_EQ(atCode("T240"), u("每月打蜡一次"));
    EXPECT_EQ(commitCode("T239", u("它's")).reject, 0);
    EXPECT_EQ(commitCode("T240", u("改写")).reject, 0);
}

TEST_F(ServiceRecordTest, SupervisionContractAndRecordNumbers) {
    // HT-1 has record 1 and HT-2 has record 2 but no record 1. The number checks at the end rest
    // on this gap.
    data(u("Insert Into ZSGC (T196) Values('HT-1')"));
    data(u("Insert Into ZSGC (T196) Values('HT-2')"));
    data(u("Insert Into JianLiJiLuDan_All (T196,T251) Values('HT-1',1)"));
    data(u("Insert Into JianLiJiLuDan_All (T196,T251) Values('HT-2',2)"));
    startLayout(kindName(TaskKindId::SupervisionRecord), u("JLD00000001"),
                QString::fromLatin1("T49,T221,T196,T251,T250,T138").split(QLatin1Char(',')),
                QString::fromLatin1("T49,T221,T196,T251,T250,T138,T249").split(QLatin1Char(',')));
    EXPECT_EQ(commitCode("T196", u("HT-9")).reject, -1);
    EXPECT_EQ(message(), u("对不起，不存在此合同号。"));
    // A quote in the number leads to the ordinary refusal of an unknown contract, with its beep,
    // and not to a failing query.
    EXPECT_EQ(commitCode("T196", u("O'Neil")).reject, -1);
    EXPECT_EQ(ui().beeps(), 2);
    EXPECT_EQ(commitCode("T196", u("HT-1")).reject, 0);

    struct Case {
        const char* typed;
        qint16 reject;
        const char* shown;
        const char* message;  // "" none
    };
    // A number is taken when it is 1 or when the number before it is recorded. For HT-1, 2 follows
    // record 1, but 3 would need record 2. 2.9 is cut to 2; rounded to 3 it would be refused. The
    // last three entries are refused without message or beep.
    const Case cases[] = {
        {"1", 0, "1", ""},
        {"2", 0, "2", ""},
        {"2.9", 0, "2", ""},
        {"3", -1, "", "对不起，您的监理单号不合法，第2号监理单还没有登记。"},
        {"0", -1, "", "对不起，您的监理单号应该大于零。"},
        {"-4", -1, "", "对不起，您的监理单号应该大于零。"},
        {"40000", -1, "", ""},
        {"abc", -1, "", ""},
        {"", -1, "", ""},
    };
    for (const Case& c : cases) {
        // The row is emptied before each entry, so a refused number must leave it empty and cannot
        // show the previous entry's value.
        put(cap("T251"), QString());
        testsupport::session().workspace().propertyBar().setMessage(QString());
        ui().clear();
        const checktest::Outcome out = commitCode("T251", u(c.typed));
        EXPECT_EQ(out.reject, c.reject) << c.typed;
        EXPECT_EQ(atCode("T251"), u(c.shown)) << c.typed;
        EXPECT_EQ(message(), u(c.message)) << c.typed;
        EXPECT_EQ(ui().beeps(), *c.message ? 1 : 0) << c.typed;
    }
    // Another contract's records do not count.
    put(cap("T196"), u("HT-2"));
    // For HT-2, 3 is accepted because 2 is recorded. 2 is refused because HT-2 has no record 1;
    // the record 1 of HT-1 would have let it pass if contracts were mixed.
    EXPECT_EQ(commitCode("T251", u("3")).reject, 0);
    EXPECT_EQ(commitCode("T251", u("2")).reject, -1);
}
