// The monthly attendance posting: clock records of KQD_All paired into the month rows of
// KQD_Menu, incidents written into their day, and a run that fails half-way undone.

#include "tests/support/shell_fixture.h"

#include "runtime/datetime.h"
#include "staff/attendance_posting.h"

#include <QDate>
#include <QStringList>

using namespace shelltest;
using namespace biz;
using runtime::Variant;

namespace {

// A status goes into the Day column with its mark, so the same constants serve for the records put
// in and the rows expected out.
const QString kOnTime = QStringLiteral("正常 √");
const QString kLate = QStringLiteral("迟到 ◎");
const QString kEarly = QStringLiteral("早退 ⊙");
const QString kOvertime = QStringLiteral("加班 §");
const QString kIn = QStringLiteral("上班");
const QString kOut = QStringLiteral("下班");
const QString kIncident = QStringLiteral("事故");

// The braces in the cases fill the members in this order, so a new member belongs at the end.
// Staff and name default to z1/张三 and are given only where a second person or another spelling
// matters.
struct Clock {
    QString kind;
    QDate day;
    QString status;
    QString staff = QStringLiteral("z1");
    QString name = QStringLiteral("张三");
};

// Every record gets the department 生产部, which row() counts on. The order of the calls matters too,
// because unpostedRecords() names a record by its place in that order.
void addClock(const Clock& c, bool posted = false) {
    // The status goes to T209 and the kind to T210, the reverse of their order in Clock.
    dataDb().Execute(QStringLiteral("Insert Into KQD_All (T211, T20, T37, T21, T209, T210, Value) Values (?, ?, ?, ?, ?, ?, ?)"),
                     dao::dbFailOnError,
                     {Variant::date(runtime::serialFromDate(c.day)), Variant(c.staff), Variant(c.name),
                      Variant(QStringLiteral("生产部")), Variant(c.status), Variant(c.kind), Variant(posted)});
}

// Every month row as "number/name/year/month/department: DayN=text ...", the blank days left out.
QStringList monthRows() {
    QStringList rows;
    // The rows are compared as a list, so their order by NoS is part of the check.
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From KQD_Menu Order By NoS"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QString row = QStringLiteral("%1/%2/%3/%4/%5:").arg(rs->Value(QStringLiteral("T20")).displayText(),
                                                         rs->Value(QStringLiteral("T37")).displayText(),
                                                         rs->Value(QStringLiteral("T214")).displayText(),
                                                         rs->Value(QStringLiteral("T215")).displayText(),
                                                         rs->Value(QStringLiteral("T21")).displayText());
        for (int d = 1; d <= 31; ++d) {
            const QString field = QStringLiteral("Day%1").arg(d);
            // The failure case drops Day30; the skip lets the same listing work there.
            if (!rs->FieldNames().contains(field)) continue;
            const QString text = rs->Value(field).displayText();
            // Trimming decides whether a day counts as filled, but the text is listed as stored,
            // so a stray blank would still make a comparison fail.
            if (!text.trimmed().isEmpty()) row += QStringLiteral(" %1=%2").arg(field, text);
        }
        rows << row;
    }
    return rows;
}

// The clock records still unposted, by their place in the case's list (1 = the first added).
QList<int> unpostedRecords() {
    QList<int> left;
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select NoS, Value From KQD_All Order By NoS"), dao::dbOpenSnapshot);
    // The place counts on over posted records as well: of three records with just the second
    // posted, the result is {1, 3}.
    for (int i = 1; !rs->Eof(); rs->MoveNext(), ++i)
        if (!rs->Fields(1).Value().toBool()) left << i;
    return left;
}

// Builds the text monthRows() gives for one row: row("Day5=正常 √") is "z1/张三/2004/3/生产部: Day5=正常
// √". The year is fixed, so dates in the cases must lie in 2004.
QString row(const QString& days, const QString& month = QStringLiteral("3"), const QString& staff = QStringLiteral("z1/张三")) {
    return QStringLiteral("%1/2004/%2/生产部: %3").arg(staff, month, days);
}

class AttendancePostingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before the database is used.
        if (HasFatalFailure()) return;
        dataDb().Execute(QStringLiteral("Delete From KQD_All"));
        dataDb().Execute(QStringLiteral("Delete From KQD_Menu"));
    }
};

QDate march(int day) { return QDate(2004, 3, day); }

}  // namespace

// A clock-out looks for a clock-in of the same person on its own day or, for a night shift, the
// day before; the text then goes into the clock-in's day. With clock-ins on 1 and 2 March, the
// clock-out of 2 March takes the one of its own day. A gap of two days is too long, and both
// records then stay unposted.
TEST_F(AttendancePostingTest, PairsIncidentsAndWhatWaits) {
    // The text puts the clock-out's status before the clock-in's and drops an on-time one when the
    // other says more: late in and early out give "早退 ⊙迟到 ◎", on time in and overtime out give "加班
    // §". Two on-time records give one "正常 √".
    const struct {
        const char* what;
        QList<Clock> records;
        QStringList rows;
        QList<int> unposted;
    } cases[] = {
        {"late in, early out: the clock-out's status first",
         {{kIn, march(5), kLate}, {kOut, march(5), kEarly}},
         {row(QStringLiteral("Day5=早退 ⊙迟到 ◎"))},
         {}},
        {"both on time",
         {{kIn, march(5), kOnTime}, {kOut, march(5), kOnTime}},
         {row(QStringLiteral("Day5=正常 √"))},
         {}},
        {"overtime with an on-time clock-in",
         {{kIn, march(5), kOnTime}, {kOut, march(5), kOvertime}},
         {row(QStringLiteral("Day5=加班 §"))},
         {}},
        {"a clock-out without a clock-in waits, no row",
         {{kOut, march(5), kOnTime}},
         {},
         {1}},
        {"a clock-in of another staff member is no partner",
         {{kIn, march(5), kOnTime, QStringLiteral("z2"), QStringLiteral("李四")}, {kOut, march(5), kOnTime}},
         {},
         {1, 2}},
        {"a night shift: 31 January in, 1 February out, into January's Day31",
         {{kIn, QDate(2004, 1, 31), kLate}, {kOut, QDate(2004, 2, 1), kOnTime}},
         {row(QStringLiteral("Day31=迟到 ◎"), QStringLiteral("1"))},
         {}},
        {"two clock-outs share one clock-in: the later pair's text",
         {{kIn, march(5), kOnTime}, {kOut, march(5), kEarly}, {kOut, march(5), kOvertime}},
         {row(QStringLiteral("Day5=加班 §"))},
         {}},
        {"a stale clock-in pairs with nothing; the day's own does",
         {{kIn, march(2), kLate}, {kIn, march(5), kOnTime}, {kOut, march(5), kOnTime}},
         {row(QStringLiteral("Day5=正常 √"))},
         {1}},
        {"a clock-out two days after its only clock-in waits",
         {{kIn, march(3), kOnTime}, {kOut, march(5), kOnTime}},
         {},
         {1, 2}},
        {"an incident into its day; on a paired day it wins",
         {{kIncident, march(8), QStringLiteral("旷工 ×")},
          {kIn, march(9), kOnTime},
          {kOut, march(9), kOnTime},
          {kIncident, march(9), QStringLiteral("病假 △")}},
         {row(QStringLiteral("Day8=旷工 × Day9=病假 △"))},
         {}},
        {"each day pairs with its own clock-in, one row a month",
         {{kIn, march(1), kOnTime}, {kOut, march(1), kOnTime}, {kIn, march(2), kLate}, {kOut, march(2), kOnTime},
          {kIn, QDate(2004, 4, 1), kOnTime}, {kOut, QDate(2004, 4, 1), kEarly}},
         {row(QStringLiteral("Day1=正常 √ Day2=迟到 ◎")), row(QStringLiteral("Day1=早退 ⊙"), QStringLiteral("4"))},
         {}},
        {"staff number and name compared blind to case and trailing blanks",
         {{kIn, march(5), kLate, QStringLiteral("Z1 ")}, {kOut, march(5), kOnTime, QStringLiteral("z1")}},
         {row(QStringLiteral("Day5=迟到 ◎"))},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table of cases, so each case has to empty both tables
        // itself.
        dataDb().Execute(QStringLiteral("Delete From KQD_All"));
        dataDb().Execute(QStringLiteral("Delete From KQD_Menu"));
        for (const Clock& r : c.records) addClock(r);
        PostAttendance(dataDb());
        EXPECT_EQ(monthRows(), c.rows);
        EXPECT_EQ(unpostedRecords(), c.unposted);
    }
}

TEST_F(AttendancePostingTest, LaterRunsEditTheMonthRowAndTakeUpWhatWaited) {
    addClock({kIn, march(5), kLate});
    addClock({kOut, march(4), kOnTime});  // no clock-in of its day yet
    // These two would make a pair for Day1 if the posted flag were ignored, so the empty month
    // rows below also show that they were skipped.
    addClock({kIn, march(1), kOnTime}, true);
    addClock({kOut, march(1), kOnTime}, true);  // posted before: left alone
    PostAttendance(dataDb());
    EXPECT_EQ(monthRows(), QStringList());
    // The clock-in of 5 March is later than the clock-out of 4 March, so they are no pair and both
    // wait. Places 3 and 4 were posted from the start.
    EXPECT_EQ(unpostedRecords(), (QList<int>{1, 2}));

    addClock({kOut, march(5), kOnTime});
    PostAttendance(dataDb());
    EXPECT_EQ(monthRows(), QStringList{row(QStringLiteral("Day5=迟到 ◎"))});
    // The new clock-out took record 1 as its partner; record 2 still has no clock-in.
    EXPECT_EQ(unpostedRecords(), QList<int>{2});

    // The next run edits the same row and keeps its other days.
    addClock({kIn, march(4), kOnTime});
    addClock({kIncident, march(6), QStringLiteral("事假 ▲")});
    PostAttendance(dataDb());
    // The clock-out of 4 March was added long before its clock-in, so the pairing goes by the
    // dates and not by the order of entry.
    EXPECT_EQ(monthRows(), QStringList{row(QStringLiteral("Day4=正常 √ Day5=迟到 ◎ Day6=事假 ▲"))});
    EXPECT_EQ(unpostedRecords(), QList<int>{});
}

TEST_F(AttendancePostingTest, AFailureHalfWayLeavesBothTablesAsTheyWere) {
    addClock({kIn, march(5), kOnTime});
    addClock({kOut, march(5), kLate});
    addClock({kIn, march(30), kOnTime, QStringLiteral("z2"), QStringLiteral("李四")});
    addClock({kOut, march(30), kOnTime, QStringLiteral("z2"), QStringLiteral("李四")});
    // The month row of z1 is there beforehand, so the run edits it before it fails at z2. Undoing
    // must therefore take Day5 out again and keep Day1, not just delete a new row.
    dataDb().Execute(QStringLiteral("Insert Into KQD_Menu (T20, T37, T214, T215, T21, Day1) Values ('z1', '张三', '2004', '3', '生产部', '事假 ▲')"));
    // The second staff member's day cannot be written: the run stops after the first row.
    dataDb().Execute(QStringLiteral("Alter Table KQD_Menu Drop Column Day30"));
    // Taken after the column is dropped, so that both listings cover the same days.
    const QStringList rowsBefore = monthRows();
    EXPECT_THROW(PostAttendance(dataDb()), dao::DaoError);
    EXPECT_EQ(monthRows(), rowsBefore);
    // Records 1 and 2 belong to the staff member whose row could be written; they too must be
    // unposted again, or a later run would pass over them.
    EXPECT_EQ(unpostedRecords(), (QList<int>{1, 2, 3, 4}));
    // The failed run must close its own transaction, or later writes would land inside it.
    EXPECT_EQ(dataDb().TransactionDepth(), 0);
}
