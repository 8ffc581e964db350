#pragma once
// The data files of the shipped databases, as the generator writes them and the tests read them.
//
// Each database has a folder below resources/ (sysnc, temp, only). A table is two UTF-8 files in
// that folder, named by the table:
//   <Table>.fields.tsv  its layout, one line per field: field, DAO type name, size, attributes
//                       ("auto" for an auto-number column), in the order the fields are made;
//   <Table>.tsv         its rows; the first line names the columns (any subset of the fields, in
//                       any order), every further line is one row in table order.
// Cells are tab-separated and taken as written. An empty cell is Null; "<blank>" stands for a
// single blank and "<empty>" for the empty text, so that values that matter stay visible in a
// review and survive editors that trim white space.

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shipped {

struct FieldSpec {
    QString name;
    QString type;  // a DAO type name, "dbText"
    int size = 0;
    bool autoIncrement = false;
};

using Cell = std::optional<QString>;  // nullopt = Null

struct Table {
    QString name;
    QList<FieldSpec> fields;
    QStringList columns;     // columns of the row file
    QList<QList<Cell>> rows;

    int column(const QString& name) const { return columns.indexOf(name); }
    // A cell of a row by column name; Null when the column is not in the row file.
    Cell cell(int row, const QString& name) const {
        const int c = column(name);
        return c < 0 ? Cell() : rows.at(row).at(c);
    }
    // The same as text, Null read as "".
    QString text(int row, const QString& name) const { return cell(row, name).value_or(QString()); }
    const FieldSpec* field(const QString& name) const {
        for (const FieldSpec& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }
};

// One shipped database: its file in the program folder, its data folder and whether it carries
// the database password (Only.mdb is opened without one).
struct DatabaseSpec {
    const char* fileName;
    const char* folder;
    bool withPassword;
};

inline const QList<DatabaseSpec>& databases() {
    static const QList<DatabaseSpec> list = {
        {"SysNC.mdb", "sysnc", true},
        {"Temp.mdb", "temp", true},
        {"Only.mdb", "only", false},
    };
    return list;
}

inline Cell decodeCell(const QString& raw) {
    if (raw.isEmpty()) return std::nullopt;
    if (raw == QLatin1String("<blank>")) return QStringLiteral(" ");
    if (raw == QLatin1String("<empty>")) return QString(QLatin1String(""));
    return raw;
}

// The lines of a TSV file split at tabs; a trailing line break and "\r" are dropped. Returns
// false (with a message) when the file cannot be read.
inline bool readTsv(const QString& path, QList<QStringList>* lines, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    lines->clear();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines->append(line.split(QLatin1Char('\t')));
    }
    while (!lines->isEmpty() && lines->last().join(QString()).isEmpty()) lines->removeLast();
    return true;
}

// The tables of a data folder, by their layout files, sorted by name.
inline QStringList tableNames(const QString& folder) {
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.fields.tsv")}, QDir::Files, QDir::Name);
    for (const QString& f : files) names << f.left(f.size() - int(qstrlen(".fields.tsv")));
    return names;
}

// Reads a table's layout and rows. A row file is optional (no file: no rows). Every row must
// have as many cells as the header and every header column must be a field of the layout.
inline bool readTable(const QString& folder, const QString& name, Table* table, QString* error) {
    *table = Table();
    table->name = name;
    const QDir dir(folder);
    QList<QStringList> lines;
    if (!readTsv(dir.filePath(name + QStringLiteral(".fields.tsv")), &lines, error)) return false;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines.at(i);
        if (l.size() < 3) {
            if (error) *error = QStringLiteral("%1.fields.tsv line %2: field, type and size needed").arg(name).arg(i + 1);
            return false;
        }
        FieldSpec f;
        f.name = l.at(0);
        f.type = l.at(1);
        f.size = l.at(2).toInt();
        f.autoIncrement = l.size() > 3 && l.at(3) == QLatin1String("auto");
        table->fields.append(f);
    }
    const QString rowFile = dir.filePath(name + QStringLiteral(".tsv"));
    if (!QFileInfo::exists(rowFile)) return true;
    if (!readTsv(rowFile, &lines, error)) return false;
    if (lines.isEmpty()) return true;
    table->columns = lines.first();
    for (const QString& c : table->columns) {
        if (!table->field(c)) {
            if (error) *error = QStringLiteral("%1.tsv: column %2 is not in the layout").arg(name, c);
            return false;
        }
    }
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines.at(i);
        if (l.size() != table->columns.size()) {
            if (error)
                *error = QStringLiteral("%1.tsv line %2: %3 cells, %4 expected")
                             .arg(name).arg(i + 1).arg(l.size()).arg(table->columns.size());
            return false;
        }
        QList<Cell> row;
        for (const QString& raw : l) row.append(decodeCell(raw));
        table->rows.append(row);
    }
    return true;
}

}  // namespace shipped
