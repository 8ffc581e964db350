/*
 * Drives the program inside the test process much as a user would: it starts the program through
 * biz::Main, types and clicks into its windows, and reads back what they show. act() wraps the
 * steps on the main windows and inModal() those inside a dialog; between them they turn an ended
 * program into running_, ended_ and endedInModal_. Handlers queued beforehand are handed in turn
 * to the modal windows that ModalWatch sees. A step that goes wrong records a test failure and
 * returns, so the scenario runs on. Direct database work goes through withDatabasesOpen(), which
 * opens the databases itself when no program runs.
 */
#include "tests/e2e/program_driver.h"

#include "accounts/ui/settlement_dialog.h"
#include "app/ui/accounts_wiring.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/function_panel.h"
#include "app/ui/screen_capture_window.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_load.h"
#include "app/ui/splash_window.h"
#include "data/data_session.h"
#include "data/operation_log.h"
#include "app/startup.h"
#include "app/ui/program_start.h"
#include "tools/ui/server_console_window.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/program_settings.h"
#include "documents/field_check_dispatch.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/ui/property_bar_widgets.h"
#include "documents/ui/property_editors.h"
#include "documents/task_bar_drop.h"
#include "documents/ui/number_pad_window.h"
#include "platform/ui/datagrid.h"
#include <QChartView>
#include "platform/ui/flexgrid.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "printing/preview_pages.h"
#include "printing/spool.h"
#include "printing/spool_readers.h"
#include "printing/ui/print_preview_window.h"
#include "printing/ui/text_report_window.h"
#include "queries/command_file_poller.h"
#include "queries/ui/display_pane.h"
#include "platform/ui/datagrid.h"
#include "runtime/functions.h"
#include "documents/property_bar_neighbours.h"
#include "masters/ui/tree_pane.h"
#include "app/session.h"
#include "runtime/clock.h"
#include "runtime/functions.h"
#include "tests/printing/spool_fixture.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"
#include "tools/ui/options_dialog.h"
#include "workspace/line_grid_state.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_model.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QCheckBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>

namespace e2e {

namespace {

// The scenarios run on a desktop-sized screen, not on the offscreen platform's 800 x 800 default,
// where the panes of a document leave the function panel no room for its buttons. Set before
// the test program makes its application; a platform chosen by whoever runs it stays.
const bool kScreenChosen = [] {
    // This runs while the program's static objects are initialised, which is before main() can
    // construct the QApplication that reads the variable. The bool exists only to give the lambda
    // a place to run.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // The bare value "offscreen" is replaced as well as an unset one, because it would bring the
    // small default screen back. A value with more to it, such as "offscreen:configfile=other" or
    // "xcb", is kept.
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + BIZ_E2E_SCREEN_CONFIG);
    return true;
}();

// How long a step may take before the scenario gives up on it. The waits end as soon as their
// condition holds; the bound only keeps a broken scenario from hanging.
constexpr int kStepMs = 5000;

// Events that the last action posted (layouts, deferred deletes, zero timers) are delivered.
void deliverPosted() {
    // Delivering one event can post the next, as when a layout request leads to a resize, so a few
    // rounds are made instead of one. The count is fixed, so a timer that keeps re-arming itself
    // cannot hold the test here.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents() leaves a deferred delete alone when deleteLater() was called at the same
        // event loop level, so these are flushed by name. Without this line, windows closed by the
        // last action would linger and still be found by findChildren() or topLevelWidgets().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A caption as the user reads it: without the accelerator ("退出(&X)" -> "退出").
QString plainCaption(QString text) {
    // Also "(A&)", where the accelerator's mark stands after its letter.
    static const QRegularExpression accelerator(QStringLiteral("\\((&.|.&)\\)"));
    // The bracketed form has to go before the lone ampersands: once "(&O)" had become "(O)" the
    // pattern would no longer match it. For example "打开(&O)..." becomes "打开..." here, keeps that
    // text on the next line, and ends as "打开" when the three dots are cut.
    text.remove(accelerator);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    return text.trimmed();
}

// Keys typed into the widget that has them: printable ASCII as the keyboard sends it, any other
// character as an input method commits it.
void typeText(QWidget* w, const QString& text) {
    // The text is walked by UTF-16 unit, so a character outside the basic plane arrives as two key
    // events with half a pair each.
    for (const QChar c : text) {
        // Control characters fall outside this range too. A line break or tab in the text is
        // therefore sent as an unknown key carrying that character, not as Return or Tab; a step
        // that needs those keys sends them with keyClick() itself.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
}

// The user sees the middle of the widget: it is shown and neither cut off by its parents nor
// covered by its siblings.
bool seen(const QWidget* w) { return w->isVisible() && w->visibleRegion().contains(w->rect().center()); }

// A left click where the user can click: the point must show the widget itself, not a window
// or pane laid over it. False (and the scenario failed) when it is covered.
bool userClick(QWidget* w, QPoint at = QPoint(-1, -1)) {
    // A check box or option button takes a click on its mark or its caption, not on the empty
    // rest of its line.
    const bool marked = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
    // The point (-1, -1) stands for "no point given". A marked button is then clicked 8 pixels
    // from its left edge at half its height, so one that is 20 high takes the click at (8, 10);
    // other widgets take it at their centre.
    if (at == QPoint(-1, -1)) at = marked ? QPoint(8, w->height() / 2) : w->rect().center();
    QWidget* top = w->window();
    // childAt() returns the innermost child at the point, so the click counts as landing on the
    // widget when the hit is the widget or something inside it. A view's viewport with an editor
    // open over a cell still passes. A null hit, as for a point outside the window, refuses the
    // click.
    QWidget* hit = top->childAt(w->mapTo(top, at));
    if (!w->isVisible() || (hit != w && !w->isAncestorOf(hit))) {
        ADD_FAILURE() << "the user cannot click " << w->metaObject()->className() << " “"
                      << w->property("text").toString().toStdString() << "”: "
                      << (hit ? QStringLiteral("it is covered by ") + QString::fromUtf8(hit->metaObject()->className())
                              : QStringLiteral("it is not shown"))
                             .toStdString();
        return false;
    }
    // A click on a window that is not the active one makes it active first, as the window
    // manager does (the offscreen platform leaves the main window inactive after a dialog).
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget() && QApplication::activeWindow() != top) {
        // This is left out while a modal window or popup is up, since the activation then belongs
        // to that window. A timeout is recorded as a failure, but the click below is still sent.
        top->activateWindow();
        if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, kStepMs))
            ADD_FAILURE() << "the window clicked did not become the active window";
    }
    // The click is delivered before this call returns, and so is whatever it sets off. If a slot
    // opens a dialog with exec(), the dialog's whole life passes inside this line, which is why
    // handlers for that dialog have to be queued before the click.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// Replaces a line edit's text the way a user does: select everything, type.
void retype(QLineEdit* edit, const QString& text) {
    // The click gives the box the focus. Its result is not looked at: a covered box has already
    // been recorded as a failure, and the keys go to it all the same because they are addressed to
    // the widget. An empty text leaves the box empty.
    userClick(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// A modal dialog is looked for before a popup, so while a menu is open over a dialog the steps
// that use inModal() act on the dialog. A menu is returned only when no modal window is up.
QWidget* visibleModal() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activePopupWidget();
}

// The qualified call runs QDialog's own done(), past any override in the dialog and without a
// close event, so a dialog that would ask a question or refuse to close still goes away. Hiding it
// ends its exec(), and the code that showed it gets Rejected.
void closeModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->QDialog::done(QDialog::Rejected);
    else window->close();
}

// The preview window the main window handed to the print engine, when it is up.
biz::PrintPreviewWindow* shownPreview() {
    // The cast gives null when the print engine holds another kind of host, which reads as "no
    // preview". A window still visible but already closing counts as gone too, so the steps do not
    // press buttons on it.
    auto* host = dynamic_cast<biz::PreviewWindowHost*>(&testsupport::session().printing().previewHost());
    biz::PrintPreviewWindow* window = host ? host->probe().window : nullptr;
    return window && window->isVisible() && !window->isClosing() ? window : nullptr;
}

// The box of a dialog that stands beside the label with this caption: the label's buddy, or
// else the first box of that kind to the label's right on the same line.
// An option button stands for the label of the box beside it when no label has the caption.
template <class Box>
Box* boxBesideLabel(QWidget& window, const QString& label) {
    // Labels are put ahead of the option buttons, so an option button is considered only after
    // every label has failed to match. When both carry the caption, the label decides.
    QList<QWidget*> labels;
    for (QLabel* l : window.findChildren<QLabel*>()) labels << l;
    for (QRadioButton* r : window.findChildren<QRadioButton*>()) labels << r;
    for (QWidget* l : labels) {
        auto* text = qobject_cast<QLabel*>(l);
        QString caption = plainCaption(text ? text->text() : static_cast<QRadioButton*>(l)->text());
        // One trailing colon, full-width or plain, is dropped, so a scenario names "密码" whether
        // the dialog writes "密码：" or "密码:".
        if (caption.endsWith(QChar(0xFF1A)) || caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        if (!seen(l) || caption != label) continue;
        // The buddy counts only if it is of the wanted kind. A label whose buddy is a list, asked
        // for a line edit, yields null here and the search goes on by position.
        auto* box = text ? qobject_cast<Box*>(text->buddy()) : nullptr;
        if (box) return box;
        const QRect at(l->mapTo(&window, QPoint(0, 0)), l->size());
        for (Box* candidate : window.findChildren<Box*>()) {
            // A candidate has to start at or past the label's right edge and overlap it in height;
            // the leftmost such box wins. Take a label at x 10, width 50, y 100 to 119, whose
            // right edge is 59. A box starting at x 70 with y 98 to 121 fits, since 98 < 119 and
            // 121 > 100, and it beats a second box on the line at x 200.
            const QRect e(candidate->mapTo(&window, QPoint(0, 0)), candidate->size());
            if (seen(candidate) && e.left() >= at.right() && e.top() < at.bottom() && e.bottom() > at.top() &&
                (!box || e.left() < box->mapTo(&window, QPoint(0, 0)).x()))
                box = candidate;
        }
        // The first shown label with the caption settles the answer. If nothing stands beside it,
        // the result is nullptr and a later label with the same text is not tried.
        return box;
    }
    return nullptr;
}

QString describe(const QWidget* window) {
    const QString title = window->windowTitle();
    return QStringLiteral("%1 “%2”").arg(QString::fromUtf8(window->metaObject()->className()), title);
}

// The title as it was set, whichever point its scroll has reached.
QString unscrolled(const QString& shown) {
    // Each rotation of the shown text is tried until one begins with the product name. With the
    // name "AB" and the shown text "B xA", the rotation at 3 gives "A" + "B x" = "AB x", which is
    // returned. A title in which no rotation fits comes back as shown, only trimmed.
    const QString product = platform::identity::productName();
    for (int i = 0; i < shown.size(); ++i) {
        const QString r = shown.mid(i) + shown.left(i);
        if (r.startsWith(product)) return r.trimmed();
    }
    return shown.trimmed();
}

}  // namespace

// Notices every modal window (an exec'd dialog or a popup menu) as it shows, so that the user's
// handler for it runs inside its own event loop.
class ModalWatch : public QObject {
public:
    // The filter sits on the application object, so it sees the events of every widget in this
    // thread, including windows created later. The application must therefore exist before a
    // driver is made.
    explicit ModalWatch(ProgramDriver& driver) : driver_(driver) { qApp->installEventFilter(this); }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

protected:
    // The filter only takes note and returns false, so the Show event still reaches its window.
    // Nothing is run from here directly, because at this moment exec() has not entered its event
    // loop; modalShown() postpones the handler until it has.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && (w->testAttribute(Qt::WA_ShowModal) || qobject_cast<QMenu*>(w)))
                driver_.modalShown(w);
        }
        return false;
    }

private:
    ProgramDriver& driver_;
};

// ---------------------------------------------------------------- construction

ProgramDriver::ProgramDriver(platform::ScriptedServices& ui) : ui_(ui), watch_(std::make_unique<ModalWatch>(*this)) {
    // The process id and the test's name make the single-copy name unique, so scenarios running in
    // parallel processes do not take each other for a second copy of the program. One driver keeps
    // its name across restarts, which is why endOfProcess() has to release it.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    instance_ = QStringLiteral("tradedesk-e2e-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(test ? QString::fromUtf8(test->name()) : QString());
    // The end of the program closes what it opened, as the production end does before it exits.
    ui_.setRunEndHandlers(true);
}

// A scenario may finish with the program still running, so the teardown happens here as well. It
// also reports handlers whose window did not come up, which makes a forgotten window fail the test
// even when its last step passed.
ProgramDriver::~ProgramDriver() { endOfProcess(); }

// ---------------------------------------------------------------- the shop before a start

template <class Body>
void ProgramDriver::withDatabasesOpen(Body&& body) {
    // While the program runs its databases are already open, so the body works on those, and they
    // stay open afterwards. Opening them again or resetting the session at this point would pull
    // the state from under the running program.
    if (running_) {
        body();
        return;
    }
    // The folder has to be set first, and the passwords loaded, before OpenDatabases(), which
    // takes no arguments and works from the session's state. If opening fails, the body is not
    // run, so callers see their untouched defaults, such as an empty row list.
    testsupport::session().data().state().programFolder = QDir::currentPath() + QLatin1Char('/');
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    if (!testsupport::session().data().OpenDatabases()) {
        ADD_FAILURE() << "the databases of the program folder did not open";
        testsupport::session().resetState();
        return;
    }
    body();
    // The session is reset after the body so that a later start does not find databases and state
    // left over from this access.
    testsupport::session().resetState();
}

void ProgramDriver::addStaffGroup(const QString& name, const QString& rights) {
    withDatabasesOpen([&] { shelltest::addGroup(name, rights); });
}

void ProgramDriver::addStaff(const QString& number, const QString& password, const QString& group,
                             const QList<std::pair<QString, QString>>& accountFields) {
    withDatabasesOpen([&] {
        shelltest::addStaff(number, password, shelltest::Fields(accountFields.begin(), accountFields.end()), group);
    });
}

QString ProgramDriver::administrator() { return QStringLiteral("Administrator"); }

QString ProgramDriver::administratorPassword() { return biz::seededAdministratorPassword(testsupport::session().data().state()); }

void ProgramDriver::mapPort(const QString& port, const QString& device) {
    // The program folder is the working folder (the fixture's), also before a start.
    QSettings ini(QDir::current().filePath(QFileInfo(biz::programSettingsFile(testsupport::session().data().state())).fileName()), QSettings::IniFormat);
    // The key puts the port into the Ports section: mapPort("COM1", x) writes COM1=x under
    // [Ports]. Only the file name of the settings path is used above, joined to the working
    // folder, because the session may not know its program folder yet.
    ini.setValue(QStringLiteral("Ports/") + port, device);
    // The value is written to disk now, so that a program started or running after this reads it
    // from the file.
    ini.sync();
}

void ProgramDriver::setClock(const QDateTime& now) {
    // The lambda holds a copy of the moment and returns it at each call, so the program's time
    // stands still until a scenario sets another. Steps that need time to pass call setClock()
    // again.
    testsupport::session().runtime().setClock([now] { return now; });
}

// ---------------------------------------------------------------- the program's life

bool ProgramDriver::runMain(const std::function<void()>& atLogIn) {
    if (running_) {
        ADD_FAILURE() << "the program is already running";
        return false;
    }
    // What an earlier run left is cleared first. That includes queued modal handlers, which are
    // reported as failures: a handler for a window during start-up must be queued from inside
    // atLogIn, not before the start.
    endOfProcess();
    ended_ = endedInModal_ = false;
    // As the executable sets up its application before it calls Main.
    biz::PrepareApplication(testsupport::session());
    testsupport::session().app().setSingleInstanceName(instance_);

    // The handler goes to the first modal window of the start-up, whichever it is. atLogIn
    // therefore runs inside that window's event loop, while Main is still on the stack.
    whenNextModalShows([atLogIn](QWidget&) { atLogIn(); });
    try {
        biz::Main(testsupport::session());
        // Main returns normally even when the program ended inside the log-in dialog, because the
        // exception was stopped at the handler and only the flag remembers it. An end raised
        // outside a modal window arrives as ProgramEnded below, and is an ordinary outcome, not a
        // failure.
        running_ = !endedInModal_;
    } catch (const platform::ProgramEnded&) {
        running_ = false;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the start-up failed: " << e.what();
        running_ = false;
    }
    if (!running_) {
        // A start that ended before its log-in dialog (a second copy, a missing database) says
        // why in its messages; the user at the dialog never got to act.
        modalHandlers_.clear();
        // The handler list is emptied before this call because endOfProcess() counts what is left
        // in it as a failure.
        programEnded();
    }
    return running_;
}

// The result says whether a program is up afterwards, so a start on top of a running one records a
// failure yet returns true. A false without a recorded failure means that the start ended by
// itself, for instance because the log-in was cancelled.
bool ProgramDriver::start(const std::function<void()>& atLogIn) {
    if (running_) {
        ADD_FAILURE() << "the program is already running";
        return true;
    }
    if (!runMain(atLogIn)) return false;
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    if (!window) {
        ADD_FAILURE() << "a user is logged in, but there is no main window";
        return false;
    }
    if (!QTest::qWaitFor([&] { return window->isVisible(); }, kStepMs)) ADD_FAILURE() << "the main window is not shown";
    window->activateWindow();
    // The steps that follow depend on keyboard focus, which belongs to the active window, so the
    // start waits for activation and not just for the window to show. Both waits record a failure
    // and let the scenario go on.
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, kStepMs))
        ADD_FAILURE() << "the main window did not become the active window";
    settle();
    return true;
}

bool ProgramDriver::startAndLogIn(const QString& number, const QString& password) {
    return start([&] { logIn(number, password); });
}

bool ProgramDriver::startAsAdministrator() {
    if (!startAndLogIn(administrator(), administratorPassword())) return false;
    // A start after an exit with the page closed finds it closed.
    if (navigationLabel() == QStringLiteral("关闭导航")) clickToolStrip(QStringLiteral("关闭导航"));
    return true;
}

// The console takes the place of the main window here, so finding a main window as well is a
// failure. Steps after this start cannot count on mainWindow() being there.
bool ProgramDriver::startServerConsole(const QString& number, const QString& password) {
    if (running_) {
        ADD_FAILURE() << "the program is already running";
        return true;
    }
    if (!runMain([this, number, password] { logIn(number, password); })) return false;
    QWidget* console = serverConsole();
    if (!console) {
        ADD_FAILURE() << "a user is logged in, but there is no server console";
        return false;
    }
    if (testsupport::session().app().mainWindow()) ADD_FAILURE() << "a station that runs the console has a main window";
    if (!QTest::qWaitFor([&] { return console->isVisible(); }, kStepMs)) ADD_FAILURE() << "the console is not shown";
    return true;
}

QWidget* ProgramDriver::serverConsole() const { return biz::serverConsole(testsupport::session()); }

// With a modal window up, the program's windows may not be torn down yet, since the code that
// called exec() is still on the stack below. The flag is set and the modal closed; the surrounding
// act() or runMain() sees the flag once the stack has unwound and calls programEnded(). With no
// modal up, the teardown is immediate.
void ProgramDriver::killProgram() {
    if (QWidget* modal = visibleModal()) {
        // The code after the modal's loop runs no further than the next end of the program;
        // what it would have done is beyond the killed process.
        endedInModal_ = true;
        closeModal(modal);
        return;
    }
    programEnded();
}

void ProgramDriver::programEnded() {
    running_ = false;
    // ended_ stays set through the teardown, which clears only running_, so a scenario can ask
    // afterwards whether the program ended. The next runMain() resets it.
    ended_ = true;
    endOfProcess();
}

namespace {

// What a run of the program set on the session goes with its process; the next start sets its
// own, and its task bar starts from an empty list.
void forgetProcessRoutines() {
    // The session object outlives a run of the program. Tables of routines left in it would still
    // lead to windows that are deleted by now, so they are set to null after the windows are
    // unloaded and before the session is used for another start.
    biz::Session& session = testsupport::session();
    session.workspace().setShellRoutines(nullptr);
    session.workspace().setMainWindowRoutines(nullptr);
    session.workspace().setTaskListRoutines(nullptr);
    session.app().setDispatchRoutines(nullptr);
    session.app().setDispatchWindows(nullptr);
    session.app().setTaskBarRoutines(nullptr);
    session.app().setMenuPopup(nullptr);
    session.workspace().taskStarters().clear();
    session.workspace().taskBarList().reset();
    session.queries().setDisplayPaneRoutines(nullptr);
    session.documents().setPropertyBarNeighbours(nullptr);
}

}  // namespace

// This has to cope with nothing being up, since runMain() calls it before each start and the
// destructor calls it after a program that may have ended already. The order matters: windows go
// first, then the routines they filled, then the session's state, and the single-copy lock near
// the end.
void ProgramDriver::endOfProcess() {
    // What the process held goes with it: the windows, the lock of the log-in dialog, the open
    // databases, the single-copy lock, and every table of routines the windows filled.
    if (biz::LoginDialog* login = biz::loginDialog(testsupport::session())) {
        // The timer is stopped before the dialog is unloaded, so that no tick of the lock reaches
        // a dialog on its way out.
        login->probe().lockTimer->stop();
        login->forgetLogIn();
        biz::unloadLoginDialog(testsupport::session());
    }
    biz::unloadSplash(testsupport::session());
    if (testsupport::session().app().mainWindow()) biz::UnloadMainWindow(testsupport::session());
    biz::unloadServerConsole(testsupport::session());
    biz::OptionsDialog::unload(testsupport::session().tools());
    // Deferred deletes are carried out here, while the routines and the session's state are still
    // in place, so destructors of the unloaded windows do not run against a session already
    // emptied.
    deliverPosted();
    forgetProcessRoutines();
    testsupport::session().workspace().propertyBar().reset();
    biz::resetSpoolEngine(testsupport::session().printing());
    testsupport::session().data().operationLog() = {};
    testsupport::session().app().setLoginModalRunner(nullptr);
    testsupport::session().resetState();
    // Without this the next start under the same name would find the lock held and take itself for
    // a second copy.
    platform::releaseSingleInstance(instance_);
    // A handler still queued means a window the scenario counted on did not show. It is reported
    // here, and the list is then cleared so that the handler cannot catch a window of the next
    // run.
    if (!modalHandlers_.empty())
        ADD_FAILURE() << modalHandlers_.size() << " window(s) the scenario waited for never came up";
    modalHandlers_.clear();
    running_ = false;
}

// ---------------------------------------------------------------- modal windows

void ProgramDriver::whenNextModalShows(std::function<void(QWidget&)> handler) {
    // Handlers form a queue and each serves one window. With A and B queued, the first modal
    // window gets A and the second gets B, also when the second opens on top of the first. The
    // handler is expected to get its window closed, by a button for example; one left up is a
    // failure.
    modalHandlers_.push_back(std::move(handler));
}

void ProgramDriver::modalShown(QWidget* window) {
    // The handler runs once the window's own event loop turns, as the user acts on a window
    // that is up.
    QPointer<QWidget> guarded(window);
    // The Show event comes before exec() starts its loop, so a zero timer fires as that loop
    // begins to turn. The window is also the timer's context object: if it is destroyed first, the
    // call is dropped.
    QTimer::singleShot(0, window, [this, guarded] { runModalHandler(guarded); });
}

void ProgramDriver::runModalHandler(QPointer<QWidget> window) {
    // A window that was hidden again before the timer fired uses up no handler, so the queue stays
    // in step with the windows the user could really act on.
    if (!window || !window->isVisible()) return;
    // A window nobody waited for would keep its exec() running without end, so it is recorded and
    // closed. The action that opened it then goes on as if the user had dismissed it.
    if (modalHandlers_.empty()) {
        ADD_FAILURE() << "a window the scenario did not expect came up: " << describe(window).toStdString();
        closeModal(window);
        return;
    }
    // The handler leaves the queue before it runs, because it may itself open another modal
    // window. That one has to be given the next handler, not this one again.
    const auto handler = std::move(modalHandlers_.front());
    modalHandlers_.pop_front();
    // Nothing may leave this function: it runs inside the modal's event loop.
    try {
        // The handler may close or even destroy the window, so from here on the window is reached
        // through the guarded pointer. An exception ends the program in the flag's sense:
        // endedInModal_ makes the surrounding act() or runMain() tear it down after the loop has
        // returned.
        handler(*window);
    } catch (const platform::ProgramEnded&) {
        endedInModal_ = true;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "while " << describe(window).toStdString() << " was up: " << e.what();
        endedInModal_ = true;
    }
    // When the program ended in the handler, closing the window is the normal way out, so it is
    // done without a failure. Otherwise the scenario forgot to finish with the window, which is
    // reported.
    if (window && window->isVisible()) {
        if (!endedInModal_)
            ADD_FAILURE() << "the scenario left " << describe(window).toStdString() << " up; it is closed for it";
        closeModal(window);
    }
}

// ---------------------------------------------------------------- the log-in dialog

void ProgramDriver::logIn(const QString& number, const QString& password) {
    // This acts on a dialog that is up, so it belongs in the atLogIn callback of a start. If the
    // program refuses the number or password and keeps its dialog open, the callback has to go on,
    // with another try or cancelLogIn(), or the window is reported as left up.
    if (!logInShown()) {
        ADD_FAILURE() << "logIn: the log-in dialog is not up";
        return;
    }
    typeIntoField(QStringLiteral("用户编号"), number);
    typeIntoField(QStringLiteral("密码"), password);
    pressButton(QStringLiteral("确定"));
}

void ProgramDriver::cancelLogIn() {
    if (!logInShown()) {
        ADD_FAILURE() << "cancelLogIn: the log-in dialog is not up";
        return;
    }
    pressButton(QStringLiteral("取消"));
}

bool ProgramDriver::logInShown() const {
    biz::LoginDialog* dialog = biz::loginDialog(testsupport::session());
    return dialog && dialog->isVisible();
}

QString ProgramDriver::logInNumber() const {
    biz::LoginDialog* dialog = biz::loginDialog(testsupport::session());
    return dialog ? dialog->probe().userName->text() : QString();
}

bool ProgramDriver::logInLocked() const {
    biz::LoginDialog* dialog = biz::loginDialog(testsupport::session());
    // Locked means the whole picture: both boxes and both buttons disabled and the progress bar
    // showing. A dialog that is gone or hidden is not locked, so waitUntilLogInUnlocked() also
    // succeeds when the dialog goes away.
    if (!dialog || !dialog->isVisible()) return false;
    return !dialog->probe().userName->isEnabled() && !dialog->probe().password->isEnabled() && !dialog->probe().ok->isEnabled() &&
           !dialog->probe().cancel->isEnabled() && dialog->probe().lockProgress->isVisible();
}

bool ProgramDriver::waitUntilLogInUnlocked(int seconds) {
    // The wait keeps the event loop turning, which lets the dialog's own lock timer count down
    // meanwhile. A wait of 10 seconds is passed on as 10000 milliseconds and ends as soon as the
    // lock is off.
    return QTest::qWaitFor([this] { return !logInLocked(); }, seconds * 1000);
}

// ---------------------------------------------------------------- dialogs

template <class Action>
void ProgramDriver::inModal(const char* what, Action&& action) {
    // The guarded pointer is needed because the action, such as pressing OK, can close and delete
    // the dialog before the code below looks at it again.
    const QPointer<QWidget> window = visibleModal();
    if (!window) {
        ADD_FAILURE() << what << ": no dialog is up";
        return;
    }
    // Inside the dialog's own event loop: the end of the program stops here, and the dialog is
    // taken away so that the code that showed it returns.
    try {
        // Only the end of the program is caught here; other exceptions pass on to
        // runModalHandler(), which records them. The end must not travel through the dialog's
        // event loop, so it becomes endedInModal_.
        action(*window);
    } catch (const platform::ProgramEnded&) {
        endedInModal_ = true;
        if (window && window->isVisible()) closeModal(window);
    }
}

void ProgramDriver::typeIntoField(const QString& label, const QString& text) {
    inModal("typeIntoField", [&](QWidget& window) {
        if (QLineEdit* box = boxBesideLabel<QLineEdit>(window, label)) {
            retype(box, text);
            return;
        }
        ADD_FAILURE() << "typeIntoField: " << describe(&window).toStdString() << " has no box “" << label.toStdString()
                      << "”";
    });
}

void ProgramDriver::chooseInList(const QString& label, const QString& entry) {
    inModal("chooseInList", [&](QWidget& window) {
        auto* list = boxBesideLabel<QComboBox>(window, label);
        if (!list) {
            ADD_FAILURE() << "chooseInList: " << describe(&window).toStdString() << " has no list “"
                          << label.toStdString() << "”";
            return;
        }
        // By the keyboard, as a user walks a drop-down list: to its top, then down to the entry.
        QTest::keyClick(list, Qt::Key_Home);
        // The text is compared before each key, and the number of keys is bounded by the number of
        // entries. With entries A, B, C and C wanted, Home selects A, two Downs reach C and the
        // loop stops. A missing entry leaves the list on its last one and is reported. Of two
        // equal entries the upper one is taken.
        for (int i = 0; i < list->count() && list->currentText() != entry; ++i) QTest::keyClick(list, Qt::Key_Down);
        if (list->currentText() != entry)
            ADD_FAILURE() << "chooseInList: the list “" << label.toStdString() << "” has no entry “"
                          << entry.toStdString() << "”";
    });
}

void ProgramDriver::clickListEntry(const QString& entry) {
    inModal("clickListEntry", [&](QWidget& window) {
        for (QListWidget* list : window.findChildren<QListWidget*>()) {
            if (!seen(list->viewport())) continue;
            const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
            if (found.isEmpty()) continue;
            // The entry is scrolled into view before its rectangle is asked for, since the
            // rectangle is relative to the viewport and would lie outside it for an entry further
            // down. The list widget is clicked on its viewport, which is what lies under the
            // pointer.
            list->scrollToItem(found.first());
            userClick(list->viewport(), list->visualItemRect(found.first()).center());
            return;
        }
        ADD_FAILURE() << "clickListEntry: " << describe(&window).toStdString() << " lists no “" << entry.toStdString()
                      << "”";
    });
}

QStringList ProgramDriver::listEntries(int index) const {
    QStringList out;
    QWidget* window = visibleModal();
    if (!window) return out;
    int n = 0;
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
        // Only lists that can be seen are counted, because n is increased only when the first test
        // has let the list through. With one hidden list and two shown ones, index 1 means the
        // second shown list. No dialog, or too high an index, gives an empty result without a
        // failure.
        if (!seen(list->viewport()) || n++ != index) continue;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    }
    return out;
}

void ProgramDriver::pressKeyInDialog(int key) {
    inModal("pressKeyInDialog", [&](QWidget& window) {
        // The keys go to the widget that holds the focus within this dialog, and to the dialog
        // itself when none does, so a key such as Escape or Return still has a receiver.
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(target, Qt::Key(key));
    });
}

void ProgramDriver::pressButton(const QString& caption) {
    inModal("pressButton", [&](QWidget& window) {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            // A picture button is known by its tip.
            const QString shown = b->text().isEmpty() ? b->toolTip() : plainCaption(b->text());
            if (!seen(b) || shown != caption) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "pressButton: " << describe(&window).toStdString() << " shows no button “"
                      << caption.toStdString() << "”";
    });
}

// ---------------------------------------------------------------- the main window

template <class Action>
void ProgramDriver::act(const char* what, Action&& action) {
    if (!running_) {
        ADD_FAILURE() << what << ": the program is not running";
        return;
    }
    // The flag is cleared so that only an end that happens during this step counts; runMain() or
    // an earlier step may have left it set.
    endedInModal_ = false;
    try {
        action();
    } catch (const platform::ProgramEnded&) {
        // The end of the program came up through the step itself, with no modal loop below, so
        // everything can be torn down at once. This is an expected way for a step like choosing
        // "exit" to finish and is no failure.
        programEnded();
        return;
    } catch (const std::exception& e) {
        // An exception other than the program's end is treated as a crash: it is recorded and the
        // program is taken down, so later steps report that it is not running instead of working
        // on half-changed state.
        ADD_FAILURE() << what << " failed: " << e.what();
        programEnded();
        return;
    }
    // The end happened inside a dialog's loop, which has returned by now. The windows can be
    // removed only at this point, after the code that opened the dialog has left the stack.
    if (endedInModal_) {
        programEnded();
        return;
    }
    settle();
}

void ProgramDriver::clickInto(QWidget* widget) {
    act("clickInto", [&] { userClick(widget); });
}

void ProgramDriver::settle() {
    deliverPosted();
    // While the workspace is rebuilt a picture of the window lies over it for a moment; the user
    // sees the new workspace once it is gone.
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    if (window && window->probe().cover &&
        !QTest::qWaitFor([window] { return !window->probe().cover->isVisible(); }, kStepMs))
        ADD_FAILURE() << "the main window stayed covered by the picture of its rebuild";
    // The cover's disappearance can itself post repaints and layouts, so a second delivery brings
    // the positions up to date before the next step computes where to click.
    deliverPosted();
}

void ProgramDriver::pressFunction(const QString& caption) {
    act("pressFunction", [&] {
        biz::FunctionPanel* panel = testsupport::session().app().functionPanel();
        if (!panel || !panel->isVisible()) {
            ADD_FAILURE() << "pressFunction(" << caption.toStdString() << "): the function panel is not shown";
            return;
        }
        // A button is matched by its text or its tip and has to be visible where it stands. It is
        // a lambda because the search is repeated after each group bar that is opened.
        const auto findButton = [&]() -> QAbstractButton* {
            for (biz::FunctionButton* b : panel->findChildren<biz::FunctionButton*>())
                if (seen(b) && (b->text() == caption || b->toolTip() == caption)) return b;
            return nullptr;
        };
        QAbstractButton* button = findButton();
        // The button is in a closed group: the groups' bars are opened one after the other.
        for (biz::FunctionGroupFrame* bar : panel->findChildren<biz::FunctionGroupFrame*>()) {
            if (button) break;
            // A bar whose Tag is not "True" is passed over, as is one that cannot be seen. The
            // click goes near the bar's upper left corner instead of its centre, and a covered bar
            // ends the step, the failure being recorded by userClick().
            if (!seen(bar) || bar->Tag != QLatin1String("True")) continue;
            if (!userClick(bar, QPoint(8, 4))) return;
            deliverPosted();
            // The search comes after deliverPosted(), since the buttons of the opened group get
            // their places only when the layout events have been handled.
            button = findButton();
        }
        if (!button) {
            ADD_FAILURE() << "pressFunction: no button “" << caption.toStdString() << "” can be seen on the function panel";
            return;
        }
        userClick(button);
    });
}

void ProgramDriver::pressNavigationLink(const QString& text) {
    act("pressNavigationLink", [&] {
        biz::DisplayPane* pane = testsupport::session().queries().displayPane();
        QTextBrowser* page = pane ? pane->probe().navigationPage : nullptr;
        if (!page || !seen(page->viewport())) {
            ADD_FAILURE() << "pressNavigationLink(" << text.toStdString() << "): the navigation page is not shown";
            return;
        }
        // The page is a text document, so its links are not widgets: they are runs of text whose
        // format is an anchor. A run ends where the format changes, so a link written partly in
        // bold is two runs and is not found by its whole text.
        for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor() || fragment.text().trimmed() != text) continue;
                QTextCursor cursor(page->document());
                // The cursor is put in the middle of the link so that the click falls inside it
                // and not on its edge. A link at position 40 with 6 characters is clicked at 43.
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                // The user scrolls the link into view first.
                QRect at = page->cursorRect(cursor);
                if (!page->viewport()->rect().contains(at.center())) {
                    // The rectangle is relative to the viewport, so its y is added to the present
                    // scroll value and half the viewport's height taken off, which centres the
                    // link. With the bar at 100, the link at y 700 and a viewport 400 high, the
                    // bar goes to 600 and the link to y 200. The bar clamps values past its end.
                    page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + at.center().y() -
                                                        page->viewport()->height() / 2);
                    // The scroll moved the text under the viewport, so the old rectangle no longer
                    // says where the link is.
                    at = page->cursorRect(cursor);
                }
                userClick(page->viewport(), at.center());
                return;
            }
        }
        ADD_FAILURE() << "pressNavigationLink: the navigation page has no link “" << text.toStdString() << "”";
    });
}

// The bar's in-place editor that a click or the bar itself just opened: its text replaced by
// `text` and committed with Enter, as a user's keys would.
void ProgramDriver::typeIntoOpenedEditor(const char* step, biz::PropertyBarPane* bar, const QString& caption,
                                         const QString& text, bool closes) {
    // The editor opens and takes the focus through posted events, so these are delivered before
    // the focus is read.
    deliverPosted();
    QWidget* editor = QApplication::focusWidget();
    // When the focus is still on the grid, or outside the bar, the click opened nothing. Typing on
    // would send the keys to the wrong widget, so the step stops here.
    if (!editor || editor == bar->probe().grid || !bar->isAncestorOf(editor)) {
        ADD_FAILURE() << step << ": no editor opened on “" << caption.toStdString() << "”";
        return;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    // Some editors are a line edit themselves, others hold one inside. The line only decides
    // whether there is old text to select and delete; the keys go to the focused editor in both
    // cases.
    if (!line) line = editor->findChild<QLineEdit*>();
    if (line) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
    }
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // With closes false the entry is expected to be refused, so an editor that vanishes is the
    // failure; otherwise one that stays is. The editor is looked at through a plain pointer after
    // Enter, so this relies on the bar hiding its editors and not deleting them at once.
    if (!closes) {
        settle();
        if (!editor->isVisible())
            ADD_FAILURE() << step << ": the editor on “" << caption.toStdString() << "” closed after Enter";
    } else if (!QTest::qWaitFor([&] { return !editor->isVisible(); }, kStepMs)) {
        ADD_FAILURE() << step << ": the editor on “" << caption.toStdString() << "” stayed open after Enter";
    }
}

void ProgramDriver::typeIntoBarRow(const char* step, const QString& caption, const QString& text, bool closes) {
    biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
    if (!bar || !bar->isVisible()) {
        ADD_FAILURE() << step << "(" << caption.toStdString() << "): the property bar is not shown";
        return;
    }
    platform::FlexGrid* grid = bar->probe().grid;
    int row = -1;
    // The search stops at the first row whose trimmed caption fits, so of two rows with one
    // caption the upper is used.
    for (int r = 0; r < grid->Rows() && row < 0; ++r)
        if (runtime::Trim(grid->TextMatrix(r, 0)) == caption) row = r;
    if (row < 0) {
        ADD_FAILURE() << step << ": the property bar has no row “" << caption.toStdString() << "”";
        return;
    }
    // The picker of a refused date stays open on its row, over the cell: the user types into it
    // again.
    const biz::DateEditor* picker = bar->editCycle().probe().datePicker;
    const bool openOnRow = grid->Row() == row && picker->isVisible() && picker->hasFocus();
    if (!openOnRow) {
        const QModelIndex cell = grid->model()->index(row, 1);
        // Scrolling comes before visualRect(), which gives a place inside the viewport only for a
        // cell that is in view. When the click is refused the failure is already recorded and
        // nothing is typed.
        grid->scrollTo(cell);
        if (!userClick(grid->viewport(), grid->visualRect(cell).center())) return;
    }
    typeIntoOpenedEditor(step, bar, caption, text, closes);
}

void ProgramDriver::typeIntoBar(const QString& caption, const QString& text) {
    act("typeIntoBar", [&] { typeIntoBarRow("typeIntoBar", caption, text, true); });
}

void ProgramDriver::typeRefusedDateIntoBar(const QString& caption, const QString& text) {
    act("typeRefusedDateIntoBar", [&] { typeIntoBarRow("typeRefusedDateIntoBar", caption, text, false); });
}

void ProgramDriver::typeIntoBarEditor(const QString& caption, const QString& text) {
    act("typeIntoBarEditor", [&] {
        biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
        if (!bar || !bar->isVisible()) {
            ADD_FAILURE() << "typeIntoBarEditor(" << caption.toStdString() << "): the property bar is not shown";
            return;
        }
        // Here the row is found in the workspace's property values and not in the grid, because no
        // cell is clicked: the row is made current and the edit cycle opens the editor itself.
        biz::PropertyValues& rows = testsupport::session().workspace().propertyBar().values();
        int row = -1;
        for (int r = 0; r < rows.rowCount() && row < 0; ++r)
            if (runtime::Trim(rows.captionAt(r)) == caption) row = r;
        if (row < 0) {
            ADD_FAILURE() << "typeIntoBarEditor: the property bar has no row “" << caption.toStdString() << "”";
            return;
        }
        // The current row has to be set before XuanChu(), which takes no row of its own.
        rows.setCurrentRow(row);
        bar->editCycle().XuanChu();
        typeIntoOpenedEditor("typeIntoBarEditor", bar, caption, text);
    });
}

void ProgramDriver::clickBarValue(const QString& caption) {
    act("clickBarValue", [&] {
        biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
        if (!bar || !bar->isVisible()) {
            ADD_FAILURE() << "clickBarValue(" << caption.toStdString() << "): the property bar is not shown";
            return;
        }
        platform::FlexGrid* grid = bar->probe().grid;
        for (int r = 0; r < grid->Rows(); ++r) {
            if (runtime::Trim(grid->TextMatrix(r, 0)) != caption) continue;
            const QModelIndex cell = grid->model()->index(r, 1);
            grid->scrollTo(cell);
            userClick(grid->viewport(), grid->visualRect(cell).center());
            return;
        }
        ADD_FAILURE() << "clickBarValue: the property bar has no row “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::pressBarButton(const QString& caption) {
    act("pressBarButton", [&] {
        biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
        if (!bar || !bar->isVisible()) {
            ADD_FAILURE() << "pressBarButton(" << caption.toStdString() << "): the property bar is not shown";
            return;
        }
        for (QPushButton* b : bar->findChildren<QPushButton*>()) {
            if (!b->isVisible() || plainCaption(b->text()) != caption) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "pressBarButton: the property bar shows no button “" << caption.toStdString() << "”";
    });
}

namespace {

biz::PropertyBarPane* shownBar(const char* step) {
    biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
    if (!bar || !bar->isVisible()) {
        ADD_FAILURE() << step << ": the property bar is not shown";
        return nullptr;
    }
    return bar;
}

// The walk starts at the widget itself and goes up through its parents. A null result means the
// widget lies outside the option panels, which is how the steps below leave out the bar's other
// buttons and labels that may have the same caption.
biz::OptionPanel* panelOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* panel = qobject_cast<biz::OptionPanel*>(p)) return panel;
    return nullptr;
}

}  // namespace

void ProgramDriver::openBarTab(const QString& caption) {
    act("openBarTab", [&] {
        biz::PropertyBarPane* bar = shownBar("openBarTab");
        if (!bar) return;
        QTabBar* tabs = bar->probe().tabs->probe().bar;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) != caption) continue;
            userClick(tabs, tabs->tabRect(i).center());
            return;
        }
        ADD_FAILURE() << "openBarTab: the property bar has no tab “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::openOptionPanel(const QString& caption) {
    act("openOptionPanel", [&] {
        biz::PropertyBarPane* bar = shownBar("openOptionPanel");
        if (!bar) return;
        // The panels are numbered from 1 to 3. A panel with the caption that cannot be seen is a
        // failure at once, with a message different from the one for a caption that no panel has.
        for (int i = 1; i <= 3; ++i) {
            biz::OptionPanel* panel = bar->optionPanels().probe().panels[i];
            if (panel->Caption() != caption) continue;
            if (!seen(panel)) {
                ADD_FAILURE() << "openOptionPanel: the panel “" << caption.toStdString() << "” is not shown";
                return;
            }
            // A panel that is not at its collapsed height is open already. Clicking its title
            // would be one click too many, so the step ends without doing anything.
            if (panel->HeightTwips() != biz::OptionPanel::kCollapsedTwips) return;
            // The title is the tool button that sits directly in the panel; tool buttons nested
            // deeper belong to its contents and are passed over.
            for (QToolButton* title : panel->findChildren<QToolButton*>())
                if (title->parentWidget() == panel) {
                    userClick(title);
                    return;
                }
        }
        ADD_FAILURE() << "openOptionPanel: the property bar has no panel “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::clickInOptionPanel(const QString& caption) {
    act("clickInOptionPanel", [&] {
        biz::PropertyBarPane* bar = shownBar("clickInOptionPanel");
        if (!bar) return;
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
            if (!panelOf(b) || !seen(b) || plainCaption(b->text()) != caption) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "clickInOptionPanel: no open panel shows “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::typeIntoOptionPanel(const QString& label, const QString& text) {
    act("typeIntoOptionPanel", [&] {
        biz::PropertyBarPane* bar = shownBar("typeIntoOptionPanel");
        if (!bar) return;
        for (QLabel* l : bar->findChildren<QLabel*>()) {
            QString caption = plainCaption(l->text());
            if (caption.endsWith(QChar(0xFF1A))) caption.chop(1);
            if (!panelOf(l) || !seen(l) || caption != label) continue;
            // The box is found through the layout and not by its place on the screen: it has to be
            // the item right after the label. A label that is last in its layout, or has none,
            // yields no box.
            QLayout* layout = l->parentWidget()->layout();
            QLayoutItem* next = layout ? layout->itemAt(layout->indexOf(l) + 1) : nullptr;
            QWidget* box = next ? next->widget() : nullptr;
            QLineEdit* edit = qobject_cast<QLineEdit*>(box);
            // A drop-down list is typed into through its own line edit, which is null when the
            // list is not editable. That, like a missing box, leads to the failure after the loop.
            if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
            if (!edit) break;
            if (!userClick(edit)) return;
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            typeText(edit, text);
            // The user moves on: the box loses the focus.
            bar->probe().tabs->probe().bar->setFocus(Qt::TabFocusReason);
            return;
        }
        ADD_FAILURE() << "typeIntoOptionPanel: no open panel shows a box beside “" << label.toStdString() << "”";
    });
}

QStringList ProgramDriver::optionPanels() const {
    // Panels are listed by their Tag and not by whether they can be seen, so a panel marked "True"
    // appears here even when something covers it.
    QStringList out;
    if (biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane())
        for (int i = 1; i <= 3; ++i)
            if (bar->optionPanels().probe().panels[i]->Tag() == QLatin1String("True")) out << bar->optionPanels().probe().panels[i]->Caption();
    return out;
}

QString ProgramDriver::printOption() const {
    if (biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane())
        for (int i = 0; i < 4; ++i)
            if (bar->optionPanels().probe().printOptions[i]->isChecked()) return bar->optionPanels().probe().printOptions[i]->text();
    return QString();
}

void ProgramDriver::typeKeys(const QString& text) {
    act("typeKeys", [&] {
        // The receiver is fixed before the first key. If a key moves the focus, the rest of the
        // text still goes to the widget that had it at the start.
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "typeKeys: nothing has the keyboard focus";
            return;
        }
        typeText(target, text);
    });
}

void ProgramDriver::pressLineGridButton(const QString& caption) {
    act("pressLineGridButton", [&] {
        biz::LineGridPane* pane = testsupport::session().documents().lineGridPane();
        if (!pane || !pane->isVisible()) {
            ADD_FAILURE() << "pressLineGridButton(" << caption.toStdString() << "): the line grid is not shown";
            return;
        }
        for (QPushButton* b : pane->findChildren<QPushButton*>()) {
            if (!b->isVisible() || plainCaption(b->text()) != caption) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "pressLineGridButton: the line grid shows no button “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::clickLineGridRow(int row) {
    act("clickLineGridRow", [&] {
        biz::LineGridPane* pane = testsupport::session().documents().lineGridPane();
        if (!pane || !pane->isVisible() || !pane->probe().grid->model()) {
            ADD_FAILURE() << "clickLineGridRow(" << row << "): the line grid is not shown";
            return;
        }
        platform::DataGrid* grid = pane->probe().grid;
        // The click needs a cell with a place on the screen, so hidden columns at the left are
        // skipped. With all columns hidden the number runs up to the column count, the index is
        // invalid, and the step fails just as it does for a row that does not exist.
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
        const QModelIndex cell = grid->model()->index(row, column);
        if (!cell.isValid()) {
            ADD_FAILURE() << "clickLineGridRow: the line grid has no line " << row;
            return;
        }
        grid->scrollTo(cell);
        userClick(grid->viewport(), grid->visualRect(cell).center());
    });
}

namespace {

// The shown line grid, its model set; a failure of the step when there is none.
platform::DataGrid* shownLineGrid(const char* step) {
    biz::LineGridPane* pane = testsupport::session().documents().lineGridPane();
    if (!pane || !pane->isVisible() || !pane->probe().grid->model()) {
        ADD_FAILURE() << step << ": the line grid is not shown";
        return nullptr;
    }
    return pane->probe().grid;
}

}  // namespace

bool ProgramDriver::typeIntoLineGrid(int row, const QString& column, const QString& text) {
    // The result tells whether an editor opened. A cell that cannot be edited gives false without
    // a failure, so a scenario can test for exactly that; a missing grid, row or column is a
    // failure as well.
    bool typed = false;
    act("typeIntoLineGrid", [&] {
        platform::DataGrid* grid = shownLineGrid("typeIntoLineGrid");
        if (!grid) return;
        const QAbstractItemModel* model = grid->model();
        int c = 0;
        // The column is found by its heading among the columns that are not hidden. An unknown
        // heading runs c up to the column count, which makes the index below invalid.
        while (c < model->columnCount() &&
               (grid->isColumnHidden(c) || model->headerData(c, Qt::Horizontal).toString().trimmed() != column))
            ++c;
        const QModelIndex cell = model->index(row, c);
        if (!cell.isValid()) {
            ADD_FAILURE() << "typeIntoLineGrid: the line grid has no cell at line " << row << " under “"
                          << column.toStdString() << "”";
            return;
        }
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        // The user first goes to the cell and then double-clicks it. The events posted by the
        // first click are delivered in between, so that what the grid does on entering the line is
        // finished before the editor is opened.
        if (!userClick(grid->viewport(), at)) return;
        deliverPosted();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        deliverPosted();
        QLineEdit* editor = nullptr;
        // Editors that were closed may still exist as hidden children of the viewport, so only a
        // visible one is taken.
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        if (!editor) return;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        typed = true;
    });
    return typed;
}

void ProgramDriver::deleteLineGridRow(int row) {
    act("deleteLineGridRow", [&] {
        platform::DataGrid* grid = shownLineGrid("deleteLineGridRow");
        if (!grid) return;
        if (row < 0 || row >= grid->model()->rowCount()) {
            ADD_FAILURE() << "deleteLineGridRow: the line grid has no line " << row;
            return;
        }
        QHeaderView* header = grid->verticalHeader();
        // The row is selected by its header at the left, at the middle of its height: a section at
        // 60 that is 20 high is clicked at y 70. The Delete key then goes to the grid, which acts
        // on the selected line and not on a single cell.
        const int y = header->sectionViewportPosition(row) + header->sectionSize(row) / 2;
        if (!userClick(header->viewport(), QPoint(header->width() / 2, y))) return;
        QTest::keyClick(grid, Qt::Key_Delete);
    });
}

void ProgramDriver::chooseBarMode(const QString& caption) {
    act("chooseBarMode", [&] {
        biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
        if (!bar || !bar->isVisible()) {
            ADD_FAILURE() << "chooseBarMode(" << caption.toStdString() << "): the property bar is not shown";
            return;
        }
        for (int i = 0; i < 2; ++i)
            if (plainCaption(bar->probe().modes[i]->text()) == caption) {
                userClick(bar->probe().modes[i], QPoint(6, bar->probe().modes[i]->height() / 2));
                return;
            }
        ADD_FAILURE() << "chooseBarMode: the property bar has no option “" << caption.toStdString() << "”";
    });
}

namespace {

// The user takes up the task bar's entry whose label contains `text`: a double click on it, or a
// click and Enter.
void openTaskBarEntry(const char* step, const QString& text, bool byKey) {
    biz::TaskBarPane* pane = testsupport::session().app().taskBarPane();
    if (!pane || !pane->isVisible()) {
        ADD_FAILURE() << step << "(" << text.toStdString() << "): the task bar is not shown";
        return;
    }
    biz::TaskListView* list = pane->probe().list;
    for (int i = 0; i < list->count(); ++i) {
        const QModelIndex item = list->item(i);
        // Part of the label is enough here, and the first entry containing it is taken. The text
        // should therefore be distinctive; clickTaskBarEntry() and chooseTaskBarCommand() ask for
        // the full label instead.
        if (!biz::TaskListView::text(item).contains(text)) continue;
        list->scrollTo(item);
        const QPoint at = list->visualRect(item).center();
        // The plain click makes the entry current, which Enter depends on. Events for the list
        // view go to its viewport when they come from the mouse and to the view itself when they
        // come from the keyboard.
        if (!userClick(list->viewport(), at)) return;
        if (byKey) QTest::keyClick(list, Qt::Key_Return);
        else QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    ADD_FAILURE() << step << ": the task bar lists nothing with “" << text.toStdString() << "”";
}

}  // namespace

void ProgramDriver::openFromTaskBar(const QString& text) {
    act("openFromTaskBar", [&] { openTaskBarEntry("openFromTaskBar", text, false); });
}

void ProgramDriver::openFromTaskBarByKey(const QString& text) {
    act("openFromTaskBarByKey", [&] { openTaskBarEntry("openFromTaskBarByKey", text, true); });
}

void ProgramDriver::dropCommandFile(const QString& name) {
    act("dropCommandFile", [&] {
        const QString path = biz::commandFilePath(testsupport::session().data().state());
        QFile file(path);
        // The name is written as UTF-8 with a CR LF after it.
        if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8() + "\r\n") < 0) {
            ADD_FAILURE() << "dropCommandFile: " << path.toStdString() << " cannot be written";
            return;
        }
        file.close();
        // The program removes the file when it has taken it, so the file's absence is the sign of
        // success. The file was closed before the wait, which writes out its contents. The wait
        // keeps the event loop turning, so the program's polling can run.
        if (!QTest::qWaitFor([&] { return !QFile::exists(path); }, kStepMs))
            ADD_FAILURE() << "dropCommandFile: the program did not take " << path.toStdString();
    });
}

namespace {

QModelIndex taskBarItem(biz::TaskListView* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (biz::TaskListView::text(list->item(i)) == text) return list->item(i);
    return QModelIndex();
}

}  // namespace

void ProgramDriver::clickTaskBarEntry(const QString& text) {
    act("clickTaskBarEntry", [&] {
        biz::TaskBarPane* pane = testsupport::session().app().taskBarPane();
        if (!pane || !pane->isVisible()) {
            ADD_FAILURE() << "clickTaskBarEntry(" << text.toStdString() << "): the task bar is not shown";
            return;
        }
        biz::TaskListView* list = pane->probe().list;
        const QModelIndex item = taskBarItem(list, text);
        if (!item.isValid()) {
            ADD_FAILURE() << "clickTaskBarEntry: the task bar lists no “" << text.toStdString() << "”";
            return;
        }
        list->scrollTo(item);
        userClick(list->viewport(), list->visualRect(item).center());
    });
}

void ProgramDriver::chooseTaskBarCommand(const QString& entry, const QString& item) {
    act("chooseTaskBarCommand", [&] {
        biz::TaskBarPane* pane = testsupport::session().app().taskBarPane();
        if (!pane || !pane->isVisible()) {
            ADD_FAILURE() << "chooseTaskBarCommand(" << item.toStdString() << "): the task bar is not shown";
            return;
        }
        biz::TaskListView* list = pane->probe().list;
        // With no entry named, the right click goes to (10, 10) in the list and no entry is
        // clicked first. With one named, a left click selects it before its menu is asked for.
        QPoint at(10, 10);
        if (!entry.isEmpty()) {
            const QModelIndex shown = taskBarItem(list, entry);
            if (!shown.isValid()) {
                ADD_FAILURE() << "chooseTaskBarCommand: the task bar lists no “" << entry.toStdString() << "”";
                return;
            }
            list->scrollTo(shown);
            at = list->visualRect(shown).center();
            if (!userClick(list->viewport(), at)) return;
        }
        // The menu comes up before any window the scenario waits for after it.
        modalHandlers_.push_front([item](QWidget& window) {
            // This runs inside the menu's own loop. When the item is missing the menu has to be
            // closed, or the right click that opened it would not return.
            auto* menu = qobject_cast<QMenu*>(&window);
            QAction* chosen = nullptr;
            if (menu)
                for (QAction* a : menu->actions())
                    if (plainCaption(a->text()) == item) chosen = a;
            if (!chosen) {
                ADD_FAILURE() << "the record menu has no item “" << item.toStdString() << "”";
                closeModal(&window);
                return;
            }
            // Making the item active and pressing Return lets the menu itself choose it, so the
            // menu closes and reports the choice in the way a user's choice would.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The handler above is already at the front of the queue when this click opens the menu.
        // Handlers queued earlier by the scenario then serve the windows that the chosen command
        // brings up.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        deliverPosted();
    });
}

void ProgramDriver::addAndNameRecord(const QString& add, const QString& placeholder, const QString& rename, const QString& name) {
    chooseTaskBarCommand(QString(), add);
    // The new record has to be listed under its placeholder label before it can be renamed. A
    // failed assertion leaves only this function; the scenario itself carries on unless it checks
    // for the failure.
    ASSERT_TRUE(taskBar().contains(placeholder)) << taskBar().join(QLatin1Char(',')).toStdString();
    renameTaskBarEntry(placeholder, rename, name);
    EXPECT_TRUE(taskBar().contains(name));
}

void ProgramDriver::renameTaskBarEntry(const QString& entry, const QString& item, const QString& name) {
    // The menu command is a step of its own, so act() has settled the window and the label's
    // editor is open by the time the next step looks for it.
    chooseTaskBarCommand(entry, item);
    act("renameTaskBarEntry", [&] {
        biz::TaskListView* list = testsupport::session().app().taskBarPane()->probe().list;
        auto* editor = list->findChild<QLineEdit*>();
        if (!editor || !editor->isVisible()) {
            ADD_FAILURE() << "renameTaskBarEntry: no label editor opened on “" << entry.toStdString() << "”";
            return;
        }
        editor->selectAll();
        editor->insert(name);
        QTest::keyClick(editor, Qt::Key_Return);
        deliverPosted();
    });
}

void ProgramDriver::clickToolStrip(const QString& caption) {
    act("clickToolStrip", [&] {
        biz::MainWindow* window = testsupport::session().app().mainWindow();
        const biz::MainWindow::Probe strip = window->probe();
        // The two labels are compared by their exact text; the navigation button has no label here
        // and is known by its tip, so it is tried last.
        for (QLabel* label : {strip.exitLabel, strip.navigationLabel}) {
            if (label->text() != caption) continue;
            userClick(label);
            return;
        }
        if (window->probe().navigationButton->toolTip() == caption) {
            userClick(window->probe().navigationButton);
            return;
        }
        ADD_FAILURE() << "clickToolStrip: the tool strip shows no “" << caption.toStdString() << "”";
    });
}

void ProgramDriver::chooseMenu(const QStringList& path) {
    act("chooseMenu", [&] {
        biz::MainWindow* window = testsupport::session().app().mainWindow();
        // The path is walked one caption at a time, from the menu bar down. For {"A", "B"} the
        // entry A is found in the bar and B among the actions of A's menu. Hidden entries do not
        // count, and a caption that is not found ends the walk.
        QList<QAction*> actions = window->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& caption : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->isVisible() && plainCaption(a->text()) == caption) found = a;
            if (!found) break;
            if (found->menu()) actions = found->menu()->actions();
        }
        if (!found) {
            ADD_FAILURE() << "chooseMenu: no menu item " << path.join(QStringLiteral(" / ")).toStdString();
            return;
        }
        // trigger() does nothing on a disabled action, so without this test a scenario would go on
        // as if the command had run.
        if (!found->isEnabled()) {
            ADD_FAILURE() << "chooseMenu: " << path.join(QStringLiteral(" / ")).toStdString() << " is disabled";
            return;
        }
        // The action is triggered directly and its menus are not opened. Whatever a menu prepares
        // only when it is about to show does not happen on this path.
        found->trigger();
    });
}

void ProgramDriver::answerNextMessage(int answer) { ui_.answer(answer); }

// ---------------------------------------------------------------- the query view

namespace {

// The item at `path` of the menu that came up, chosen as a click chooses it: the menu closes and
// the item runs.
void chooseFromMenu(QWidget& window, const QStringList& path, const char* step) {
    auto* menu = qobject_cast<QMenu*>(&window);
    if (!menu) {
        ADD_FAILURE() << step << ": no menu came up but " << describe(&window).toStdString();
        closeModal(&window);
        return;
    }
    // The actions are gathered while the menu is up, with the same walk as chooseMenu(): one
    // caption for each level, hidden entries left out.
    QList<QAction*> actions = menu->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->isVisible() && plainCaption(a->text()) == caption) found = a;
        if (!found) break;
        if (found->menu()) actions = found->menu()->actions();
    }
    // The menu is closed before the item runs, because the item may open a dialog of its own,
    // which then comes up without a popup still holding the mouse and keyboard. Closing also ends
    // the menu's loop when no item was found.
    menu->close();
    // An entry that opens a submenu is no command, so a path that stops there is reported like a
    // missing item.
    if (!found || found->menu()) {
        ADD_FAILURE() << step << ": the menu has no item " << path.join(QStringLiteral(" / ")).toStdString();
        return;
    }
    found->trigger();
}

}  // namespace

void ProgramDriver::chooseInNextMenu(const QStringList& path) {
    // This only queues the choice, so it has to come before the step that opens the menu. It takes
    // its turn with the other queued handlers: the next modal window gets it, and one that is not
    // a menu is closed and reported.
    whenNextModalShows([path](QWidget& window) { chooseFromMenu(window, path, "chooseInNextMenu"); });
}

QString ProgramDriver::querySummary() const {
    biz::DisplayPane* pane = testsupport::session().queries().displayPane();
    return pane ? pane->probe().summary->text() : QString();
}

QList<QStringList> ProgramDriver::queryGridRows(int grid) const {
    QList<QStringList> rows;
    biz::DisplayPane* pane = testsupport::session().queries().displayPane();
    if (!pane) return rows;
    platform::DataGrid* g = grid == 1 ? pane->probe().masterGrid : pane->probe().detailGrid;
    if (!seen(g->viewport())) return rows;
    // The model may load its rows in portions, and rowCount() covers just those loaded so far. The
    // loop fetches until nothing is left, so the result holds the whole query and not merely the
    // rows that fit the screen.
    QAbstractItemModel* model = g->model();
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!g->isColumnHidden(c)) row << g->shownText(r, c);
        rows << row;
    }
    return rows;
}

void ProgramDriver::clickQueryGridRow(int grid, int row) {
    act("clickQueryGridRow", [&] {
        biz::DisplayPane* pane = testsupport::session().queries().displayPane();
        platform::DataGrid* g = pane ? (grid == 1 ? pane->probe().masterGrid : pane->probe().detailGrid) : nullptr;
        if (!g || !seen(g->viewport())) {
            ADD_FAILURE() << "clickQueryGridRow: the grid " << grid << " is not shown";
            return;
        }
        // As in the line grid, the first column that is not hidden gives the cell to click,
        // because a hidden one has no place on the screen.
        int column = 0;
        while (column < g->model()->columnCount() && g->isColumnHidden(column)) ++column;
        const QModelIndex index = g->model()->index(row, column);
        g->scrollTo(index);
        userClick(g->viewport(), g->visualRect(index).center());
    });
}

void ProgramDriver::clickQueryViewLabel(const QString& caption) {
    act("clickQueryViewLabel", [&] {
        // Spaces are taken out of the label's text before the comparison, so the caption must be
        // given without them: a label showing "打 印" is asked for as "打印".
        biz::DisplayPane* pane = testsupport::session().queries().displayPane();
        if (pane)
            for (QLabel* label : pane->probe().coolBar->findChildren<QLabel*>())
                if (seen(label) && label->text().remove(QLatin1Char(' ')) == caption) {
                    userClick(label);
                    return;
                }
        ADD_FAILURE() << "clickQueryViewLabel: no label “" << caption.toStdString() << "” can be seen";
    });
}

bool ProgramDriver::queryChartShown() const {
    biz::DisplayPane* pane = testsupport::session().queries().displayPane();
    return pane && seen(pane->probe().chart->viewport());
}

QString ProgramDriver::textReport(const QString& step) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = dynamic_cast<biz::TextReportWindow*>(w); report && report->isVisible()) {
            // A picture is saved only when the scenario named a step and pictures are switched on,
            // which an empty folder name denies. The text is returned either way.
            if (!step.isEmpty() && !screenshotFolder().isEmpty())
                report->grab().save(screenshotFolder() + QStringLiteral("/report-%1.png").arg(step));
            return report->probe().text->toPlainText();
        }
    return QString();
}

QStringList ProgramDriver::textReportMenus() const {
    QStringList menus;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = dynamic_cast<biz::TextReportWindow*>(w); report && report->isVisible()) {
            for (const QAction* bar : report->probe().menuBar->actions()) {
                // Each top entry becomes one line with its items after it and "-" for a separator.
                // A menu "文件" holding A, a separator and B gives "文件: A - B".
                QString line = bar->text();
                if (bar->menu()) {
                    line += QLatin1Char(':');
                    for (const QAction* item : bar->menu()->actions())
                        line += QLatin1Char(' ') + (item->isSeparator() ? QStringLiteral("-") : item->text());
                }
                menus << line;
            }
        }
    return menus;
}

QStringList ProgramDriver::queryChartGroups() const {
    QStringList groups;
    if (biz::DisplayPane* pane = testsupport::session().queries().displayPane())
        for (const biz::ChartGroup& g : pane->chartData())
            groups << runtime::CStr(g.label) + QLatin1Char('=') + runtime::CStr(runtime::Variant(g.sum));
    return groups;
}

void ProgramDriver::chooseQueryAxis(int picker, const QString& caption) {
    act("chooseQueryAxis", [&] {
        biz::DisplayPane* pane = testsupport::session().queries().displayPane();
        QComboBox* combo = pane && picker >= 0 && picker < 3 ? pane->probe().axisPickers[picker] : nullptr;
        // findText() gives -1 for an entry that is not there, and a picker outside 0 to 2 leaves
        // combo null. Both end in the same failure as a picker that cannot be seen.
        const int index = combo ? combo->findText(caption) : -1;
        if (!combo || !seen(combo) || index < 0) {
            ADD_FAILURE() << "chooseQueryAxis: no entry “" << caption.toStdString() << "” in a picker that can be seen";
            return;
        }
        combo->setCurrentIndex(index);
        // setCurrentIndex() changes the entry but does not emit activated(), which Qt keeps for
        // choices made by the user. It is emitted by hand so that code listening for the user's
        // choice runs.
        emit combo->activated(index);
    });
}

void ProgramDriver::answerNextInput(const QString& text) { ui_.answerInput(text); }

QList<QStringList> ProgramDriver::queryFlexGridRows() const {
    QList<QStringList> rows;
    biz::DisplayPane* pane = testsupport::session().queries().displayPane();
    if (!pane || !seen(pane->probe().statisticsGrid->viewport())) return rows;
    for (int r = 0; r < pane->probe().statisticsGrid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < pane->probe().statisticsGrid->Cols(); ++c) row << pane->probe().statisticsGrid->TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

QList<QStringList> ProgramDriver::printTableRows() {
    QList<QStringList> rows;
    withDatabasesOpen([&] {
        rows = testsupport::queryRows(*testsupport::session().data().tempDatabase(),
                                      QStringLiteral("Select * From PrintTempTable"));
    });
    return rows;
}

// ---------------------------------------------------------------- printing

void ProgramDriver::printBehindTheProgram(const std::function<void()>& writePages) {
    act("printBehindTheProgram", [&] {
        // The preview is asked for only after the job has been written. A job that WriteSpoolJob()
        // turns down leads to no preview and to no failure here, so the scenario checks
        // previewShown() itself.
        if (biz::WriteSpoolJob(testsupport::session().printing(), writePages) && !testsupport::session().printing().showPrintPreview())
            ADD_FAILURE() << "printBehindTheProgram: the printout opened no preview";
    });
}

void ProgramDriver::answerNextPrintSetupToPdf(const QString& pdf) { ui_.answerPrintSetupToPdf(pdf); }

bool ProgramDriver::previewShown() const { return shownPreview() != nullptr; }

void ProgramDriver::pressPreviewButton(const QString& tip) {
    act("pressPreviewButton", [&] {
        biz::PrintPreviewWindow* preview = shownPreview();
        if (!preview) {
            ADD_FAILURE() << "pressPreviewButton(" << tip.toStdString() << "): the preview is not up";
            return;
        }
        for (QToolButton* b : preview->probe().buttons) {
            if (b->toolTip() != tip) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "pressPreviewButton: the preview has no button “" << tip.toStdString() << "”";
    });
}

void ProgramDriver::pressPreviewKey(int key, Qt::KeyboardModifiers modifiers) {
    act("pressPreviewKey", [&] {
        biz::PrintPreviewWindow* preview = shownPreview();
        if (!preview) {
            ADD_FAILURE() << "pressPreviewKey: the preview is not up";
            return;
        }
        QWidget* target = preview->focusWidget() ? preview->focusWidget() : preview;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    });
}

void ProgramDriver::dragPreviewPage(QPoint from, QPoint to) {
    act("dragPreviewPage", [&] {
        biz::PrintPreviewWindow* preview = shownPreview();
        if (!preview) {
            ADD_FAILURE() << "dragPreviewPage: the preview is not up";
            return;
        }
        // The three events go straight to the picture, in its own coordinates. The button goes
        // down at one point and up at another with a move in between, since the page is dragged by
        // the difference.
        QTest::mousePress(preview->probe().picture, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(preview->probe().picture, to);
        QTest::mouseRelease(preview->probe().picture, Qt::LeftButton, Qt::NoModifier, to);
    });
}

QPoint ProgramDriver::previewScroll() const {
    biz::PrintPreviewWindow* preview = shownPreview();
    // The point (-1, -1) means that no preview is up, as distinct from (0, 0), a preview that is
    // not scrolled.
    return preview ? QPoint(preview->probe().hScroll->value(), preview->probe().vScroll->value()) : QPoint(-1, -1);
}

QStringList ProgramDriver::previewPageTexts(int page) const {
    printingtest::RecordingCanvas canvas;
    if (!shownPreview() || page < 1 || page > biz::spoolPageCount(testsupport::session().printing().spoolState())) return {};
    // The page is drawn again onto a canvas that records what it is given, so its texts can be
    // compared without reading pixels. Only that page is replayed, so it is page 1 of the
    // recording whatever its number in the job; pages outside the job give an empty list.
    biz::replaySpool(testsupport::session().printing(), canvas, page, page, nullptr);
    return canvas.textsOf(1);
}

QString ProgramDriver::previewStatus() const {
    biz::PrintPreviewWindow* preview = shownPreview();
    if (!preview) return QString();
    QList<QLabel*> labels = preview->probe().statusStrip->findChildren<QLabel*>();
    // findChildren() follows the order of the object tree, not that of the screen. Sorting by x
    // gives the texts as they are read from left to right.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QLabel* l : labels)
        if (l->isVisible()) texts << l->text();
    return texts.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- what the user sees

QString ProgramDriver::title() const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    return window ? unscrolled(window->windowTitle()) : QString();
}

QString ProgramDriver::statusLine() const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    return window ? window->probe().statusPanel->text() : QString();
}

QString ProgramDriver::exitLabel() const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    return window ? window->probe().exitLabel->text() : QString();
}

QString ProgramDriver::navigationLabel() const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    return window ? window->probe().navigationLabel->text() : QString();
}

bool ProgramDriver::navigationPageCovers() const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    return window && window->paneVisible(4) && window->paneWindowState(4) == 2;
}

QString ProgramDriver::barMessage() const {
    biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
    return bar ? bar->probe().message->text() : QString();
}

QStringList ProgramDriver::barCaptions() const {
    QStringList captions;
    if (biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane())
        for (int r = 0; r < bar->probe().grid->Rows(); ++r) captions << runtime::Trim(bar->probe().grid->TextMatrix(r, 0));
    return captions;
}

QString ProgramDriver::barValue(const QString& caption) const {
    if (biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane()) {
        platform::FlexGrid* grid = bar->probe().grid;
        for (int r = 0; r < grid->Rows(); ++r)
            if (runtime::Trim(grid->TextMatrix(r, 0)) == caption) return grid->TextMatrix(r, 1);
    }
    // This marker sets a missing row, or a missing bar, apart from a row whose value is empty.
    return QStringLiteral("<no row>");
}

QString ProgramDriver::barMode() const {
    if (biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane())
        for (int i = 0; i < 2; ++i)
            if (bar->probe().modes[i]->isChecked()) return bar->probe().modes[i]->text();
    return QString();
}

QStringList ProgramDriver::taskBar() const {
    QStringList labels;
    if (biz::TaskBarPane* pane = testsupport::session().app().taskBarPane())
        for (int i = 0; i < pane->probe().list->count(); ++i) labels << biz::TaskListView::text(pane->probe().list->item(i));
    return labels;
}

QString ProgramDriver::taskBarMarked() const {
    biz::TaskBarPane* pane = testsupport::session().app().taskBarPane();
    if (!pane) return QString();
    const QModelIndexList marked = pane->probe().list->selectionModel()->selectedIndexes();
    return marked.isEmpty() ? QString() : biz::TaskListView::text(marked.first());
}

QStringList ProgramDriver::lineGridColumns() const {
    QStringList columns;
    biz::LineGridPane* pane = testsupport::session().documents().lineGridPane();
    if (!pane || !pane->probe().grid->model()) return columns;
    const QAbstractItemModel* model = pane->probe().grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (!pane->probe().grid->isColumnHidden(c)) columns << model->headerData(c, Qt::Horizontal).toString();
    return columns;
}

QStringList ProgramDriver::barButtons() const {
    QStringList captions;
    biz::PropertyBarPane* bar = testsupport::session().documents().propertyBarPane();
    if (!bar || !bar->isVisible()) return captions;
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = bar->probe().buttons[i];
        // A button counts only when the user could press it: visible, enabled and with a caption
        // that is not blank. A disabled button is thus reported in the same way as one that is
        // absent.
        if (b && b->isVisible() && b->isEnabled() && !plainCaption(b->text()).isEmpty()) captions << plainCaption(b->text());
    }
    return captions;
}

QList<QStringList> ProgramDriver::lineGridRows() const {
    QList<QStringList> rows;
    biz::LineGridPane* pane = testsupport::session().documents().lineGridPane();
    if (!pane || !pane->probe().grid->model()) return rows;
    const QAbstractItemModel* model = pane->probe().grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!pane->probe().grid->isColumnHidden(c)) cells << model->index(r, c).data().toString();
        rows << cells;
    }
    return rows;
}

QStringList ProgramDriver::shownPanes() const {
    QStringList panes;
    if (biz::MainWindow* window = testsupport::session().app().mainWindow())
        for (int n = 1; n <= 6; ++n)
            if (window->paneVisible(n)) panes << window->probe().paneDock(n)->windowTitle();
    return panes;
}

// ---------------------------------------------------------------- the settlement dialog

namespace {

biz::accounts::SettlementDialog* settlementDialog(const char* step = nullptr) {
    biz::accounts::SettlementDialog* dialog = biz::settlementDesk(testsupport::session()).probe().dialog();
    if (dialog && dialog->isVisible()) return dialog;
    // The step name decides how a missing dialog is treated. Readers that may be asked at any time
    // pass none and get a quiet nullptr; actions pass their name and record a failure.
    if (step) ADD_FAILURE() << step << ": the settlement dialog is not up";
    return nullptr;
}

QTreeWidgetItem* settlementItem(biz::accounts::SettlementDialog* dialog, int row, const char* step) {
    QTreeWidgetItem* item = dialog->probe().documentList()->topLevelItem(row);
    if (!item) ADD_FAILURE() << step << ": the settlement dialog lists no row " << row;
    return item;
}

}  // namespace

bool ProgramDriver::settlementDialogShown() const { return settlementDialog() != nullptr; }

QStringList ProgramDriver::settlementColumns() const {
    QStringList captions;
    biz::accounts::SettlementDialog* dialog = settlementDialog();
    if (!dialog) return captions;
    const QTreeWidgetItem* header = dialog->probe().documentList()->headerItem();
    // Column 0 holds the check box, which settlementRowState() reads, so the captions start at
    // column 1. settlementRows() does the same, and its cells line up with these captions.
    for (int c = 1; c < header->columnCount(); ++c) captions << header->text(c);
    return captions;
}

QList<QStringList> ProgramDriver::settlementRows() const {
    QList<QStringList> rows;
    biz::accounts::SettlementDialog* dialog = settlementDialog();
    if (!dialog) return rows;
    QTreeWidget* list = dialog->probe().documentList();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < list->columnCount(); ++c) cells << list->topLevelItem(r)->text(c);
        rows << cells;
    }
    return rows;
}

QString ProgramDriver::settlementRowState(int row) const {
    biz::accounts::SettlementDialog* dialog = settlementDialog("settlementRowState");
    if (!dialog) return QString();
    QTreeWidgetItem* item = settlementItem(dialog, row, "settlementRowState");
    if (!item) return QString();
    QStringList state;
    // The two marks are joined in a fixed order, so a row that is both reads "ticked+red" and a
    // row that is neither reads as an empty text. Red means exactly the colour (255, 0, 0) on the
    // first cell of text.
    if (item->checkState(0) == Qt::Checked) state << QStringLiteral("ticked");
    if (item->columnCount() > 1 && item->foreground(1).color() == QColor(255, 0, 0)) state << QStringLiteral("red");
    return state.join(QLatin1Char('+'));
}

void ProgramDriver::toggleSettlementRow(int row) {
    act("toggleSettlementRow", [&] {
        biz::accounts::SettlementDialog* dialog = settlementDialog("toggleSettlementRow");
        if (!dialog) return;
        QTreeWidgetItem* item = settlementItem(dialog, row, "toggleSettlementRow");
        if (!item) return;
        QTreeWidget* list = dialog->probe().documentList();
        // The row is scrolled into view before its rectangle is used. The point below is taken
        // from the start of column 1: if that column begins at x 30, the click falls 38 pixels
        // from the row's left edge and 4 below its top.
        list->scrollToItem(item);
        // Away from the check box, on the row's first cell of text.
        const QPoint at = list->visualItemRect(item).topLeft() + QPoint(list->header()->sectionPosition(1) + 8, 4);
        if (!userClick(list->viewport(), at)) return;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
}

void ProgramDriver::typeIntoSettlementBox(const QString& label, const QString& text) {
    act("typeIntoSettlementBox", [&] {
        biz::accounts::SettlementDialog* dialog = settlementDialog("typeIntoSettlementBox");
        if (!dialog) return;
        // (The typed part of a list is a box of its own.)
        QLineEdit* box = boxBesideLabel<QLineEdit>(*dialog, label);
        if (!box) {
            ADD_FAILURE() << "typeIntoSettlementBox: the settlement dialog has no box “" << label.toStdString() << "”";
            return;
        }
        retype(box, text);
        // Tab takes the focus away from the box, which tells the dialog that the entry is
        // complete. Without it the typed text would stand in the box but not yet be worked into
        // the other amounts.
        QTest::keyClick(box, Qt::Key_Tab);
    });
}

QString ProgramDriver::settlementBox(const QString& label) const {
    biz::accounts::SettlementDialog* dialog = settlementDialog("settlementBox");
    if (!dialog) return QString();
    if (auto* box = boxBesideLabel<QLineEdit>(*dialog, label)) return box->text();
    ADD_FAILURE() << "settlementBox: the settlement dialog has no box “" << label.toStdString() << "”";
    return QString();
}

void ProgramDriver::clickSettlementBox(const QString& label) {
    act("clickSettlementBox", [&] {
        biz::accounts::SettlementDialog* dialog = settlementDialog("clickSettlementBox");
        if (!dialog) return;
        if (auto* box = boxBesideLabel<QLineEdit>(*dialog, label)) {
            userClick(box);
            return;
        }
        ADD_FAILURE() << "clickSettlementBox: the settlement dialog has no box “" << label.toStdString() << "”";
    });
}

void ProgramDriver::pressSettlementButton(const QString& caption) {
    act("pressSettlementButton", [&] {
        biz::accounts::SettlementDialog* dialog = settlementDialog("pressSettlementButton");
        if (!dialog) return;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (!seen(b) || plainCaption(b->text()) != caption) continue;
            userClick(b);
            return;
        }
        ADD_FAILURE() << "pressSettlementButton: the settlement dialog shows no button “" << caption.toStdString() << "”";
    });
}

QSizeF ProgramDriver::paneShare(const QString& caption) const {
    biz::MainWindow* window = testsupport::session().app().mainWindow();
    if (!window) return {};
    QRect covered;
    QRect pane;
    for (int n = 1; n <= 6; ++n) {
        if (!window->paneVisible(n)) continue;
        const QRect place = window->probe().paneDock(n)->geometry();
        // The rectangles of the visible panes are united into the area they cover together, and
        // the wanted pane is measured against that. A pane of 200 x 600 beside one of 600 x 600
        // has a share of 200 / 800 = 0.25 in width and 1.0 in height. A pane that is not shown
        // gives an invalid size.
        covered |= place;
        if (window->probe().paneDock(n)->windowTitle() == caption) pane = place;
    }
    if (pane.isNull() || covered.isEmpty()) return {};
    return QSizeF(double(pane.width()) / covered.width(), double(pane.height()) / covered.height());
}

// ---------------------------------------------------------------- the tree pane

namespace {

biz::TreePane* shownTree(const char* step) {
    biz::TreePane* pane = testsupport::session().masters().treePane();
    if (!pane || !pane->isVisible()) {
        ADD_FAILURE() << step << ": the tree pane is not shown";
        return nullptr;
    }
    return pane;
}

// The node of that text brought into view (its branch unfolded); an invalid index when none.
QModelIndex treeNode(biz::TreePane* pane, const QString& text, const char* step) {
    const biz::TreeModel& model = pane->controller().model();
    for (int n : model.nodesInOrder()) {
        // The first node in the tree's order that has the text is taken, so a text used in two
        // branches reaches the upper one.
        if (model.node(n).text != text) continue;
        pane->bringIntoView(n);
        // Unfolding and scrolling are finished before the index is returned, so that the caller's
        // visualRect() gives the node's final place.
        deliverPosted();
        return model.indexOf(n);
    }
    ADD_FAILURE() << step << ": the tree shows no node “" << text.toStdString() << "”";
    return {};
}

}  // namespace

QStringList ProgramDriver::treeNodes() const {
    QStringList lines;
    biz::TreePane* pane = testsupport::session().masters().treePane();
    if (!pane) return lines;
    const biz::TreeModel& m = pane->controller().model();
    std::function<void(int, int)> add = [&](int n, int depth) {
        // Each level is set in by two spaces and the selected node is marked with a star. A root
        // "A" with its selected child "B" gives the lines "A" and "  B*". Folded branches are
        // listed too, because the model is read and not the view.
        lines << QString(depth * 2, QLatin1Char(' ')) + m.node(n).text + (m.selected() == n ? QStringLiteral("*") : QString());
        for (int c : m.node(n).children)
            if (m.isNode(c)) add(c, depth + 1);
    };
    for (int r = 0; r < m.rowCount(); ++r) add(m.nodeOf(m.index(r, 0)), 0);
    return lines;
}

QString ProgramDriver::treeMessage() const {
    biz::TreePane* pane = testsupport::session().masters().treePane();
    return pane ? pane->probe().message->text() : QString();
}

void ProgramDriver::clickTreeNode(const QString& text) {
    act("clickTreeNode", [&] {
        biz::TreePane* pane = shownTree("clickTreeNode");
        if (!pane) return;
        const QModelIndex index = treeNode(pane, text, "clickTreeNode");
        if (index.isValid()) userClick(pane->probe().tree->viewport(), pane->probe().tree->visualRect(index).center());
    });
}

void ProgramDriver::doubleClickTreeNode(const QString& text) {
    // The first click is a step of its own and selects the node. The node is looked up again for
    // the double click because the first click may have moved or rebuilt the tree.
    clickTreeNode(text);
    act("doubleClickTreeNode", [&] {
        biz::TreePane* pane = shownTree("doubleClickTreeNode");
        if (!pane) return;
        const QModelIndex index = treeNode(pane, text, "doubleClickTreeNode");
        if (index.isValid())
            QTest::mouseDClick(pane->probe().tree->viewport(), Qt::LeftButton, Qt::NoModifier, pane->probe().tree->visualRect(index).center());
    });
}

void ProgramDriver::chooseTreePopupItem(const QString& node, const QStringList& path) {
    if (!node.isEmpty()) clickTreeNode(node);
    // The choice is queued only after the left click on the node; queued earlier, it would go to
    // any window that this click brought up.
    whenNextModalShows([path](QWidget& window) { chooseFromMenu(window, path, "chooseTreePopupItem"); });
    act("chooseTreePopupItem", [&] {
        biz::TreePane* pane = shownTree("chooseTreePopupItem");
        if (!pane) return;
        QTreeView* view = pane->probe().tree;
        const QModelIndex index = node.isEmpty() ? QModelIndex() : treeNode(pane, node, "chooseTreePopupItem");
        // With no node named, the right click goes 4 pixels above the bottom of the view: y 296 in
        // a viewport 300 high. The tree has to be short enough to leave that place empty, or the
        // menu belongs to the node found there.
        const QPoint at = index.isValid() ? view->visualRect(index).center() : QPoint(view->viewport()->width() / 2, view->viewport()->height() - 4);
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    });
}

void ProgramDriver::typeTreeLabel(const QString& text) {
    act("typeTreeLabel", [&] {
        biz::TreePane* pane = shownTree("typeTreeLabel");
        if (!pane) return;
        QLineEdit* editor = nullptr;
        // The editor may open a moment after the command that asks for it, so it is looked for
        // again and again until it shows. The lambda stores what it finds in editor, which is used
        // after the wait.
        const bool opened = QTest::qWaitFor(
            [&] {
                editor = pane->probe().tree->findChild<QLineEdit*>();
                return editor && editor->isVisible();
            },
            kStepMs);
        if (!opened) {
            ADD_FAILURE() << "typeTreeLabel: no label is being edited";
            return;
        }
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }, kStepMs)) ADD_FAILURE() << "typeTreeLabel: the edit box stayed open";
    });
}

void ProgramDriver::dragTreeNode(const QString& from, const QString& onto) {
    clickTreeNode(from);
    act("dragTreeNode", [&] {
        biz::TreePane* pane = shownTree("dragTreeNode");
        if (!pane) return;
        QTreeView* view = pane->probe().tree;
        const QModelIndex source = treeNode(pane, from, "dragTreeNode");
        // The target is looked up last, so that it is the node in view when its rectangle is
        // taken; the source serves only for the data it carries.
        const QModelIndex target = treeNode(pane, onto, "dragTreeNode");
        if (!source.isValid() || !target.isValid()) return;
        // What the view's own drag carries, delivered where the pointer lets it go.
        std::unique_ptr<QMimeData> data(view->model()->mimeData({source}));
        const QPoint at = view->visualRect(target).center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // The tree says with the move whether it takes the drop at this place. A real drag would
        // deliver no drop after a refusal, so none is sent. The events come in the order enter,
        // move, drop, and data outlives them all.
        if (!move.isAccepted()) {
            ADD_FAILURE() << "dragTreeNode: the tree takes no drop on “" << onto.toStdString() << "”";
            return;
        }
        QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
    });
}

QStringList ProgramDriver::messages() const { return ui_.messageTexts(); }

QString ProgramDriver::lastMessage() const { return ui_.lastMessage().text; }

void ProgramDriver::forgetMessages() { ui_.clear(); }

// ---------------------------------------------------------------- the business database

QList<QStringList> ProgramDriver::query(const QString& sql) {
    QList<QStringList> rows;
    withDatabasesOpen([&] { rows = testsupport::queryRows(*testsupport::session().data().businessDatabase(), sql); });
    return rows;
}

// This counts the rows of the result and does not read a number out of it: a "Select Count(*)"
// gives 1 here whatever the table holds.
int ProgramDriver::count(const QString& sql) { return int(query(sql).size()); }

bool ProgramDriver::tableExists(const QString& table) {
    bool exists = false;
    withDatabasesOpen([&] { exists = testsupport::session().data().businessDatabase()->TableDefs().Exists(table); });
    return exists;
}

void ProgramDriver::writeBehindTheProgram(const QString& sql, const QList<runtime::Variant>& parameters) {
    withDatabasesOpen(
        [&] { testsupport::session().data().businessDatabase()->Execute(sql, dao::dbFailOnError, parameters); });
}

void ProgramDriver::addGoodsBehindTheProgram(const QString& code, const QString& name, const QString& barcode) {
    // The three placeholders fill T5, T10 and T16; the rest is fixed so that scenarios can rely on
    // the amounts. These hang together: T58 is T59 with the rate in T19 added, 8 x 1.13 = 9.04,
    // and T60 is T61 likewise, 12 x 1.13 = 13.56. Change them together.
    writeBehindTheProgram(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T59,T58,T61,T60,T15,T54) "
                                         "Values(?,?,?,'个','个、',0.13,8,9.04,12,13.56,15,7.5)"),
                          {code, name, barcode});
}

void ProgramDriver::addFirstPlaceBehindTheProgram() {
    // The record's Index and the table made below belong together: the lines of a place are kept
    // in the table named Huo4Wei4_ plus that Index, here Huo4Wei4_ID1.
    // openStoragePlacesBehindTheProgram() builds the name in the same way.
    writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(NoS, Index, T22) Values(1, 'ID1', '一号库')"));
    writeBehindTheProgram(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Text(50), T10 Text(50), T55 Double)"));
}

// ---------------------------------------------------------------- storage places

void ProgramDriver::openStoragePlacesBehindTheProgram(const QString& place) {
    act("openStoragePlacesBehindTheProgram", [&] {
        const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::StoragePlaces);
        // The current task is set first because currentTaskKey() is used in the lines that follow,
        // to reset and fill the property table and to look up each row's layout.
        testsupport::session().workspace().setCurrentTask({kind.id, kind.fixedKey});
        const QStringList fields = QString::fromLatin1("T22,T296,T5,T10,T99,T96").split(QLatin1Char(','));
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), fields, int(fields.size()), int(fields.size()));
        QList<biz::PropertyRow> rows;
        for (const QString& code : fields) {
            // Each field becomes a row under its caption from the field dictionary. Only T22 gets
            // a value, the place to be shown; the others start empty.
            const QString caption = biz::FieldCaption(testsupport::session().data(), code);
            rows << biz::PropertyRow{caption, code == QStringLiteral("T22") ? place : QString(), biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), caption)};
        }
        testsupport::session().workspace().propertyBar().values().setRows(rows);
        testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("移库"));
        testsupport::session().workspace().propertyBar().setButtonCaption(1, QStringLiteral("退出"));
        for (int tab = 0; tab < kind.tabCaptions.size(); ++tab) testsupport::session().workspace().propertyBar().setTabCaption(tab, kind.tabCaptions.at(tab));
        testsupport::session().workspace().propertyBar().values().setCurrentRow(0);
        // The panes where the kind keeps them.
        biz::ApplyTaskLayout(testsupport::session().workspace());
        biz::MainWindow* window = testsupport::session().app().mainWindow();
        for (int pane : {1, 2, 5}) window->setPaneVisible(pane, true);
        biz::TaskListView* list = testsupport::session().app().taskBarPane()->probe().list;
        list->clear();
        QString index;
        // query() runs on the program's own open databases here, since the program is running. The
        // place has to be one of the T22 texts: its Index becomes the record key and the ending of
        // the table name bound below, and with no match both would be built from an empty key.
        for (const QStringList& r : query(QStringLiteral("Select Index, T22 From Huo4Wei4"))) {
            list->addItem(r.at(0), r.at(1));
            if (r.at(1) == place) index = r.at(0);
        }
        list->setCurrentIndex(list->findKey(index));
        testsupport::session().workspace().taskBarList().setShownRecordKey(index);
        testsupport::session().workspace().propertyBar().setText2(index);
        testsupport::session().workspace().lineGridView().bind(testsupport::session().data().businessConnectionString(),
                                                               QStringLiteral("Select * From Huo4Wei4_") + index);
    });
}

namespace {
// With E2E_XDOTOOL set and the program on an X server (xvfb-run, QT_QPA_PLATFORM=xcb), the
// pointer steps below move and press the real pointer with xdotool, as the user's hand does;
// otherwise they are events handed to the windows.
bool realPointer() {
    return !qEnvironmentVariableIsEmpty("E2E_XDOTOOL") && QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Runs xdotool with these commands while the program goes on handling what it does.
void xdotool(const QStringList& commands) {
    QProcess tool;
    // The tool is started without blocking and waited for with the event loop running, because the
    // program has to handle the pointer's movements while they are made. The limit is four steps,
    // 20 seconds, as the command lists contain pauses of their own.
    tool.start(QStringLiteral("xdotool"), commands);
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 4 * kStepMs))
        ADD_FAILURE() << "xdotool did not finish: " << commands.join(QLatin1Char(' ')).toStdString();
    // The tool can be finished before its last events have come through the X server, so the
    // program gets a little longer to handle them.
    QTest::qWait(300);
}

QStringList pointerAt(QWidget* w, QPoint at) {
    // xdotool works in screen coordinates, so the widget's point is translated. The result is a
    // piece of a command line, for example "mousemove 120 80", and several pieces are joined to
    // make one continuous gesture.
    const QPoint g = w->mapToGlobal(at);
    return {QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())};
}
}  // namespace

void ProgramDriver::dragLineOntoTaskBar(int row, const QString& label) {
    act("dragLineOntoTaskBar", [&] {
        biz::LineGridPane* grid = testsupport::session().documents().lineGridPane();
        biz::TaskBarPane* bar = testsupport::session().app().taskBarPane();
        if (!grid || !seen(grid->probe().grid->viewport()) || !bar || !seen(bar->probe().list->viewport())) {
            ADD_FAILURE() << "dragLineOntoTaskBar: the line grid or the task bar is not shown";
            return;
        }
        QTableView* table = grid->probe().grid;
        QWidget* from = table->viewport();
        int column = 0;
        while (column < table->model()->columnCount() && table->isColumnHidden(column)) ++column;
        const QPoint start = table->visualRect(table->model()->index(row, column)).center();
        biz::TaskListView* list = bar->probe().list;
        const QModelIndex item = taskBarItem(list, label);
        if (!item.isValid()) {
            ADD_FAILURE() << "dragLineOntoTaskBar: the task bar lists no “" << label.toStdString() << "”";
            return;
        }
        QWidget* to = list->viewport();
        const QPoint end = list->visualRect(item).center();
        if (realPointer()) {
            const QString pause = QStringLiteral("0.3");
            // The button goes down, the pointer moves 20 pixels to begin the drag, and the target
            // is reached in two moves 2 pixels apart, so that a movement takes place over the
            // entry itself before the button is let go. The pauses leave the program time to
            // follow.
            xdotool(pointerAt(from, start) + QStringList{QStringLiteral("sleep"), pause, QStringLiteral("mousedown"), QStringLiteral("1")} +
                    pointerAt(from, start + QPoint(20, 0)) + QStringList{QStringLiteral("sleep"), pause} +
                    pointerAt(to, end - QPoint(0, 2)) + QStringList{QStringLiteral("sleep"), pause} + pointerAt(to, end) +
                    QStringList{QStringLiteral("sleep"), pause, QStringLiteral("mouseup"), QStringLiteral("1")});
            return;
        }
        // The press and the move start the drag from the grid. The offscreen platform carries no
        // drag between windows (its drag ends at once), so the drag's passage over the task bar
        // and its drop are handed to the list as the platform's drag hands them over.
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, start);
        // The move has to exceed Qt's drag distance or the press would remain a click; with a
        // distance of 10 it is 15 pixels.
        QTest::mouseMove(from, start + QPoint(QApplication::startDragDistance() + 5, 0));
        QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, start + QPoint(QApplication::startDragDistance() + 5, 0));
        // The pointer rests where the line is let go; the number pad opens there.
        QCursor::setPos(to->mapToGlobal(end));
        QMimeData line;
        // The data is empty and only its type counts: it tells the list that a line of the grid is
        // coming, not which line. Enter, move and drop follow in the order a platform sends them.
        line.setData(biz::kGridLineMimeType, QByteArray());
        QDragEnterEvent enter(end - QPoint(0, 2), Qt::MoveAction, &line, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &enter);
        QDragMoveEvent over(end, Qt::MoveAction, &line, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &over);
        QDropEvent drop(QPointF(end), Qt::MoveAction, &line, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &drop);
    });
}

bool ProgramDriver::numberPadShown() const { return biz::NumberPadWindow::shown(testsupport::session().documents()) != nullptr; }

QString ProgramDriver::numberPadPrompt() const {
    biz::NumberPadWindow* pad = biz::NumberPadWindow::shown(testsupport::session().documents());
    return pad ? pad->probe().prompt()->text() : QString();
}

QString ProgramDriver::numberPadText() const {
    biz::NumberPadWindow* pad = biz::NumberPadWindow::shown(testsupport::session().documents());
    return pad ? pad->probe().text()->text() : QString();
}

namespace {
// The pad's key with this caption; nullptr (and the scenario failed) when the pad is not up.
QPushButton* padKey(const QString& caption) {
    biz::NumberPadWindow* pad = biz::NumberPadWindow::shown(testsupport::session().documents());
    if (!pad) {
        ADD_FAILURE() << "the number pad is not up";
        return nullptr;
    }
    // key(i) gives null past the last key, which ends the search, so the number of keys is not
    // written down here.
    for (int i = 0; pad->probe().key(i); ++i)
        if (pad->probe().key(i)->text() == caption) return pad->probe().key(i);
    ADD_FAILURE() << "the number pad has no key “" << caption.toStdString() << "”";
    return nullptr;
}
}  // namespace

void ProgramDriver::clickNumberPad(const QString& key) { clickNumberPadKey("clickNumberPad", key, Qt::LeftButton); }

void ProgramDriver::rightClickNumberPad(const QString& key) { clickNumberPadKey("rightClickNumberPad", key, Qt::RightButton); }

void ProgramDriver::clickNumberPadKey(const char* step, const QString& key, Qt::MouseButton button) {
    act(step, [&] {
        QPushButton* k = padKey(key);
        if (!k) return;
        if (realPointer()) {
            // X numbers the buttons of the mouse: 1 is the left one and 3 the right one.
            const QString xButton = button == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1");
            xdotool(pointerAt(k, k->rect().center()) + QStringList{QStringLiteral("click"), xButton});
        } else {
            // The pad holds the mouse: the click goes to the pad at the key's place.
            QTest::mouseClick(k->window(), button, Qt::NoModifier, k->geometry().center());
        }
    });
}

// ---------------------------------------------------------------- pictures

QString ProgramDriver::screenshotFolder() const {
    // An empty result means that pictures are switched off, and textReport() relies on that. The
    // folder bears the names of the suite and the test, so scenarios do not write over each
    // other's pictures.
    if (qEnvironmentVariableIsEmpty("E2E_SCREENSHOTS")) return QString();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString scenario = test ? QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                               QString::fromUtf8(test->name()))
                                  : QStringLiteral("scenario");
    return QStringLiteral(BIZ_E2E_SCREENSHOT_DIR "/") + scenario;
}

void ProgramDriver::screenshot(const QString& step) {
    if (qEnvironmentVariableIsEmpty("E2E_SCREENSHOTS")) return;
    // The picture shows the window the user is working in: a modal window or menu first, then the
    // preview when it is active, and otherwise the main window. With none of these there is
    // nothing to save and no failure.
    QWidget* window = visibleModal();
    // The preview, when the user works in it, lies over the main window.
    if (!window) {
        biz::PrintPreviewWindow* preview = shownPreview();
        if (preview && preview->isActiveWindow()) window = preview;
    }
    if (!window) window = testsupport::session().app().mainWindow();
    if (!window) return;
    // Only the main window is settled first, since the cover shown during a rebuild lies over that
    // one.
    if (window == testsupport::session().app().mainWindow()) settle();
    QDir dir(screenshotFolder());
    // The pictures of an earlier run of the scenario go, so that all pictures are of one run.
    if (shots_ == 0) dir.removeRecursively();
    QDir().mkpath(dir.path());
    // The counter is raised before it is used and padded to two digits, so the first two pictures
    // are 01-a.png and 02-b.png for steps a and b, and a listing by name keeps the order of the
    // scenario.
    const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(++shots_, 2, 10, QLatin1Char('0')).arg(step));
    QPixmap picture = window->grab();
    // The number pad floats above the main window: drawn where it stands.
    if (biz::NumberPadWindow* pad = biz::NumberPadWindow::shown(testsupport::session().documents()); pad && window == testsupport::session().app().mainWindow()) {
        // The pad is a window of its own and is missing from the main window's picture, so it is
        // painted in at the difference of the two positions: a pad at (500, 400) over a window at
        // (100, 50) is drawn at (400, 350).
        QPainter painter(&picture);
        painter.drawPixmap(pad->geometry().topLeft() - window->geometry().topLeft(), pad->grab());
    }
    if (!picture.save(file)) ADD_FAILURE() << "the screenshot " << file.toStdString() << " was not saved";
}

void ProgramDriver::screenshotOf(QWidget* window, const QString& step) {
    if (qEnvironmentVariableIsEmpty("E2E_SCREENSHOTS") || !window) return;
    // The counter is shared with screenshot(), so the pictures of both stand in one sequence, and
    // whichever comes first in the scenario empties the folder.
    QDir dir(screenshotFolder());
    if (shots_ == 0) dir.removeRecursively();
    QDir().mkpath(dir.path());
    const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(++shots_, 2, 10, QLatin1Char('0')).arg(step));
    if (!window->grab().save(file)) ADD_FAILURE() << "the screenshot " << file.toStdString() << " was not saved";
}

// ---------------------------------------------------------------- the fixture

void ScenarioTest::SetUp() {
    ProgramFolderTest::SetUp();
    // A fatal assertion in the base class leaves only its own SetUp(), so it is asked for here;
    // otherwise the scenario would be prepared on a folder that was not completed.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(shippedDir().isEmpty()) << "the build has not made the shipped databases";
    // The old working folder is noted before it is changed. If the set-up stops earlier,
    // previousDir_ stays empty and TearDown() leaves the working folder alone.
    previousDir_ = QDir::currentPath();
    // The program takes its folder from the working folder, as when started from its icon.
    QDir::setCurrent(folder());
    app = std::make_unique<ProgramDriver>(ui());
}

void ScenarioTest::TearDown() {
    // The driver goes first, because its destructor ends the program and resets the session while
    // the program folder is still the working folder. Then the old folder is restored, and only
    // after that does the base class do its own teardown.
    app.reset();
    if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
    ProgramFolderTest::TearDown();
}

}  // namespace e2e
