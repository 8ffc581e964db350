/*
 * Builds a plain main window with a log view and a small menu, then points the shell hooks at it
 * so that the exit routine can read its caption and unload it. The static pointer clears itself
 * when the window is deleted, so a later call can build a new one.
 */
#include "app/stand_in_workspace.h"

#include "app/exit.h"
#include "app/frm_splash.h"
#include "app/operation_log.h"
#include "app/shell_hooks.h"
#include "data/unhandled_error.h"
#include "platform/identity.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>

namespace biz {

void showStandInWorkspace() {
    static QPointer<QMainWindow> window;
    if (window) return;
    window = new QMainWindow;
    window->setWindowTitle(platform::identity::productName() + QStringLiteral("   "));
    auto* log = new QPlainTextEdit(window);
    log->setReadOnly(true);
    window->setCentralWidget(log);
    // The echo is held outside the window, so it watches the log view through a QPointer and does
    // nothing once the view is gone. Each call replaces the whole text.
    setOperationLogEcho([log = QPointer<QPlainTextEdit>(log)](const QString& text) {
        if (log) log->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });

    QMenu* file = window->menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QObject::connect(file->addAction(QStringLiteral("用其他身份登录(&R)")), &QAction::triggered, window,
                     [] { runEndingOnError([] { ChongXinDengLu(); }); });
    QObject::connect(file->addAction(QStringLiteral("退出(&X)")), &QAction::triggered, window,
                     [] { runEndingOnError([] { ExitSystem(-1); }); });
    new MainWindowCloseGuard(window);

    ShellHooks& hooks = shellHooks();
    hooks.mainWindowCaption = [] { return window ? window->windowTitle() : QString(); };
    // The echo is taken away before the window that holds its log view is deleted.
    hooks.unloadMainWindow = [] {
        setOperationLogEcho(nullptr);
        delete window.data();
    };

    window->resize(900, 600);
    window->show();
    unloadSplash();
}

}  // namespace biz
