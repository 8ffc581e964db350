#include "tools/exchange_operations.h"

#include "data/databases.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QSet>

namespace biz::tools {

namespace {

using dao::Database;
using dao::DaoError;
using dao::Recordset;
using runtime::Variant;

const QString kBooks = QStringLiteral("Zhang4Bu2");
const QString kEntries = QStringLiteral("Zhang4Bu2_All");
const QString kGoods = QStringLiteral("Shang1Pin3");

QString insertStatement(const QString& table, const QStringList& columns) {
    QStringList names, marks;
    for (const QString& c : columns) {
        names << dao::SqlName(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into ") + dao::SqlName(table) + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
           QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The positions of the layout's columns in a recordset, so that each row is read by index.
QList<int> columnIndexes(Recordset& rs, const ExchangeTable& table) {
    const QStringList names = rs.FieldNames();
    QList<int> indexes;
    for (const ExchangeColumn& c : table.columns) {
        int found = -1;
        for (int i = 0; i < names.size() && found < 0; ++i)
            if (names[i].compare(c.name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) dao::raiseDao(3265, c.name);
        indexes << found;
    }
    return indexes;
}

QList<Variant> rowValues(Recordset& rs, const QList<int>& indexes) {
    QList<Variant> values;
    values.reserve(indexes.size());
    for (int i : indexes) values << rs.Fields(i).Value();
    return values;
}

bool yieldsRow(Database& db, const QString& sql, const QList<Variant>& parameters) {
    return !db.OpenRecordset(sql, dao::dbOpenForwardOnly, 0, parameters)->Eof();
}

QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v); }

// A value with the rename suffix; the value itself when there is none.
Variant suffixed(const Variant& v, const QString& suffix) { return suffix.isEmpty() ? v : Variant(textOf(v) + suffix); }

// Writes the rows of one import and collects the rows the business table refuses, with their
// place in the file, instead of stopping at the first.
class RowWriter {
public:
    RowWriter(Database& business, const QString& table, const QStringList& columns, QStringList& rejected)
        : business_(business), statement_(insertStatement(table, columns)), rejected_(rejected) {
        const dao::TableDef def = business.TableDefs().Item(table);
        for (const QString& c : columns) targets_.push_back(def.Field(c));
    }

    // False when the row was refused (and noted).
    bool write(const QList<Variant>& values, const QString& place) {
        const QString problem = check(values);
        if (!problem.isEmpty()) {
            rejected_ << place + QStringLiteral("：") + problem;
            return false;
        }
        try {
            business_.Execute(statement_, dao::dbFailOnError, values);
            return true;
        } catch (const DaoError& e) {
            if (dao::isBusyError(e.number())) throw;
            rejected_ << place + QStringLiteral("：") + QStringLiteral("错误 %1 %2").arg(e.number()).arg(e.description());
        } catch (const runtime::RuntimeError& e) {
            rejected_ << place + QStringLiteral("：") + QStringLiteral("错误 %1").arg(e.number());
        }
        return false;
    }

private:
    // The reasons the table would give, said in the user's words before the row is tried.
    QString check(const QList<Variant>& values) const {
        for (size_t i = 0; i < targets_.size(); ++i) {
            const dao::FieldDef& f = targets_[i];
            const Variant& v = values[int(i)];
            if (v.isNull() || v.isEmpty()) continue;
            if (f.Type == dao::dbText && f.Size > 0) {
                const QString s = textOf(v);
                if (s.size() > f.Size) return QStringLiteral("%1 “%2”超过%3个字符").arg(f.Name, s).arg(f.Size);
            } else if (f.Type == dao::dbDouble || f.Type == dao::dbLong || f.Type == dao::dbInteger ||
                       f.Type == dao::dbSingle || f.Type == dao::dbCurrency) {
                if (v.type() == runtime::VarType::String && !runtime::IsNumeric(v))
                    return QStringLiteral("%1 “%2”不是数字").arg(f.Name, v.rawString());
            }
        }
        return QString();
    }

    Database& business_;
    QString statement_;
    std::vector<dao::FieldDef> targets_;
    QStringList& rejected_;
};

QString place(const QString& table, long row) { return QStringLiteral("%1 第%2行").arg(table).arg(row); }

// Commits when no row was refused; otherwise the transaction rolls back as it goes out of scope.
void finish(dao::Transaction& transaction, const QStringList& rejected) {
    if (!rejected.isEmpty()) throw RejectedRows(rejected);
    transaction.commit();
}

}  // namespace

dao::DatabasePtr createExchangeFile(const QString& path) {
    return dao::DBEngine::CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral));
}

void fillExchangeFile(Database& file, Database& business, const ExchangeLayout& layout, const CaptionLookup& caption,
                      const std::function<bool(Recordset&)>& keepRow) {
    dao::Transaction transaction(file);
    createExchangeTables(file, layout);
    for (const ExchangeTable& t : layout.tables) {
        auto source = business.OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(t.name), dao::dbOpenForwardOnly);
        const QList<int> indexes = columnIndexes(*source, t);
        const QString insert = insertStatement(t.name, t.columnNames());
        for (; !source->Eof(); source->MoveNext()) {
            if (keepRow && !keepRow(*source)) continue;
            file.Execute(insert, dao::dbFailOnError, rowValues(*source, indexes));
        }
    }
    writeDictionary(file, layout, caption);
    transaction.commit();
}

void fillAccountBookFile(Database& file, Database& business, const QStringList& books, const CaptionLookup& caption) {
    // The list shows names trimmed; a name stored with blanks around it is the same book. Text
    // compares without regard to case, as the database compares it.
    QSet<QString> chosen;
    for (const QString& b : books) chosen.insert(runtime::Trim(b).toCaseFolded());
    fillExchangeFile(file, business, accountBookLayout(), caption, [&chosen](Recordset& rs) {
        return chosen.contains(runtime::Trim(textOf(rs.Value(field::bookName))).toCaseFolded());
    });
}

void fillGoodsFile(Database& file, Database& business, const CaptionLookup& caption) {
    fillExchangeFile(file, business, goodsLayout(), caption);
}

dao::DatabasePtr openExchangeFile(const QString& path) { return dao::DBEngine::OpenDatabase(path, false, true); }

void importAccountBooks(Database& file, Database& business, DuplicateRule rule) {
    const ExchangeLayout& layout = accountBookLayout();
    const ExchangeTable& books = layout.table(kBooks);
    const ExchangeTable& entries = layout.table(kEntries);
    checkExchangeTable(file, books);
    checkExchangeTable(file, entries);
    business.EnsureLookupIndex(kBooks, field::bookName);
    business.EnsureLookupIndex(kEntries, field::bookName);

    const QString namesake = QStringLiteral("Select NoS From Zhang4Bu2 Where T148 = ?");
    const QString fileEntries = QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ?");
    dao::Transaction transaction(business);
    QStringList rejected;
    RowWriter bookWriter(business, kBooks, books.columnNames(), rejected);
    RowWriter entryWriter(business, kEntries, entries.columnNames(), rejected);
    auto bookRows = file.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2"), dao::dbOpenSnapshot);
    const QList<int> bookColumns = bookRows->Eof() ? QList<int>() : columnIndexes(*bookRows, books);
    const int nameColumn = int(books.columnNames().indexOf(field::bookName));
    long bookNumber = 0;
    for (; !bookRows->Eof(); bookRows->MoveNext()) {
        ++bookNumber;
        QList<Variant> values = rowValues(*bookRows, bookColumns);
        const Variant name = values[nameColumn];
        const QString nameText = textOf(name);
        QString suffix;
        if (yieldsRow(business, namesake, {name})) {
            if (rule == DuplicateRule::Skip) continue;
            if (rule == DuplicateRule::Rename) {
                // Only the books count: entries filed under a free name are replaced below.
                qint64 n = 0;
                do {
                    ++n;
                    suffix = QStringLiteral("(%1)").arg(n);
                } while (yieldsRow(business, namesake, {Variant(nameText + suffix)}));
            } else {
                business.Execute(QStringLiteral("Delete From Zhang4Bu2 Where T148 = ?"), dao::dbFailOnError, {name});
                business.Execute(QStringLiteral("Delete From Zhang4Bu2_All Where T148 = ?"), dao::dbFailOnError, {name});
            }
        }
        const Variant target = suffixed(name, suffix);
        values[nameColumn] = target;
        const QString bookPlace = place(kBooks, bookNumber) + QStringLiteral("（%1）").arg(nameText);
        bookWriter.write(values, bookPlace);
        business.Execute(QStringLiteral("Delete From Zhang4Bu2_All Where T148 = ?"), dao::dbFailOnError, {target});

        auto entryRows = file.OpenRecordset(fileEntries, dao::dbOpenSnapshot, 0, {name});
        if (entryRows->Eof()) continue;
        const QList<int> entryColumns = columnIndexes(*entryRows, entries);
        const int entryName = int(entries.columnNames().indexOf(field::bookName));
        long entryNumber = 0;
        for (; !entryRows->Eof(); entryRows->MoveNext()) {
            ++entryNumber;
            QList<Variant> entry = rowValues(*entryRows, entryColumns);
            entry[entryName] = suffixed(entry[entryName], suffix);
            entryWriter.write(entry, QStringLiteral("%1（帐簿 %2 的第%3条）").arg(kEntries, nameText).arg(entryNumber));
        }
    }
    bookRows.reset();
    finish(transaction, rejected);
}

void importGoods(Database& file, Database& business, DuplicateRule rule) {
    const ExchangeTable& goods = goodsLayout().table(kGoods);
    checkExchangeTable(file, goods);
    business.EnsureLookupIndex(kGoods, field::goodsCode);
    business.EnsureLookupIndex(kGoods, field::goodsName);

    const QString duplicate = QStringLiteral("Select NoS From Shang1Pin3 Where T5 = ? Or T10 = ?");
    dao::Transaction transaction(business);
    QStringList rejected;
    RowWriter writer(business, kGoods, goods.columnNames(), rejected);
    auto rows = file.OpenRecordset(QStringLiteral("Select * From Shang1Pin3"), dao::dbOpenSnapshot);
    const QList<int> columns = rows->Eof() ? QList<int>() : columnIndexes(*rows, goods);
    const int codeColumn = int(goods.columnNames().indexOf(field::goodsCode));
    const int nameColumn = int(goods.columnNames().indexOf(field::goodsName));
    long number = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        ++number;
        QList<Variant> values = rowValues(*rows, columns);
        const Variant code = values[codeColumn];
        const Variant name = values[nameColumn];
        QString suffix;
        if (yieldsRow(business, duplicate, {code, name})) {
            if (rule == DuplicateRule::Skip) continue;
            if (rule == DuplicateRule::Rename) {
                const QString codeText = textOf(code), nameText = textOf(name);
                qint64 n = 0;
                do {
                    ++n;
                    suffix = QStringLiteral("(%1)").arg(n);
                } while (yieldsRow(business, duplicate, {Variant(codeText + suffix), Variant(nameText + suffix)}));
            } else {
                business.Execute(QStringLiteral("Delete From Shang1Pin3 Where T5 = ? Or T10 = ?"), dao::dbFailOnError,
                                 {code, name});
            }
        }
        values[codeColumn] = suffixed(code, suffix);
        values[nameColumn] = suffixed(name, suffix);
        writer.write(values, place(kGoods, number) + QStringLiteral("（%1）").arg(textOf(code)));
    }
    rows.reset();
    finish(transaction, rejected);
}

}  // namespace biz::tools
