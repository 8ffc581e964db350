#include "documents/work_list_rows.h"

#include "data/field_dictionary.h"
#include "data/unhandled_error.h"

namespace biz {

namespace {

QString sideOf(double amount, const QString& debit, const QString& credit) {
    if (amount > 0) return debit;
    if (amount < 0) return credit;
    return QStringLiteral(" ");
}

}  // namespace

QString workListSide(double amount) {
    return sideOf(amount, FieldCaption(QStringLiteral("T146")), FieldCaption(QStringLiteral("T147")));
}

WorkListWriter::WorkListWriter(dao::Database& db)
    : db_(db), debit_(FieldCaption(QStringLiteral("T146"))), credit_(FieldCaption(QStringLiteral("T147"))) {}

WorkListWriter::~WorkListWriter() = default;

void WorkListWriter::append(const WorkListRow& row) {
    if (!rows_) rows_ = db_.OpenRecordset(QStringLiteral("Jie2Suan4_Menu"), dao::dbOpenDynaset, dao::dbAppendOnly);
    try {
        rows_->AddNew();
        rows_->SetValue(QStringLiteral("T47"), row.number);
        rows_->SetValue(QStringLiteral("T49"), row.date);
        rows_->SetValue(QStringLiteral("T5"), row.goodsCode);
        rows_->SetValue(QStringLiteral("T10"), row.goodsName);
        rows_->SetValue(QStringLiteral("T101"), row.taxKind);
        rows_->SetValue(QStringLiteral("T21"), row.department);
        rows_->SetValue(QStringLiteral("T37"), row.staff);
        rows_->SetValue(QStringLiteral("T24"), row.traderCode);
        rows_->SetValue(QStringLiteral("T31"), row.traderName);
        rows_->SetValue(QStringLiteral("T118"), row.due);
        rows_->SetValue(QStringLiteral("T119"), row.settled);
        rows_->SetValue(QStringLiteral("T120"), row.settling);
        rows_->SetValue(QStringLiteral("T121"), row.settledFlag);
        rows_->SetValue(QStringLiteral("T123"), row.kind);
        rows_->SetValue(QStringLiteral("T86"), row.side ? *row.side : sideOf(row.due, debit_, credit_));
        if (row.hidden) rows_->SetValue(QStringLiteral("VisibleS"), *row.hidden);
        if (row.baseQuantity) rows_->SetValue(QStringLiteral("T99"), *row.baseQuantity);
        rows_->Update();
    } catch (...) {
        // A retry starts a new row.
        ignoringErrors([this] { rows_->CancelUpdate(); });
        throw;
    }
}

}  // namespace biz
