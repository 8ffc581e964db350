#include "staff/attendance_posting.h"

#include "runtime/datetime.h"
#include "schema/field_codes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace biz {

using runtime::Variant;

namespace {

const QString kOnTime = QStringLiteral("正常 √");

struct ClockRecord {
    qint32 nos = 0;
    QDate day;
    QString staffNo, name, department, status;
};

// Staff number and name as the database compares them: blind to case and trailing blanks.
QString comparable(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    return text.left(n).toCaseFolded();
}

QString staffKey(const ClockRecord& r) { return comparable(r.staffNo) + QChar(0) + comparable(r.name); }

struct Unposted {
    std::vector<ClockRecord> clockIns, clockOuts, incidents;
};

// The unposted records by clock kind, each in the table's order; the kind compared as the
// database compares texts (trailing blanks do not count).
Unposted unposted(dao::Database& db) {
    Unposted records;
    const QString in = QStringLiteral("上班"), out = QStringLiteral("下班"), incident = QStringLiteral("事故");
    auto rs = db.OpenRecordset(
        QStringLiteral("Select NoS, T211, T20, T37, T21, T209, T210 From KQD_All Where Value = False Order By NoS"),
        dao::dbOpenForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString kind = comparable(rs->Fields(6).Value().displayText());
        std::vector<ClockRecord>* into = kind == in    ? &records.clockIns
                                         : kind == out ? &records.clockOuts
                                         : kind == incident ? &records.incidents
                                                            : nullptr;
        if (!into) continue;
        ClockRecord r;
        r.nos = rs->Fields(0).Value().toLong();
        const Variant day = rs->Fields(1).Value();
        if (!day.isNull() && !day.isEmpty()) r.day = runtime::dateFromSerial(day.toDate());
        r.staffNo = rs->Fields(2).Value().displayText();
        r.name = rs->Fields(3).Value().displayText();
        r.department = rs->Fields(4).Value().displayText();
        r.status = rs->Fields(5).Value().displayText();
        into->push_back(std::move(r));
    }
    return records;
}

// One staff member's month row and the day texts this run writes into it.
struct MonthRow {
    QString staffNo, name, department;
    int year = 0, month = 0;
    std::map<int, QString> days;
};

class MonthSheet {
public:
    // `owner` names the row a new one gets; `day` is the day whose cell takes `text`.
    void write(const ClockRecord& owner, const QDate& day, const QString& text) {
        const QString key = staffKey(owner) + QChar(0) + QString::number(day.year()) + QChar(0) + QString::number(day.month());
        auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            found = index_.insert(key, rows_.size());
            rows_.push_back({owner.staffNo, owner.name, owner.department, day.year(), day.month(), {}});
        }
        rows_[*found].days[day.day()] = text;
    }

    void save(dao::Database& db) const {
        for (const MonthRow& row : rows_) {
            const QString year = QString::number(row.year), month = QString::number(row.month);
            auto rs = db.OpenRecordset(
                QStringLiteral("Select * From KQD_Menu Where T20 = ? And T37 = ? And T214 = ? And T215 = ?"),
                dao::dbOpenDynaset, 0, {Variant(row.staffNo), Variant(row.name), Variant(year), Variant(month)});
            if (rs->Eof()) {
                rs->AddNew();
                rs->SetValue(field::attendanceYear, year);
                rs->SetValue(field::attendanceMonth, month);
                rs->SetValue(field::staffNumber, row.staffNo);
                rs->SetValue(field::staffName, row.name);
                rs->SetValue(field::department, row.department);
            } else {
                rs->Edit();
            }
            for (const auto& [day, text] : row.days) rs->SetValue(QStringLiteral("Day%1").arg(day), text);
            rs->Update();
        }
    }

private:
    std::vector<MonthRow> rows_;
    QHash<QString, qsizetype> index_;
};

QString dayText(const ClockRecord& out, const ClockRecord& in) {
    QString text;
    if (out.status != kOnTime) text += out.status;
    if (in.status != kOnTime) text += in.status;
    return text.isEmpty() ? kOnTime : text;
}

}  // namespace

void PostAttendance(dao::Database& business) {
    dao::Transaction transaction(business);
    // KQD_All keeps every record ever posted and KQD_Menu a row per staff member and month: the
    // marks and the month rows are found by key, not by a walk over the years.
    business.EnsureLookupIndex(QStringLiteral("KQD_All"), QStringLiteral("NoS"));
    business.EnsureLookupIndex(QStringLiteral("KQD_Menu"), field::staffNumber);
    const Unposted records = unposted(business);
    const std::vector<ClockRecord>& clockOuts = records.clockOuts;
    const std::vector<ClockRecord>& clockIns = records.clockIns;
    const std::vector<ClockRecord>& incidents = records.incidents;

    QHash<QString, std::vector<const ClockRecord*>> insByStaff;
    for (const ClockRecord& in : clockIns) insByStaff[staffKey(in)].push_back(&in);

    MonthSheet sheet;
    QList<qint32> posted;
    QSet<qint32> pairedIns;
    for (const ClockRecord& out : clockOuts) {
        if (!out.day.isValid()) continue;
        // The partner: a clock-in not paired yet before one paired in this run (a second
        // clock-out of a day pairs with that day's clock-in again and its text replaces the
        // first), and of the clock-out's own day before one of the day before; the first in the
        // table's order among equals.
        const ClockRecord* partner = nullptr;
        int best = 4;
        const auto candidates = insByStaff.constFind(staffKey(out));
        if (candidates == insByStaff.constEnd()) continue;
        for (const ClockRecord* in : *candidates) {
            const int dayRank = in->day == out.day ? 0 : in->day == out.day.addDays(-1) ? 1 : -1;
            if (dayRank < 0) continue;
            const int rank = (pairedIns.contains(in->nos) ? 2 : 0) + dayRank;
            if (rank < best) {
                best = rank;
                partner = in;
            }
        }
        if (!partner) continue;
        sheet.write(out, partner->day, dayText(out, *partner));
        posted << out.nos;
        if (!pairedIns.contains(partner->nos)) {
            pairedIns.insert(partner->nos);
            posted << partner->nos;
        }
    }
    for (const ClockRecord& incident : incidents) {
        if (!incident.day.isValid()) continue;
        sheet.write(incident, incident.day, incident.status);
        posted << incident.nos;
    }
    sheet.save(business);
    QList<Variant> numbers;
    numbers.reserve(posted.size());
    for (const auto nos : posted) numbers << Variant::longValue(nos);
    business.ExecuteForKeys(QStringLiteral("Update KQD_All Set Value = True Where NoS In (%1)"), numbers, dao::dbFailOnError);
    transaction.commit();
}

}  // namespace biz
