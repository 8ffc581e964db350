// Settling as a user settles: a purchase voucher and a counter-retail sale are posted; a 结算 task
// builds the work list, "查询" lists the voucher's rows, "结算操作" opens the settlement dialog, and
// a payment of part of the due settles the first row in full (red) and the second in part, with
// "结算完毕。"; the books it wrote and the cash book of the sale are balanced. A purchase with a
// return is settled in one posting by 结清.

#include "tests/e2e/posting_scenario.h"
#include "tests/support/fresh_session.h"

#include "accounts/settlement_build.h"
#include "accounts/settlement_dialog_model.h"
#include "accounts/settlement_posting.h"
#include "accounts/ui/settlement_dialog.h"
#include "app/session.h"
#include "app/ui/accounts_wiring.h"
#include "masters/ui/tree_pane.h"
#include "tools/ui/currency_window.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "workspace/main_window_view.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/starters.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }
QString caption(const char* code) { return biz::FieldCaption(testsupport::session().data(), code); }

class Settlement : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(10);
        if (HasFatalFailure()) return;
    }

    // The next, empty document of the kind given up, back at the function panel.
    void leave(const QString& kind) {
        app->answerNextMessage(platform::vbYes);
        app->clickToolStrip(u("退出<<") + kind + u(">>"));
        app->forgetMessages();
    }
    // The dialog is no modal window: its picture is taken of itself.
    void shoot(QWidget* window, const QString& step) {
        app->screenshot(step);
        if (!app->screenshotFolder().isEmpty()) window->grab().save(app->screenshotFolder() + u("/dialog-") + step + u(".png"));
    }
    biz::accounts::SettlementDialog* dialog() { return biz::settlementDesk(testsupport::session()).probe().dialog(); }
};

}  // namespace

TEST_F(Settlement, APartialPaymentSettlesTheVouchersRowsInOrder) {
    app->writeBehindTheProgram(u("Insert Into Zhang4Ben3 ([Index],Name) Values('1001','现金')"));
    app->writeBehindTheProgram(u("Insert Into Zhang4Ben3 ([Index],Name) Values('1002','银行存款')"));
    app->pressFunction(u("购进"));
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.25")}, {u("进价"), u("4")}, {u("购进数量"), u("30")}},
         {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("税率"), u("0.2")}, {u("进价"), u("1")}, {u("购进数量"), u("20")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    confirm(u("voucher posted"));
    leave(u("购进制单"));
    app->pressFunction(u("柜台零售"));
    ASSERT_NO_FATAL_FAILURE(addLines({{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("销售数量"), u("2")}}}));
    ASSERT_NO_FATAL_FAILURE(submit({{u("实收金额"), u("40")}}));
    confirm(u("sale posted"));

    leave(u("柜台零售"));
    app->pressFunction(u("结算"));
    app->screenshot(u("settlement started"));
    // The sale is listed settled at once and booked; the voucher's two lines are open.
    EXPECT_EQ(app->query(u("Select T47, T118, T119, VisibleS From Jie2Suan4_Menu Order By NoS")),
              (QList<QStringList>{{u("JHD00000001"), u("-150"), u("0"), u("0")},
                                  {u("JHD00000001"), u("-24"), u("0"), u("0")},
                                  {u("LSD00000001"), u("30"), u("30"), u("1")}}));
    EXPECT_EQ(app->query(u("Select T144, T146, T147, T149, T150 From Zhang4Bu2_All Where T148 = '柜台零售'")),
              (QList<QStringList>{{u("1"), u("30"), u("0"), u("30"), u("现金")}}));

    // Before a listing there is nothing to settle.
    app->openBarTab(u("结算操作"));
    EXPECT_EQ(app->barMessage(), u("没有可进行结算的单据，请进行查询。"));
    EXPECT_EQ(dialog(), nullptr);

    // The trader condition as the bar's search row holds it once typed (the row's editor comes with
    // the property layout that the settlement starter makes).
    testsupport::session().workspace().propertyBar().values().setValue(caption("T24"), u("K01"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("voucher listed"));
    EXPECT_EQ(app->lineGridRows().size(), 2);

    app->openBarTab(u("结算操作"));
    biz::accounts::SettlementDialog* window = dialog();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QTreeWidget* list = window->probe().documentList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // In list order (by amount): -150, then -24.
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    window->model().recomputeTotals();
    EXPECT_EQ(window->probe().box(u("T118"))->text(), u("-174"));
    // The currency button shows the currency window; a currency added there at 8 人民币 and
    // double-clicked shows the totals in it, and 人民币 taken back shows them as before.
    auto pickCurrency = [&](const QString& name, const QString& newRate) {
        app->whenNextModalShows([&](QWidget& shown) {
            auto* currencies = qobject_cast<biz::tools::CurrencyWindow*>(&shown);
            ASSERT_NE(currencies, nullptr);
            shown.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &shown; }, 5000));
            if (!newRate.isEmpty()) {
                app->answerNextInput(name);
                QTest::mouseClick(currencies->probe().commands[0], Qt::LeftButton);
                app->answerNextInput(newRate);
                QTest::mouseClick(currencies->probe().commands[1], Qt::LeftButton);
                app->screenshot(u("currency added"));
            }
            // The currency is clicked, then double-clicked: the click leaves the items standing.
            const QList<QTreeWidgetItem*> items = currencies->probe().currencies->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            QTreeWidget* view = currencies->probe().currencies;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(items[0]).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(items[0]).center());
        });
        QTest::mouseClick(window->findChild<QPushButton*>(u("currencyButton")), Qt::LeftButton);
    };
    pickCurrency(u("美元"), u("8"));
    EXPECT_EQ(window->model().currency(), u("美元"));
    EXPECT_EQ(window->findChild<QPushButton*>(u("currencyButton"))->text(), u("美元"));
    EXPECT_EQ(window->probe().box(u("T118"))->text(), u("-21.75"));
    shoot(window, u("totals in dollars"));
    pickCurrency(u("人民币"), QString());
    EXPECT_EQ(window->model().currency(), u("人民币"));
    EXPECT_EQ(window->probe().box(u("T118"))->text(), u("-174"));
    // 打印 before any 结算 says there is nothing to print.
    app->forgetMessages();
    QTest::mouseClick(window->probe().button(1), Qt::LeftButton);
    EXPECT_EQ(app->messages(), QStringList{biz::accounts::kNothingToPrint});
    window->probe().amountBox()->setText(u("-160"));
    window->model().setPaymentText(u("-160"));
    window->model().leaveAmount();
    window->probe().summaryCombo()->setCurrentText(u("货款"));
    // The method of payment is picked from the chart of accounts: a click into its box shows the
    // tree, a double click on an account fills both boxes and hides the tree again.
    app->clickInto(window->probe().box(u("T126")));
    app->screenshot(u("account tree for the method"));
    ASSERT_TRUE(testsupport::session().masters().treePane()->isVisible());
    app->doubleClickTreeNode(u("1002: 银行存款"));
    EXPECT_EQ(window->probe().box(u("T126"))->text(), u("1002"));
    EXPECT_EQ(window->probe().box(u("T127"))->text(), u("银行存款"));
    EXPECT_EQ(window->probe().summaryCombo()->currentText(), u("货款"));
    EXPECT_FALSE(testsupport::session().masters().treePane()->isVisible());
    shoot(window, u("payment typed"));
    app->forgetMessages();
    // What the firm owes stands negative: -160 falls short of the -174 due, and the user is asked,
    // as for a customer's due, before the payment is spread.
    app->answerNextMessage(platform::vbOK);
    QTest::mouseClick(window->probe().button(0), Qt::LeftButton);
    shoot(window, u("settled"));
    EXPECT_EQ(app->messages(), (QStringList{biz::accounts::shortfallQuestion(), u("结算完毕。")}));
    EXPECT_EQ(list->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_EQ(list->topLevelItem(1)->foreground(1).color(), QColor(Qt::black));
    EXPECT_EQ(app->query(u("Select T118, T119, T121, VisibleS From Jie2Suan4_Menu Where T47 = 'JHD00000001' Order By T118")),
              (QList<QStringList>{{u("-150"), u("-150"), u("是"), u("1")}, {u("-24"), u("-10"), u("否"), u("0")}}));
    EXPECT_EQ(app->query(u("Select T117, T120, T121, T124 From Jie2Suan4_All Order By NoS")),
              (QList<QStringList>{{u("JSD00000001"), u("-150"), u("是"), u("货款")}, {u("JSD00000001"), u("-10"), u("否"), u("货款")}}));
    // The book of the voucher's kind, made by the settlement, balanced entry by entry.
    EXPECT_EQ(app->query(u("Select T144, T147, T149 From Zhang4Bu2_All Where T148 = '购进制单' Order By T144")),
              (QList<QStringList>{{u("1"), u("-150"), u("150")}, {u("2"), u("-10"), u("160")}}));
    EXPECT_EQ(window->probe().box(u("T118"))->text(), u("-24"));
    EXPECT_EQ(window->probe().amountBox()->text(), QString());
    app->forgetMessages();
    QTest::mouseClick(window->probe().button(1), Qt::LeftButton);
    EXPECT_TRUE(app->messages().isEmpty());
    QTest::mouseClick(window->probe().button(2), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog(), nullptr);
}

// A supplier's purchase and the return of part of it, both posted through their windows, are
// settled in one posting: the dialog lists the voucher's two lines and the return, 结清 offers what
// the three leave open together, and "结算" settles every one of them, the return too. Each is
// booked in the book of its kind with its own amount, and the journal marks them settled.
TEST_F(Settlement, ASuppliersPurchaseWithAReturnIsSettledInOnePosting) {
    app->writeBehindTheProgram(u("Insert Into Zhang4Ben3 ([Index],Name) Values('1002','银行存款')"));
    app->pressFunction(u("购进"));
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.17")}, {u("进价"), u("4")}, {u("购进数量"), u("20")}},
         {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("税率"), u("0.17")}, {u("进价"), u("1")}, {u("购进数量"), u("24")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    confirm(u("purchase posted"));
    leave(u("购进制单"));

    // 10 of the 24 G002 go back to the supplier: the voucher's second line, chosen in the line
    // grid and edited.
    app->pressFunction(u("购进退出"));
    app->typeIntoBar(u("购进单据编号"), u("JHD00000001"));
    ASSERT_EQ(app->lineGridRows().size(), 2);
    app->clickLineGridRow(1);
    app->chooseBarMode(u("编辑"));
    ASSERT_EQ(app->barValue(u("商品编号")), u("G002"));
    app->typeIntoBar(u("退出数量"), u("10"));
    app->pressBarButton(u("加入"));
    ASSERT_NO_FATAL_FAILURE(submit({}));
    const QString returned = currentNumber();
    confirm(u("return posted"));
    leave(u("购进退出"));

    app->pressFunction(u("结算"));
    app->pressBarButton(u("查询"));
    app->openBarTab(u("结算操作"));
    ASSERT_TRUE(app->settlementDialogShown());
    const QStringList columns = app->settlementColumns();
    const int number = int(columns.indexOf(caption("T47")));
    const int due = int(columns.indexOf(caption("T118")));
    const int settled = int(columns.indexOf(caption("T119")));
    const int mark = int(columns.indexOf(caption("T121")));
    ASSERT_TRUE(number >= 0 && due >= 0 && settled >= 0 && mark >= 0) << columns.join('|').toStdString();
    // By amount: the voucher's lines (what the firm owes stands negative), then the return.
    const QList<QStringList> listed = app->settlementRows();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ((QStringList{listed[0][number], listed[1][number], listed[2][number]}),
              (QStringList{u("JHD00000001"), u("JHD00000001"), returned}));
    EXPECT_EQ((QStringList{listed[0][due], listed[1][due], listed[2][due]}), (QStringList{u("-93.6"), u("-28.08"), u("11.7")}));
    for (int row = 0; row < 3; ++row) app->toggleSettlementRow(row);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(app->settlementRowState(row), u("ticked"));
    app->pressSettlementButton(u("结清"));
    EXPECT_EQ(app->settlementBox(caption("T118")), u("-109.98"));
    EXPECT_EQ(app->settlementBox(caption("T120")), u("-109.98"));
    app->typeIntoSettlementBox(caption("T124"), u("货款"));
    app->clickSettlementBox(u("结算方式编号"));
    app->doubleClickTreeNode(u("1002: 银行存款"));
    EXPECT_EQ(app->settlementBox(u("结算方式名称")), u("银行存款"));
    app->screenshot(u("settled in full offered"));
    app->forgetMessages();
    app->pressSettlementButton(u("结算"));
    app->screenshot(u("settled"));

    // One posting: nothing asked, nothing left over, every row settled and shown so.
    EXPECT_EQ(app->messages(), QStringList{u("结算完毕。")});
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(app->settlementRowState(row), u("red")) << row;
        EXPECT_EQ(app->settlementRows()[row][mark], u("是")) << row;
        EXPECT_EQ(app->settlementRows()[row][settled], listed[row][due]) << row;
    }
    EXPECT_EQ(app->settlementBox(caption("T118")), u("0"));
    EXPECT_EQ(app->query(u("Select T47, T118, T119, T121, VisibleS From Jie2Suan4_Menu Where T118 <> 0 Order By T118")),
              (QList<QStringList>{{u("JHD00000001"), u("-93.6"), u("-93.6"), u("是"), u("1")},
                                  {u("JHD00000001"), u("-28.08"), u("-28.08"), u("是"), u("1")},
                                  {returned, u("11.7"), u("11.7"), u("是"), u("1")}}));
    EXPECT_EQ(app->query(u("Select T117, T120, T121, T124, T126, T127 From Jie2Suan4_All Order By NoS")),
              (QList<QStringList>{{u("JSD00000001"), u("-93.6"), u("是"), u("货款"), u("1002"), u("银行存款")},
                                  {u("JSD00000001"), u("-28.08"), u("是"), u("货款"), u("1002"), u("银行存款")},
                                  {u("JSD00000001"), u("11.7"), u("是"), u("货款"), u("1002"), u("银行存款")}}));
    // The voucher's book takes what was paid on its lines, on the credit side where a purchase
    // stands; the return's book what the return took off, on its debit side. Each balanced.
    EXPECT_EQ(app->query(u("Select T144, T146, T147, T149, T150, T155, T156 From Zhang4Bu2_All Where T148 = '购进制单' Order By T144")),
              (QList<QStringList>{{u("1"), u("0"), u("-93.6"), u("93.6"), u("银行存款"), u("1002"), u("JHD00000001")},
                                  {u("2"), u("0"), u("-28.08"), u("121.68"), u("银行存款"), u("1002"), u("JHD00000001")}}));
    EXPECT_EQ(app->query(u("Select T144, T146, T147, T149, T156 From Zhang4Bu2_All Where T148 = '购进退出' Order By T144")),
              (QList<QStringList>{{u("1"), u("11.7"), u("0"), u("11.7"), returned}}));
    app->pressSettlementButton(u("退出"));
    EXPECT_FALSE(app->settlementDialogShown());
}
