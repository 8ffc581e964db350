/*
 * Edits which fields a report prints: it reads two comma lists out of one SysInIs row, rearranges
 * them in memory and writes them back. The row is found by section and name, with a fallback to
 * query rows, and stored codes are turned into captions on the way in and back on the way out.
 * load first saves the row shown before, and save ends by emptying the model, so a row is shown
 * again only through load. The move methods touch memory only and keep both highlights inside
 * their lists.
 */
#include "printing/report_field_settings.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "printing/print_preparation.h"
#include "runtime/variant.h"

#include <optional>

#include <algorithm>

namespace biz {

namespace {

const QString kHeaderSection = QStringLiteral("打印的表头字段");
const QString kLineSection = QStringLiteral("打印的明细字段");
const QString kQuerySection = QStringLiteral("查询中显示的字段");
// For a query X with a detail row, header mode edits row X and line mode edits row X(1).
// headerNames cuts the suffix off and findRow puts it back.
const QString kDetailSuffix = QStringLiteral("(1)");

struct RowKey {
    QString section;
    QString name;
};

// Section and name go in as parameters, so quotes in a name need no escaping. The recordset may be
// empty; load and save read its fields only for a key findRow has found.
std::unique_ptr<dao::Recordset> openRow(const DataSession& data, const RowKey& key, int type) {
    return data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ? And Name = ?"),
                                                  type, 0, {key.section, key.name});
}

bool rowExists(const DataSession& data, const RowKey& key) { return !openRow(data, key, dao::dbOpenSnapshot)->Eof(); }

// The row of a mode and a name: the kind's own row first, then the query's.
std::optional<RowKey> findRow(const DataSession& data, ReportFieldSettings::Mode mode, const QString& name) {
    // The order decides when several rows exist. For name X in line mode the tries are X in the
    // line section, X(1) among the queries, then X among the queries; the first hit is used for
    // both reading and writing.
    QList<RowKey> tries;
    if (mode == ReportFieldSettings::Header)
        tries = {{kHeaderSection, name}, {kQuerySection, name}};
    else
        tries = {{kLineSection, name}, {kQuerySection, name + kDetailSuffix}, {kQuerySection, name}};
    for (const RowKey& key : tries)
        if (rowExists(data, key)) return key;
    return std::nullopt;
}

QStringList namesOf(const DataSession& data, const QString& section) {
    auto rs = data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ?"),
                                                     dao::dbOpenSnapshot, 0, {section});
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext()) names << rs->Fields(QStringLiteral("Name")).Value().toString();
    return names;
}

// Null and Empty both become an empty string, so load treats an unset column as a blank one.
QString textOf(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// byCaption records which way the text was taken, so that joined knows whether to translate it
// back into a code.
ReportFieldSettings::Entry entryOf(const DataSession& data, const QString& item) {
    const QString caption = FieldCaption(data, item);
    if (!caption.isEmpty()) return {caption, true};
    return {item, false};
}

// The reverse of entryOf. An empty list is stored as one blank, which load trims away again.
QString joined(const DataSession& data, const QList<ReportFieldSettings::Entry>& entries) {
    QStringList items;
    for (const ReportFieldSettings::Entry& e : entries) items << (e.byCaption ? FieldCode(data, e.text) : e.text);
    return items.isEmpty() ? QStringLiteral(" ") : items.join(QLatin1Char(','));
}

// count is the size after the removal. Taking index 2 out of three entries leaves count 2 and
// gives 1; taking index 0 gives 0, the entry that moved up; an emptied list gives -1.
int clampedAfterRemoval(int removed, qsizetype count) { return count == 0 ? -1 : int(std::min<qsizetype>(removed, count - 1)); }

}  // namespace

QStringList ReportFieldSettings::headerNames(const DataSession& data) {
    QStringList names = namesOf(data, kHeaderSection);
    for (const QString& name : namesOf(data, kQuerySection))
        if (name.contains(kDetailSuffix)) names << name.left(name.indexOf(kDetailSuffix));
    return names;
}

QStringList ReportFieldSettings::lineNames(const DataSession& data) {
    QStringList names = namesOf(data, kLineSection);
    for (const QString& name : namesOf(data, kQuerySection))
        if (!name.contains(kDetailSuffix)) names << name;
    return names;
}

void ReportFieldSettings::load(Mode mode, const QString& name) {
    // Must run before mode_ and name_ change, because save finds its row by them.
    save();
    discard();
    mode_ = mode;
    name_ = name;
    // Set even when no row is found below: the name then counts as shown with empty lists, and
    // save does its own lookup.
    loaded_ = true;
    const std::optional<RowKey> key = findRow(data_, mode, name);
    if (!key) return;
    auto rs = openRow(data_, *key, dao::dbOpenSnapshot);
    QString offered = textOf(rs->Fields(QStringLiteral("Shape1")).Value()).trimmed();
    QString chosen = textOf(rs->Fields(QStringLiteral("Shape2")).Value()).trimmed();
    // A row without any choice yet shows every default field as chosen.
    if (offered.isEmpty() && chosen.isEmpty()) chosen = textOf(rs->Fields(QStringLiteral("Shape")).Value());
    for (const QString& item : readCommaList(offered)) available_ << entryOf(data_, item);
    for (const QString& item : readCommaList(chosen)) {
        // An item skipped below is in neither list, so it also disappears from Shape2 at the next
        // save.
        const Entry e = entryOf(data_, item.trimmed());
        // The record number is never printed as a chosen field.
        if (!e.byCaption && e.text == QLatin1String("NoS")) continue;
        chosen_ << e;
    }
    availableCurrent_ = available_.isEmpty() ? -1 : 0;
    chosenCurrent_ = chosen_.isEmpty() ? -1 : 0;
}

void ReportFieldSettings::save() {
    if (!loaded_) return;
    const std::optional<RowKey> key = findRow(data_, mode_, name_);
    if (key) {
        // Edit and Update need an updatable recordset, hence a dynaset here where load takes a
        // snapshot.
        auto rs = openRow(data_, *key, dao::dbOpenDynaset);
        rs->Edit();
        rs->SetValue(QStringLiteral("Shape1"), joined(data_, available_));
        rs->SetValue(QStringLiteral("Shape2"), joined(data_, chosen_));
        rs->Update();
    }
    discard();
}

void ReportFieldSettings::discard() {
    loaded_ = false;
    available_.clear();
    chosen_.clear();
    availableCurrent_ = chosenCurrent_ = -1;
}

// An index outside the list is ignored and the old highlight stays; passing -1 does not clear it.
void ReportFieldSettings::setAvailableCurrent(int index) {
    if (index >= 0 && index < available_.size()) availableCurrent_ = index;
}

void ReportFieldSettings::setChosenCurrent(int index) {
    if (index >= 0 && index < chosen_.size()) chosenCurrent_ = index;
}

// The moved entry is highlighted on the right, its successor on the left. With A, B, C offered and
// B current, B goes last among the chosen and C becomes current, so repeated calls work down the
// list.
void ReportFieldSettings::moveRight() {
    if (availableCurrent_ < 0) return;
    chosen_ << available_.takeAt(availableCurrent_);
    availableCurrent_ = clampedAfterRemoval(availableCurrent_, available_.size());
    chosenCurrent_ = int(chosen_.size()) - 1;
}

void ReportFieldSettings::moveAllRight() {
    chosen_ += available_;
    available_.clear();
    availableCurrent_ = -1;
    chosenCurrent_ = chosen_.isEmpty() ? -1 : 0;
}

void ReportFieldSettings::moveLeft() {
    if (chosenCurrent_ < 0) return;
    available_ << chosen_.takeAt(chosenCurrent_);
    chosenCurrent_ = clampedAfterRemoval(chosenCurrent_, chosen_.size());
    availableCurrent_ = int(available_.size()) - 1;
}

// The highlight lands on the last entry; with both lists empty, size minus one gives the -1 an
// empty list needs.
void ReportFieldSettings::moveAllLeft() {
    available_ += chosen_;
    chosen_.clear();
    chosenCurrent_ = -1;
    availableCurrent_ = int(available_.size()) - 1;
}

// The highlight travels with the entry, so repeated calls carry the same field upwards. The test
// covers both no highlight and the first place.
void ReportFieldSettings::moveUp() {
    if (chosenCurrent_ <= 0) return;
    chosen_.swapItemsAt(chosenCurrent_, chosenCurrent_ - 1);
    --chosenCurrent_;
}

void ReportFieldSettings::moveDown() {
    if (chosenCurrent_ < 0 || chosenCurrent_ >= chosen_.size() - 1) return;
    chosen_.swapItemsAt(chosenCurrent_, chosenCurrent_ + 1);
    ++chosenCurrent_;
}

}  // namespace biz
