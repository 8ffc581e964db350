// Settings rows of SysInIs: the number rules, reading, adding and writing by section and key.

#include "data/databases.h"
#include "data/settings.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"

using namespace biz;

namespace {

// The settings functions take the session's data part as their first argument, and this shortens
// those calls. The tests below cover the conversion between numbers and setting text first, then
// rows found by section and key in SysInIs, where a missing row, a Null value and a repeated key
// each have their own outcome.
biz::DataSession& dataPart() { return testsupport::session().data(); }

TEST(SettingNumbers, LeadingNumberOrZero) {
    // Reading stops at the first character that cannot continue the number, so "12abc" gives 12,
    // and text without a leading number gives 0. Blanks are skipped even between digits, so "1 2"
    // is 12, and &H starts a hexadecimal number: &H10 is 16.
    const std::pair<const char*, double> cases[] = {
        {"10", 10},   {"12abc", 12}, {"-3", -3}, {"7.5", 7.5}, {"abc", 0}, {"", 0},
        {"  5", 5},   {"1 2", 12},   {"&H10", 16}, {"0", 0},   {"60分", 60},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(settingNumber(QString::fromUtf8(text)), value) << text;
}

TEST(SettingNumbers, StoredAsPlainDecimalText) {
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3; the stored text must round
    // that away. Large values stay in plain digits without an exponent.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {1, "1"}, {10, "10"}, {-1, "-1"}, {7.5, "7.5"}, {3600, "3600"}, {0.1 + 0.2, "0.3"}, {1234567, "1234567"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(settingText(value), QString::fromUtf8(text)) << text;
}

class SettingsRows : public DatabaseTest {};

TEST_F(SettingsRows, ReadAddAndWriteBySectionAndKey) {
    const QString section = QStringLiteral("条码阅读仪设置");
    // A missing row gives an empty optional, which callers can tell from a row whose value is
    // empty.
    EXPECT_FALSE(ReadSetting(dataPart(), section, QStringLiteral("端口")).has_value());

    // The first call finds nothing, adds the row with COM1 and returns it. The second finds that
    // row, so its own default COM2 is ignored and the count stays at 1.
    EXPECT_EQ(ReadSettingOrAdd(dataPart(), section, QStringLiteral("端口"), QStringLiteral("COM1")), QStringLiteral("COM1"));
    EXPECT_EQ(ReadSettingOrAdd(dataPart(), section, QStringLiteral("端口"), QStringLiteral("COM2")), QStringLiteral("COM1"));
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From SysInIs Where Index = '条码阅读仪设置'")), 1);

    WriteSetting(dataPart(), section, QStringLiteral("端口"), QStringLiteral("COM3"));
    EXPECT_EQ(ReadSetting(dataPart(), section, QStringLiteral("端口")).value_or(QString()), QStringLiteral("COM3"));

    // Writing a key that is missing adds it; quotes in values and keys are only data.
    WriteSetting(dataPart(), section, QStringLiteral("设定前缀符"), QStringLiteral("'"));
    EXPECT_EQ(setting(section, QStringLiteral("设定前缀符")), QStringLiteral("'"));
    // A quote pasted into the SQL text would end the literal early; here it stands in the key, and
    // the same key must find the row again.
    WriteSetting(dataPart(), QStringLiteral("打印开关"), QStringLiteral("O'Brien单"), QStringLiteral("2"));
    EXPECT_EQ(ReadSetting(dataPart(), QStringLiteral("打印开关"), QStringLiteral("O'Brien单")).value_or(QString()), QStringLiteral("2"));
}

TEST_F(SettingsRows, WriteChangesEveryRowOfTheKeyAndReadTakesTheFirst) {
    // Nothing stops the table from holding a section and key twice. Reading takes the first row,
    // 1, while writing must change both, or an old value could come back later.
    sys(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('打印开关','批发制单','1')"));
    sys(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('打印开关','批发制单','3')"));
    EXPECT_EQ(ReadSetting(dataPart(), QStringLiteral("打印开关"), QStringLiteral("批发制单")).value_or(QString()), QStringLiteral("1"));
    WriteSetting(dataPart(), QStringLiteral("打印开关"), QStringLiteral("批发制单"), QStringLiteral("0"));
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select Shape From SysInIs Where Index = '打印开关' And Name = '批发制单'")),
              (QList<QStringList>{{QStringLiteral("0")}, {QStringLiteral("0")}}));
}

TEST_F(SettingsRows, NullValueReadsAsEmptyText) {
    sys(QStringLiteral("Insert Into SysInIs(Index,Name) Values('系统参数','使用者名称')"));
    // The fallback text tells the two cases apart: a row not found would give "missing", while a
    // Null value in a found row gives empty text.
    EXPECT_EQ(ReadSetting(dataPart(), QStringLiteral("系统参数"), QStringLiteral("使用者名称")).value_or(QStringLiteral("missing")), QString());
}

}  // namespace
