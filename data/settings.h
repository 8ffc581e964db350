#pragma once
// Rows of the settings table SysInIs of SysNC.mdb: a section (Index), a key (Name) and a value
// as text (Shape). Numbers and flags are stored as their decimal text and read back as the
// leading number of the text, 0 when it has none.

#include <QString>
#include <optional>

namespace biz {

class DataSession;

// The numeric value of a settings text: its leading number ("12abc" 12, "-3" -3, "7.5" 7.5),
// 0 when it does not start with one.
double settingNumber(const QString& text);
// The text a number is stored as: "0", "1", "10", "7.5" (no grouping, "." as decimal point).
QString settingText(double value);

// The value of the first row of the section and key; nullopt when there is no such row (a Null
// value reads as ""). Errors of the settings database go to the caller.
std::optional<QString> ReadSetting(const DataSession& data, const QString& section, const QString& key);
// As ReadSetting, but a missing row is added with `defaultValue` (Index, Name and Shape only)
// and that value is returned.
QString ReadSettingOrAdd(DataSession& data, const QString& section, const QString& key, const QString& defaultValue);
// Sets the value of every row of the section and key; adds the row when there is none.
void WriteSetting(DataSession& data, const QString& section, const QString& key, const QString& value);

}  // namespace biz
