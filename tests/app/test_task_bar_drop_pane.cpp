// A grid line dragged over the task bar of a fixture storage-place task: the item under the
// pointer highlighted, the drop on another place opening the number pad, which holds the mouse,
// takes its keys and ends with a right click, Enter or its closing, moving the goods once.

#include "documents/number_pad.h"
#include "documents/task_bar_drop.h"
#include "documents/ui/number_pad_window.h"
#include "tests/support/fresh_session.h"
#include "tests/app/panel_fixture.h"
#include "workspace/property_bar.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace biz;

namespace {

// Drives a real task bar pane with hand-made Qt drag and drop events and checks what reaches the
// database. SetUp gives place 1 five pieces of G001, leaves place 2 empty and opens place 1's
// lines in the session's line grid. A test then drops a grid line on an item, and the number pad
// this opens is read back from the session. The amount keyed into the pad becomes the quantity
// moved, which the tests read from the two Huo4Wei4 stock tables.
class TaskBarDropPaneTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        bar = std::make_unique<TaskBarPane>(testsupport::session());
        data(QStringLiteral("Insert Into Huo4Wei4(INDEX,T22) Values('1','一号库')"));
        data(QStringLiteral("Insert Into Huo4Wei4(INDEX,T22) Values('2','二号库')"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G001','螺丝钉')"));
        for (const char* t : {"Huo4Wei4_1", "Huo4Wei4_2"})
            data(QStringLiteral("Create Table %1 (T5 Char(50), T10 Char(50), T55 Double)").arg(QString::fromLatin1(t)));
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',5)"));
        setTask(kindName(TaskKindId::StoragePlaces), taskKind(TaskKindId::StoragePlaces).fixedKey);
        // Row 0 names the source place and row 1 the target. The target starts empty, so a name
        // found there later was put in by the drop.
        testsupport::session().workspace().propertyBar().values().setRows({PropertyRow{QStringLiteral("货位"), QStringLiteral("一号库"), {}},
                                        PropertyRow{QStringLiteral("目标货位"), QString(), {}}});
        // The drag itself carries no goods, so the open grid has to hold the G001 line before a
        // drop.
        testsupport::session().workspace().lineGridState().reopen(
            testsupport::session().data().businessConnectionString(), QStringLiteral("Select * From Huo4Wei4_1"));
        list().addItem(QStringLiteral("1"), QStringLiteral("一号库"));
        list().addItem(QStringLiteral("2"), QStringLiteral("二号库"));
        bar->show();
        // The tests aim at the centres of item rectangles, so the layout is forced now instead of
        // waiting for the event loop.
        list().doItemsLayout();
        // The format name alone marks the drag as a grid line; its data is empty.
        mime.setData(kGridLineMimeType, QByteArray());
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave its pad open, still holding the mouse.
        // It is closed before its state is replaced and the pane destroyed.
        if (NumberPadWindow* pad = NumberPadWindow::shown(testsupport::session().documents())) pad->close();
        testsupport::session().documents().numberPad() = NumberPad();
        bar.reset();
        PanelTest::TearDown();
    }

    TaskListView& list() { return *bar->probe().list; }
    QPoint centreOf(const QString& key) { return list().visualRect(list().findKey(key)).center(); }
    // Two pixels inside the bottom right corner, still in the viewport but clear of the two short
    // items at its start.
    QPoint besideTheItems() { return QPoint(list().viewport()->width() - 2, list().viewport()->height() - 2); }
    // The drag comes in over the list (the target of the moves and the drop that follow).
    void enter(const QPoint& at, const QMimeData& carried) {
        QDragEnterEvent e(at, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list().viewport(), &e);
    }
    void dragOver(const QPoint& at, const QMimeData& carried) {
        enter(at, carried);
        QDragMoveEvent e(at, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list().viewport(), &e);
    }
    // The line dropped at the point; the pad opens once the drop is over.
    NumberPadWindow* drop(const QPoint& at) {
        enter(at, mime);
        QDropEvent e(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list().viewport(), &e);
        // The pad is not opened inside the drop event, so pending events must run before it can be
        // found. The result is null if no pad came up.
        QCoreApplication::processEvents();
        return NumberPadWindow::shown(testsupport::session().documents());
    }
    QString stock(const char* table) {
        const QList<QStringList> rows = queryRows(dataDb(), QStringLiteral("Select T55 From %1 Where T5 = 'G001'").arg(QString::fromLatin1(table)));
        // The marker keeps a table without a G001 line apart from one whose quantity is blank or
        // zero.
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().first();
    }

    std::unique_ptr<TaskBarPane> bar;
    QMimeData mime;
};

}  // namespace

TEST_F(TaskBarDropPaneTest, TheItemUnderThePointerIsHighlighted) {
    dragOver(centreOf(QStringLiteral("2")), mime);
    EXPECT_EQ(list().dropHighlight(), list().findKey(QStringLiteral("2")));
    dragOver(centreOf(QStringLiteral("1")), mime);
    EXPECT_EQ(list().dropHighlight(), list().findKey(QStringLiteral("1")));
    dragOver(besideTheItems(), mime);
    // An invalid index means no highlight: leaving item 1 for empty space must clear it.
    EXPECT_EQ(list().dropHighlight(), QModelIndex());
    // Anything but a grid line is no drag the list takes.
    QMimeData text;
    text.setText(QStringLiteral("G001"));
    dragOver(centreOf(QStringLiteral("2")), text);
    EXPECT_EQ(list().dropHighlight(), QModelIndex());
}

TEST_F(TaskBarDropPaneTest, APadKeyedWithTheMouseMovesOnARightClick) {
    dragOver(centreOf(QStringLiteral("2")), mime);
    NumberPadWindow* pad = drop(centreOf(QStringLiteral("2")));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(list().dropHighlight(), QModelIndex());
    // Row 1 was empty in SetUp; the drop fills in the name of the place it landed on before any
    // quantity is keyed.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().valueAt(1), QStringLiteral("二号库"));
    EXPECT_EQ(pad->probe().prompt()->text(), kPadPrompt);
    EXPECT_EQ(pad->windowTitle(), kPadTitle);
    const Qt::WindowFlags flags = pad->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QWidget::mouseGrabber(), pad);
    // Each key shows its own pointer.
    EXPECT_EQ(pad->probe().key(8)->cursor().shape(), Qt::BitmapCursor);

    // The pad holds the mouse: a click reaches it wherever it lands, and acts on a key only.
    for (int key : {2, 0, 5}) QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, pad->probe().key(key)->geometry().center());
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
    // Keys 2, 0 and 5 give 2.5, so index 0 types the decimal point, and the click outside the pad
    // adds nothing.
    EXPECT_EQ(pad->probe().text()->text(), QStringLiteral("2.5"));
    // The right click lands on key 3 on purpose: it must end the pad without typing, or the
    // quantity would be 2.53.
    QTest::mouseClick(pad, Qt::RightButton, Qt::NoModifier, pad->probe().key(3)->geometry().center());

    EXPECT_EQ(NumberPadWindow::shown(testsupport::session().documents()), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Of the 5 pieces 2.5 move, so both places end with 2.5.
    EXPECT_EQ(stock("Huo4Wei4_1"), QStringLiteral("2.5"));
    EXPECT_EQ(stock("Huo4Wei4_2"), QStringLiteral("2.5"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3Yi2Ku4_All")), 0);
}

TEST_F(TaskBarDropPaneTest, EnterOrClosingEndsThePadOnce) {
    struct Case {
        const char* how;
        const char* moved;  // what 二号库 holds afterwards
    };
    // The cases share one database, so the totals add up: 3 after Enter, then 3 + 3 = 6 after
    // closing. If Enter and the closing it causes each moved the goods, the first case would
    // already show 6.
    const Case cases[] = {{"enter", "3"}, {"close", "6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        NumberPadWindow* pad = drop(centreOf(QStringLiteral("2")));
        ASSERT_NE(pad, nullptr);
        // The second pad must not start with the 3 keyed into the first.
        EXPECT_EQ(pad->probe().text()->text(), QString());
        QTest::keyClicks(pad->probe().text(), QStringLiteral("3"));
        if (QString::fromLatin1(c.how) == QStringLiteral("enter")) QTest::keyClick(pad->probe().text(), Qt::Key_Return);
        else pad->close();
        EXPECT_EQ(NumberPadWindow::shown(testsupport::session().documents()), nullptr);
        EXPECT_EQ(stock("Huo4Wei4_2"), QString::fromLatin1(c.moved));
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}
