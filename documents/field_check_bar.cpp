/*
 * Judges a row's value against the editor's list and reads or redirects the list source kept in
 * the task's layout table.
 */
#include "documents/field_check_bar.h"

#include "workspace/property_table.h"

namespace biz {

CheckVerdict listTest(const PropertyValues& rows, const FieldCheckEditor& editor, CheckVerdict emptyList) {
    // Asked before membership, because an empty list would otherwise refuse every value; here the
    // caller's verdict decides instead.
    if (!editor.listHasItems()) return emptyList;
    return editor.listOffers(rows.valueAt(rows.currentRow())) ? CheckVerdict::Accepted : CheckVerdict::Refused;
}

void readListSource(dao::Database& temp, const QString& taskKey, const QString& caption, QString& source) {
    DShu3Xing4Lan2(temp, taskKey, QStringLiteral("Name"), caption, QStringLiteral("RecordsetName"), source);
}

void setListSource(dao::Database& temp, const QString& taskKey, const QString& caption, const QString& table) {
    XGShu3Xing4Lan2(temp, taskKey, QStringLiteral("Name"), caption, QStringLiteral("RecordsetName"), table);
}

}  // namespace biz
