// The shipped settings database against the program's own catalogues: the function table of the
// dispatch, the task kinds, the starters' columns and the query menus. Read from the code, so a
// kind, function or query added later without its shipped rows is caught here.

#include "app/dispatch.h"
#include "app/ui/query_menus.h"
#include "tests/resources/shipped_test_data.h"
#include "workspace/task_kinds.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace shippedtest;

namespace {

bool startsTask(const biz::FunctionRow& row) {
    return row.action == biz::FunctionAction::StartNew || row.action == biz::FunctionAction::ResumeOrStart ||
           row.action == biz::FunctionAction::CloseThenStart;
}

// Every kind a task can be started or resumed in: the registry (less the kinds that no function
// starts), the starters and the dispatch.
QStringList kindsOfTheCode() {
    QStringList names;
    for (const biz::TaskKind& k : biz::taskKinds())
        if (k.keyForm != biz::TaskKeyForm::None) names << k.name;
    for (const biz::StarterKind& k : biz::starterKinds()) names << biz::kindName(k.kind);
    for (const biz::FunctionRow& row : biz::functionTable())
        if (startsTask(row)) names << row.target;
    names.removeDuplicates();
    return names;
}

QStringList columnOf(const shipped::Table& t, const char* column) {
    QStringList values;
    for (int r = 0; r < t.rows.size(); ++r) values << t.text(r, QString::fromUtf8(column));
    return values;
}

}  // namespace

TEST(ShippedAgainstCode, EveryFunctionOfTheDispatchHasAButton) {
    const QStringList numbers = columnOf(sysnc("ToolBox"), "NoS");
    ASSERT_FALSE(biz::functionTable().isEmpty());
    for (const biz::FunctionRow& row : biz::functionTable())
        EXPECT_TRUE(numbers.contains(QString::number(row.number))) << "no button for function " << row.number;
}

TEST(ShippedAgainstCode, EveryKindIsARightOfTheCatalogue) {
    // The starters, the task bar and the exit check the kind's name as the right.
    const QStringList catalogue = columnOf(sysnc("Quan2Xian4"), "Text");
    for (const QString& kind : kindsOfTheCode()) EXPECT_TRUE(catalogue.contains(kind)) << kind.toStdString();
}

TEST(ShippedAgainstCode, EveryKindHasItsPaneLayout) {
    const shipped::Table& t = sysnc("Wei4Zhi4Xin4Xi1");
    QHash<QString, QSet<QString>> panes;
    for (int r = 0; r < t.rows.size(); ++r) panes[t.text(r, "Gong1Neng2Hao4")].insert(t.text(r, "FormName"));
    const QSet<QString> all = {"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(panes.value(QString()), all) << "general layout";
    for (const QString& kind : kindsOfTheCode()) EXPECT_EQ(panes.value(kind), all) << kind.toStdString();
}

TEST(ShippedAgainstCode, StarterColumnsHaveDictionaryRowsAndDisplayedFields) {
    const QHash<QString, int> dict = dictionaryCodes();
    const QList<SettingRow> rows = settingRows();
    for (const biz::StarterKind& k : biz::starterKinds()) {
        const QString kindName = biz::kindName(k.kind);
        const std::string kind = kindName.toStdString();
        QStringList columns = k.lineFields;
        if (!k.lineFieldsSetting.isEmpty()) {
            // The columns come from the first row of that name, in any section.
            const SettingRow* source = nullptr;
            for (const SettingRow& r : rows)
                if (r.key == k.lineFieldsSetting) {
                    source = &r;
                    break;
                }
            ASSERT_TRUE(source) << kind << ": no row named " << k.lineFieldsSetting.toStdString();
            columns = splitList(source->shape);
            columns << biz::taskKind(k.kind).numberField;
        }
        for (const QString& code : columns + k.propertyFields)
            if (!code.trimmed().isEmpty()) { EXPECT_TRUE(dict.contains(code)) << kind << ": no dictionary row for " << code.toStdString(); }

        // The line grid selects the displayed fields from the working table.
        const SettingRow* shown = setting(rows, QStringLiteral("显示的字段"), kindName);
        ASSERT_TRUE(shown) << "no displayed fields for " << kind;
        const QStringList list = splitList(shown->shape);
        EXPECT_FALSE(list.isEmpty()) << kind;
        columns << QStringLiteral("No_S") << QStringLiteral("No_S1");
        for (const QString& code : list) EXPECT_TRUE(columns.contains(code)) << kind << " shows " << code.toStdString();
    }
}

TEST(ShippedAgainstCode, EveryQueryOfTheMenusHasItsColumnList) {
    // Made by the query itself on first use, or a report written into a workbook (no result table).
    static const QStringList madeOnFirstUse = {QStringLiteral("成品入仓库存日报表"), QStringLiteral("销售订单查询"),
                                               QStringLiteral("纸张库存报价单")};
    QSet<QString> named;
    for (const SettingRow& r : settingRows())
        if (r.section == QStringLiteral("查询中显示的字段")) named.insert(r.key);
    ASSERT_FALSE(biz::queryMenus().isEmpty());
    for (const biz::QueryMenu& menu : biz::queryMenus())
        for (const biz::QueryMenuItem& item : menu.items) {
            if (item.queryName.isEmpty() || madeOnFirstUse.contains(item.queryName)) continue;
            EXPECT_TRUE(named.contains(item.queryName))
                << menu.name.toStdString() << "/" << item.menuItem.toStdString() << ": " << item.queryName.toStdString();
        }
}
