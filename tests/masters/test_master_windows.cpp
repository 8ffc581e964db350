// The windows of the master data: the quotation plan's properties dialog, and the supervision
// overview with its record sheet.

#include "masters/ui/master_windows.h"
#include "masters/ui/supervision_windows.h"
#include "tests/support/task_fixture.h"
#include "workspace/task_bar_list.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace biz;
using namespace biz::masters;

namespace {

class PlanDialogTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        data(QStringLiteral("Delete From Biao4Jia4Dan1"));
        // The texts are stored with a trailing space. The date literal is month first, so 3-1-2004
        // is 1 March, as the date box is checked for below.
        data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90,T37,T92,T49) Values('BJD00000001','甲 ','张三 ','备注 ',#3-1-2004#)"));
        // The item carries the plan's key, so that storing a new name can be seen to change the
        // text in the list too.
        session().workspace().taskBarList().setItems({TaskListItem{QStringLiteral("BJD00000001"), QStringLiteral("甲"), QString()}});
    }
};

// Two dialogs on the same record: the first is closed without storing, the second is confirmed.
// The inner block destroys the first before the second is built.
TEST_F(PlanDialogTest, OkStoresTheBoxesAndTheCloseBoxLeavesEverything) {
    QWidget mainWindow;
    mainWindow.show();
    {
        QuotationPlanDialog dialog(session().documents(), &mainWindow);
        dialog.Form8_1();
        EXPECT_EQ(dialog.probe().name->text(), QStringLiteral("甲 "));
        EXPECT_EQ(dialog.probe().maker->text(), QStringLiteral("张三 "));
        EXPECT_EQ(dialog.probe().date->date(), QDate(2004, 3, 1));
        // Closed by its close box while it is up: nothing stored, the main window takes input.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        // Blocks in its own event loop, where the zero timer fires and closes the dialog. Without
        // that timer the test would wait here for ever.
        dialog.exec();
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T90 From Biao4Jia4Dan1")), QList<QStringList>{{"甲 "}});
    }
    QuotationPlanDialog dialog(session().documents(), &mainWindow);
    dialog.Form8_1();
    dialog.probe().name->setText(QStringLiteral("春季"));
    dialog.probe().remark->setPlainText(QString());
    // Called directly, without exec, so the outcome is read from result() afterwards.
    dialog.Command1_Click(0);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(mainWindow.isEnabled());
    // Each text is stored with one space added: 春季 becomes "春季 " and the emptied remark becomes a
    // single space, not an empty string. The list shows the name without it.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T90, T92 From Biao4Jia4Dan1")), (QList<QStringList>{{"春季 ", " "}}));
    EXPECT_EQ(session().workspace().taskBarList().selectedText(), QStringLiteral("春季"));
}

// Both tables are emptied, so the contracts and the supervision counts come only from what a test
// inserts. The user name set here is what the maker box starts with.
class OverviewTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        data(QStringLiteral("Delete From ZSGC"));
        data(QStringLiteral("Delete From JianLiJiLuDan_All"));
        session().data().state().userName = QStringLiteral("张三");
    }
    // The same number goes in twice: HT-1 gives ZSGC_HT-1 in T192 and HT-1 in T196, the column
    // that the supervision records also carry.
    void contract(const QString& number) {
        data(QStringLiteral("Insert Into ZSGC(T192,T196,T197) Values(?,?,'王先生')"), {QStringLiteral("ZSGC_") + number, number});
    }
};

// With no row to act on, the summary asks for a contract, the button makes no sheet and the double
// click brings up no message.
TEST_F(OverviewTest, WithoutContractsNothingIsSummedUpNorMade) {
    SupervisionOverview overview(session().documents());
    overview.Form_Load();
    EXPECT_EQ(overview.probe().summary->text(), QStringLiteral("    请选择合同"));
    overview.Command1_Click(0);
    EXPECT_EQ(overview.probe().sheet, nullptr);
    overview.MSFlexGrid1_DblClick();
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(OverviewTest, TheSummaryFollowsTheRowAndOneSheetIsMade) {
    contract(QStringLiteral("HT-1"));
    contract(QStringLiteral("HT-2"));
    // One record, numbered 1 in T251, for HT-2 only. HT-2 therefore counts one supervision and
    // offers 2 as the next number, while HT-1 has none and offers 1.
    data(QStringLiteral("Insert Into JianLiJiLuDan_All(T196,T251,T250,T138) Values('HT-2',1,'本次检验出的不合格项目','门')"));
    auto* overview = new SupervisionOverview(session().documents());
    overview->Form_Load();
    EXPECT_EQ(overview->probe().maker->text(), QStringLiteral("张三"));
    EXPECT_EQ(overview->probe().summary->text(), QStringLiteral("    合同HT-1没进行过监查。"));
    EXPECT_EQ(overview->probe().nextNumber->text(), QStringLiteral("1"));
    // Row 1 is HT-2. Moving the current cell is enough to refresh the summary and the next number,
    // with no further call.
    overview->probe().contracts->setCurrentCell(1, 2);
    EXPECT_TRUE(overview->probe().summary->text().startsWith(QStringLiteral("    合同HT-2已经进行了1次监查")));
    EXPECT_EQ(overview->probe().nextNumber->text(), QStringLiteral("2"));

    overview->MSFlexGrid1_DblClick();
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("合同明细"));
    EXPECT_TRUE(ui().lastMessage().text.contains(QStringLiteral("HT-2")));

    // Changed after loading, so the sign-off shows whether the sheet takes the name from this box
    // or from the logged-in user.
    overview->probe().maker->setText(QStringLiteral("李四"));
    overview->Command1_Click(0);
    // A QPointer becomes null when its object is deleted, so the sheet can still be tested after
    // it has closed.
    QPointer<SupervisionSheetWindow> sheet = overview->probe().sheet;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->probe().title->text(), QStringLiteral("监理纪录单（2）"));
    EXPECT_TRUE(sheet->probe().signOff->text().startsWith(QStringLiteral("开单人：李四 | 日期：")));
    // A sheet that is open comes to the front as it is, not made again for another contract.
    overview->probe().contracts->setCurrentCell(0, 1);
    // The current row is HT-1 again, whose next number is 1. A sheet made anew would be titled
    // with 1, so the 2 shows that the first one was kept.
    overview->Command1_Click(0);
    EXPECT_EQ(overview->probe().sheet, sheet.data());
    EXPECT_EQ(sheet->probe().title->text(), QStringLiteral("监理纪录单（2）"));

    // Printing without a printer says so, and the sheet closes all the same.
    sheet->Label2_Click(0);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("打印错误、或没有安装打印机。"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("错误"));
    // Deferred deletes are not carried out while no event loop runs, so they are sent by hand.
    // Only then does the pointer to the sheet become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    overview->Command1_Click(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
