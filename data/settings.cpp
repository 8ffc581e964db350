#include "data/settings.h"

#include "data/databases.h"
#include "runtime/functions.h"

namespace biz {

namespace {

QString rowQuery(const QString& section, const QString& key) {
    return QStringLiteral("Select * From SysInIs Where Index = %1 And Name = %2")
        .arg(dao::SqlQuote(section), dao::SqlQuote(key));
}


}  // namespace

double settingNumber(const QString& text) { return runtime::Val(runtime::Variant(text)); }

QString settingText(double value) { return runtime::CStr(runtime::Variant(value)); }

std::optional<QString> ReadSetting(const QString& section, const QString& key) {
    auto rs = settingsDatabase()->OpenRecordset(rowQuery(section, key));
    if (rs->RecordCount() < 1) return std::nullopt;
    return rs->Value(QStringLiteral("Shape")).displayText();
}

QString ReadSettingOrAdd(const QString& section, const QString& key, const QString& defaultValue) {
    auto rs = settingsDatabase()->OpenRecordset(rowQuery(section, key));
    if (rs->RecordCount() >= 1) return rs->Value(QStringLiteral("Shape")).displayText();
    rs->AddNew();
    rs->SetValue(QStringLiteral("Index"), section);
    rs->SetValue(QStringLiteral("Name"), key);
    rs->SetValue(QStringLiteral("Shape"), defaultValue);
    rs->Update();
    return defaultValue;
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
    dao::DatabasePtr db = settingsDatabase();
    auto rs = db->OpenRecordset(rowQuery(section, key));
    if (rs->RecordCount() < 1) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), section);
        rs->SetValue(QStringLiteral("Name"), key);
        rs->SetValue(QStringLiteral("Shape"), value);
        rs->Update();
        return;
    }
    rs->Close();
    db->Execute(QStringLiteral("Update SysInIs Set Shape = %1 Where Index = %2 And Name = %3")
                    .arg(dao::SqlQuote(value), dao::SqlQuote(section), dao::SqlQuote(key)));
}

}  // namespace biz
