/*
 * Turns the rows of KQD_Menu into the attendance reports, and holds the grid and the mark rules
 * they share. The record report binds a statement for the sheets of one month and writes the head
 * count into the summary text. The company and personal reports clear the session's grid, fill it
 * from their recordsets and publish it at the end, which also copies the table for printing. Both
 * count through countMarks, so the order of the mark table is also the order of their count
 * columns.
 */
#include "queries/attendance_queries.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "printing/print_snapshot.h"
#include "queries/attendance_grid.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/scheduled_work_days.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QDate>
#include <algorithm>

namespace biz {

using runtime::Variant;

// ---------------------------------------------------------------- the grid

void AttendanceGrid::reset(int columns) {
    // The session's grid is filled again by each run, so everything the last report left must go
    // here. Observers are not told: they hear of the new content only at publish().
    columns_ = columns;
    captions_.clear();
    rows_.clear();
    fixedRows_ = fixedColumns_ = 0;
    widths_.clear();
}

QList<QStringList> AttendanceGrid::table() const {
    // The captions are the first row even when the report added no rows, so an empty result still
    // gives a table of one row.
    QList<QStringList> all{captions_};
    all += rows_;
    return all;
}

// ---------------------------------------------------------------- marks

const std::array<AttendanceMark, 7>& attendanceMarks() {
    // The position in this table ties a mark to its slot in MarkCounts and to its captions, so
    // reordering it moves the report columns too. The mark is searched for as written, word, blank
    // and sign together. The seventh, 加班 §, is shown under the caption 其他.
    static const std::array<AttendanceMark, 7> marks = {{
        {QStringLiteral("正常 √"), QStringLiteral("全勤"), QStringLiteral("全勤％")},
        {QStringLiteral("迟到 ◎"), QStringLiteral("迟到"), QStringLiteral("迟到％")},
        {QStringLiteral("早退 ⊙"), QStringLiteral("早退"), QStringLiteral("早退％")},
        {QStringLiteral("旷工 ×"), QStringLiteral("旷工"), QStringLiteral("旷工％")},
        {QStringLiteral("事假 ▲"), QStringLiteral("事假"), QStringLiteral("事假％")},
        {QStringLiteral("病假 △"), QStringLiteral("病假"), QStringLiteral("病假％")},
        {QStringLiteral("加班 §"), QStringLiteral("其他"), QStringLiteral("其他％")},
    }};
    return marks;
}

// Adds to the counts without clearing them, so the caller chooses the span: one text in the
// company summary, a whole month's cells in the personal statistics.
bool countMarks(const QString& cell, MarkCounts& counts) {
    bool any = false;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (cell.contains(attendanceMarks()[i].mark, Qt::CaseSensitive)) {
            ++counts[i];
            any = true;
        }
    }
    return any;
}

bool isAttendedDay(const QString& cell) {
    // The whole cell must equal one of these texts, hence both orders of late and early. A cell
    // that pairs late with 事假 still adds to both mark counts, but is not an attended day.
    static const QStringList attended = {QStringLiteral("正常 √"), QStringLiteral("迟到 ◎早退 ⊙"), QStringLiteral("早退 ⊙迟到 ◎"),
                                         QStringLiteral("早退 ⊙"), QStringLiteral("迟到 ◎")};
    return attended.contains(runtime::Trim(cell));
}

// ---------------------------------------------------------------- the reports

namespace {

QString dayCell(const dao::Field& day) {
    const Variant v = day.Value();
    return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
}

// A base of zero gives 0.00% instead of a division by zero; 3 of 8 gives 37.50%.
QString percent(qint64 count, qint64 base) {
    const double share = base > 0 ? double(count) / double(base) : 0.0;
    return QString::number(share * 100.0, 'f', 2) + QStringLiteral("%");
}

// Call this last: the print table is a copy of the grid as it stands now, so rows added later
// would be missing from the printout.
void publish(QueryRun& run, AttendanceGrid& grid) {
    grid.publish();
    SaveGridToPrintTable(run.data(), grid.table());
    run.session().queryPaneView().setSummary(kNoSummary);
}

}  // namespace

void runAttendanceRecord(QueryRun& run) {
    const QString year = run.conditionValue(field::attendanceYear);
    const QString month = run.conditionValue(field::attendanceMonth);
    // The bound statement carries its values as quoted text, while the count below passes them as
    // parameters. Both conditions must select the same sheets, or the number in the summary will
    // not fit the rows shown.
    const QString where = QStringLiteral("T214 = ") + dao::SqlQuote(runtime::Trim(year)) + QStringLiteral(" And T215 = ") +
                          dao::SqlQuote(runtime::Trim(month));
    run.bind(QStringLiteral(" SELECT ") + GetQueryFieldList(*run.data().settingsDatabase(), run.entry().name) +
             QStringLiteral(" FROM KQD_Menu  Where ") + where);
    // A Count(*) without grouping returns one row even when no sheet matches, so its value is read
    // without testing Eof.
    auto count = run.db().OpenRecordset(QStringLiteral(" SELECT Count(*) As Num_S FROM KQD_Menu Where T214 = ? And T215 = ?"),
                                        dao::dbOpenSnapshot, 0, {Variant(runtime::Trim(year)), Variant(runtime::Trim(month))});
    const DataSession& data = run.data();
    run.session().queryPaneView().setSummary(
        year + FieldCaption(data, field::attendanceYear) + month + FieldCaption(data, field::attendanceMonth) +
        run.entry().name + QStringLiteral("\r\n---查询结果----\r\n参与考勤人数: ") +
        runtime::CStr(count->Value(QStringLiteral("Num_S"))) +
        QStringLiteral("\r\n\r\n---标注----\r\n正常 √、迟到 ◎、早退 ⊙、旷工 ×、事假 ▲、病假 △、加班 §"));
}

void runCompanyAttendanceSummary(QueryRun& run) {
    AttendanceGrid& grid = run.session().attendanceGrid();
    grid.reset(16);
    QStringList captions{QStringLiteral("月份"), QStringLiteral("职工人数")};
    for (const AttendanceMark& m : attendanceMarks()) captions << m.countCaption << m.rateCaption;
    grid.setCaptions(captions);

    // Three grouped statements over the year's sheets: the day cells by text with how often each
    // is written, the staff numbers and the months. The marks are counted once per distinct text;
    // the cells are told apart by their exact text, a plain byte comparison, and each day column is
    // grouped on its own first: many small sorts instead of one over every cell of the year.
    const Variant year(runtime::Trim(run.conditionValue(field::attendanceYear)));
    QStringList days;
    QList<Variant> years;
    // Each of the 31 sub-selects has its own placeholder, so the year is added once per day
    // column. The outer Sum then joins the same text found under different days.
    for (int d = 1; d <= 31; ++d) {
        days << QStringLiteral("Select Day%1 As Cell, Count(*) As N From KQD_Menu Where T214 = ? Group By Day%1 & ''").arg(d);
        years << year;
    }
    auto cells = run.db().OpenRecordset(QStringLiteral("Select Cell, Sum(N) As N From (") + days.join(QStringLiteral(" Union All ")) +
                                            QStringLiteral(") As d Where Cell Is Not Null Group By Cell & ''"),
                                        dao::dbOpenSnapshot, 0, years);
    MarkCounts counts{};
    qint64 markedCells = 0;
    for (; !cells->Eof(); cells->MoveNext()) {
        // The text is counted into a fresh array, then multiplied by how often it occurs. "迟到 ◎早退
        // ⊙" written 4 times adds 4 to late and 4 to early, but only 4 to markedCells, so the
        // rates of a year can add up to more than 100%. Texts without a mark stay out of the base.
        MarkCounts once{};
        if (!countMarks(runtime::CStr(cells->Value(QStringLiteral("Cell"))), once)) continue;
        const qint64 times = qint64(cells->Value(QStringLiteral("N")).toDouble());
        markedCells += times;
        for (size_t i = 0; i < counts.size(); ++i) counts[i] += once[i] * times;
    }
    qint64 staff = 0;
    // Distinct makes someone with twelve monthly sheets count once.
    auto numbers = run.db().OpenRecordset(QStringLiteral("Select Count(*) As N From (Select Distinct T20 From KQD_Menu Where T214 = ?) As z"),
                                          dao::dbOpenSnapshot, 0, {year});
    if (!numbers->Eof()) staff = qint64(numbers->Value(QStringLiteral("N")).toDouble());
    auto months = run.db().OpenRecordset(QStringLiteral("Select Distinct T215 From KQD_Menu Where T214 = ?"), dao::dbOpenSnapshot, 0, {year});
    int firstMonth = 0, lastMonth = 0;
    const bool any = staff > 0;
    for (; !months->Eof(); months->MoveNext()) {
        // Text that is no number converts to 0 and is skipped. Months 3, 11 and 7 give "3-11", and
        // a single month 5 gives "5"; gaps inside the span are not shown.
        const int month = runtime::Trim(runtime::CStr(months->Value(field::attendanceMonth))).toInt();
        if (month > 0) {
            firstMonth = firstMonth == 0 ? month : std::min(firstMonth, month);
            lastMonth = std::max(lastMonth, month);
        }
    }
    // A year without sheets leaves only the captions, with nothing fixed.
    if (any) {
        QStringList line{firstMonth == lastMonth ? QString::number(firstMonth)
                                                 : QStringLiteral("%1-%2").arg(firstMonth).arg(lastMonth),
                         QString::number(staff)};
        for (size_t i = 0; i < counts.size(); ++i) line << QString::number(counts[i]) << percent(counts[i], markedCells);
        grid.addRow(line);
        grid.setFixed(1, 2);
    }
    // Two leading columns and seven count and rate pairs make the 16 columns set at reset;
    // captions, cells and widths must keep this order.
    QList<int> widths{500, 800};
    for (int i = 0; i < 7; ++i) widths << 500 << 700;
    grid.setWidths(widths);
    publish(run, grid);
}

void runPersonalAttendanceStatistics(QueryRun& run) {
    AttendanceGrid& grid = run.session().attendanceGrid();
    grid.reset(12);
    const DataSession& data = run.data();
    QStringList captions{FieldCaption(data, field::department), FieldCaption(data, field::staffNumber),
                         FieldCaption(data, field::staffName), QStringLiteral("应出勤天数"),
                         QStringLiteral("实际出勤天数")};
    for (const AttendanceMark& m : attendanceMarks()) captions << m.countCaption;
    grid.setCaptions(captions);

    // The stars let the condition match anywhere in the name or department, whereas year and month
    // must match exactly.
    const auto pattern = [&](const char* code) {
        return Variant(QStringLiteral("*") + dao::SqlLikeText(runtime::Trim(run.conditionValue(QString::fromLatin1(code)))) +
                       QStringLiteral("*"));
    };
    auto sheets = run.db().OpenRecordset(
        QStringLiteral("Select * From KQD_Menu Where T37 Like ? And T21 Like ? And T214 = ? And T215 = ?"), dao::dbOpenSnapshot, 0,
        {pattern(field::staffName), pattern(field::department), Variant(runtime::Trim(run.conditionValue(field::attendanceYear))),
         Variant(runtime::Trim(run.conditionValue(field::attendanceMonth)))});
    bool any = false;
    // The sheets share their month: its work days are counted for all staff at once, again only
    // where a sheet writes its year or month otherwise.
    std::function<int(const QString&)> workDays;
    QString daysYear, daysMonth;
    // The columns are found by name once, not for each of the thousands of cells.
    QList<dao::Field> days;
    for (int d = 1; d <= 31; ++d) days << sheets->Fields(QStringLiteral("Day%1").arg(d));
    const dao::Field department = sheets->Fields(field::department), staffNumber = sheets->Fields(field::staffNumber),
                     staffName = sheets->Fields(field::staffName), sheetYear = sheets->Fields(field::attendanceYear),
                     sheetMonth = sheets->Fields(field::attendanceMonth);
    for (; !sheets->Eof(); sheets->MoveNext()) {
        any = true;
        MarkCounts counts{};
        int attended = 0;
        for (const dao::Field& day : days) {
            const QString cell = dayCell(day);
            // The two tests are independent: a day both late and left early is one attended day,
            // yet adds one to each of two mark columns.
            if (isAttendedDay(cell)) ++attended;
            countMarks(cell, counts);
        }
        const QString number = runtime::CStr(staffNumber.Value());
        const QString year = runtime::CStr(sheetYear.Value());
        const QString month = runtime::CStr(sheetMonth.Value());
        // The function is empty before the first sheet, so that sheet always builds it. Year and
        // month are compared as the sheet writes them, and both must be remembered together with
        // the function they belong to.
        if (!workDays || year != daysYear || month != daysMonth) {
            workDays = ScheduledWorkDaysForAll(run.db(), year, month);
            daysYear = year;
            daysMonth = month;
        }
        const int required = workDays(number);
        QStringList line{runtime::CStr(department.Value()), number, runtime::CStr(staffName.Value()), QString::number(required),
                         QString::number(attended)};
        for (qint64 c : counts) line << QString::number(c);
        grid.addRow(line);
    }
    if (any) grid.setFixed(1, 3);
    // Five leading columns and seven mark counts, matching the 12 columns set at reset.
    grid.setWidths({900, 800, 800, 1000, 1200, 500, 500, 500, 500, 500, 500, 500});
    publish(run, grid);
}

}  // namespace biz
