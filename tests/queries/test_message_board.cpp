/*
 * Follows board messages from the send box into the BBS table and from the table onto the pane.
 * Posting trims and checks both texts, stores a row and reports whether it did; polling fetches
 * the rows numbered above the last one seen and puts them on top of the board. The pane keeps that
 * last number between polls, so a failed poll leaves it alone and the next tick asks for the same
 * rows. Database errors are injected into the next statement, and a second connection plays
 * another station.
 */
#include "dao/testing/statement_faults.h"
#include "data/data_session.h"
#include "queries/message_board.h"

#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/queries/display_pane_fixture.h"
#include "tests/support/database_fixture.h"
#include "tests/support/input_events.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <utility>

using biz::BoardPoll;
using biz::PollBoard;
using biz::PostBoardMessage;

namespace {

class MessageBoardTest : public DisplayPaneTest {
protected:
    // A second connection to the business database, as another station has.
    std::shared_ptr<dao::Database> otherStation() {
        // The two false arguments open the file shared and writable, as needed beside the
        // session's own connection; the password goes in the connect string.
        return dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false,
                                           QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    }

    // Rows come in the order of their numbers, so the oldest message is first, the reverse of what
    // the board shows.
    QList<QStringList> board() {
        return queryRows(shelltest::dataDb(), QStringLiteral("Select NoS, NameS, TextS From BBS Order By NoS"));
    }

    // Chooses the BBS tab; choosing stores the tab, which needs no message.
    biz::DisplayPane& boardPane() {
        biz::DisplayPane& p = makePane();
        p.selectTab(2);
        return p;
    }
};

TEST_F(MessageBoardTest, PostingStoresTrimmedTextsAndRefusesBlankOnes) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;  // nullptr: posted
    };
    const Case cases[] = {
        {"   ", "盘点", "名称不能为空！"},
        {"", "盘点", "名称不能为空！"},
        {"张三", "  ", "内容不能为空！"},
        {"  张三 ", "  今天下午盘点  ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        const bool posted = PostBoardMessage(testsupport::session().data(), QString::fromUtf8(c.name),
                                             QString::fromUtf8(c.text));
        // A refusal is reported twice, by the return value and by a single message that names the
        // empty field.
        EXPECT_EQ(posted, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("BBS"));
        } else {
            EXPECT_TRUE(ui().messages().isEmpty());
        }
    }
    // Four attempts leave one row: the three refused ones stored nothing, and the last was stored
    // without its outer blanks.
    const QList<QStringList> rows = board();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QStringLiteral("张三"));
    EXPECT_EQ(rows[0][2], QStringLiteral("今天下午盘点"));
}

TEST_F(MessageBoardTest, SendButtonAndEnterPostAndKeepTheSender) {
    biz::DisplayPane& p = boardPane();
    p.probe().sender->setText(QStringLiteral("李四"));
    p.probe().message->setText(QStringLiteral("第一条"));
    p.probe().send->click();
    // The sender stays for the next message while the text box is emptied.
    EXPECT_EQ(p.probe().sender->text(), QStringLiteral("李四"));
    EXPECT_TRUE(p.probe().message->text().isEmpty());
    p.probe().message->setText(QStringLiteral("第二条"));
    // Return in the message box must post just as the button does, so the key is sent to that box.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(p.probe().message, &enter);
    EXPECT_TRUE(p.probe().message->text().isEmpty());
    const QList<QStringList> rows = board();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][2], QStringLiteral("第二条"));

    // A refused post keeps what was typed.
    p.probe().sender->setText(QStringLiteral("  "));
    p.probe().message->setText(QStringLiteral("第三条"));
    p.Command1_Click();
    EXPECT_EQ(p.probe().message->text(), QStringLiteral("第三条"));
    EXPECT_EQ(board().size(), 2);
}

TEST_F(MessageBoardTest, TheSenderBoxTakesNoMoreThanTheNameFieldHolds) {
    biz::DisplayPane& p = boardPane();
    // Sixty characters are typed as key presses and the box stops at 50, the size of the NameS
    // field, so a long name is cut while typing and does not fail on posting.
    for (int i = 0; i < 60; ++i) testsupport::sendKey(p.probe().sender, 0, Qt::NoModifier, QStringLiteral("名"));
    EXPECT_EQ(p.probe().sender->text(), QString(50, QChar(u'名')));
    p.probe().message->setText(QStringLiteral("长名字的留言"));
    p.probe().send->click();
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
    const QList<QStringList> rows = board();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QString(50, QChar(u'名')));
}

TEST_F(MessageBoardTest, PostingRetriesBusyDatabaseAndMakesAMissingTable) {
    // Only one statement fails. Error 3008 leads to a message and a new attempt, which succeeds,
    // so the call returns true with exactly one row stored.
    dao::testing::failNextStatement(testsupport::session().dao(), 3008);
    EXPECT_TRUE(PostBoardMessage(testsupport::session().data(), QStringLiteral("王五"), QStringLiteral("忙时也能发")));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("数据库被占用，稍候请按确定重新尝试。"));
    EXPECT_EQ(board().size(), 1);

    ui().clear();
    // Without the table the post has to create it and then store its row, with no message to the
    // user.
    shelltest::dataDb().TableDefs().Delete(QStringLiteral("BBS"));
    EXPECT_TRUE(PostBoardMessage(testsupport::session().data(), QStringLiteral("王五"), QStringLiteral("新表")));
    EXPECT_TRUE(ui().messages().isEmpty());
    const dao::TableDef def = shelltest::dataDb().TableDefs().Item(QStringLiteral("BBS"));
    ASSERT_EQ(def.Fields().size(), 3u);
    // Attributes is a set of bits, so the one for automatic numbering is masked out before it is
    // compared.
    EXPECT_EQ(def.Field(QStringLiteral("NoS")).Attributes & dao::dbAutoIncrField, dao::dbAutoIncrField);
    EXPECT_EQ(def.Field(QStringLiteral("NameS")).Size, 50);
    EXPECT_EQ(def.Field(QStringLiteral("TextS")).Type, dao::dbMemo);
    EXPECT_EQ(board().size(), 1);
}

TEST_F(MessageBoardTest, PostingGivesUpOnOtherErrorsWithItsTag) {
    biz::DisplayPane& p = boardPane();
    p.probe().sender->setText(QStringLiteral("赵六"));
    p.probe().message->setText(QStringLiteral("发不出去"));
    // Unlike 3008, this error is not tried again: one message appears, nothing is stored and the
    // typed text stays in its box.
    dao::testing::failNextStatement(testsupport::session().dao(), 3051);
    p.Command1_Click();
    ASSERT_EQ(ui().messages().size(), 1);
    // The first line holds the tag of the place that failed and the error number.
    EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), QStringLiteral("form4.command1_chick   3051"));
    EXPECT_FALSE(ui().ended());
    EXPECT_EQ(p.probe().message->text(), QStringLiteral("发不出去"));
    EXPECT_TRUE(board().isEmpty());
}

TEST_F(MessageBoardTest, PollShowsWhatAnotherStationPostedNewestFirstAndBeepsOnce) {
    biz::DisplayPane& p = boardPane();
    // Text already on the board shows where new lines go, and the number 0 makes the next poll
    // fetch every row.
    p.probe().board->setPlainText(QStringLiteral("旧消息   早先的"));
    p.probe().newestMessage() = QStringLiteral("0");
    {
        auto other = otherStation();
        for (const char* text : {"五", "六", "七"})
            other->Execute(QStringLiteral("Insert Into BBS(NameS, TextS) Values('站二', '%1')").arg(QString::fromUtf8(text)));
        other->Close();
    }
    const QList<QStringList> rows = board();
    ASSERT_EQ(rows.size(), 3);

    p.Timer2_Timer();
    EXPECT_EQ(lines(p.probe().board->toPlainText()),
              (QStringList{QStringLiteral("站二   七"), QStringLiteral("站二   六"), QStringLiteral("站二   五"),
                           QStringLiteral("旧消息   早先的")}));
    // The highest number fetched is kept, here that of the third row, and the next poll starts
    // above it.
    EXPECT_EQ(p.probe().newestMessage(), rows[2][0]);
    // Three messages arriving in one poll give one beep, not three.
    EXPECT_EQ(ui().beeps(), 1);

    // Nothing new: nothing changes, no beep.
    p.Timer2_Timer();
    EXPECT_EQ(lines(p.probe().board->toPlainText()).size(), 4);
    EXPECT_EQ(ui().beeps(), 1);

    // 刷新 empties the board; the next poll shows the whole board again, newest first.
    p.BBSRefresh_Click();
    EXPECT_TRUE(p.probe().board->toPlainText().isEmpty());
    EXPECT_EQ(p.probe().newestMessage(), QStringLiteral("0"));
    p.Timer2_Timer();
    // The older line typed in at the start is gone, as it was never a row of the table.
    EXPECT_EQ(lines(p.probe().board->toPlainText()),
              (QStringList{QStringLiteral("站二   七"), QStringLiteral("站二   六"), QStringLiteral("站二   五")}));
    EXPECT_EQ(ui().beeps(), 2);
}

TEST_F(MessageBoardTest, PollRunsOnlyWhileTheBoardTabAndFrameAreVisible) {
    biz::DisplayPane& p = makePane();
    shelltest::dataDb().Execute(QStringLiteral("Insert Into BBS(NameS, TextS) Values('甲', '乙')"));
    p.selectTab(1);
    p.Timer2_Timer();
    // The last number moves only when a poll has found rows, so a 0 with a message waiting means
    // that no poll was made.
    EXPECT_EQ(p.probe().newestMessage(), QStringLiteral("0"));

    p.selectTab(2);
    p.probe().homeTabs->hide();
    p.Timer2_Timer();
    EXPECT_EQ(p.probe().newestMessage(), QStringLiteral("0"));

    // The pane itself off screen (its dock hidden) still polls: the frame is still visible in it.
    p.probe().homeTabs->show();
    p.hide();
    p.Timer2_Timer();
    EXPECT_NE(p.probe().newestMessage(), QStringLiteral("0"));
    EXPECT_EQ(lines(p.probe().board->toPlainText()), QStringList{QStringLiteral("甲   乙")});
}

TEST_F(MessageBoardTest, PollNumbersAboveTheIntegerRangeAndMakesAMissingTable) {
    // The number is given explicitly, and the automatic numbering goes on from it, so the next row
    // gets 40001.
    shelltest::dataDb().Execute(QStringLiteral("Insert Into BBS(NoS, NameS, TextS) Values(40000, '甲', '大号')"));
    shelltest::dataDb().Execute(QStringLiteral("Insert Into BBS(NameS, TextS) Values('乙', '更大')"));
    // 32767 is the largest 16-bit integer. Both rows lie above it, so numbers have to be kept in a
    // wider type from the query to the result.
    BoardPoll poll = PollBoard(testsupport::session().data(), 32767);
    EXPECT_TRUE(poll.ok);
    EXPECT_EQ(poll.count, 2);
    EXPECT_EQ(poll.lastNumber, 40001);
    EXPECT_EQ(poll.lines, QStringLiteral("乙   更大\r\n甲   大号\r\n"));
    // The limit itself is left out: above 40000 there is only row 40001.
    EXPECT_EQ(PollBoard(testsupport::session().data(), 40000).count, 1);

    shelltest::dataDb().TableDefs().Delete(QStringLiteral("BBS"));
    // The missing table is created by the poll, which counts as a success with no rows and shows
    // no message.
    poll = PollBoard(testsupport::session().data(), 0);
    EXPECT_TRUE(poll.ok);
    EXPECT_EQ(poll.count, 0);
    EXPECT_TRUE(shelltest::dataDb().TableDefs().Exists(QStringLiteral("BBS")));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(MessageBoardTest, PollErrorShowsItsTagAndTheNextTickTriesAgain) {
    biz::DisplayPane& p = boardPane();
    shelltest::dataDb().Execute(QStringLiteral("Insert Into BBS(NameS, TextS) Values('甲', '乙')"));
    dao::testing::failNextStatement(testsupport::session().dao(), 3043);
    p.Timer2_Timer();
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), QStringLiteral("form4.timer2.timer    3043"));
    EXPECT_FALSE(ui().ended());
    // The number has not moved, so the waiting message is not lost and the next tick shows it.
    EXPECT_EQ(p.probe().newestMessage(), QStringLiteral("0"));
    p.Timer2_Timer();
    EXPECT_EQ(lines(p.probe().board->toPlainText()), QStringList{QStringLiteral("甲   乙")});
}

TEST_F(MessageBoardTest, ATickWhileThePollsMessageIsUpDoesNotPollAgain) {
    biz::DisplayPane& p = boardPane();
    shelltest::dataDb().Execute(QStringLiteral("Insert Into BBS(NameS, TextS) Values('甲', '乙')"));
    // The message box of a failed poll lets the timer tick again behind it.
    struct TickBehindTheMessage : platform::ScriptedServices {
        std::function<void()> tick;
        int msgBox(const QString& prompt, int buttons, const QString& title) override {
            // The tick is taken out before it runs, so a message box opened from inside it would
            // not start another one.
            if (auto t = std::exchange(tick, nullptr)) t();
            return ScriptedServices::msgBox(prompt, buttons, title);
        }
    } services;
    services.tick = [&] { p.Timer2_Timer(); };
    // From here on messages go to the local object and not to ui(), so the checks read services.
    testsupport::session().platform().setServices(&services);
    dao::testing::failNextStatement(testsupport::session().dao(), 3043);
    p.Timer2_Timer();
    // The usual services are put back before the local object goes out of scope; the session would
    // otherwise be left with a dangling pointer.
    testsupport::session().platform().setServices(&ui());
    // Only the first poll ran: one message, and the tick behind it read nothing.
    EXPECT_EQ(testsupport::firstLines(services.messageTexts()), QStringList{QStringLiteral("form4.timer2.timer    3043")});
    EXPECT_TRUE(p.probe().board->toPlainText().isEmpty());
    EXPECT_EQ(p.probe().newestMessage(), QStringLiteral("0"));
    // Once the message is closed the next tick polls as usual.
    p.Timer2_Timer();
    EXPECT_EQ(lines(p.probe().board->toPlainText()), QStringList{QStringLiteral("甲   乙")});
}

}  // namespace
