/*
 * Checks the hook that ties a pane to its dock, and the typing of text as key events. A reader
 * event sent to a hooked pane is handled by the pane and then signalled by the reader key source
 * of the session's documents. The same hook lets a mouse drag on the pane's free area move its
 * floating dock. The typing tests cover first the mapping from a character to a key, then the
 * events that reach the focused control.
 */
#include "app/ui/pane_hook.h"
#include "tests/support/fresh_session.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A pane that notes the order in which it and the reader see a reader message.
class NotingPane : public QWidget {
public:
    // Borrowed from the test, and set before a reader event is sent, since event() writes through
    // it unchecked.
    QStringList* seen = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() == biz::ReaderKeyEvent::eventType()) *seen << QStringLiteral("pane");
        return QWidget::event(e);
    }
};

}  // namespace

TEST(PaneHook, ReaderMessagesReachTheReaderAfterThePane) {
    QMainWindow window;
    auto* dock = new QDockWidget(&window);
    auto* pane = new NotingPane;
    QStringList seen;
    pane->seen = &seen;
    dock->setWidget(pane);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto* other = new NotingPane;
    QStringList otherSeen;
    other->seen = &otherSeen;
    auto* otherDock = new QDockWidget(&window);
    otherDock->setWidget(other);

    biz::InstallDockedWindowProc(testsupport::session().documents(), pane, dock);
    biz::InstallDockedWindowProc(testsupport::session().documents(), other, otherDock);
    // Were the hook installed twice, "reader" would appear twice in the list checked below.
    biz::InstallDockedWindowProc(testsupport::session().documents(), pane, dock);  // a second install keeps one
    QList<std::pair<qint32, qint32>> keys;
    // The source belongs to the session and the lambda holds references to local lists, so the
    // connection is cut by hand before they go out of scope.
    auto connection = QObject::connect(&biz::readerKeySource(testsupport::session().documents()), &biz::ReaderKeySource::OnReaderKey,
                                       [&](qint32 key, qint32 count) {
                                           seen << QStringLiteral("reader");
                                           keys.append({key, count});
                                       });
    biz::ReaderKeyEvent message(0x41, 3);
    QApplication::sendEvent(pane, &message);
    EXPECT_EQ(seen, (QStringList{"pane", "reader"}));
    EXPECT_EQ(keys, (QList<std::pair<qint32, qint32>>{{0x41, 3}}));

    // Taking the hook off one pane leaves the other one's forwarding as it was.
    biz::RemoveDockedWindowProc(pane);
    biz::RemoveDockedWindowProc(pane);  // a pane without the hook is left alone
    EXPECT_FALSE(biz::HasDockedWindowProc(pane));
    EXPECT_TRUE(biz::HasDockedWindowProc(other));
    seen.clear();
    QApplication::sendEvent(pane, &message);
    // Checked before the next event is sent, because the lambda notes "reader" in this list
    // whichever pane the message came through.
    EXPECT_EQ(seen, QStringList{"pane"});
    biz::ReaderKeyEvent second(0x0D, 1);
    QApplication::sendEvent(other, &second);
    // If the other pane had lost its hook, the last entry would still be {0x41, 3}.
    EXPECT_EQ(keys.last(), (std::pair<qint32, qint32>{0x0D, 1}));
    QObject::disconnect(connection);
}

TEST(PaneHook, DraggingTheFreeAreaMovesAFloatingPaneButNotAControl) {
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("pane"), &window);
    dock->setTitleBarWidget(new QLabel(QStringLiteral("title")));
    auto* pane = new QWidget;
    pane->setMinimumSize(200, 150);
    auto* button = new QPushButton(QStringLiteral("button"), pane);
    button->setGeometry(100, 100, 80, 30);
    dock->setWidget(pane);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    biz::InstallDockedWindowProc(testsupport::session().documents(), pane, dock);
    window.show();
    dock->setFloating(true);
    dock->move(300, 200);
    QApplication::processEvents();

    // Plays a press, four moves and a release on target; from is in the target's coordinates and
    // by is the whole distance. For (60, 40) the moves lie at (15, 10), (30, 20), (45, 30) and
    // (60, 40) from the start.
    auto drag = [&](QWidget* target, QPoint from, QPoint by) {
        const QPoint global = target->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        for (int step = 1; step <= 4; ++step) {
            const QPoint g = global + by * step / 4;
            // The local position is worked out afresh at each step, since the target itself may
            // have moved with its dock.
            QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFromGlobal(g)), QPointF(g), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            // sendEvent goes straight to the widget it is given and ignores a mouse grab, so the
            // grabbing widget is looked up here.
            QApplication::sendEvent(QWidget::mouseGrabber() ? QWidget::mouseGrabber() : target, &move);
        }
        const QPoint end = global + by;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(target->mapFromGlobal(end)), QPointF(end),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(QWidget::mouseGrabber() ? QWidget::mouseGrabber() : target, &release);
        QApplication::processEvents();
    };

    const QPoint before = dock->pos();
    // The point (20, 20) is clear of the button, which starts at (100, 100).
    drag(pane, QPoint(20, 20), QPoint(60, 40));
    EXPECT_EQ(dock->pos() - before, QPoint(60, 40));

    const QPoint still = dock->pos();
    drag(button, QPoint(10, 10), QPoint(60, 40));
    EXPECT_EQ(dock->pos(), still) << "a control answers its own presses";
}

TEST(PaneHook, KeysForCharactersAreTheBareKeys) {
    // Each case pairs a string with the key and text expected for it: "!" gives the key 1 with the
    // text "1", not a shifted key.
    struct Case {
        QString ch;
        QList<biz::TypedKey> keys;
    } cases[] = {
        {"", {}},
        {"a", {{Qt::Key_A, "a"}}},
        {"A", {{Qt::Key_A, "a"}}},  // no Shift is pressed
        {"Zebra", {{Qt::Key_Z, "z"}}},  // the first character only
        {"7", {{Qt::Key_7, "7"}}},
        {"!", {{Qt::Key_1, "1"}}},
        {"?", {{Qt::Key_Slash, "/"}}},
        {"-", {{Qt::Key_Minus, "-"}}},
        {" ", {{Qt::Key_Space, " "}}},
        {"\r", {{Qt::Key_Return, "\r"}}},
        {"货", {{0, "货"}}},  // beyond the keyboard: sent as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch.toStdString());
        EXPECT_EQ(biz::keysForCharacter(c.ch), c.keys);
    }
}

TEST(PaneHook, TypeTextTypesIntoTheFocusedControl) {
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
    // The typed text goes to the focused control, so without focus there is nothing to check.
    if (QApplication::focusObject() != &edit) GTEST_SKIP() << "no keyboard focus on this platform";
    QStringList pressed;
    struct Recorder : QObject {
        QStringList* log;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) *log << QStringLiteral("press ") + static_cast<QKeyEvent*>(e)->text();
            if (e->type() == QEvent::KeyRelease) *log << QStringLiteral("release ") + static_cast<QKeyEvent*>(e)->text();
            // Lets the event go on to the edit, whose text is checked as well.
            return false;
        }
    } recorder;
    // Set before the filter is installed, as the pointer has no value until then.
    recorder.log = &pressed;
    edit.installEventFilter(&recorder);
    biz::TypeText(QString());
    EXPECT_TRUE(pressed.isEmpty());
    biz::TypeText(QStringLiteral("Ab1"));
    // Each character is pressed and released before the next one, and "A" arrives as "a" because
    // no Shift goes with it.
    EXPECT_EQ(pressed, (QStringList{"press a", "release a", "press b", "release b", "press 1", "release 1"}));
    EXPECT_EQ(edit.text(), QStringLiteral("ab1"));
    biz::StartKeyboardHook(testsupport::session().documents());
    biz::StopKeyboardHook(testsupport::session().documents());
    // Typing still works after the keyboard hook has been started and stopped, and a character
    // without a key of its own is added as text.
    biz::TypeText(QStringLiteral("货"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab1货"));
}
