/*
 * Checks what is typed into the bar for four kinds of record: attendance, complaint, consultation
 * and supervision. Each kind has a chain that ties a row's caption to a handler. The handler
 * settles the verdict through the FieldCheckCall and may fill further rows from the business
 * database. Rows that affect no other row get a plain treatment from a rule table instead.
 * Attendance also has a form, which puts a time stamp in front of its checks and the status
 * calculation behind them. The complaint handlers go further and swap the captions of the bar's
 * last two rows as the complaint moves from stage to stage.
 */
#include "documents/service_record_checks.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/attendance_schedule.h"
#include "documents/caption_table_checks.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "documents/doc_defaults.h"
#include "documents/doc_keys.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/starters_sales.h"

namespace biz {

namespace {

using runtime::Variant;
using namespace checks;
using T = RowTreatment;

// The values fill the "?" marks in order, so a quote in typed text cannot break the statement. The
// caller owns the returned snapshot.
std::unique_ptr<dao::Recordset> lookup(FieldCheckCall& c, const QString& sql, const QList<Variant>& parameters) {
    return c.data().businessDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
}

// A column name cannot be bound as a parameter, so it is joined into the text and must come from
// the field constants, not from typed input.
std::unique_ptr<dao::Recordset> staffBy(FieldCheckCall& c, const char* field, const QString& value) {
    return lookup(c, QStringLiteral("Select * From Zhi2Yuan2 Where ") + QString::fromLatin1(field) + QStringLiteral(" = ?"), {value});
}

// ---------------------------------------------------------------- attendance

const QString kClockIn = QStringLiteral("上班");
const QString kClockOut = QStringLiteral("下班");

// The clock is read once for both rows. Two readings around midnight could pair one day's date
// with the next day's time.
void stampMoment(FieldCheckCall& c) {
    const QDateTime now = runtime::currentDateTime();
    c.rows().setValue(FieldCaption(c.data(), field::recordDate), attendanceDateText(now));
    c.rows().setValue(FieldCaption(c.data(), field::recordTime), attendanceTimeText(now));
}

void fillDepartments(FieldCheckCall& c, const QString& staffNo) {
    c.rows().setValue(FieldCaption(c.data(), field::department), StaffDepartments(*c.data().businessDatabase(), staffNo));
}

// The list check gives the verdict, and only a name that passes it fills the number and the
// departments. The first match is used when several staff share the name. The clock kind is left
// alone here, unlike in attendanceStaffNumber.
void attendanceStaffName(FieldCheckCall& c) {
    checkListedRow(c);
    if (c.refused()) return;
    auto staff = staffBy(c, field::staffName, c.value());
    if (staff->Eof()) return;
    const QString number = staff->Value(field::staffNumber).displayText();
    c.rows().setValue(FieldCaption(c.data(), field::staffNumber), number);
    fillDepartments(c, number);
}

void attendanceStaffNumber(FieldCheckCall& c) {
    checkListedRow(c);
    if (c.refused()) return;
    auto staff = staffBy(c, field::staffNumber, c.value());
    if (!staff->Eof()) {
        c.rows().setValue(FieldCaption(c.data(), field::staffName), staff->Value(field::staffName).displayText());
        fillDepartments(c, staff->Value(field::staffNumber).displayText());
        // The present time, not the recorded time row, is compared with the middle of the member's
        // schedule. With a midpoint of 12:00, 11:59 proposes 上班 and exactly 12:00 already proposes
        // 下班.
        const double midpoint = ScheduleMidTime(*c.data().businessDatabase(), c.rows().value(FieldCaption(c.data(), field::staffNumber))).toDate();
        c.rows().setValue(FieldCaption(c.data(), field::clockKind), runtime::Time().toDate() < midpoint ? kClockIn : kClockOut);
    }
    c.accept();
}

// The status of the clock event from the member's scheme: a clock-in at or before the day's
// start, a clock-out at or after its end is on time; a day without working time is overtime.
void deriveStatus(FieldCheckCall& c) {
    const QString date = runtime::Trim(c.rows().value(FieldCaption(c.data(), field::recordDate)));
    const QString kind = runtime::Trim(c.rows().value(FieldCaption(c.data(), field::clockKind)));
    const QString staffNo = runtime::Trim(c.rows().value(FieldCaption(c.data(), field::staffNumber)));
    const QString time = runtime::Trim(c.rows().value(FieldCaption(c.data(), field::recordTime)));
    // All four rows are needed. While one is blank, the status row keeps its text.
    if (date.isEmpty() || kind.isEmpty() || staffNo.isEmpty() || time.isEmpty()) return;
    const bool clockIn = kind == kClockIn;
    if (!clockIn && kind != kClockOut) return;

    CheckScratch& s = c.scratch;
    // The weekday of the recorded date, not of today, picks the start and end columns. Their names
    // serve twice: to read the times and to build the condition below.
    const int weekday = runtime::Weekday(runtime::CDate(Variant(date)));
    s.CheckValue1 = scheduleStartField(weekday);
    s.CheckValue2 = scheduleEndField(weekday);
    auto staff = staffBy(c, field::staffNumber, staffNo);
    if (staff->Eof()) return;
    const QString scheme = QStringLiteral("Select * From KaoQinShiShu Where NameS = ?");
    const QList<Variant> schemeName{staff->Value(QStringLiteral("KQ")).displayText()};
    auto day = lookup(c, scheme, schemeName);
    if (day->Eof()) return;
    const Variant start = day->Value(s.CheckValue1);
    const Variant end = day->Value(s.CheckValue2);
    const auto missing = [](const Variant& v) { return v.isNull() || v.isEmpty(); };
    QString status;
    // The missing test must come first, so that no empty time is converted. Equal start and end
    // times count as a day without working time.
    if (missing(start) || missing(end) || start.toDate() == end.toDate()) {
        status = QStringLiteral("加班 §");
    } else {
        // The database compares the times by asking for the same scheme row again with a bound
        // added. With a start of 8:00, a clock-in at 8:00:00 finds the row and is on time, while
        // 8:05:00 finds none and is late. For a clock-out the end must be at or before the time.
        const QString at = runtime::Format(runtime::CDate(Variant(time)), QStringLiteral("h:mm:ss"));
        const QString bound = clockIn ? s.CheckValue1 + QStringLiteral(" >= #") : s.CheckValue2 + QStringLiteral(" <= #");
        const bool onTime = !lookup(c, scheme + QStringLiteral(" And ") + bound + at + QStringLiteral("#"), schemeName)->Eof();
        status = onTime ? QStringLiteral("正常 √") : (clockIn ? QStringLiteral("迟到 ◎") : QStringLiteral("早退 ⊙"));
    }
    c.rows().setValue(FieldCaption(c.data(), field::attendanceStatus), status);
}

// ---------------------------------------------------------------- complaint

struct StagePair {
    // Caption of the row above the last.
    const char* text;
    // Caption of the last row, by which switchStage recognises that a stage is shown.
    const char* memo;
};
// Kept in stage order, because switchStage takes stage n from index n - 1.
constexpr StagePair kStages[] = {{field::firstStageField, field::firstStageText}, {field::secondStageField, field::secondStageText}, {field::thirdStageField, field::thirdStageText}};

// The bar's last two rows become the rows of the stage (1 to 3), both blank.
void switchStage(FieldCheckCall& c, int stage) {
    PropertyValues& rows = c.rows();
    const int last = rows.rowCount() - 1;
    const QString lastCaption = rows.captionAt(last);
    bool stageRow = false;
    // Any of the three stages will do, so the bar can move between stages in either direction.
    // Requiring last >= 1 ensures there is a row above to rewrite.
    for (const StagePair& pair : kStages) stageRow = stageRow || (last >= 1 && lastCaption == FieldCaption(c.data(), pair.memo));
    if (!stageRow) {
        platform::MsgBox(kComplaintStageError, platform::vbOKOnly);
        return;
    }
    const StagePair& pair = kStages[stage - 1];
    rows.setText(last, 0, FieldCaption(c.data(), pair.memo));
    rows.setText(last - 1, 0, FieldCaption(c.data(), pair.text));
    // Blank is a single space, which the trimmed tests in this code treat as empty. What stood in
    // the two rows is dropped, even when the stage stays the same.
    rows.setValueAt(last, QStringLiteral(" "));
    rows.setValueAt(last - 1, QStringLiteral(" "));
}

// An unknown number starts a new complaint at stage 1. A known one is refilled first and then
// switched to stage 2, so the two stage rows end up blank whatever the refill wrote there.
void complaintNumber(FieldCheckCall& c) {
    c.accept();
    if (!ComplaintExists(*c.data().businessDatabase(), c.value())) return switchStage(c, 1);
    refillFromTable(c, QStringLiteral("TouShuDan_All"));
    switchStage(c, 2);
}

// For a known complaint, a blank value leads to stage 2 and any other text to stage 3.
void complaintHandling(FieldCheckCall& c) {
    c.accept();
    if (!ComplaintExists(*c.data().businessDatabase(), c.rows().value(FieldCaption(c.data(), field::complaintNumber)))) return switchStage(c, 1);
    switchStage(c, runtime::Trim(c.value()).isEmpty() ? 2 : 3);
}

// ---------------------------------------------------------------- consultation, supervision

void consultationNumber(FieldCheckCall& c) {
    // Accepted whether or not the number is known. A known one brings its stored follow-up into
    // the bar, a new one leaves that row as it is.
    c.accept();
    auto earlier = lookup(c, QStringLiteral("Select * From ZhiXunDan_All Where T239 = ?"), {runtime::Trim(c.value())});
    if (!earlier->Eof()) c.rows().setValue(FieldCaption(c.data(), field::consultationFollowUp), earlier->Value(field::consultationFollowUp));
}

void supervisionContract(FieldCheckCall& c) {
    if (lookup(c, QStringLiteral("Select * From ZSGC Where T196 = ?"), {runtime::Trim(c.value())})->Eof())
        c.refuse(QStringLiteral("对不起，不存在此合同号。"), true);
    else
        c.accept();
}

// The record number: a whole number in 16 bits (anything else ends the check, refused without a
// message), continuing its contract's records.
void supervisionNumber(FieldCheckCall& c) {
    CheckScratch& s = c.scratch;
    s.CheckNumber = runtime::Int(Variant(StrictNumber(c.value()))).toInteger();
    // Written before the verdict, so the row shows the whole number even when it is refused.
    c.rows().setValue(FieldCaption(c.data(), field::visitNumber), Variant::integer(s.CheckNumber));
    const int previous = s.CheckNumber - 1;
    // Record 3 passes only if record 2 of the same contract is stored; otherwise the message names
    // 2 as the one to register.
    const bool registered = !lookup(c, QStringLiteral("Select * From JianLiJiLuDan_All Where T251 = ") + QString::number(previous) +
                                        QStringLiteral(" And T196 = ?"),
                                    {c.rows().value(FieldCaption(c.data(), field::contractNumber))})
                                 ->Eof();
    // Number 1 has no predecessor and passes without one.
    if (registered || s.CheckNumber == 1) return c.accept();
    if (s.CheckNumber > 1)
        c.refuse(QStringLiteral("对不起，您的监理单号不合法，第") + QString::number(previous) + QStringLiteral("号监理单还没有登记。"), true);
    else
        c.refuse(QStringLiteral("对不起，您的监理单号应该大于零。"), true);
}

}  // namespace

CheckChain attendanceChain() {
    CheckChain chain = tableRules({byCodes({field::recordDate, field::recordTime}, T::Preset), byCodes({field::clockKind}, T::Listed)});
    // The captions come from the field dictionary through the call, so they are looked up when the
    // check runs, not when the chain is built.
    chain << whenCaption(codeKey(field::department),
                         [](FieldCheckCall& c) { checkDepartmentRows(c, {QStringLiteral("职员名称"), FieldCaption(c.data(), field::staffNumber)}); })
          << whenCaption(codeKey(field::staffName), attendanceStaffName) << whenCaption(codeKey(field::staffNumber), attendanceStaffNumber)
          << tableRules({byCodes({field::attendanceStatus}, T::Listed), byCodes({field::remark}, T::Accept)});
    return chain;
}

ChainForm attendanceForm() {
    ChainForm form;
    // deriveStatus reads the date and time stamped here as well as the staff number and clock kind
    // the handlers fill, so it has to come last.
    form.before = stampMoment;
    form.after = deriveStatus;
    return form;
}

CheckChain complaintChain() {
    // The rows of all three stages are listed although the bar shows one pair at a time, so the
    // same chain still fits after switchStage changes the captions.
    CheckChain chain = tableRules({byCodes({field::documentTime}, T::Preset)});
    chain << whenCaption(codeKey(field::complaintNumber), complaintNumber)
          << tableRules({byCodes({field::complaintText1, field::traderText2, field::traderAddress, field::complaintText2, field::complaintText3}, T::Accept)})
          << whenCaption(codeKey(field::complaintStageSwitch), complaintHandling)
          << tableRules({byCodes({field::recordStaffName}, T::ListedEntry), byCodes({field::firstStageField}, T::Accept), byCodes({field::recordDate}, T::Preset),
                         byCodes({field::firstStageText, field::secondStageText, field::secondStageField, field::thirdStageText, field::thirdStageField}, T::Accept)});
    return chain;
}

CheckChain consultationChain() {
    CheckChain chain = tableRules({byCodes({field::documentDate}, T::Preset), byCodes({field::recordStaffName}, T::ListedEntry)});
    chain << whenCaption(codeKey(field::consultationSubject), consultationNumber) << tableRules({byCodes({field::consultationFollowUp}, T::Accept)});
    return chain;
}

CheckChain supervisionChain() {
    CheckChain chain = tableRules({byCodes({field::documentDate}, T::Preset), byCodes({field::recordStaffName}, T::ListedEntry)});
    // supervisionNumber reads the contract row as it stands at that moment. A later change of
    // contract does not check the number again.
    chain << whenCaption(codeKey(field::contractNumber), supervisionContract) << whenCaption(codeKey(field::visitNumber), supervisionNumber)
          << tableRules({byCodes({field::findingKind, field::findingDescription}, T::Accept)});
    return chain;
}

}  // namespace biz
