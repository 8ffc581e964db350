#include "documents/work_list_rows.h"

#include "data/field_dictionary.h"

namespace biz {

namespace {

QString sideOf(double amount, const QString& debit, const QString& credit) {
    if (amount > 0) return debit;
    if (amount < 0) return credit;
    return QStringLiteral(" ");
}

}  // namespace

WorkListWriter::WorkListWriter(dao::Database& db)
    : db_(db), debit_(FieldCaption(QStringLiteral("T146"))), credit_(FieldCaption(QStringLiteral("T147"))) {}

WorkListWriter::~WorkListWriter() = default;

void WorkListWriter::append(const WorkListRow& row) {
    // One bound statement for each set of columns, its text made once per writer: the values are
    // converted on writing as the columns take them, and the statement is prepared once per
    // connection.
    const int shape = (row.baseQuantity ? 1 : 0) | (row.hidden ? 2 : 0);
    QString& sql = statements_[shape];
    if (sql.isEmpty()) {
        QString columns = QStringLiteral("T47,T49,T5,T10,T101,T21,T37,T24,T31,T118,T119,T120,T121,T123,T86");
        int count = 15;
        if (row.baseQuantity) {
            columns += QStringLiteral(",T99");
            ++count;
        }
        if (row.hidden) {
            columns += QStringLiteral(",VisibleS");
            ++count;
        }
        sql = QStringLiteral("Insert Into Jie2Suan4_Menu (%1) Values (%2)")
                  .arg(columns, QStringList(count, QStringLiteral("?")).join(QLatin1Char(',')));
    }
    values_.clear();
    values_ << row.number << row.date << row.goodsCode << row.goodsName << row.taxKind << row.department << row.staff
            << row.traderCode << row.traderName << row.due << row.settled << row.settling << row.settledFlag << row.kind
            << (row.side ? *row.side : sideOf(row.due, debit_, credit_));
    if (row.baseQuantity) values_ << *row.baseQuantity;
    if (row.hidden) values_ << *row.hidden;
    db_.Execute(sql, dao::dbFailOnError, values_);
}

}  // namespace biz
