// The account book dialog over its logic: a new book handed to the task bar, a change of the
// opening data of the current book rebalancing it, a refusal keeping the dialog open.

#include "accounts/ui/book_dialog.h"
#include "tests/accounts/accounts_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;

// Writes down the dialog's calls in one list, so a test can check their order as well as which
// were made.
class RecordingHost : public BookDialogHost {
public:
    void bookAdded(const QString& name) override { calls << "added " + name; }
    void showCurrentBook() override { calls << "show"; }
    QStringList calls;
};

class BookDialogTest : public accountstest::AccountsTest {
protected:
    RecordingHost host;
};

TEST_F(BookDialogTest, ANewBookIsAddedAndHandedToTheTaskBar) {
    // The dialog deletes itself after closing; the QPointer then turns null, where a plain pointer
    // would dangle.
    QPointer<BookDialog> dialog = new BookDialog(testsupport::session().data(), dataDb(), host, kNewBookMode, QString());
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), kNewBookMode);
    // A new book opens with a balance of 0 and a single blank as its side, not an empty text.
    EXPECT_EQ(dialog->probe().box(4)->text(), "0");
    EXPECT_EQ(dialog->probe().sideCombo()->currentText(), " ");
    // Only the name is filled in, so the check of the name passes and the handler is the first
    // thing refused.
    dialog->probe().box(0)->setText("银行");
    QTest::mouseClick(dialog->probe().okButton(), Qt::LeftButton);
    // The blanks the dialog opens with count as empty.
    EXPECT_EQ(ui().messages().last().text, "在加入新帐簿时发生以下错误：没有填入经办人。");
    // A refused book must not reach the task bar.
    EXPECT_TRUE(host.calls.isEmpty());
    dialog->probe().box(1)->setText("王五");
    dialog->probe().box(3)->setText("同意");
    dialog->probe().noteBox()->setPlainText("备");
    // The text after the number is dropped: 12.5 is stored.
    dialog->probe().box(4)->setText("12.5元");
    dialog->probe().sideCombo()->setCurrentText(credit);
    QTest::mouseClick(dialog->probe().okButton(), Qt::LeftButton);
    // A deferred deletion waits for the event loop, which does not run here, so its events are
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // The book is announced before it is shown.
    EXPECT_EQ(host.calls, (QStringList{"added 银行", "show"}));
    EXPECT_EQ(queryRows(dataDb(), "Select T148, T154, T86 From Zhang4Bu2"), (QList<QStringList>{{"银行", "12.5", credit}}));
}

TEST_F(BookDialogTest, TheOpeningDataOfTheCurrentBookChange) {
    insert("Zhang4Bu2", {{"T148", "银行"}, {"T151", "王五"}, {"T153", "同意"}, {"T96", "备"}, {"T154", 5.0}});
    // The entry carries the number 3 and no balance, so the numbering and balance checked at the
    // end can only come from the recomputation.
    insert("Zhang4Bu2_All", {{"T148", "银行"}, {"T144", 3}, {"T146", 1.0}});
    QPointer<BookDialog> dialog = new BookDialog(testsupport::session().data(), dataDb(), host, kChangeBookMode, "银行");
    // A change keeps the name: the box shows it but cannot be edited.
    EXPECT_FALSE(dialog->probe().box(0)->isEnabled());
    EXPECT_EQ(dialog->probe().box(0)->text(), "银行");
    EXPECT_EQ(dialog->probe().box(4)->text(), "5");
    dialog->probe().box(4)->setText("20");
    QTest::mouseClick(dialog->probe().okButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // No "added" here, as the book exists already.
    EXPECT_EQ(host.calls, QStringList{"show"});
    // The new opening balance 20 plus the debit of 1 gives 21, and the lone entry is renumbered
    // from 3 to 1.
    EXPECT_EQ(entries("银行"), (QList<QStringList>{{"1", "1", "0", "21"}}));
}

}  // namespace
