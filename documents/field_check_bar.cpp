#include "documents/field_check_bar.h"

#include "workspace/property_table.h"

namespace biz {

void listTest(const PropertyValues& rows, const FieldCheckEditor& editor, qint16& reject) {
    if (!editor.listHasItems()) return;
    reject = editor.listOffers(rows.valueAt(rows.currentRow())) ? 0 : -1;
}

void readListSource(const QString& caption, QString& source) {
    DShu3Xing4Lan2(QStringLiteral("Name"), caption, QStringLiteral("RecordsetName"), source);
}

void setListSource(const QString& caption, const QString& table) {
    XGShu3Xing4Lan2(QStringLiteral("Name"), caption, QStringLiteral("RecordsetName"), table);
}

}  // namespace biz
