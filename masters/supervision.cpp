/*
 * Reads contracts and their failed inspection items from the business database and turns them into
 * the texts that report on a contract's supervision and prepare its next visit. Most of it hangs
 * on one number, the highest inspection number among the contract's records, which is found first
 * and then used to fetch that inspection's items by category. The summary is worded from counts
 * the caller has already fetched, while the record sheet runs its own queries. Nothing is written
 * and nothing is kept between calls, so a result reflects the tables at the time of the call.
 */
#include "masters/supervision.h"

#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <cmath>

namespace biz::masters {

using runtime::Variant;

namespace {

// items() appends further conditions to this text, so the contract must stay the first bound value
// and the statement must keep ending in its Where clause.
const QString kRecords = QStringLiteral("Select * From JianLiJiLuDan_All Where T196 = ?");
const QString kSheetFailures = QStringLiteral("本次监理不和格项目：");

// Null and empty are caught before toString is called, so a blank column gives an empty string in
// the lists and lines below.
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// A date in the short date form (as text turns it, "2004-2-29"); other values as text.
QString shown(const Variant& v) { return text(v); }

// Hands an open recordset to the caller, who must test Eof before reading a value and close it
// when done. The callers here read the first row only.
std::unique_ptr<dao::Recordset> contractRow(dao::Database& business, const QString& contract) {
    return business.OpenRecordset(QStringLiteral("Select * From ZSGC Where T196 = ?"), dao::dbOpenSnapshot, 0,
                                  {Variant(contract)});
}

// The texts of a category's items in the inspection `t`.
QStringList items(dao::Database& business, const QString& contract, const QString& category, int t) {
    QStringList texts;
    // The bound values follow the order of the question marks: contract, category, inspection
    // number. The category is matched by its text, so changing one of the header's constants would
    // lose the rows stored under the old wording.
    auto rs = business.OpenRecordset(kRecords + QStringLiteral(" And T250 = ? And T251 = ?"), dao::dbOpenSnapshot, 0,
                                     {Variant(contract), Variant(category), Variant(qint32(t))});
    for (; !rs->Eof(); rs->MoveNext()) texts << text(rs->Value(field::findingDescription));
    rs->Close();
    return texts;
}

// Keeps the highest number met, so the rows may come in any order: 1, 3, 2 gives 3. No rows, or no
// number above 0, leaves 0, which the callers treat as not yet inspected.
int lastInspection(dao::Database& business, const QString& contract) {
    int t = 0;
    auto rs = business.OpenRecordset(kRecords, dao::dbOpenSnapshot, 0, {Variant(contract)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const double n = runtime::Val(rs->Value(field::visitNumber));
        if (n > t) t = int(std::lround(n));
    }
    rs->Close();
    return t;
}

}  // namespace

QList<ContractRow> supervisedContracts(dao::Database& business) {
    QList<ContractRow> rows;
    auto rs = business.OpenRecordset(QStringLiteral("Select * From ZSGC"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        rows << ContractRow{shown(rs->Value(field::periodStart)), text(rs->Value(field::contractNumber)),
                            text(rs->Value(field::customerName))};
    rs->Close();
    return rows;
}

// The last inspection must be known before anything is counted, because each count covers that
// inspection alone. A contract with inspections 1 to 3 gets the counts of number 3, not a total
// over all three.
InspectionCounts inspectionCounts(dao::Database& business, const QString& contract) {
    InspectionCounts counts;
    counts.last = lastInspection(business, contract);
    counts.recurring = int(items(business, contract, kRecurringFailures, counts.last).size());
    counts.lastRecheck = int(items(business, contract, kLastRecheckFailures, counts.last).size());
    counts.found = int(items(business, contract, kFoundFailures, counts.last).size());
    return counts;
}

// The category counts matter only when last is at least 1. With last at 2 the sentence says that
// two inspections are done and names the third as the one now due.
QString supervisionSummary(const QString& contract, const InspectionCounts& c) {
    if (c.last < 1) return QStringLiteral("    合同") + contract + QStringLiteral("没进行过监查。");
    const QString t = QString::number(c.last);
    return QStringLiteral("    合同") + contract + QStringLiteral("已经进行了") + t + QStringLiteral("次监查，再第") + t +
           QStringLiteral("次监查当中，历次复检还不合格项目有") + QString::number(c.recurring) +
           QStringLiteral("项 上次复检不合格项目有") + QString::number(c.lastRecheck) +
           QStringLiteral("项 此次检验出的不合格项目有") + QString::number(c.found) + QStringLiteral("项，您现在应该进行第") +
           QString::number(c.last + 1) + QStringLiteral("次监理。");
}

QString contractDetails(const DataSession& data, const QString& contract) {
    auto rs = contractRow(*data.businessDatabase(), contract);
    QStringList lines;
    if (!rs->Eof()) {
        // The order of this array is the order of the lines. Each code serves both as the column
        // to read and as the key to its caption.
        const char* fields[] = {field::contractNumber, field::customerName, field::projectText1, field::projectText2, field::projectText3, field::projectAmount1, field::projectAmount2,
                                field::projectAmount3, field::projectAmount4, field::projectName, field::periodStart, field::periodEnd, field::settled, field::remark};
        for (const char* f : fields) {
            const QString code = QString::fromLatin1(f);
            const Variant v = rs->Value(code);
            QString value = shown(v);
            if (code == field::settled) {
                // The settled flag: a number other than 0 is settled; a blank (a new project) is not.
                value = runtime::Val(v) != 0 ? QStringLiteral("是") : QStringLiteral("否");
            }
            lines << FieldCaption(data, code) + QStringLiteral("： ") + value;
        }
    }
    rs->Close();
    return lines.join(QChar(13));
}

SupervisionSheet buildSupervisionSheet(const DataSession& data, const QString& contract, const QString& maker,
                                       const QString& dateLabel) {
    dao::Database& business = *data.businessDatabase();
    SupervisionSheet sheet;
    {
        auto rs = contractRow(business, contract);
        // Without a contract row contractLines stays empty, and the rest of the sheet is still
        // built.
        if (!rs->Eof()) {
            // Reads from rs by reference, so it may run only while the recordset is open and on a
            // row. The flag puts a closing bar after the last field: the first line gets one, the
            // second does not.
            const auto part = [&](std::initializer_list<const char*> fields, bool lastSeparated) {
                QStringList parts;
                for (const char* f : fields) {
                    const QString code = QString::fromLatin1(f);
                    parts << FieldCaption(data, code) + QStringLiteral(":") + shown(rs->Value(code));
                }
                return parts.join(QStringLiteral(" | ")) + (lastSeparated ? QStringLiteral(" | ") : QString());
            };
            sheet.contractLines = part({field::contractNumber, field::customerName, field::projectText1, field::projectText2}, true) + QChar(10) +
                                  part({field::projectText3, field::projectAmount1, field::periodStart, field::periodEnd}, false);
        }
        rs->Close();
    }
    // The last inspection made; the sheet is for the one after it, so with t at 2 the title
    // carries 3.
    const int t = lastInspection(business, contract);
    sheet.title = QStringLiteral("监理纪录单（") + QString::number(t + 1) + QStringLiteral("）");

    // Categories move on by one visit: what the last inspection recorded as recurring or as failed
    // at the last recheck comes under the recurring heading here. The numbering runs on across
    // both, so two items and then one give (1), (2) and (3).
    QString first = QStringLiteral("历次复检不和格项目：");
    int k = 1;
    for (const QString& category : {kRecurringFailures, kLastRecheckFailures})
        for (const QString& item : items(business, contract, category, t))
            first += QChar(10) + QStringLiteral("(") + QString::number(k++) + QStringLiteral(")") + item;
    // What the last inspection newly found becomes the last-recheck list of the next sheet,
    // numbered from 1 again.
    QString second = QStringLiteral("上次复检不和格项目：");
    int m = 1;
    for (const QString& item : items(business, contract, kFoundFailures, t))
        second += QChar(10) + QStringLiteral("(") + QString::number(m++) + QStringLiteral(")") + item;

    sheet.signOff = QStringLiteral("开单人：") + maker + QStringLiteral(" | ") + dateLabel + QStringLiteral(" | ") +
                    QStringLiteral("工长签字：____________ ") + QStringLiteral(" | ") + QStringLiteral("联系电话：____________") +
                    QStringLiteral(" | ") + QStringLiteral("填表人：____________") + QStringLiteral(" | ") +
                    QStringLiteral("交表日期：____________") + QStringLiteral(" | ") + QStringLiteral("到达时间：____________") +
                    QStringLiteral(" | ") + QStringLiteral("离开时间：____________");

    // The last section filled is a bare heading for the failures of the coming inspection.
    // shownSections must agree with how many entries are set here; the others stay empty.
    if (t == 0) {
        sheet.sections[0] = kSheetFailures;
        sheet.shownSections = 1;
    } else if (t == 1) {
        sheet.sections[0] = first;
        sheet.sections[1] = kSheetFailures;
        sheet.shownSections = 2;
    } else {
        sheet.sections[0] = first;
        sheet.sections[1] = second;
        sheet.sections[2] = kSheetFailures;
        sheet.shownSections = 3;
    }
    return sheet;
}

}  // namespace biz::masters
