// A quotation plan's properties stored and refused; the supervision overview's sentence and the
// record sheet's sections after none, one and two inspections.

#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "masters/quotation_plan.h"
#include "masters/supervision.h"
#include "tests/support/task_fixture.h"
#include "workspace/task_bar_list.h"

using namespace biz;
using namespace biz::masters;

namespace {

// Two stored plans and a list showing the same two. The list is the fixture's own object, not the
// workspace's, so a test sees just the renames made by the save it calls.
class PlanTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        data(QStringLiteral("Delete From Biao4Jia4Dan1"));
        // The stored texts end in one blank, as a save leaves them, while the list items below
        // carry the bare names.
        data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90,T37,T92) Values('BJD00000001','甲 ','张三 ',' ')"));
        data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90,T37,T92) Values('BJD00000002','乙 ','李四 ',' ')"));
        list.setItems({TaskListItem{QStringLiteral("BJD00000001"), QStringLiteral("甲"), QString()},
                       TaskListItem{QStringLiteral("BJD00000002"), QStringLiteral("乙"), QString()}});
    }
    // Loads plan BJD00000001 and swaps in the name, so a save hands the other properties back as
    // they were read. It loads that plan whatever plan the caller then saves to.
    QuotationPlanHeader header(const QString& name) {
        QuotationPlanHeader h = loadQuotationPlan(dataDb(), QStringLiteral("BJD00000001"));
        h.name = name;
        return h;
    }
    TaskBarList list;
};

TEST_F(PlanTest, SavingStoresTrimmedTextsWithOneBlankAndRenamesTheItem) {
    // The cases run in order on the same plan and build on each other. The refused last case
    // expects T90 and the item to be what the empty name before it left: one blank in the table
    // and empty text in the list.
    const struct {
        QString typed;
        bool stored;
        QString t90;
        QString item;
    } cases[] = {
        {QStringLiteral("甲"), true, QStringLiteral("甲 "), QStringLiteral("甲")},        // its own name passes
        {QStringLiteral("  丙  "), true, QStringLiteral("丙 "), QStringLiteral("  丙  ")},  // the item as typed
        {QString(), true, QStringLiteral(" "), QString()},
        {QStringLiteral("乙"), false, QStringLiteral(" "), QString()},  // another plan's name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui().clear();
        EXPECT_EQ(saveQuotationPlan(dataDb(), list, QStringLiteral("BJD00000001"), header(c.typed)), c.stored);
        // T37 is loaded and saved again on each accepted pass, yet keeps its single trailing
        // blank. The blank is put after the trimmed text, so it does not pile up.
        EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T90, T37 From Biao4Jia4Dan1 Where T143 = 'BJD00000001'")),
                  (QList<QStringList>{{c.t90, QStringLiteral("张三 ")}}));
        // Table and list differ on purpose: "  丙  " is stored as "丙 " but shown in the list with
        // its blanks.
        EXPECT_EQ(list.items().at(0).text, c.item);
        // The refusal is checked by both text and title. The messages were cleared at the top of
        // the pass, so this one belongs to this save.
        if (!c.stored) {
            EXPECT_EQ(ui().lastMessage().text, QStringLiteral("已存在同名报价单！"));
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("修改报价单资料时发生错误"));
        }
    }
    // Opening again shows the name as stored; saving it again stores it once more as it was.
    const QuotationPlanHeader again = loadQuotationPlan(dataDb(), QStringLiteral("BJD00000001"));
    // An empty name was stored as one blank, and loading hands that blank back without trimming
    // it.
    EXPECT_EQ(again.name, QStringLiteral(" "));
    EXPECT_TRUE(saveQuotationPlan(dataDb(), list, QStringLiteral("BJD00000001"), header(QStringLiteral("A "))));
    // The loaded "A " goes back unchanged. Were the blank added without trimming first, the stored
    // text would grow to two blanks here.
    EXPECT_TRUE(saveQuotationPlan(dataDb(), list, QStringLiteral("BJD00000001"),
                                  loadQuotationPlan(dataDb(), QStringLiteral("BJD00000001"))));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T90 From Biao4Jia4Dan1 Where T143 = 'BJD00000001'")),
              QList<QStringList>{{QStringLiteral("A ")}});
}

TEST_F(PlanTest, ANameWithAQuoteIsStoredAsTyped) {
    // The header still carries the other properties of plan BJD00000001. Just the name matters for
    // this check, and no other plan uses it.
    EXPECT_TRUE(saveQuotationPlan(dataDb(), list, QStringLiteral("BJD00000002"), header(QStringLiteral("O'Neil"))));
    // The name is passed as a parameter, so the quote needs no doubling in the test's own query.
    // The stored text has the usual blank after it.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Biao4Jia4Dan1 Where T90 = ?"), {QStringLiteral("O'Neil ")}), 1);
}

// One contract, HT-1, with an empty inspection table. Tests add inspections through record() and
// read the results back as counts, a summary sentence and a sheet.
class SupervisionTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        data(QStringLiteral("Delete From ZSGC"));
        data(QStringLiteral("Delete From JianLiJiLuDan_All"));
        data(QStringLiteral("Insert Into ZSGC(T192,T196,T197,T187) Values('ZSGC00000001','HT-1','王先生',#2-1-2004#)"));
    }
    const DataSession& held() { return testsupport::session().data(); }
    // Adds one failed item to an inspection of HT-1. The parameters fill the columns in order: the
    // inspection number goes to T251, the category to T250 and the item text to T138.
    void record(int inspection, const QString& category, const QString& item) {
        data(QStringLiteral("Insert Into JianLiJiLuDan_All(T196,T251,T250,T138) Values('HT-1',?,?,?)"),
             {runtime::Variant(qint32(inspection)), category, item});
    }
};

TEST_F(SupervisionTest, TheSentenceAndTheSheetFollowTheInspectionsMade) {
    // No inspection yet: one section, for this inspection's failed items.
    InspectionCounts none = inspectionCounts(dataDb(), QStringLiteral("HT-1"));
    EXPECT_EQ(none.last, 0);
    EXPECT_EQ(supervisionSummary(QStringLiteral("HT-1"), none), QStringLiteral("    合同HT-1没进行过监查。"));
    SupervisionSheet sheet =
        buildSupervisionSheet(held(), QStringLiteral("HT-1"), QStringLiteral("张三"), QStringLiteral("日期：2004-02-29"));
    // The sheet is numbered for the inspection about to be made, one more than the last: 0 gives 1
    // here, and 2 gives 3 further down.
    EXPECT_EQ(sheet.title, QStringLiteral("监理纪录单（1）"));
    EXPECT_EQ(sheet.shownSections, 1);
    EXPECT_EQ(sheet.sections[0], QStringLiteral("本次监理不和格项目："));
    // Just the start is compared, up to the telephone label, so what follows the label is left
    // open.
    EXPECT_TRUE(sheet.signOff.startsWith(QStringLiteral("开单人：张三 | 日期：2004-02-29 | 工长签字：____________  | 联系电话：")));
    // The contract lines are separated by line feeds, unlike contractDetails(), which the next
    // test splits at carriage returns.
    EXPECT_TRUE(sheet.contractLines.contains(QChar(10)));

    // One inspection: its list, then the section for this one.
    record(1, kRecurringFailures, QStringLiteral("墙面开裂"));
    record(1, kFoundFailures, QStringLiteral("地砖空鼓"));
    sheet = buildSupervisionSheet(held(), QStringLiteral("HT-1"), QString(), QString());
    // After a single inspection there is no 上次 section yet, so the section for this inspection
    // moves up to index 1.
    EXPECT_EQ(sheet.shownSections, 2);
    EXPECT_EQ(sheet.sections[0], QStringLiteral("历次复检不和格项目：\n(1)墙面开裂"));
    EXPECT_EQ(sheet.sections[1], QStringLiteral("本次监理不和格项目："));

    // Two: inspection 1 no longer counts; the numbering runs on from 历次 into 上次.
    record(2, kLastRecheckFailures, QStringLiteral("门框松动"));
    record(2, kFoundFailures, QStringLiteral("插座歪斜"));
    record(2, kFoundFailures, QStringLiteral("吊顶不平"));
    record(2, kRecurringFailures, QStringLiteral("墙面开裂"));
    record(2, kRecurringFailures, QStringLiteral("窗缝漏风"));
    const InspectionCounts two = inspectionCounts(dataDb(), QStringLiteral("HT-1"));
    // The figures 2, 1 and 2 come from inspection 2 alone. If inspection 1 were counted too, its
    // 墙面开裂 would make the first figure 3 and its 地砖空鼓 the last one 3.
    EXPECT_EQ(supervisionSummary(QStringLiteral("HT-1"), two),
              QStringLiteral("    合同HT-1已经进行了2次监查，再第2次监查当中，历次复检还不合格项目有2项 上次复检不合格项目有1项 "
                             "此次检验出的不合格项目有2项，您现在应该进行第3次监理。"));
    sheet = buildSupervisionSheet(held(), QStringLiteral("HT-1"), QString(), QString());
    EXPECT_EQ(sheet.title, QStringLiteral("监理纪录单（3）"));
    EXPECT_EQ(sheet.shownSections, 3);
    // The first section joins two categories of inspection 2: the recurring failures as (1) and
    // (2), then the last recheck's as (3). 门框松动 was inserted first and still comes third, so the
    // category decides the order before the order of entry does.
    EXPECT_EQ(sheet.sections[0], QStringLiteral("历次复检不和格项目：\n(1)墙面开裂\n(2)窗缝漏风\n(3)门框松动"));
    // What inspection 2 found itself becomes the 上次 section of the next sheet, and its numbering
    // starts again at (1).
    EXPECT_EQ(sheet.sections[1], QStringLiteral("上次复检不和格项目：\n(1)插座歪斜\n(2)吊顶不平"));
    EXPECT_EQ(sheet.sections[2], QStringLiteral("本次监理不和格项目："));
}

TEST_F(SupervisionTest, DetailsListTheContractsFieldsOrNothing) {
    const QString details = contractDetails(held(), QStringLiteral("HT-1"));
    // A lone carriage return separates the lines. With a line feed after it, the exact comparison
    // of the second line below would fail.
    const QStringList lines = details.split(QChar(13));
    // The size is asserted, not just expected, because the lines are then read by index up to 12.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], FieldCaption(held(), "T196") + QStringLiteral("： HT-1"));
    EXPECT_EQ(lines[1], FieldCaption(held(), "T197") + QStringLiteral("： 王先生"));
    // A new project's blank settled flag is not settled.
    EXPECT_EQ(lines[12], FieldCaption(held(), "T121") + QStringLiteral("： 否"));
    // An unknown contract gives empty text, not captions without values.
    EXPECT_EQ(contractDetails(held(), QStringLiteral("HT-9")), QString());
    ASSERT_EQ(supervisedContracts(dataDb()).size(), 1);
    EXPECT_EQ(supervisedContracts(dataDb())[0].number, QStringLiteral("HT-1"));
}

}  // namespace
