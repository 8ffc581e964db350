/*
 * Turns work list rows into bound Inserts. A row's optional columns give it a shape, which picks
 * the statement text, while the values are gathered separately from the same row. Single rows and
 * lists both go out through these two steps.
 */
#include "documents/work_list_rows.h"

#include "data/field_dictionary.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

QString sideOf(double amount, const QString& debit, const QString& credit) {
    if (amount > 0) return debit;
    if (amount < 0) return credit;
    return QStringLiteral(" ");
}

}  // namespace

WorkListWriter::WorkListWriter(const DataSession& data, dao::Database& db)
    : db_(db), debit_(FieldCaption(data, field::debitAmount)), credit_(FieldCaption(data, field::creditAmount)) {}

WorkListWriter::~WorkListWriter() = default;

// Bit 0 means T99 and bit 1 VisibleS, so hidden alone gives 2. The result, 0 to 3, indexes
// statements_.
int WorkListWriter::shapeOf(const WorkListRow& row) { return (row.baseQuantity ? 1 : 0) | (row.hidden ? 2 : 0); }

const QString& WorkListWriter::statementOf(int shape) {
    // One bound statement for each set of columns: the values are converted on writing as the
    // columns take them, and the statement is prepared once per connection.
    QString& sql = statements_[shape];
    if (sql.isEmpty()) {
        QString columns = QStringLiteral("T47,T49,T5,T10,T101,T21,T37,T24,T31,T118,T119,T120,T121,T123,T86");
        if (shape & 1) columns += QStringLiteral(",T99");
        if (shape & 2) columns += QStringLiteral(",VisibleS");
        // Both markers are replaced in one pass, so the %1 passed as second argument stays in the
        // text for the value lists.
        sql = QStringLiteral("Insert Into Jie2Suan4_Menu (%1) Values %2").arg(columns, QStringLiteral("%1"));
    }
    return sql;
}

QList<runtime::Variant> WorkListWriter::valuesOf(const WorkListRow& row) const {
    QList<runtime::Variant> values;
    values.reserve(17);
    // Bound by position: the order must match the columns in statementOf, 15 fixed ones, then T99,
    // then VisibleS.
    values << row.number << row.date << row.goodsCode << row.goodsName << row.taxKind << row.department << row.staff
           << row.traderCode << row.traderName << row.due << row.settled << row.settling << row.settledFlag << row.kind
           << (row.side ? *row.side : sideOf(row.due, debit_, credit_));
    if (row.baseQuantity) values << *row.baseQuantity;
    if (row.hidden) values << *row.hidden;
    return values;
}

void WorkListWriter::append(const WorkListRow& row) {
    db_.ExecuteForRows(statementOf(shapeOf(row)), {valuesOf(row)}, dao::dbFailOnError);
}

void WorkListWriter::appendAll(const std::vector<WorkListRow>& rows) {
    // Each run of rows of one shape goes as one batch.
    QList<QList<runtime::Variant>> batch;
    for (size_t at = 0; at < rows.size(); ++at) {
        batch << valuesOf(rows[at]);
        // Only neighbours are joined, which keeps the order: shapes 0, 0, 1, 0 make three batches.
        // The end test comes first so that rows[at + 1] exists.
        if (at + 1 == rows.size() || shapeOf(rows[at + 1]) != shapeOf(rows[at])) {
            db_.ExecuteForRows(statementOf(shapeOf(rows[at])), batch, dao::dbFailOnError);
            batch.clear();
        }
    }
}

}  // namespace biz
