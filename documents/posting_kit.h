#pragma once
// The pieces every posting of a document is built from: the retry of a statement that another
// station keeps busy, the average cost, the stock of a goods item at a storage place, the copy of
// the working table into the kind's line table and the drop of the working table. A posting runs
// them inside one transaction of the business database; an error that is not a busy one leaves
// the posting (PostingAborted) so that the transaction is rolled back before anything is said.

#include "dao/dao.h"
#include "data/busy_retry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace biz {
class DataSession;
class LineGridView;
}

namespace biz::posting {

// The tag of the message that ends the program after a failed close: the tag directly followed
// by the error number.
inline const QString kFailureTag = kMenuErrorTag;

// A database or runtime error other than a busy one, met while posting; carries its number and
// the engine's description of it (Jet's text for the number when none is given).
class PostingAborted : public std::exception {
public:
    explicit PostingAborted(int number, const QString& description = QString())
        : number_(number), description_(description.isEmpty() ? dao::jetErrorDescription(number) : description) {}
    const char* what() const noexcept override { return "posting aborted"; }
    int number() const { return number_; }
    QString description() const { return description_; }
    StepError error() const { return {number_, description_}; }

private:
    int number_;
    QString description_;
};

// Runs one statement (or a call that has no handling of its own) as retryWhileBusy does: a busy
// error shows "数据库被占用，稍候请按确定重新尝试。" and runs it again after OK, for as long as it
// comes back; any other database or runtime error throws PostingAborted with its number.
void retrying(const std::function<void()>& statement);

template <typename T>
T retryingValue(const std::function<T()>& statement) {
    std::optional<T> value;
    retrying([&] { value = statement(); });
    return *value;
}

// The average cost of a goods item after a line: (cost * stock + price * quantity) /
// (stock + quantity), without the price term when there is no price. Nothing when stock plus
// quantity is 0 or the result is no finite number: the old cost stays. `absolute` stores the
// magnitude.
std::optional<double> averageCost(double cost, double stock, std::optional<double> price, double quantity,
                                  bool absolute);

// The stock tables of the storage places by name: "Huo4Wei4_<Index>" of the first Huo4Wei4 row
// with each name, read once. Names are looked up as the database compares them.
class PlaceTables {
public:
    explicit PlaceTables(dao::Database& db);
    // Nothing when no place has the name.
    std::optional<QString> find(const QString& placeName) const;

private:
    QHash<QString, QString> tables_;
};

// A quantity read from a row or a sum; an empty one (a row written by hand or by an older import,
// a sum over no rows) counts as nothing, as the stock column's default says.
double quantityOf(const runtime::Variant& quantity);

// Moves the stock of a goods item at a place table by `quantity`: T55 of its first row changed,
// or a row with T5, T10 and T55 added when there is none (not for a quantity of 0 unless
// `addWhenZero`). An empty T55 holds nothing. Negative stock is never refused. Each statement
// retried as `retrying` does.
void addPlaceStock(dao::Database& db, const QString& table, const QString& code, const QString& name,
                   double quantity, bool addWhenZero);
// The stock of a goods item at a place table becomes `quantity`: T55 of its first row, or a row
// added when there is none.
void setPlaceStock(dao::Database& db, const QString& table, const QString& code, const QString& name, double quantity);

// The error of an empty value where a number is needed: a stock total meets it at a stock row
// whose quantity is empty.
constexpr int kInvalidUseOfNull = 94;

// The stock rows of a goods item (its code trimmed, as the stock totals look it up) whose quantity
// is empty hold 0 from now on, at every place. True when there was such a row.
bool zeroEmptyStock(dao::Database& db, const QString& code);

// Runs `statement` as `retrying` does. When it meets an empty quantity (94) and the goods item has
// stock rows with an empty quantity, those hold 0 (zeroEmptyStock) and it runs again: an empty
// quantity counts as nothing, as the stock moves of a posting count it, and never stops a posting.
void countingEmptyStockAsZero(dao::Database& db, const QString& code, const std::function<void()>& statement);

// The columns of a table, in order.
QStringList tableColumns(dao::Database& db, const QString& table);

// Copies the rows of the working table `key` that meet `filter` (all rows when empty) into the
// line table, column by column of the same name. Every column of the working table must be one of
// the line table (3265 otherwise).
void copyWorkTableToLines(dao::Database& db, const QString& key, const QString& lineTable, const QString& filter);

// Drops the working table `key`: the line grid first lets go of it (bound to the empty placeholder
// table "temp"). When the drop fails the grid is bound to the working table again and the error
// goes on. Retries busy errors.
void dropWorkTable(const DataSession& data, LineGridView& grid, dao::Database& db, const QString& key);
// Binds the line grid (when there is one) to a record source of the business database of `data`.
void bindLineGridTo(const DataSession& data, LineGridView& grid, const QString& recordSource);

// The reserved header row of a document: added (only the number field set) when the header table
// has no row with the key, so that the header can be written.
void ensureHeaderRow(dao::Database& db, const QString& table, const QString& numberField, const QString& key);

}  // namespace biz::posting
