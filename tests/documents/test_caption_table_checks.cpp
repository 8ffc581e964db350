// The checks that are caption tables, on fixture layouts of their rows: the query conditions and
// the decoration-project entries.

#include "documents/caption_table_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

QString cap(const char* code) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }
QString u(const char* text) { return QString::fromUtf8(text); }
QStringList fields(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

class CaptionTableTest : public FieldCheckTest {
protected:
    struct Case {
        const char* code;
        const char* typed;
        Editor editor;
        qint16 reject;
        const char* shown;    // the row afterwards
        const char* message;  // the message line afterwards ("" none)
        int beeps;
    };
    void run(const Case& c) {
        put(cap(c.code), u("旧"));
        testsupport::session().workspace().propertyBar().setMessage(QString());
        ui().clear();
        const QString label = QString::fromLatin1(c.code) + u(" [") + u(c.typed) + u("]");
        EXPECT_EQ(commitCode(c.code, u(c.typed), c.editor).reject, c.reject) << label.toStdString();
        EXPECT_EQ(atCode(c.code), u(c.shown)) << label.toStdString();
        EXPECT_EQ(message(), u(c.message)) << label.toStdString();
        EXPECT_EQ(ui().beeps(), c.beeps) << label.toStdString();
    }
};

}  // namespace

TEST_F(CaptionTableTest, QueryConditions) {
    startLayout(kindName(TaskKindId::Query), u("CXD00000001"), fields("T37,T21,T205,T267,T214,T215,T221,T5,T31,T96,T188,T50"),
                fields("T186"));
    const QString range = u("错误！") + cap("T215") + u("取值范围应在1～12之间，请重新录入。");
    const std::string rangeText = range.toStdString();
    const char* r = rangeText.c_str();
    const QString t205 = u("错误！") + cap("T205") + u("名称非法，请重新录入。");
    const std::string t205Text = t205.toStdString();
    const QString t267 = u("错误！") + cap("T267") + u("名称非法，请重新录入。");
    const std::string t267Text = t267.toStdString();
    const Case cases[] = {
        // Months floored, then 1 to 12.
        {"T215", "12.9", Editor::Text, 0, "12", "", 0},
        {"T215", "1", Editor::Text, 0, "1", "", 0},
        {"T215", "0.5", Editor::Text, -1, "旧", r, 1},
        {"T215", "13", Editor::Text, -1, "旧", r, 1},
        {"T215", "abc", Editor::Text, -1, "旧", r, 1},
        {"T215", "", Editor::Text, -1, "旧", r, 1},
        // Years floored, never refused.
        {"T214", "2006.7", Editor::Text, 0, "2006", "", 0},
        {"T214", "-2.5", Editor::Text, 0, "-3", "", 0},
        {"T214", "abc", Editor::Text, 0, "0", "", 0},
        // The department stands whatever it is.
        {"T21", "采购部", Editor::List, 0, "采购部", "", 0},
        {"T21", "没有的部", Editor::List, 0, "没有的部", "", 0},
        {"T21", "", Editor::List, 0, "", "", 0},
        // The name conditions only from their lists, refused without a beep.
        {"T205", "已过", Editor::List, 0, "已过", "", 0},
        {"T205", "快了", Editor::List, -1, "旧", t205Text.c_str(), 0},
        {"T267", "部门", Editor::List, 0, "部门", "", 0},
        {"T267", "地区", Editor::List, -1, "旧", t267Text.c_str(), 0},
        // Free conditions stand as typed, quotes and all.
        {"T37", "O'Neil", Editor::Text, 0, "O'Neil", "", 0},
        {"T221", "任何人", Editor::Text, 0, "任何人", "", 0},
        {"T5", "G'01", Editor::Text, 0, "G'01", "", 0},
        {"T31", "不在表中", Editor::Text, 0, "不在表中", "", 0},
        {"T96", "备注", Editor::Text, 0, "备注", "", 0},
        {"T188", "12-31-2006", Editor::Date, 0, "12-31-2006", "", 0},
        // A row no condition names keeps the caller's preset.
        {"T50", "10:00:00", Editor::Text, -1, "旧", "", 0},
    };
    for (const Case& c : cases) run(c);
    EXPECT_TRUE(checkErrors().isEmpty());
}

TEST_F(CaptionTableTest, DecorationProjectAmounts) {
    startLayout(kindName(TaskKindId::DecorationProjects), taskKind(TaskKindId::DecorationProjects).fixedKey,
                fields("T145,T194,T195,T37,T96"), fields("T192,T145,T194,T195,T37,T96"));
    const QString zero = u("错误！") + cap("T195") + u("不能为零，请重新录入。");
    const std::string zeroText = zero.toStdString();
    const char* z = zeroText.c_str();
    const Case cases[] = {
        {"T195", "", Editor::Text, -1, "旧", z, 0},
        {"T195", "0", Editor::Text, -1, "旧", z, 0},
        {"T195", "0.00", Editor::Text, -1, "旧", z, 0},
        {"T195", "abc", Editor::Text, -1, "旧", z, 0},
        {"T195", "-5", Editor::Text, 0, "-5", "", 0},
        {"T195", " 7.10 ", Editor::Text, 0, "7.1", "", 0},
        {"T195", "3平米", Editor::Text, 0, "3", "", 0},
        // Typed as a keyboard gives it: grouping, sign and exponent read, a number beyond a
        // Double's range refused with the row's message and the old value back.
        {"T195", "1,000", Editor::Text, 0, "1000", "", 0},
        {"T195", "-2,500.5", Editor::Text, 0, "-2500.5", "", 0},
        {"T195", "1e3", Editor::Text, 0, "1000", "", 0},
        {"T195", "1e309", Editor::Text, -1, "旧", z, 0},
        {"T195", "-1e309", Editor::Text, -1, "旧", z, 0},
        {"T194", "水电改造", Editor::Text, 0, "水电改造", "", 0},
        {"T37", "张三", Editor::Text, 0, "张三", "", 0},
        {"T96", "", Editor::Text, 0, "", "", 0},
        {"T145", "12-31-2006", Editor::Date, 0, "12-31-2006", "", 0},
    };
    for (const Case& c : cases) run(c);
}
