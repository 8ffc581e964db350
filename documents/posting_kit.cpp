/*
 * Changes stock, line and header tables through small database steps, each run by retrying, which
 * repeats a step while the database is busy and turns other errors into PostingAborted. Because a
 * step can run more than once, lambdas that collect results clear them first, and lambdas that
 * edit a row hold the whole edit. Stock changes meet in changePlaceStock, while empty quantities
 * are repaired by countingEmptyStockAsZero through zeroEmptyStock. At the end of a document's work
 * table, copyWorkTableToLines must run before dropWorkTable, since it reads the table that the
 * latter deletes.
 */
#include "documents/posting_kit.h"

#include "data/data_session.h"
#include "data/databases.h"
#include "data/unhandled_error.h"
#include "documents/doc_db.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"

#include <cmath>

namespace biz::posting {

void retrying(const std::function<void()>& statement) {
    retryWhileBusy(statement, [](const StepError& error) -> bool { throw PostingAborted(error.number, error.description); });
}

std::optional<double> averageCost(double cost, double stock, std::optional<double> price, double quantity,
                                  bool absolute) {
    // With cost 10, stock 5, price 16 and quantity 5 the result is (50 + 80) / 10 = 13; without a
    // price it is 50 / 10 = 5. Stock 5 and quantity -5 give a total of 0 and no result.
    const double total = stock + quantity;
    if (total == 0) return std::nullopt;
    double c = cost * stock;
    if (price) c += *price * quantity;
    c /= total;
    if (!std::isfinite(c)) return std::nullopt;
    return absolute ? std::fabs(c) : c;
}

PlaceTables::PlaceTables(dao::Database& db) {
    retrying([&] {
        // A repeat after a busy error starts from an empty table, so rows of a broken-off read do
        // not linger.
        tables_.clear();
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Huo4Wei4"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // find builds its key with the same textKey; changing only one side would make places
            // unfindable.
            const QString key = docdb::textKey(rs->Value(field::storagePlace).displayText());
            if (!tables_.contains(key))
                tables_.insert(key, QStringLiteral("Huo4Wei4_") + runtime::Trim(rs->Value(QStringLiteral("Index")).displayText()));
        }
    });
}

std::optional<QString> PlaceTables::find(const QString& placeName) const {
    const auto it = tables_.constFind(docdb::textKey(placeName));
    if (it == tables_.constEnd()) return std::nullopt;
    return *it;
}

double quantityOf(const runtime::Variant& quantity) {
    return quantity.isNull() || quantity.isEmpty() ? 0.0 : quantity.toDouble();
}

namespace {

// T55 of the goods' first row at the place becomes `change(held)`; without a row, one holding
// `change(0)` is added when `add` says so.
void changePlaceStock(dao::Database& db, const QString& table, const QString& code, const QString& name,
                      const std::function<double(double)>& change, bool add) {
    std::unique_ptr<dao::Recordset> rs;
    retrying([&] {
        // dbDenyWrite keeps other users from changing the table between reading the held quantity
        // and writing the new one.
        rs = db.OpenRecordset(QStringLiteral("Select *   From ") + dao::SqlName(table) + QStringLiteral("  Where T5 = ?"), dao::dbOpenDynaset,
                              dao::dbDenyWrite, {runtime::Variant(code)});
    });
    if (!rs->Eof()) {
        // Edit, SetValue and Update share one retry, so a busy error at Update starts again from
        // Edit instead of repeating Update alone.
        retrying([&] {
            rs->Edit();
            rs->SetValue(field::stockQuantity, change(quantityOf(rs->Value(field::stockQuantity))));
            rs->Update();
        });
    } else if (add) {
        retrying([&] {
            rs->AddNew();
            rs->SetValue(field::goodsCode, code);
            rs->SetValue(field::goodsName, name);
            rs->SetValue(field::stockQuantity, change(0));
            rs->Update();
        });
    }
    rs->Close();
}

}  // namespace

void addPlaceStock(dao::Database& db, const QString& table, const QString& code, const QString& name,
                   double quantity, bool addWhenZero) {
    // A new row gets change(0), which is the quantity itself. The add flag matters only when the
    // goods item has no row at this place.
    changePlaceStock(db, table, code, name, [&](double held) { return held + quantity; }, quantity != 0 || addWhenZero);
}

void setPlaceStock(dao::Database& db, const QString& table, const QString& code, const QString& name, double quantity) {
    // The held quantity is ignored, and a missing row is added even for a quantity of 0.
    changePlaceStock(db, table, code, name, [&](double) { return quantity; }, true);
}

bool zeroEmptyStock(dao::Database& db, const QString& code) {
    QStringList tables;
    retrying([&] {
        tables.clear();
        auto rs = db.OpenRecordset(QStringLiteral("Select [Index] From Huo4Wei4"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            tables << QStringLiteral("Huo4Wei4_") + runtime::Trim(rs->Fields(0).Value().displayText());
    });
    tables.removeDuplicates();
    long zeroed = 0;
    for (const QString& table : tables) {
        retrying([&] {
            // A table name cannot be a query parameter, so it is quoted into the text, while the
            // code is bound.
            db.Execute(QStringLiteral("Update %1 Set T55 = 0 Where T5 = ? And T55 Is Null").arg(dao::SqlName(table)), dao::dbFailOnError,
                       {runtime::Variant(runtime::Trim(code))});
            zeroed += db.RecordsAffected();
        });
    }
    return zeroed > 0;
}

void countingEmptyStockAsZero(dao::Database& db, const QString& code, const std::function<void()>& statement) {
    for (;;) {
        try {
            retrying(statement);
            return;
        } catch (const PostingAborted& e) {
            // The loop ends because another round needs at least one empty row turned into 0. If a
            // 94 has another cause, zeroEmptyStock finds nothing to change and the error goes on
            // to the caller.
            if (e.number() != kInvalidUseOfNull || !zeroEmptyStock(db, code)) throw;
        }
    }
}

QStringList tableColumns(dao::Database& db, const QString& table) {
    QStringList columns;
    retrying([&] {
        columns.clear();
        const dao::TableDef def = db.TableDefs().Item(table);
        for (const dao::FieldDef& f : def.Fields()) columns << f.Name;
    });
    return columns;
}

void copyWorkTableToLines(dao::Database& db, const QString& key, const QString& lineTable, const QString& filter) {
    const QStringList columns = tableColumns(db, key);
    const dao::TableDef lines = [&] {
        std::optional<dao::TableDef> def;
        retrying([&] { def = db.TableDefs().Item(lineTable); });
        return *def;
    }();
    QStringList names;
    for (const QString& c : columns) {
        // A column the line table lacks would lose the line's value: the posting stops instead.
        if (!lines.HasField(c)) throw PostingAborted(3265);
        names << dao::SqlName(c);
    }
    // The same list names the target and the source columns, so values are paired by name and the
    // two tables may order their columns differently.
    const QString list = names.join(QLatin1Char(','));
    QString sql = QStringLiteral("Insert Into %1 (%2) Select %2 From %3").arg(dao::SqlName(lineTable), list, dao::SqlName(key));
    // The filter becomes part of the SQL as it stands: a condition without the word Where.
    if (!filter.isEmpty()) sql += QStringLiteral(" Where ") + filter;
    // Without dbFailOnError, Execute could leave out rows it cannot insert and raise no error.
    retrying([&] { db.Execute(sql, dao::dbFailOnError); });
}

void bindLineGridTo(const DataSession& data, LineGridView& grid, const QString& recordSource) {
    grid.bind(data.businessConnectionString(), recordSource);
}

void dropWorkTable(const DataSession& data, LineGridView& grid, dao::Database& db, const QString& key) {
    // The grid must let go first, because a table that is still in use cannot be deleted. After
    // success it stays on "temp" until the caller binds it elsewhere.
    bindLineGridTo(data, grid, QStringLiteral("temp"));
    try {
        retrying([&] { db.TableDefs().Delete(key); });
    } catch (...) {
        // The document stays open: its lines are shown again.
        ignoringErrors([&] { bindLineGridTo(data, grid, key); });
        throw;
    }
    db.RecordsetsRefresh();
}

void ensureHeaderRow(dao::Database& db, const QString& table, const QString& numberField, const QString& key) {
    // Lookup and insert repeat together, so each new attempt checks again for the row before
    // adding one. The return leaves only the lambda.
    retrying([&] {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?").arg(dao::SqlName(table), numberField),
                                   dao::dbOpenDynaset, 0, {key});
        if (!rs->Eof()) return;
        rs->AddNew();
        rs->SetValue(numberField, key);
        rs->Update();
    });
}

}  // namespace biz::posting
