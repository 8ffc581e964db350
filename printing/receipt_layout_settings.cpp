/*
 * Moves the receipt layout of one document kind at a time between its settings row and the lists
 * being edited. The rows store field codes while the lists hold captions, so loading and saving
 * translate in opposite directions. Loading a kind first saves the one shown before, and kind_
 * remembers which row the lists belong to; while it is blank, saving does nothing. The port lies
 * in a row of its own that all kinds share.
 */
#include "printing/receipt_layout_settings.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "platform/ports.h"
#include "printing/print_preparation.h"
#include "runtime/variant.h"

#include <algorithm>

namespace biz {

namespace {

const QString kSection = QStringLiteral("微打设置");
const QString kPortRow = QStringLiteral("打印端口");
const QString kDefaultPort = QStringLiteral("LPT1");

std::unique_ptr<dao::Recordset> openRow(const DataSession& data, const QString& section, const QString& name,
                                        int type = dao::dbOpenSnapshot) {
    return data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysInis Where Index = ? And Name = ?"),
                                                  type, 0, {section, name});
}

// The row, made with Index and Name (and `shape` when given) when missing, open for editing.
std::unique_ptr<dao::Recordset> editRow(const DataSession& data, const QString& name,
                                        const QString& shape = QString()) {
    // A snapshot is read-only, so editing needs a dynaset.
    auto rs = openRow(data, kSection, name, dao::dbOpenDynaset);
    if (rs->Eof()) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), kSection);
        rs->SetValue(QStringLiteral("Name"), name);
        if (!shape.isEmpty()) rs->SetValue(QStringLiteral("Shape"), shape);
        rs->Update();
        // After Update the added record is not the current one, so the row is opened again to
        // stand on it.
        rs = openRow(data, kSection, name, dao::dbOpenDynaset);
    }
    // The edit stays open on return: a caller ends it with Update, or with CancelUpdate when it
    // only reads.
    rs->Edit();
    return rs;
}

QString textOf(dao::Recordset& rs, const char* field) {
    const runtime::Variant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

QStringList knownCaptions(const DataSession& data, const QString& codes) {
    QStringList captions;
    for (const QString& code : readCommaList(codes)) {
        const QString caption = FieldCaption(data, code);
        // A code without a caption drops out of the list, so the next save stores the list without
        // it.
        if (!caption.trimmed().isEmpty()) captions << caption;
    }
    return captions;
}

QStringList defaultCaptions(const DataSession& data, const QString& section, const QString& kind) {
    auto rs = openRow(data, section, kind);
    return rs->Eof() ? QStringList() : knownCaptions(data, textOf(*rs, "Shape"));
}

QString codesOf(const DataSession& data, const QStringList& captions) {
    QStringList codes;
    for (const QString& caption : captions) codes << FieldCode(data, caption);
    return codes.join(QLatin1Char(','));
}

}  // namespace

QStringList ReceiptLayoutSettings::kinds(const DataSession& data) {
    // The kinds offered are the rows of the section that load also takes the column choices from.
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From SysInis Where Index = '打印的明细字段'"), dao::dbOpenSnapshot);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext()) names << textOf(*rs, "Name");
    return names;
}

QStringList ReceiptLayoutSettings::ports() { return platform::portNames(); }

void ReceiptLayoutSettings::load(const TaskKind& kind) {
    // Must come first: the lists still hold the edits of the previous kind and are overwritten
    // below.
    save();
    {
        auto rs = editRow(data_, kind.name);
        // Only the values are wanted, so the edit is given up; a row that editRow had to create
        // remains.
        rs->CancelUpdate();
        headerTexts = readCommaList(textOf(*rs, "Shape"));
        const QStringList columnCaptions = knownCaptions(data_, textOf(*rs, "Shape1"));
        // Past the end value() gives an empty text: with two captions stored, the third column is
        // empty. Captions after the third are not taken over.
        for (int i = 0; i < 3; ++i) columns[i] = columnCaptions.value(i);
        footer = knownCaptions(data_, textOf(*rs, "Shape2"));
    }
    columnChoices_ = defaultCaptions(data_, QStringLiteral("打印的明细字段"), kind.name);
    footerChoices_ = defaultCaptions(data_, QStringLiteral("打印的表头字段"), kind.name);
    {
        auto rs = editRow(data_, kPortRow, kDefaultPort);
        rs->CancelUpdate();
        port = textOf(*rs, "Shape");
    }
    // Set last, so an error while loading leaves it blank and half-loaded lists cannot be saved
    // over a row.
    kind_ = kind.name;
}

void ReceiptLayoutSettings::save() {
    if (kind_.trimmed().isEmpty()) return;
    {
        auto rs = editRow(data_, kind_);
        // An emptied list is stored as the blank that reads back as no item.
        const QString header = headerTexts.join(QLatin1Char(','));
        rs->SetValue(QStringLiteral("Shape"), header.trimmed().isEmpty() ? QStringLiteral(" ") : header);
        // Joining three columns always yields two commas, so this text is never empty and needs no
        // blank in its place.
        rs->SetValue(QStringLiteral("Shape1"), codesOf(data_, {columns[0], columns[1], columns[2]}));
        rs->SetValue(QStringLiteral("Shape2"), footer.isEmpty() ? QStringLiteral(" ") : codesOf(data_, footer));
        rs->Update();
    }
    {
        auto rs = editRow(data_, kPortRow, kDefaultPort);
        rs->SetValue(QStringLiteral("Shape"), port.isEmpty() ? kDefaultPort : port);
        rs->Update();
    }
    // Reached only after both rows were written; an error above leaves the lists and kind_ in
    // place for another save.
    headerTexts.clear();
    footer.clear();
    for (QString& c : columns) c.clear();
    columnChoices_.clear();
    footerChoices_.clear();
    // Nothing is shown any more: a second save must not store the emptied lists.
    kind_.clear();
}

// List 0 is the header texts and 1 the footer; any other number gives null, which moveTo answers
// with false.
QStringList* ReceiptLayoutSettings::listOf(int list) {
    return list == 0 ? &headerTexts : list == 1 ? &footer : nullptr;
}

bool ReceiptLayoutSettings::moveUp(int list, int index) { return moveTo(list, index, index - 1); }
bool ReceiptLayoutSettings::moveDown(int list, int index) { return moveTo(list, index, index + 1); }

bool ReceiptLayoutSettings::moveTo(int list, int from, int to) {
    QStringList* items = listOf(list);
    if (!items || from < 0 || from >= items->size() || to < 0) return false;
    // A target past the end becomes the last place: of three items, moving index 2 down asks for
    // 3, gets 2, and counts as no move. Moving index 0 up asks for -1 and is already refused
    // above.
    to = int(std::min<qsizetype>(to, items->size() - 1));
    if (to == from) return false;
    items->move(from, to);
    return true;
}

}  // namespace biz
