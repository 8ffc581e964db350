// Builds the files a program folder is shipped with: the settings database SysNC.mdb, the work
// database Temp.mdb and the lock database Only.mdb from the data files below resources/, and the
// folder Dhtml with the navigation page, the function-panel icons and the pane title pictures.
//
//   make_shipped <resources folder> <output folder> [database password]
//
// The password defaults to the built-in database password. The databases are written through
// the database layer, exactly as the program reads them, then opened again and counted; any
// difference or error ends the run with a message and exit code 1, leaving no partial file.

#include "dao/dao.h"
#include "data/program_settings.h"
#include "resources/shipped_tables.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// std::exit does not unwind the stack, so destructors of the callers' locals do not run; cleaning
// up has to come before the call, as in the catch block of buildDatabase. Being noreturn, it also
// lets the boolean case of sqlValue end without a break.
[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "make_shipped: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

// ---------------------------------------------------------------- databases

QString sqlValue(const shipped::FieldSpec& field, const shipped::Cell& cell, const QString& where) {
    if (!cell) return QStringLiteral("Null");
    const QString v = *cell;
    // createTable has refused unknown type names before insertRows gets here, since buildDatabase
    // makes every table before it fills the first one.
    const int type = dao::dataTypeFromName(field.type);
    bool ok = true;
    switch (type) {
    case dao::dbText:
    case dao::dbMemo:
    case dao::dbChar:
        return dao::SqlQuote(v);
    case dao::dbBoolean:
        // The spelling is matched exactly: "True" and "-1" pass, "true" and "1" end the run.
        if (v == QLatin1String("True") || v == QLatin1String("-1")) return QStringLiteral("True");
        if (v == QLatin1String("False") || v == QLatin1String("0")) return QStringLiteral("False");
        fail(QStringLiteral("%1: %2 is not a truth value").arg(where, v));
    default: {
        // Types not named above, dates included, must be written as plain numbers with a decimal
        // point: "1.5" passes, "1,5" fails. The value travels as a double, so whole numbers above
        // 2^53 may lose digits.
        const double d = v.toDouble(&ok);
        if (!ok) fail(QStringLiteral("%1: %2 is not a number").arg(where, v));
        return dao::SqlNumber(d);
    }
    }
}

void createTable(dao::Database& db, const shipped::Table& t) {
    dao::TableDef def = db.CreateTableDef(t.name);
    for (const shipped::FieldSpec& f : t.fields) {
        const int type = dao::dataTypeFromName(f.type);
        if (type == 0) fail(QStringLiteral("%1.%2: unknown type %3").arg(t.name, f.name, f.type));
        dao::FieldDef field = def.CreateField(f.name, type, f.size);
        // An auto-number column is a fixed-size field with one more attribute bit, so both flags
        // are set together.
        if (f.autoIncrement) field.Attributes = dao::dbFixedField | dao::dbAutoIncrField;
        else if (type == dao::dbText || type == dao::dbMemo) field.Attributes = dao::dbVariableField;
        else field.Attributes = dao::dbFixedField;
        def.AppendField(field);
    }
    // Until this append the definition exists only in memory; the table is made here, with its
    // fields in layout order.
    db.TableDefs().Append(def);
}

void insertRows(dao::Database& db, const shipped::Table& t) {
    QList<const shipped::FieldSpec*> specs;
    // The pointers lead into t.fields, so the table must not change while they are used. None is
    // null, because readTable refuses a row file with a column the layout lacks.
    for (const QString& c : t.columns) specs << t.field(c);
    const QString head = QStringLiteral("Insert Into %1(%2) Values(").arg(t.name, t.columns.join(QLatin1Char(',')));
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList values;
        for (int c = 0; c < t.columns.size(); ++c)
            values << sqlValue(*specs.at(c), t.rows.at(r).at(c),
                               QStringLiteral("%1.tsv row %2, %3").arg(t.name).arg(r + 1).arg(t.columns.at(c)));
        // Without dbFailOnError a row the engine rejects could be dropped silently instead of
        // raising the DaoError that buildDatabase catches.
        db.Execute(head + values.join(QLatin1Char(',')) + QLatin1Char(')'), dao::dbFailOnError);
    }
}

long countRows(dao::Database& db, const QString& table) {
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) As n From ") + table, dao::dbOpenSnapshot);
    return rs->Value(QStringLiteral("n")).toLong();
}

// Works on a ".building" file beside the target and renames it only after the row counts have been
// checked, so an earlier target stays in place until a complete replacement exists.
void buildDatabase(const QString& resources, const QString& output, const shipped::DatabaseSpec& spec,
                   const QString& password) {
    const QString folder = QDir(resources).filePath(QString::fromUtf8(spec.folder));
    const QString target = QDir(output).filePath(QString::fromUtf8(spec.fileName));
    const QString building = target + QStringLiteral(".building");
    auto removeBuilding = [&building] {
        for (const char* side : {"", "-wal", "-shm", "-journal", ".lock"}) QFile::remove(building + QLatin1String(side));
    };
    // Leftovers of an interrupted run would get in the way of creating the database. Removing a
    // file that does not exist does no harm.
    removeBuilding();

    // All tables are read before the database is created, so a malformed data file ends the run
    // before anything of this database is written.
    QList<shipped::Table> tables;
    for (const QString& name : shipped::tableNames(folder)) {
        shipped::Table t;
        QString error;
        if (!shipped::readTable(folder, name, &t, &error)) fail(error);
        tables << t;
    }
    // A missing folder lists no files and would otherwise yield an empty database; a mistyped
    // resources path ends here.
    if (tables.isEmpty()) fail(QStringLiteral("no tables in %1").arg(folder));

    const QString connect = spec.withPassword ? QStringLiteral(";pwd=") + password : QString();
    try {
        {
            dao::DatabasePtr db = dao::DBEngine::CreateDatabase(
                building, QString::fromLatin1(dao::dbLangGeneral) + connect);
            for (const shipped::Table& t : tables) createTable(*db, t);
            // One transaction spans the rows of all tables. It starts after the tables are made
            // and must be committed before the database is closed as one file.
            dao::Transaction tx(*db);
            for (const shipped::Table& t : tables) insertRows(*db, t);
            tx.commit();
            // Shipped as the file alone: every row in it, no log beside it.
            db->CloseAsOneFile();
        }
        // Read back through the same door the program uses.
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(building, false, false, connect);
        for (const shipped::Table& t : tables) {
            // Only the number of rows is compared, not their values.
            const long n = countRows(*db, t.name);
            if (n != t.rows.size())
                fail(QStringLiteral("%1 in %2 holds %3 rows, %4 written").arg(t.name, QString::fromUtf8(spec.fileName))
                         .arg(n).arg(t.rows.size()));
        }
        db->Close();
    } catch (const dao::DaoError& e) {
        // Unwinding has already released the databases opened in the try block, so their files can
        // be deleted. This must precede fail, which does not return.
        removeBuilding();
        fail(QStringLiteral("%1: error %2 %3 %4").arg(QString::fromUtf8(spec.fileName)).arg(e.number())
                 .arg(e.description(), e.statement()));
    }
    // The engine's side files go with the closed database: an empty log and the lock file.
    for (const char* side : {"-wal", "-shm", "-journal", ".lock"}) QFile::remove(building + QLatin1String(side));
    // QFile::rename does not overwrite an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(building, target)) fail(QStringLiteral("cannot write %1").arg(target));
}

// ---------------------------------------------------------------- pictures

// A GIF89a file of an 8-bit picture. The pixel codes are written uncompressed: a clear code
// every 250 pixels keeps every code at 9 bits, which every GIF reader accepts.
QByteArray gifBytes(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers low byte first: a width of 32 becomes the bytes 20 00 in
    // hexadecimal.
    auto word = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    word(img.width());
    word(img.height());
    out.append(char(0xf7));  // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));
    out.append(char(0));
    const QList<QRgb> colours = img.colorTable();
    // The header promises 256 entries, so exactly 768 bytes must follow; unused places are filled
    // with black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    word(0);
    word(0);
    word(img.width());
    word(img.height());
    out.append(char(0));
    out.append(char(8));  // minimum code size

    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    // Packs 9-bit codes into bytes, lowest bits first. The opening clear code 256 gives byte 0 and
    // leaves one set bit; a following pixel 5 makes 1 + 5 * 2 = 11, which goes out as the next
    // byte and leaves two bits waiting.
    auto code = [&](int c) {
        acc |= quint32(c) << bits;
        bits += 9;
        while (bits >= 8) {
            data.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    };
    // Both values follow from the minimum code size of 8: 2^8 and the number after it.
    const int clear = 256, end = 257;
    int run = 0;
    code(clear);
    for (int y = 0; y < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            // A reader adds a table entry for each code after the first one since a clear,
            // starting at 258. After 250 pixels it has reached 506, still below 512, where codes
            // would widen to 10 bits.
            if (run == 250) {
                code(clear);
                run = 0;
            }
            code(line[x]);
            ++run;
        }
    }
    code(end);
    if (bits > 0) data.append(char(acc & 0xff));
    // Sub-blocks hold at most 255 bytes, each led by its length. A 32 x 32 icon has 1024 pixels, 5
    // clear codes and 1 end code: 1030 * 9 bits, or 1159 bytes, in four full blocks and one of
    // 139.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');
    return out;
}

// The families are tried in order. Without antialiasing the letters add no blended shades, which
// keeps the icons well within the 256 colours of a GIF.
QFont pictureFont(int pixelSize) {
    QFont f(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                        QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// A function icon: a rounded square in the function's colour with its short name in white.
QImage drawIcon(const QString& glyph, const QColor& colour) {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter p(&img);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRoundedRect(QRect(1, 1, 29, 29), 5, 5);
    p.setPen(Qt::white);
    p.setFont(pictureFont(glyph.size() > 1 ? 13 : 22));
    // Two characters are stacked in the smaller size; any beyond the second are not drawn.
    if (glyph.size() > 1) {
        p.drawText(QRect(0, 1, 32, 15), Qt::AlignCenter, glyph.left(1));
        p.drawText(QRect(0, 15, 32, 15), Qt::AlignCenter, glyph.mid(1, 1));
    } else {
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    }
    return img;
}

// A pane title bar, 275 x 23: the pane's name on grey, or on blue for the active pane, with a
// small close button at the right end.
QImage drawPaneTitle(const QString& title, bool active) {
    QImage img(275, 23, QImage::Format_RGB888);
    const QColor bar = active ? QColor(0x0a, 0x24, 0x6a) : QColor(0x80, 0x80, 0x80);
    img.fill(bar);
    QPainter p(&img);
    p.setPen(bar.lighter(160));
    p.drawLine(0, 0, 274, 0);
    p.setPen(Qt::white);
    p.setFont(pictureFont(13));
    p.drawText(QRect(6, 0, 240, 23), Qt::AlignVCenter | Qt::AlignLeft, title);
    const QRect button(255, 5, 14, 13);
    p.setPen(Qt::black);
    p.setBrush(QColor(0xd4, 0xd0, 0xc8));
    p.drawRect(button);
    // QRect::right() and bottom() are the last pixels inside, 268 and 17 here, so the cross runs
    // between (259, 8) and (264, 14).
    p.drawLine(button.left() + 4, button.top() + 3, button.right() - 4, button.bottom() - 3);
    p.drawLine(button.left() + 4, button.bottom() - 3, button.right() - 4, button.top() + 3);
    return img;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void buildProgramFiles(const QString& resources, const QString& output) {
    const QDir source(QDir(resources).filePath(QStringLiteral("Dhtml")));
    const QDir target(QDir(output).filePath(QStringLiteral("Dhtml")));
    if (!QDir().mkpath(target.path())) fail(QStringLiteral("cannot make %1").arg(target.path()));

    QFile page(source.filePath(QStringLiteral("Index.htm")));
    if (!page.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(page.fileName()));
    writeFile(target.filePath(QStringLiteral("Index.htm")), page.readAll());

    QList<QStringList> lines;
    QString error;
    if (!shipped::readTsv(source.filePath(QStringLiteral("icons.tsv")), &lines, &error)) fail(error);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines.at(i);
        if (l.size() != 3 || !QColor::isValidColorName(l.at(2)))
            fail(QStringLiteral("icons.tsv line %1: file, glyph and colour needed").arg(i + 1));
        writeFile(target.filePath(l.at(0)), gifBytes(drawIcon(l.at(1), QColor::fromString(l.at(2)))));
    }

    if (!shipped::readTsv(source.filePath(QStringLiteral("panes.tsv")), &lines, &error)) fail(error);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines.at(i);
        if (l.size() != 2) fail(QStringLiteral("panes.tsv line %1: file and title needed").arg(i + 1));
        // Each pane gets two pictures: a file cell "a" yields a.bmp for the inactive and a-X.bmp
        // for the active title.
        for (bool active : {false, true}) {
            const QString name = l.at(0) + (active ? QStringLiteral("-X") : QString()) + QStringLiteral(".bmp");
            if (!drawPaneTitle(l.at(1), active).save(target.filePath(name), "BMP"))
                fail(QStringLiteral("cannot write %1").arg(target.filePath(name)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs a QGuiApplication, and the offscreen platform lets it start without a
    // display. The variable must be set before the application object is made; a value already
    // given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: make_shipped <resources folder> <output folder> [database password]\n");
        return 2;
    }
    const QString resources = args.at(1);
    const QString output = args.at(2);
    const QString password = args.size() > 3 ? args.at(3) : biz::kDefaultDatabasePassword;
    if (!QDir().mkpath(output)) fail(QStringLiteral("cannot make %1").arg(output));

    // Databases are finished one by one, so when a later one fails, those before it stay in the
    // output folder.
    for (const shipped::DatabaseSpec& spec : shipped::databases()) buildDatabase(resources, output, spec, password);
    buildProgramFiles(resources, output);
    return 0;
}
