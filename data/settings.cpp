/*
 * Keeps settings as text rows found by section and key. Reading, reading with a default and
 * writing all look the row up through openRow and differ in what they do when it is missing.
 */
#include "data/settings.h"

#include "data/data_session.h"
#include "runtime/functions.h"

namespace biz {

namespace {

std::unique_ptr<dao::Recordset> openRow(dao::Database& db, const QString& section, const QString& key) {
    // Section and key are bound as parameters, so a quote in either cannot break the statement.
    return db.OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ? And Name = ?"), dao::dbOpenDynaset, 0,
                            {section, key});
}


}  // namespace

double settingNumber(const QString& text) { return runtime::Val(runtime::Variant(text)); }

QString settingText(double value) { return runtime::CStr(runtime::Variant(value)); }

std::optional<QString> ReadSetting(const DataSession& data, const QString& section, const QString& key) {
    auto rs = openRow(*data.settingsDatabase(), section, key);
    if (rs->RecordCount() < 1) return std::nullopt;
    return rs->Value(QStringLiteral("Shape")).displayText();
}

QString ReadSettingOrAdd(DataSession& data, const QString& section, const QString& key, const QString& defaultValue) {
    auto rs = openRow(*data.settingsDatabase(), section, key);
    if (rs->RecordCount() >= 1) return rs->Value(QStringLiteral("Shape")).displayText();
    // The empty row set of the lookup takes the new row, so no second query is needed.
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), section);
    rs->SetValue(QStringLiteral("Name"), key);
    rs->SetValue(QStringLiteral("Shape"), defaultValue);
    rs->Update();
    return defaultValue;
}

void WriteSetting(DataSession& data, const QString& section, const QString& key, const QString& value) {
    dao::DatabasePtr db = data.settingsDatabase();
    auto rs = openRow(*db, section, key);
    if (rs->RecordCount() < 1) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), section);
        rs->SetValue(QStringLiteral("Name"), key);
        rs->SetValue(QStringLiteral("Shape"), value);
        rs->Update();
        return;
    }
    // Closed before the statement below writes to the same rows. Unlike an edit of the current
    // row, that statement reaches duplicates too: two rows holding "0" and "1" both get the new
    // value.
    rs->Close();
    db->Execute(QStringLiteral("Update SysInIs Set Shape = ? Where Index = ? And Name = ?"), 0, {value, section, key});
}

}  // namespace biz
