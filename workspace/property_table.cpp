/*
 * Builds, reads and changes a task's layout table in the temporary database, which lists the
 * task's property rows with their state, list source and editor. ResetPropertyTable prepares the
 * table and FillPropertyTable then adds a row per field code from the settings dictionary. Readers
 * turn the rows into PropertyLayoutEntry values, and the rows whose NoS equals kPropertyShown
 * become the grid. SetPropertyPage and SetPropertyPages change only NoS, so the grid has to be
 * filled again to follow them. Errors are dropped in the dictionary lookups and some readers, but
 * otherwise reach the caller.
 */
#include "workspace/property_table.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace biz {

namespace {

// A text as Temp.mdb keeps it: never empty, an empty text becomes a single blank.
runtime::Variant storedText(const runtime::Variant& value) {
    // Null and empty variants are stored as Null; only a text of length zero becomes the blank.
    if (value.isNull() || value.isEmpty()) return runtime::Variant::null();
    const QString text = value.displayText();
    return text.isEmpty() ? runtime::Variant(QStringLiteral(" ")) : runtime::Variant(text);
}

// The columns of a dictionary row that a property row copies; Null where the row or the value
// cannot be read.
struct DictionaryEntry {
    runtime::Variant index, name, orIndex, databaseName, recordsetName, editor;
};

DictionaryEntry dictionaryEntry(const DataSession& data, const QString& code) {
    DictionaryEntry e;
    // Preset to Null so that a missing row, or a column that fails to read, leaves a defined value
    // that storedText passes on as Null.
    e.index = e.name = e.orIndex = e.databaseName = e.recordsetName = e.editor = runtime::Variant::null();
    std::unique_ptr<dao::Recordset> rs;
    ignoringErrors([&] {
        rs = data.settingsDatabase()
                 ->OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenSnapshot, 0, {code});
    });
    // rs is still null when opening failed, so that case ends like a code without a dictionary
    // row.
    if (!rs || rs->Eof()) return e;
    const auto read = [&](runtime::Variant& into, const char* column) {
        // Each column is read under its own guard, so one that fails does not stop those after it.
        ignoringErrors([&] { into = rs->Value(QString::fromUtf8(column)); });
    };
    read(e.index, "Index");
    read(e.name, "Name");
    read(e.orIndex, "OrIndex");
    read(e.databaseName, "DatabaseName");
    read(e.recordsetName, "RecordsetName");
    read(e.editor, "OpenFang1Shi4");
    return e;
}

}  // namespace

QStringList propertyTableColumns() {
    return {QStringLiteral("NoS"),          QStringLiteral("Index"),         QStringLiteral("Name"),
            QStringLiteral("DatabaseName"), QStringLiteral("RecordsetName"), QStringLiteral("FieldName"),
            QStringLiteral("OpenFang1Shi4")};
}

void ResetPropertyTable(dao::Database& temp, const QString& taskKey) {
    const QString key = taskKey;
    // Fails harmlessly when the task has no table yet.
    ignoringErrors([&] { temp.TableDefs().Delete(key); });
    ignoringErrors([&] {
        dao::TableDef def = temp.CreateTableDef(key);
        for (const QString& column : propertyTableColumns()) {
            // The editor column is a memo, for which no size is given; the others are texts of at
            // most 50 characters.
            const bool memo = column == QStringLiteral("OpenFang1Shi4");
            def.AppendField(def.CreateField(column, memo ? dao::dbMemo : dao::dbText, memo ? 0 : 50));
        }
        temp.TableDefs().Append(def);
    });
    // If the old table could not be deleted, creating it again fails as well and the old one
    // stays. Emptying it covers that case, and an error here reaches the caller because there is
    // then no usable table.
    temp.Execute(QStringLiteral("Delete From %1").arg(dao::SqlName(key)), dao::dbFailOnError);
}

void FillPropertyTable(const DataSession& data, const QString& taskKey, const QStringList& fieldCodes, int shownCount,
                       int count) {
    auto rs = data.tempDatabase()->OpenRecordset(taskKey, dao::dbOpenDynaset);
    // Stops at the smaller of count and the number of codes. With 4 codes, count 5 and shownCount
    // 2, rows 1 and 2 are stored as shown, 3 and 4 as held.
    for (int i = 1; i <= count && i <= fieldCodes.size(); ++i) {
        const QString code = fieldCodes.at(i - 1);
        rs->AddNew();
        rs->SetValue(QStringLiteral("NoS"), i <= shownCount ? kPropertyShown : kPropertyHeld);
        const DictionaryEntry own = dictionaryEntry(data, code);
        DictionaryEntry source = own;
        runtime::Variant listField = code;
        // Without a code in OrIndex the row lists from its own source and its own column.
        const QString listCode = own.orIndex.isNull() ? QString() : runtime::Trim(own.orIndex.displayText());
        if (!listCode.isEmpty()) {
            // The drop-down of another code: its source, listing that code's column.
            source = dictionaryEntry(data, own.orIndex.displayText());
            // Take a code A whose OrIndex is B: the row keeps A's index, name and editor but gets
            // B's database, recordset and column. If B has no dictionary row, those three become
            // Null.
            listField = source.index;
        }
        const auto put = [&](const char* column, const runtime::Variant& value) {
            // A value the column refuses leaves only that column unset; the row is still added by
            // Update.
            ignoringErrors([&] { rs->SetValue(QString::fromUtf8(column), storedText(value)); });
        };
        put("Index", code);
        put("Name", own.name);
        put("DatabaseName", source.databaseName);
        put("RecordsetName", source.recordsetName);
        put("FieldName", listField);
        put("OpenFang1Shi4", own.editor);
        rs->Update();
    }
    rs->Close();
}

namespace {

// A layout row as the bar's rows and the editors read it.
PropertyLayoutEntry entryOf(dao::Recordset& rs) {
    PropertyLayoutEntry e;
    const auto text = [&](const char* column) { return rs.Value(QString::fromUtf8(column)).displayText(); };
    e.name = text("Name");
    e.index = text("Index");
    e.databaseName = text("DatabaseName");
    e.recordsetName = text("RecordsetName");
    e.fieldName = text("FieldName");
    e.state = text("NoS");
    try {
        // An editor value that cannot be converted to a number gives kind 0 instead of failing the
        // whole row.
        e.editorKind = runtime::CInt(rs.Value(QStringLiteral("OpenFang1Shi4")));
    } catch (const runtime::RuntimeError&) {
        e.editorKind = 0;
    }
    // Tells an entry read from a row apart from the default one that propertyLayoutEntry returns
    // when nothing matches.
    e.found = true;
    return e;
}

// The task's layout table, updatable.
std::unique_ptr<dao::Recordset> openLayoutTable(dao::Database& temp, const QString& taskKey) {
    return temp.OpenRecordset(taskKey, dao::dbOpenDynaset);
}

// A Find's criteria take no "?", so the value is written into them.
QString criterion(const QString& column, const QString& value) { return column + QLatin1Char('=') + dao::SqlQuote(value); }

}  // namespace

QList<PropertyRow> shownPropertyRows(const DataSession& data, const QString& databaseFile, const QString& tableName) {
    QList<PropertyRow> rows;
    // A numbered error while opening or reading ends the list early: the rows gathered so far are
    // returned, none if the table could not be opened.
    try {
        auto rs = data.requireDatabase(databaseFile)->OpenRecordset(tableName, dao::dbOpenSnapshot);
        while (!rs->Eof()) {
            if (rs->Value(QStringLiteral("NoS")).displayText() == kPropertyShown) {
                PropertyRow row;
                row.caption = rs->Value(QStringLiteral("Name")).displayText();
                row.entry = entryOf(*rs);
                rows << row;
            }
            rs->MoveNext();
        }
    } catch (const runtime::NumberedError&) {
    }
    return rows;
}

// The same selection from a layout already in memory, without another read of the table.
QList<PropertyRow> shownPropertyRows(const QList<PropertyLayoutEntry>& layout) {
    QList<PropertyRow> rows;
    for (const PropertyLayoutEntry& e : layout)
        if (e.state == kPropertyShown) rows << PropertyRow{e.name, QString(), e};
    return rows;
}

// Held rows are included, and errors go to the caller. The entries keep the order of reading, on
// which the first-row rule of SetPropertyPages depends.
QList<PropertyLayoutEntry> readPropertyLayout(dao::Database& temp, const QString& taskKey) {
    QList<PropertyLayoutEntry> layout;
    auto rs = temp.OpenRecordset(taskKey, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) layout << entryOf(*rs);
    return layout;
}

void FillPropertyGrid(const DataSession& data, PropertyValues& rows, const QString& databaseFile, const QString& tableName) {
    // Read completely before the old rows are cleared. A failed read still clears them, since it
    // arrives here as a short or empty list.
    const QList<PropertyRow> shown = shownPropertyRows(data, databaseFile, tableName);
    rows.clear();
    rows.setRows(shown);
}

void SetPropertyPage(dao::Database& temp, const QString& taskKey, const QString& caption, int state) {
    auto rs = temp.OpenRecordset(
        QStringLiteral("Select * From %1 Where Name = ?").arg(dao::SqlName(taskKey)), dao::dbOpenDynaset, 0,
        {caption});
    // Only the first row found is changed; an unknown caption changes nothing.
    if (rs->Eof()) return;
    rs->Edit();
    rs->SetValue(QStringLiteral("NoS"), QString::number(state));
    rs->Update();
}

void SetPropertyPages(dao::Database& temp, const QString& taskKey, const QList<std::pair<QString, int>>& codePages) {
    // This layout serves only the one call, so the states written back into it are discarded.
    QList<PropertyLayoutEntry> layout = readPropertyLayout(temp, taskKey);
    SetPropertyPages(temp, taskKey, codePages, layout);
}

void SetPropertyPages(dao::Database& temp, const QString& taskKey, const QList<std::pair<QString, int>>& codePages,
                      QList<PropertyLayoutEntry>& layout) {
    // Codes are trimmed on the layout's side only, so those in codePages must come without blanks
    // around them. When a code stands in several rows, the first row's caption counts.
    QHash<QString, QString> captionOf;
    for (const PropertyLayoutEntry& r : layout)
        if (const QString code = runtime::Trim(r.index); !captionOf.contains(code)) captionOf.insert(code, r.name);
    // Keyed by caption, because the table is updated by Name. Codes the layout lacks are dropped,
    // and of two pairs leading to one caption the later wins.
    QHash<QString, QString> states;
    for (const auto& [code, state] : codePages)
        if (const auto caption = captionOf.constFind(code); caption != captionOf.cend()) states.insert(*caption, QString::number(state));
    // The first row of each caption is the one a page switch changes; a caption standing once
    // changes in one statement per state, a repeated one row by row.
    QHash<QString, std::pair<qsizetype, bool>> first;  // the first row; whether the caption repeats
    for (qsizetype i = 0; i < layout.size(); ++i) {
        if (!states.contains(layout[i].name)) continue;
        if (auto seen = first.find(layout[i].name); seen != first.end()) seen->second = true;
        else first.insert(layout[i].name, {i, false});
    }
    QHash<QString, QList<runtime::Variant>> once;
    QList<std::pair<qsizetype, QString>> changed;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const QString& state = states.value(it.key());
        // A row already in the wanted state causes no write, so asking for the same page again
        // leaves the table alone.
        if (layout[it->first].state == state) continue;
        changed << std::pair{it->first, state};
        // An update by Name would change every row of a repeated caption, while SetPropertyPage
        // stops at the first.
        if (it->second) SetPropertyPage(temp, taskKey, it.key(), state.toInt());
        else once[state] << runtime::Variant(it.key());
    }
    // Three captions going to state 1 become one statement with In (?,?,?) and four parameters:
    // the state first, then the captions, in the order of the marks.
    for (auto it = once.cbegin(); it != once.cend(); ++it) {
        QStringList marks(it->size(), QStringLiteral("?"));
        temp.Execute(QStringLiteral("Update %1 Set NoS = ? Where Name In (%2)").arg(dao::SqlName(taskKey), marks.join(QLatin1Char(','))),
                     dao::dbFailOnError, QList<runtime::Variant>{runtime::Variant(it.key())} + *it);
    }
    // Done after all the writes, so an error above leaves the caller's layout as it was, although
    // some rows of the table may already have changed.
    for (const auto& [row, state] : changed) layout[row].state = state;
}

void DShu3Xing4Lan2(dao::Database& temp, const QString& taskKey, const QString& keyColumn, const QString& keyValue,
                    const QString& column, QString& value) {
    auto rs = openLayoutTable(temp, taskKey);
    rs->FindFirst(criterion(keyColumn, keyValue));
    // Without a match the caller's value stays untouched, so what it held before the call serves
    // as the default.
    if (rs->NoMatch()) return;
    value = rs->Value(column).toString();
}

void XGShu3Xing4Lan2(dao::Database& temp, const QString& taskKey, const QString& keyColumn, const QString& keyValue,
                     const QString& column, const QString& newValue) {
    auto rs = openLayoutTable(temp, taskKey);
    rs->FindFirst(criterion(keyColumn, keyValue));
    // Only the first matching row is changed, and none is added when there is no match.
    if (rs->NoMatch()) return;
    rs->Edit();
    rs->SetValue(column, newValue);
    rs->Update();
}

PropertyLayoutEntry propertyLayoutEntry(const DataSession& data, const QString& taskKey, const QString& caption) {
    try {
        auto rs = openLayoutTable(*data.tempDatabase(), taskKey);
        rs->FindFirst(criterion(QStringLiteral("Name"), caption));
        if (!rs->NoMatch()) return entryOf(*rs);
    } catch (const runtime::NumberedError&) {
    }
    return PropertyLayoutEntry();
}

// Fills in one half of the pair from the other, in place. A code that is not blank takes
// precedence and replaces even a caption already given; only with a blank code is the caption
// looked up. A lookup that finds nothing leaves both as they came.
void ResolveFieldPair(const DataSession& data, QString& code, QString& caption) {
    if (!runtime::Trim(code).isEmpty()) {
        const QString found = FieldCaption(data, code);
        if (!found.isEmpty()) caption = found;
    } else {
        const QString found = FieldCode(data, caption);
        if (!found.isEmpty()) code = found;
    }
}

}  // namespace biz
