// A new shop sets up its master data through the windows only, from a fresh program folder:
// two storage places, a supplier and a customer, a department, a quotation plan named in its
// properties dialog and a decoration project; records added, renamed, shown and deleted from the
// task bar's record menus; a supervision sheet printed to PDF.

#include "tests/e2e/program_driver.h"

#include "accounts/ui/book_dialog.h"
#include "data/field_dictionary.h"
#include "masters/ui/supervision_windows.h"
#include "platform/platform.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sets up and opens master data in the running program, checking the task bar, the property bar
// and the database tables against each other. The first test creates its records through the
// windows in one session, leaving each function through its exit entry before opening the next.
// The other two write rows straight into the database and then open the windows that read them.
// The fixture adds no set-up of its own, so each test starts the program itself. Each test also
// ends by requiring that no message box appeared on the way.
const QString kProduct = QStringLiteral("TradeDesk 商业管理");

using MasterLists = ScenarioTest;

TEST_F(MasterLists, ANewShopSetsUpItsMasterDataThroughTheWindows) {
    ASSERT_TRUE(app->startAsAdministrator());

    // ---------------------------------------------------------------- storage places
    app->pressFunction(QStringLiteral("货位维护"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<货位维护>>"));
    // The list is remembered rather than assumed empty. The comparison below then requires the two
    // new places at its end, in the order they were added.
    const QStringList placesBefore = app->taskBar();
    app->addAndNameRecord(QStringLiteral("增加货位"), QStringLiteral("新货位"), QStringLiteral("修改货位名称"), QStringLiteral("一号库"));
    app->addAndNameRecord(QStringLiteral("增加货位"), QStringLiteral("新货位"), QStringLiteral("修改货位名称"), QStringLiteral("二号库"));
    EXPECT_EQ(app->taskBar(), placesBefore + (QStringList{QStringLiteral("一号库"), QStringLiteral("二号库")}));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Huo4Wei4 Where T22 In ('一号库','二号库')")), 2);
    // A place's Index value is the suffix of its own stock table, so adding a place must create a
    // table as well as a row.
    for (const QStringList& place : app->query(QStringLiteral("Select Index From Huo4Wei4 Where T22 In ('一号库','二号库')")))
        EXPECT_TRUE(app->tableExists(QStringLiteral("Huo4Wei4_") + place.at(0)));
    app->clickTaskBarEntry(QStringLiteral("一号库"));
    EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
    // A third place added and deleted again: it goes with its stock table.
    app->chooseTaskBarCommand(QString(), QStringLiteral("增加货位"));
    // With an entry name the command is chosen on that record; the empty name used for adding
    // chooses it without one.
    app->chooseTaskBarCommand(QStringLiteral("新货位"), QStringLiteral("删除当前货位"));
    EXPECT_FALSE(app->taskBar().contains(QStringLiteral("新货位")));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Huo4Wei4 Where T22 = '新货位'")), 0);
    app->screenshot(QStringLiteral("storage-places"));
    app->clickToolStrip(QStringLiteral("退出<<货位维护>>"));

    // ---------------------------------------------------------------- a supplier and a customer
    app->pressFunction(QStringLiteral("交易商维护"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<交易商维护>>"));
    // The new trader is shown at once: what the user types next is its own.
    for (const QString& name : {QStringLiteral("华丰供应商"), QStringLiteral("顺达客户")}) {
        // The second pass adds a trader while the first is still shown with its typed values.
        // Those values must survive, as the query after the loop expects both traders.
        app->chooseTaskBarCommand(QString(), QStringLiteral("增加交易商"));
        ASSERT_TRUE(app->taskBar().contains(QStringLiteral("新交易商")));
        EXPECT_EQ(app->taskBarMarked(), QStringLiteral("新交易商"));
        EXPECT_EQ(app->barValue(QStringLiteral("交易商名称")), QStringLiteral("新交易商"));
        EXPECT_EQ(app->barValue(QStringLiteral("交易商编号")), QStringLiteral("NewS"));
        if (name == QStringLiteral("顺达客户")) app->screenshot(QStringLiteral("trader-added"));
        app->typeIntoBar(QStringLiteral("交易商名称"), name);
        app->typeIntoBar(QStringLiteral("交易商编号"), name == QStringLiteral("华丰供应商") ? QStringLiteral("S01") : QStringLiteral("C01"));
    }
    // Clicking another trader stores the one shown.
    app->clickTaskBarEntry(QStringLiteral("华丰供应商"));
    EXPECT_EQ(app->barValue(QStringLiteral("交易商名称")), QStringLiteral("华丰供应商"));
    // Sorted by code, C01 comes before S01, so the customer is expected first although it was
    // added last.
    EXPECT_EQ(app->query(QStringLiteral("Select T31, T24 From Ke4Shang1 Order By T24")),
              (QList<QStringList>{{QStringLiteral("顺达客户"), QStringLiteral("C01")},
                                  {QStringLiteral("华丰供应商"), QStringLiteral("S01")}}));
    EXPECT_TRUE(app->taskBar().contains(QStringLiteral("顺达客户")));
    app->screenshot(QStringLiteral("traders"));
    app->clickToolStrip(QStringLiteral("退出<<交易商维护>>"));

    // ---------------------------------------------------------------- a department
    app->pressFunction(QStringLiteral("部门维护"));
    app->addAndNameRecord(QStringLiteral("增加部门"), QStringLiteral("新部门"), QStringLiteral("修改部门名称"), QStringLiteral("销售部"));
    app->clickTaskBarEntry(QStringLiteral("销售部"));
    EXPECT_EQ(app->barCaptions(), QStringList{QStringLiteral("当前部门:")});
    const QList<QStringList> department = app->query(QStringLiteral("Select Index From Bu4Men2 Where T21 = '销售部'"));
    // Guards the department[0][0] below, which would read past the end of an empty result.
    ASSERT_EQ(department.size(), 1);
    EXPECT_TRUE(app->tableExists(QStringLiteral("Bu4Men2_") + department[0][0]));
    app->screenshot(QStringLiteral("departments"));
    app->clickToolStrip(QStringLiteral("退出<<部门维护>>"));

    // ---------------------------------------------------------------- a quotation plan
    app->pressFunction(QStringLiteral("报价方案"));
    app->chooseTaskBarCommand(QString(), QStringLiteral("新增"));
    EXPECT_EQ(app->taskBar(), QStringList{QStringLiteral("新报价方案")});
    // The handler has to be registered before the command is chosen, because the dialog is modal
    // and is worked from inside the handler. Pressing 确定 there closes it and lets the test go on.
    app->whenNextModalShows([&](QWidget&) {
        app->typeIntoField(QStringLiteral("名称"), QStringLiteral("春季报价"));
        app->screenshot(QStringLiteral("plan-properties"));
        app->pressButton(QStringLiteral("确定"));
    });
    app->chooseTaskBarCommand(QStringLiteral("新报价方案"), QStringLiteral("报价方案资料"));
    EXPECT_EQ(app->taskBar(), QStringList{QStringLiteral("春季报价")});
    // The stored name ends in a blank that the task bar entry does not show. The comparison is
    // exact, so the blank belongs in the expected value.
    EXPECT_EQ(app->query(QStringLiteral("Select T143, T90 From Biao4Jia4Dan1")),
              (QList<QStringList>{{QStringLiteral("BJD00000001"), QStringLiteral("春季报价 ")}}));
    app->clickToolStrip(QStringLiteral("退出<<报价方案>>"));

    // ---------------------------------------------------------------- a decoration project
    app->pressFunction(QStringLiteral("装饰工程单"));
    app->chooseTaskBarCommand(QString(), QStringLiteral("新增"));
    app->chooseTaskBarCommand(QString(), QStringLiteral("新增"));
    // Both projects have the same default name, so from here on only the number in T192 tells them
    // apart.
    EXPECT_EQ(app->count(QStringLiteral("Select * From ZSGC Where T193 = '新工程单'")), 2);
    // The first one, clicked with the right button, is deleted; its number is free again.
    app->chooseTaskBarCommand(QStringLiteral("新工程单"), QStringLiteral("删除"));
    EXPECT_EQ(app->taskBar(), QStringList{QStringLiteral("新工程单")});
    // The name matches both entries and the first is taken: number 1 goes and number 2 stays.
    EXPECT_EQ(app->query(QStringLiteral("Select T192 From ZSGC")), QList<QStringList>{{QStringLiteral("ZSGC00000002")}});
    app->chooseTaskBarCommand(QString(), QStringLiteral("新增"));
    // The next project fills the gap and gets ZSGC00000001 again, so a project number is not
    // unique over time once a project has been deleted.
    EXPECT_EQ(app->count(QStringLiteral("Select * From ZSGC Where T192 = 'ZSGC00000001'")), 1);
    app->screenshot(QStringLiteral("projects"));
    app->clickToolStrip(QStringLiteral("退出<<装饰工程单>>"));

    // ---------------------------------------------------------------- an account book
    app->pressFunction(QStringLiteral("账簿维护"));
    app->chooseTaskBarCommand(QString(), QStringLiteral("增加新帐簿"));
    biz::accounts::BookDialog* book = nullptr;
    // The command returns with this dialog still open, so it is looked up among the top-level
    // windows instead of being handled by whenNextModalShows. The visibility test passes over
    // hidden instances.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<biz::accounts::BookDialog*>(w); d && d->isVisible()) book = d;
    ASSERT_NE(book, nullptr);
    // The boxes are reached by position, so reordering them in the dialog breaks this test. Box 0
    // is checked later as T148 and box 4 as T154; box 2 keeps what the dialog put there.
    book->probe().box(0)->setText(QStringLiteral("现金日记帐"));
    book->probe().box(1)->setText(QStringLiteral("张三"));
    book->probe().box(3)->setText(QStringLiteral("同意"));
    book->probe().noteBox()->setPlainText(QStringLiteral("门市现金"));
    book->probe().box(4)->setText(QStringLiteral("500"));
    app->screenshot(QStringLiteral("new-book"));
    app->clickInto(book->probe().okButton());
    EXPECT_TRUE(app->taskBar().contains(QStringLiteral("现金日记帐"))) << app->taskBar().join(QLatin1Char(',')).toStdString();
    // The caption is looked up by field name instead of being written out, so the test follows the
    // wording of the field dictionary.
    EXPECT_EQ(app->barValue(biz::FieldCaption(testsupport::session().data(), "T148")), QStringLiteral("现金日记帐"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Zhang4Bu2 Where T148 = '现金日记帐' And T154 = 500")), 1);
    // The function is opened as 账簿维护 but its exit entry is written 帐簿维护, with a different first
    // character. Neither string can stand in for the other.
    app->clickToolStrip(QStringLiteral("退出<<帐簿维护>>"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// Choosing a book or a project makes its last entry the current line: 编辑 loads that entry, and
// the balance of an edited book entry is worked out from it.
TEST_F(MasterLists, ABookAndAProjectOpenOnTheirLastEntry) {
    // The rows below are written after the start but before the functions that list them are
    // opened, so that they are there when the windows load.
    ASSERT_TRUE(app->startAsAdministrator());
    // Stand in for an account, a book whose entries the settlements posted, and a project's entries.
    app->writeBehindTheProgram(QStringLiteral("Insert Into Zhang4Ben3([Index],Name,Index_ID,T86) Values('1001','现金','0','借方')"));
    // The 500 in T154 is the opening balance from which the balance checked below is counted.
    app->writeBehindTheProgram(QStringLiteral("Insert Into Zhang4Bu2(T148,T154) Values('现金日记帐',500)"));
    // The columns are T144 as a number, T156 as text, then the debit T146 and the credit T147. The
    // balance T149 is not written, so the value expected later has to be worked out by the
    // program.
    const char* entries[][4] = {{"1", "1", "100", "0"}, {"2", "2", "0", "30"}, {"3", "3", "50", "0"}};
    for (const auto& e : entries)
        app->writeBehindTheProgram(
            QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156,T145,T155,T150,T146,T147) "
                           "Values('现金日记帐',?,?,#3-1-2024#,'1001','现金',?,?)"),
            {QString::fromLatin1(e[0]).toInt(), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]).toDouble(),
             QString::fromLatin1(e[3]).toDouble()});
    app->writeBehindTheProgram(QStringLiteral("Insert Into ZSGC(T192,T193) Values('ZSGC00000001','新居')"));
    // The rows carry no sequence number and share the same amount, so 油漆 counts as the last entry
    // because it is inserted last.
    for (const char* item : {"水电", "木工", "油漆"})
        app->writeBehindTheProgram(QStringLiteral("Insert Into ZSGC_All(T192,T194,T195) Values('ZSGC00000001',?,1000)"),
                                   {QString::fromUtf8(item)});

    app->pressFunction(QStringLiteral("账簿维护"));
    app->clickTaskBarEntry(QStringLiteral("现金日记帐"));
    ASSERT_EQ(app->lineGridRows().size(), 3);
    // No grid row is clicked first, unlike when a user picks a line to correct. The entry that
    // gets loaded is therefore the one that opening the book made current.
    app->chooseBarMode(QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(biz::FieldCaption(testsupport::session().data(), "T156")), QStringLiteral("3"));
    // 500 + 100 - 30 + 50 stood at 620; the last entry's debit 50 becomes 80.
    app->typeIntoBar(biz::FieldCaption(testsupport::session().data(), "T146"), QStringLiteral("80"));
    // 500 + 100 - 30 + 80 = 650: the old debit of 50 is replaced, not added to, which would give
    // 700.
    EXPECT_EQ(app->barValue(biz::FieldCaption(testsupport::session().data(), "T149")), QStringLiteral("650"));
    app->screenshot(QStringLiteral("book-last-entry"));
    app->clickToolStrip(QStringLiteral("退出<<帐簿维护>>"));

    app->pressFunction(QStringLiteral("装饰工程单"));
    app->clickTaskBarEntry(QStringLiteral("新居"));
    ASSERT_EQ(app->lineGridRows().size(), 3);
    app->chooseBarMode(QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(biz::FieldCaption(testsupport::session().data(), "T194")), QStringLiteral("油漆"));
    app->screenshot(QStringLiteral("project-last-entry"));
    app->clickToolStrip(QStringLiteral("退出<<装饰工程单>>"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// Follows one supervision record from the database through the overview window and a new sheet to
// a PDF file. The project and the record are tied by the contract number HT-7 in T196, and both
// must be written before the overview is opened.
TEST_F(MasterLists, ASupervisionSheetIsPrintedToPdf) {
    ASSERT_TRUE(app->startAsAdministrator());
    // The contract's data come with the project's own editing, not built yet: written behind the
    // program, as its supervision records are.
    app->writeBehindTheProgram(QStringLiteral("Insert Into ZSGC(T192,T193,T196,T197) Values('ZSGC00000001','新居','HT-7','王先生')"));
    app->writeBehindTheProgram(
        QStringLiteral("Insert Into JianLiJiLuDan_All(T196,T251,T250,T138) Values('HT-7',1,'历次复检不合格项目','墙面开裂')"));
    app->pressFunction(QStringLiteral("监理纪录单"));
    biz::masters::SupervisionOverview* overview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<biz::masters::SupervisionOverview*>(w); o && o->isVisible()) overview = o;
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->probe().summary->text().contains(QStringLiteral("已经进行了1次监查")));
    // One supervision is recorded with number 1, so the next sheet is number 2; the sheet's title
    // below must show the same number.
    EXPECT_EQ(overview->probe().nextNumber->text(), QStringLiteral("2"));
    app->screenshot(QStringLiteral("overview"));
    // The overview is a tool window beside the main window: its own picture is kept too.
    if (!app->screenshotFolder().isEmpty()) overview->grab().save(app->screenshotFolder() + QStringLiteral("/overview-window.png"));

    // Calls the button's handler directly. The sheet pointer is read only afterwards, because this
    // call is what opens the sheet.
    overview->Command1_Click(0);
    biz::masters::SupervisionSheetWindow* sheet = overview->probe().sheet;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->probe().title->text(), QStringLiteral("监理纪录单（2）"));
    // The heading on the sheet is written 不和格, while the stored T250 value has 不合格, so the two
    // strings must be kept apart. The (1) numbers the item within its section.
    EXPECT_EQ(sheet->probe().sections[0]->text(), QStringLiteral("历次复检不和格项目：\n(1)墙面开裂"));
    if (!app->screenshotFolder().isEmpty()) sheet->grab().save(app->screenshotFolder() + QStringLiteral("/sheet-window.png"));
    const QString pdf = QDir::currentPath() + QStringLiteral("/supervision.pdf");
    // The answer is prepared before PrintSetup asks for it, and the set-up is completed before the
    // sheet prints, so that the output goes to this file.
    app->answerNextPrintSetupToPdf(pdf);
    ASSERT_TRUE(platform::PrintSetup());
    sheet->Label2_Click(0);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // QFile reports size 0 for a file that does not exist, so this also fails when nothing was
    // printed.
    EXPECT_GT(QFile(pdf).size(), 1000);
    if (!app->screenshotFolder().isEmpty()) QFile::copy(pdf, app->screenshotFolder() + QStringLiteral("/supervision.pdf"));
    overview->Command1_Click(1);
}

}  // namespace
