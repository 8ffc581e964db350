// Posting a 200-line purchase voucher ("确定") with 50 storage places and a goods master of
// 100,000 items, a fifth of the voucher's goods new to the master, on a fresh copy of the business
// database per iteration: the program's close (Dao_PurchaseVoucher200) beside the same reads and
// writes as prepared SQLite statements in one transaction (Raw_PurchaseVoucher200). Beside it a
// 200-line counter-retail sale, every line in a box unit worked out through two unit formulas
// (箱 = 盒*12, 盒 = 6 for every goods item), against the same reads and writes as prepared
// statements (Dao_/Raw_RetailSale200). The ratios are printed after the runs.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/closing.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "schema/data_database.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Times the closing of one purchase voucher and one counter sale twice, through the program's own
// code and through hand-written SQLite statements. The shop is built once, on first use, and
// leaves a closed master database holding both documents, not yet posted. Every iteration works on
// a new copy of that master, since posting drops the document's working table and could not be
// repeated on the same file. The program's side finds the copy through the session's database
// slot, filled before the close and emptied after it; the raw side opens the same file on a plain
// connection. Copying, opening and closing the file happen while the timer is paused.
constexpr int kPlaces = 50;
constexpr int kGoods = 100000;
constexpr int kLines = 200;
// A document key is also the name of its working table, which is why the statements below put it
// in brackets as a table and in quotes as a value.
const QString kKey = QStringLiteral("JHD00000001");
const QString kSale = QStringLiteral("LSD00000001");
const QString kRetailHeader[] = {QStringLiteral("T49"), QStringLiteral("T21"), QStringLiteral("T37")};

// The 36 goods fields of a snapshot.
const char* kSnapshotFields =
    "T5,T10,T17,T16,T23,T19,T15,T42,T52,T55,T57,T51,T70,T95,T96,T53,T54,T56,T58,T59,T60,T61,T71,T72,T73,T75,T76,T94,T97,"
    "T99,T100,T104,T187,T188,T242,T243";
// The order matters only in that it is shared: the voucher's lines are read in this order and
// bound back to the goods row in the same order. T54, the cost, is not among them, so the rewrite
// leaves the averaged cost alone.
const char* kRewriteFields = "T5,T100,T10,T17,T59,T58,T61,T60,T71,T19,T72,T73,T15,T74,T97,T16,T317,T96";

struct Shop {
    QTemporaryDir dir;
    QString folder, master, work;
    platform::ScriptedServices ui;

    // The order of the steps is fixed: the services and the program folder come first, then the
    // master under the session's password, then goods, units and places, and last the two
    // documents, whose lines name those goods and places. The scripted services are held by
    // pointer in the session, so the shop has to outlive its use.
    Shop() {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        master = dir.filePath(QStringLiteral("master.mdb"));
        work = dir.filePath(QStringLiteral("work.mdb"));
        biz::CreateDataDatabase(master, benchsupport::session().data().state().dataPassword);
        dao::DatabasePtr db = open(master);
        // The upgrade and the making of working tables below are given no database, only the
        // session's data, so the master has to be in the session's slot before they run.
        benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
        // As every start-up leaves it: the columns the upgrade adds.
        biz::UpgradeDatabases(benchsupport::session().data());
        {
            // One transaction spans the whole fill, so 100,000 rows cost one commit instead of one
            // each. The recordset is declared after the transaction and so is released before it.
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
            for (int i = 1; i <= kGoods; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
                // The starting cost of every goods item; the purchase averages its own price into
                // it.
                rs->SetValue(QStringLiteral("T54"), 2.5);
                rs->Update();
            }
            t.commit();
        }
        // The index is asked for after the bulk fill, so the inserts above do not have to keep it
        // up row by row.
        db->EnsureLookupIndex(QStringLiteral("Shang1Pin3"), QStringLiteral("T5"));
        {
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Ji4Liang2Gui1Ge2"), dao::dbOpenDynaset);
            for (int i = 1; i <= kGoods; ++i) {
                // Two rows for each goods item, 200,000 in all. The formula of the first names the
                // unit of the second, so a box resolves in two lookups: 6 * 12 = 72.
                for (const auto& [unit, formula] : {std::pair{"箱", "盒*12"}, std::pair{"盒", "6"}}) {
                    rs->AddNew();
                    rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                    rs->SetValue(QStringLiteral("T17"), QString::fromUtf8(unit));
                    rs->SetValue(QStringLiteral("T318"), QString::fromUtf8(formula));
                    rs->Update();
                }
            }
            t.commit();
        }
        for (int p = 1; p <= kPlaces; ++p) {
            // The same number serves as row number, index text, name and table suffix: place 7 is
            // named 仓7, has index '7' and keeps its stock in Huo4Wei4_7. Posting goes from the
            // name on a line to the index and from there to the table.
            db->Execute(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'%1','仓%1')").arg(p));
            const QString table = QStringLiteral("Huo4Wei4_%1").arg(p);
            db->Execute(QStringLiteral("Create Table %1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)").arg(table));
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(table, dao::dbOpenDynaset);
            // Every place holds a fiftieth of the goods.
            for (int i = p; i <= kGoods; i += kPlaces) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                // Goods i lies only in place (i - 1) % 50 + 1, so each place starts with 2,000
                // goods and the stock of any goods item over all places is 10.
                rs->SetValue(QStringLiteral("T55"), 10.0);
                rs->Update();
            }
            t.commit();
            db->EnsureLookupIndex(table, QStringLiteral("T5"));
        }
        // The voucher as "提交" leaves it: its reserved header row and its working table.
        db->Execute(QStringLiteral("Insert Into Go4Jin4Dan1Ju4 (T102) Values('%1')").arg(kKey));
        biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), kKey, biz::taskKind(biz::TaskKindId::PurchaseDocument).starter->lineFields);
        {
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(kKey, dao::dbOpenDynaset);
            for (int n = 0; n < kLines; ++n) {
                const bool fresh = n % 5 == 4;
                const int goods = 1 + (n * 7919) % kGoods;
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), fresh ? QStringLiteral("N%1").arg(n, 5, 10, QLatin1Char('0')) : benchsupport::goodsCode(goods));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("名%1").arg(n));
                rs->SetValue(QStringLiteral("T22"), QStringLiteral("仓%1").arg(1 + n % kPlaces));
                rs->SetValue(QStringLiteral("T70"), 3.0);
                rs->SetValue(QStringLiteral("T59"), 4.0);
                rs->SetValue(QStringLiteral("T58"), 4.68);
                rs->SetValue(QStringLiteral("T15"), 6.0);
                rs->Update();
            }
            t.commit();
        }
        // The sale as "提交" leaves it: every line two boxes of goods at one of the places.
        db->Execute(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47) Values('%1')").arg(kSale));
        biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), kSale, biz::taskKind(biz::TaskKindId::CounterRetail).starter->lineFields);
        {
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(kSale, dao::dbOpenDynaset);
            for (int n = 0; n < kLines; ++n) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(1 + (n * 7919) % kGoods));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("名%1").arg(n));
                rs->SetValue(QStringLiteral("T22"), QStringLiteral("仓%1").arg(1 + n % kPlaces));
                rs->SetValue(QStringLiteral("T17"), QStringLiteral("箱"));
                // Two boxes come to 2 * 72 = 144 of the base unit, more than the 10 in stock, so
                // the sale drives the stock below zero.
                rs->SetValue(QStringLiteral("T51"), 2.0);
                rs->SetValue(QStringLiteral("T15"), 6.0);
                rs->Update();
            }
            t.commit();
        }
        // Only the main file is copied for each iteration, so the master has to be closed and
        // complete on disk first. Its handle also leaves the session's slot, where each iteration
        // puts its own copy.
        db->Close();
        benchsupport::session().data().state().databases.remove(biz::kDataDbKey);
    }

    static dao::DatabasePtr open(const QString& path) {
        return dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
    }

    void freshCopy() {
        // QFile::copy does not overwrite, so the last copy has to go first. Its -wal and -shm
        // files go with it, because SQLite could otherwise take a leftover log as belonging to the
        // new file. Removing a file that is not there does no harm.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(work + suffix);
        if (!QFile::copy(master, work)) qFatal("cannot copy the business database");
        // The copy takes over the master's permissions; the owner's write bit is added because the
        // posting writes to it.
        QFile::setPermissions(work, QFile::permissions(work) | QFileDevice::WriteOwner);
    }
};

// The first caller pays for building the shop. Both benchmark loops call this before their first
// iteration, so the fill is not in the measured time.
Shop& shop() {
    static Shop s;
    return s;
}

// Puts the session where submitting the voucher would leave it: the voucher is the current task
// and the property bar holds its header. The rows are labelled by caption, not field code, so each
// code is translated first.
void submitted() {
    benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, kKey});
    QList<biz::PropertyRow> rows;
    for (const char* code : {"T75", "T76", "T49", "T101", "T21", "T37", "T24", "T31"}) {
        const QString c = QString::fromLatin1(code);
        rows << biz::PropertyRow{biz::FieldCaption(benchsupport::session().data(), c),
                                 c == QLatin1String("T49")    ? QStringLiteral("2004-02-29")
                                 : c == QLatin1String("T101") ? QStringLiteral("增值税")
                                                               : QStringLiteral("1"),
                                 {}};
    }
    benchsupport::session().workspace().propertyBar().values().setRows(rows);
}

void saleSubmitted() {
    benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::CounterRetail, kSale});
    QList<biz::PropertyRow> rows;
    for (const QString& c : kRetailHeader)
        rows << biz::PropertyRow{biz::FieldCaption(benchsupport::session().data(), c), c == QLatin1String("T49") ? QStringLiteral("2004-02-29") : QStringLiteral("1"), {}};
    benchsupport::session().workspace().propertyBar().values().setRows(rows);
}

// The program's close of the document `key` on a fresh copy per iteration.
void daoClose(benchmark::State& state, const QString& key, void (*submit)()) {
    // The document has to be the current task of the session when the close runs, which is what
    // the submit function passed in sees to, after the database is in place.
    Shop& s = shop();
    for (auto _ : state) {
        state.PauseTiming();
        s.freshCopy();
        dao::DatabasePtr db = Shop::open(s.work);
        benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
        submit();
        state.ResumeTiming();
        if (biz::CloseCurrentTask(benchsupport::session().documents()) == biz::CloseOutcome::Failed) {
            // The texts of the messages the program showed become the error of the run, as no
            // dialog is there to be read. A range-for loop over the state has to be left by hand
            // after an error.
            state.SkipWithError(qPrintable(s.ui.messageTexts().join(QLatin1Char('|'))));
            break;
        }
        state.PauseTiming();
        // A posted document no longer has its working table, so finding one under the key means
        // that the close ended without posting.
        if (db->TableDefs().Exists(key)) state.SkipWithError("the document was not posted");
        // The handle is closed and taken out of the slot before the next iteration deletes and
        // replaces the file under it.
        db->Close();
        benchsupport::session().data().state().databases.remove(biz::kDataDbKey);
        state.ResumeTiming();
    }
}

void Dao_RetailSale200(benchmark::State& state) { daoClose(state, kSale, saleSubmitted); }

void Dao_PurchaseVoucher200(benchmark::State& state) { daoClose(state, kKey, submitted); }

// ---------------------------------------------------------------- the same with prepared statements

class Raw {
public:
    explicit Raw(sqlite3* db) : db_(db) {}
    ~Raw() {
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    }

    // Statements are kept by their SQL text, so 200 lines share one compiled statement where the
    // text is the same. The object keeps ownership. Asking for the same text again resets the
    // statement, so a caller must have finished with its rows by then.
    sqlite3_stmt* prepare(const QString& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
            sqlite3_reset(it->second);
            // A reset alone keeps the old parameters, so they are cleared separately.
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v3(db_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            qFatal("prepare: %s: %s", u.constData(), sqlite3_errmsg(db_));
        statements_.emplace(sql, st);
        return st;
    }
    void exec(const QString& sql) {
        sqlite3_stmt* st = prepare(sql);
        // Rows are stepped over and dropped: a read run this way costs its time and yields nothing
        // to the caller.
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
    }
    static void bind(sqlite3_stmt* st, int i, const QString& text) {
        const QByteArray u = text.toUtf8();
        // The bytes live only until this function returns, so SQLite is told to take its own copy.
        // Parameters count from 1, result columns from 0.
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }

    // Adds up the goods item over all places, one indexed lookup in each place's table; a place
    // without the item adds nothing. With 50 places this is the bulk of the work: the voucher
    // calls it twice for each of its 160 known goods and once for each of the 40 new ones, 360 *
    // 50 = 18,000 lookups.
    double sumStock(const QString& code) {
        double total = 0;
        sqlite3_stmt* places = prepare(QStringLiteral("SELECT \"Index\" FROM Huo4Wei4"));
        QStringList indexes;
        while (sqlite3_step(places) == SQLITE_ROW) indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(places, 0)));
        for (const QString& index : indexes) {
            sqlite3_stmt* st = prepare(QStringLiteral("SELECT T55 FROM Huo4Wei4_%1 WHERE T5 = ?1 LIMIT 1").arg(index));
            bind(st, 1, code);
            if (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 0);
        }
        return total;
    }

    void post() {
        // The write lock is taken at the start, not at the first write, so the reads that follow
        // belong to the same transaction as the updates.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '%1'").arg(kKey));
        struct Line {
            QString code, name, place;
            double quantity, price;
            QList<QByteArray> rewrite;
        };
        std::vector<Line> lines;
        const QStringList rewrite = QString::fromLatin1(kRewriteFields).split(QLatin1Char(','));
        // The five fields the posting computes with come first, so the fields to be rewritten
        // start at column 5. All lines are read into memory before anything is written to this
        // table or the goods.
        sqlite3_stmt* read = prepare(QStringLiteral("SELECT T5, T10, T22, T70, T58, %1 FROM [%2]").arg(rewrite.join(','), kKey));
        while (sqlite3_step(read) == SQLITE_ROW) {
            Line l;
            l.code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
            l.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)));
            l.place = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 2)));
            l.quantity = sqlite3_column_double(read, 3);
            l.price = sqlite3_column_double(read, 4);
            for (int i = 0; i < rewrite.size(); ++i)
                l.rewrite << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 5 + i)));
            lines.push_back(l);
        }
        std::vector<QString> tables;
        for (const Line& l : lines) {
            sqlite3_stmt* st = prepare(QStringLiteral("SELECT \"Index\" FROM Huo4Wei4 WHERE T22 = ?1"));
            bind(st, 1, l.place);
            // One row is expected here: each place named on a line has to exist. The table names
            // are kept in step with the lines, so tables[n] belongs to lines[n].
            sqlite3_step(st);
            tables.push_back(QStringLiteral("Huo4Wei4_") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        exec(QStringLiteral("SELECT NoS FROM Go4Jin4Dan1Ju4 WHERE T102 = '%1'").arg(kKey));
        for (const char* field : {"T75", "T76", "T49", "T101", "T21", "T37", "T24", "T31"}) {
            sqlite3_stmt* st = prepare(QStringLiteral("UPDATE Go4Jin4Dan1Ju4 SET %1 = ?1 WHERE T102 = ?2").arg(QString::fromLatin1(field)));
            bind(st, 1, QStringLiteral("1"));
            bind(st, 2, kKey);
            sqlite3_step(st);
        }
        exec(QStringLiteral("SELECT T101 FROM Go4Jin4Dan1Ju4 WHERE T102 = '%1'").arg(kKey));
        // The lines get the document's key while still in the working table, because they are
        // later copied to the line table just as they stand.
        exec(QStringLiteral("UPDATE [%1] SET T102 = '%1'").arg(kKey));
        QStringList sets;
        // Builds "T5 = ?1", "T100 = ?2" and so on for 18 fields, which leaves ?19 for the row id.
        for (int i = 0; i < rewrite.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(rewrite[i]).arg(i + 1);
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& l = lines[n];
            sqlite3_stmt* goods = prepare(QStringLiteral("SELECT rowid, T54 FROM Shang1Pin3 WHERE T5 = ?1 LIMIT 1"));
            bind(goods, 1, l.code);
            qint64 rowid = 0;
            if (sqlite3_step(goods) == SQLITE_ROW) {
                rowid = sqlite3_column_int64(goods, 0);
                const double cost = sqlite3_column_double(goods, 1);
                // The stock is summed before this line is moved in, as the average weighs the old
                // stock against the new quantity.
                const double stock = sumStock(l.code);
                sqlite3_stmt* up = prepare(QStringLiteral("UPDATE Shang1Pin3 SET T5 = ?1, T10 = ?2, T54 = ?3 WHERE rowid = ?4"));
                bind(up, 1, l.code);
                bind(up, 2, l.name);
                sqlite3_bind_double(up, 3, std::fabs((cost * stock + l.price * l.quantity) / (stock + l.quantity)));
                sqlite3_bind_int64(up, 4, rowid);
                sqlite3_step(up);
            } else {
                sqlite3_stmt* add = prepare(QStringLiteral("INSERT INTO Shang1Pin3 (T5, T10, T54) VALUES (?1, ?2, ?3)"));
                bind(add, 1, l.code);
                bind(add, 2, l.name);
                // Goods new to the master have no earlier cost to average, so the price of the
                // line becomes their cost.
                sqlite3_bind_double(add, 3, l.price);
                sqlite3_step(add);
                // Read at once, because moving the stock may insert a row of its own and change
                // the last row id of the connection.
                rowid = sqlite3_last_insert_rowid(db_);
            }
            moveStock(tables[n], l.code, l.name, l.quantity);
            sqlite3_stmt* rw = prepare(QStringLiteral("UPDATE Shang1Pin3 SET %1 WHERE rowid = ?%2").arg(sets.join(',')).arg(rewrite.size() + 1));
            for (int i = 0; i < rewrite.size(); ++i)
                sqlite3_bind_text(rw, i + 1, l.rewrite[i].constData(), int(l.rewrite[i].size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(rw, int(rewrite.size()) + 1, rowid);
            sqlite3_step(rw);
            // The snapshot copies the goods row and sums the stock, so it comes after the rewrite
            // and the stock movement.
            snapshot(kKey, l.code);
        }
        copyLinesAndCommit(kKey, QStringLiteral("Go4Jin4Dan1Ju4_All"));
    }

    // The quantity carries its sign: a purchase passes 3 and turns 10 into 13, a sale passes -144
    // and turns 10 into -134. If the place has no row for the goods, one is added with the
    // quantity as it is, below zero for a sale.
    void moveStock(const QString& table, const QString& code, const QString& name, double quantity) {
        sqlite3_stmt* place = prepare(QStringLiteral("SELECT rowid, T55 FROM %1 WHERE T5 = ?1 LIMIT 1").arg(table));
        bind(place, 1, code);
        if (sqlite3_step(place) == SQLITE_ROW) {
            sqlite3_stmt* up = prepare(QStringLiteral("UPDATE %1 SET T55 = ?1 WHERE rowid = ?2").arg(table));
            sqlite3_bind_double(up, 1, sqlite3_column_double(place, 1) + quantity);
            sqlite3_bind_int64(up, 2, sqlite3_column_int64(place, 0));
            sqlite3_step(up);
        } else {
            sqlite3_stmt* add = prepare(QStringLiteral("INSERT INTO %1 (T5, T10, T55) VALUES (?1, ?2, ?3)").arg(table));
            bind(add, 1, code);
            bind(add, 2, name);
            sqlite3_bind_double(add, 3, quantity);
            sqlite3_step(add);
        }
    }

    void snapshot(const QString& key, const QString& code) {
        sqlite3_stmt* snap = prepare(QStringLiteral("INSERT INTO NowCommodity (%1) SELECT %1 FROM Shang1Pin3 WHERE T5 = ?1")
                                         .arg(QString::fromLatin1(kSnapshotFields)));
        bind(snap, 1, code);
        sqlite3_step(snap);
        const double total = sumStock(code);
        // T47 is not among the copied fields, and the new row is found by the single space
        // expected there. Stamping the key takes that mark away, so the next snapshot does not
        // touch this row. T55 was copied from the goods row and is overwritten here with the total
        // over the places.
        sqlite3_stmt* stamp = prepare(QStringLiteral("UPDATE NowCommodity SET T47 = ?1, T49 = 38046, T55 = ?2, T265 = ?2 WHERE T47 = ' '"));
        bind(stamp, 1, key);
        sqlite3_bind_double(stamp, 2, total);
        sqlite3_step(stamp);
    }

    // The working table into the line table, dropped, and the transaction committed.
    void copyLinesAndCommit(const QString& key, const QString& lineTable) {
        QStringList columns;
        sqlite3_stmt* info = prepare(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(key));
        while (sqlite3_step(info) == SQLITE_ROW) columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        // The columns are named on both sides, so their order in the two tables may differ, but
        // the line table must have each column of the working table.
        exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [%3]").arg(lineTable, columns.join(','), key));
        // Lookups with LIMIT 1 are stepped once and stay open on their row, and SQLite refuses to
        // drop a table while a read is open on the connection. So all statements are finalized
        // first, and pointers handed out earlier are dead from here on. Emptying the map keeps the
        // destructor from finalizing them again.
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
        statements_.clear();
        sqlite3_exec(db_, QStringLiteral("DROP TABLE [%1]").arg(key).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The factor of a unit: its formula read, each unit name in it read in turn (here "盒*12"
    // and "6").
    double unitFactor(const QString& code, const QString& unit) {
        sqlite3_stmt* st = prepare(QStringLiteral("SELECT T318 FROM Ji4Liang2Gui1Ge2 WHERE T5 = ?1 AND T17 = ?2 LIMIT 1"));
        bind(st, 1, code);
        bind(st, 2, unit);
        // A unit without a formula counts as the base unit, factor 1.
        if (sqlite3_step(st) != SQLITE_ROW) return 1;
        const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const int times = formula.indexOf(QLatin1Char('*'));
        if (times < 0) return formula.toDouble();
        // The nested call resets the very statement used above, which is harmless as the formula
        // is already copied out. For 箱 the text "盒*12" splits into 盒, whose "6" ends the chain,
        // and 12, giving 72. The formulas must end in a plain number, or the calls would not stop.
        return unitFactor(code, formula.left(times)) * formula.mid(times + 1).toDouble();
    }

    void postSale() {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '%1'").arg(kSale));
        struct Line {
            QString code, name, place, unit;
            double quantity;
        };
        std::vector<Line> lines;
        sqlite3_stmt* read = prepare(QStringLiteral("SELECT T5, T10, T22, T17, T51 FROM [%1]").arg(kSale));
        const auto textAt = [](sqlite3_stmt* st, int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        while (sqlite3_step(read) == SQLITE_ROW)
            lines.push_back({textAt(read, 0), textAt(read, 1), textAt(read, 2), textAt(read, 3), sqlite3_column_double(read, 4)});
        std::vector<QString> tables;
        std::vector<double> quantities;
        for (const Line& l : lines) {
            sqlite3_stmt* st = prepare(QStringLiteral("SELECT \"Index\" FROM Huo4Wei4 WHERE T22 = ?1"));
            bind(st, 1, l.place);
            sqlite3_step(st);
            tables.push_back(QStringLiteral("Huo4Wei4_") + textAt(st, 0));
            // All factors are worked out before the first stock row changes; each sale line
            // becomes 72 * 2 = 144.
            quantities.push_back(unitFactor(l.code, l.unit) * l.quantity);
        }
        exec(QStringLiteral("SELECT NoS FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE T47 = '%1'").arg(kSale));
        for (const QString& field : kRetailHeader) {
            sqlite3_stmt* st = prepare(QStringLiteral("UPDATE Gui4Tai2Ling2Shou4Dan1Ju4 SET %1 = ?1 WHERE T47 = ?2").arg(field));
            bind(st, 1, QStringLiteral("1"));
            bind(st, 2, kSale);
            sqlite3_step(st);
        }
        exec(QStringLiteral("UPDATE [%1] SET T47 = '%1'").arg(kSale));
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& l = lines[n];
            // A sale takes goods out, hence the minus. Unlike the voucher it leaves the goods
            // master as it is, so a line needs only the stock movement and the snapshot.
            moveStock(tables[n], l.code, l.name, -quantities[n]);
            snapshot(kSale, l.code);
        }
        copyLinesAndCommit(kSale, QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4_All"));
    }

private:
    sqlite3* db_;
    std::map<QString, sqlite3_stmt*> statements_;
};

void rawPost(benchmark::State& state, void (Raw::*post)()) {
    Shop& s = shop();
    for (auto _ : state) {
        state.PauseTiming();
        s.freshCopy();
        sqlite3* db = benchsupport::openRaw(s.work);
        state.ResumeTiming();
        {
            // The inner block ends the statements' life inside the measured time and before the
            // connection is closed.
            Raw raw(db);
            (raw.*post)();
        }
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
}

void Raw_PurchaseVoucher200(benchmark::State& state) { rawPost(state, &Raw::post); }
void Raw_RetailSale200(benchmark::State& state) { rawPost(state, &Raw::postSale); }

// The number of iterations is fixed because each needs its own untimed copy of a large database,
// which the library would not count when choosing a number itself.
BENCHMARK(Dao_PurchaseVoucher200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Raw_PurchaseVoucher200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Dao_RetailSale200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Raw_RetailSale200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv, [] { benchsupport::closeProgramFolder(); });
}
