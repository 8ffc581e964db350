#pragma once
// The rows of the settlement work list (Jie2Suan4_Menu): every writer of the list appends through
// WorkListWriter, so that each row gets its side and its values as typed (texts as stored,
// amounts as numbers, dates as dates), whatever the workstation's text forms.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace biz {

class DataSession;

// One row of the work list; what is left unset keeps the table's default.
struct WorkListRow {
    QString number;          // T47: the document number (or the kind's name)
    runtime::Variant date;   // T49
    QString goodsCode;       // T5
    QString goodsName;       // T10
    QString taxKind;         // T101
    QString department;      // T21
    QString staff;           // T37
    QString traderCode;      // T24
    QString traderName;      // T31
    double due = 0;          // T118: the amount due, signed
    double settled = 0;      // T119
    double settling = 0;     // T120
    QString settledFlag;     // T121
    QString kind;            // T123: the document kind the amount counts as
    std::optional<double> baseQuantity;  // T99
    // T86: unset takes the side of the amount, the dictionary's caption of T146 (debit) above 0,
    // of T147 (credit) below 0, the table's default blank for 0; readers compare the side with
    // these captions. A kind whose side follows another figure than its amount sets it.
    std::optional<QString> side;
    std::optional<int> hidden;  // VisibleS: 1 for a row settled when it is written
};

// Appends rows to the work list of a database; the caller's transaction holds them. Each append
// is one row write, retried by the caller's handling of busy errors.
class WorkListWriter {
public:
    // The sides' captions come from the dictionary of `data`.
    WorkListWriter(const DataSession& data, dao::Database& db);
    ~WorkListWriter();
    void append(const WorkListRow& row);
    // The rows in their order, several to a statement: the rows, their order and a failure are
    // those of appending them one by one.
    void appendAll(const std::vector<WorkListRow>& rows);

private:
    static int shapeOf(const WorkListRow& row);
    // The Insert of a shape with "%1" for its lists of values, its text made once per writer.
    const QString& statementOf(int shape);
    QList<runtime::Variant> valuesOf(const WorkListRow& row) const;

    dao::Database& db_;
    QString debit_, credit_;
    // The statement of each set of columns written (with T99, with VisibleS).
    QString statements_[4];
};

}  // namespace biz
