#pragma once
// The program session: the one object that owns the run's state and services, each layer's part
// declared in its own folder (data, workspace, documents, printing, queries). Start-up builds it
// for the run (main.cpp); a test builds a fresh one for each case.
//
// The app's own part: the routines the function dispatch and the windows of app/ui ask of the
// program (do-nothing ones until the program's load sets its own), and the windows of the run
// while they live.

#include "app/dispatch.h"
#include "app/window_routines.h"
#include "queries/queries_session.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace biz {

class FunctionPanel;
class MainWindow;
class TaskBarPane;
class TreePane;

class Session : public QueriesSession {
public:
    Session();
    ~Session() override;

    // Each setter takes an implementation (not owned); nullptr gives the do-nothing one back.
    DispatchRoutines& dispatchRoutines() { return *dispatchRoutines_; }
    void setDispatchRoutines(DispatchRoutines* routines);
    DispatchWindows& dispatchWindows() { return *dispatchWindows_; }
    void setDispatchWindows(DispatchWindows* windows);
    TaskBarRoutines& taskBarRoutines() { return *taskBarRoutines_; }
    void setTaskBarRoutines(TaskBarRoutines* routines);
    MenuPopup& menuPopup() { return *menuPopup_; }
    void setMenuPopup(MenuPopup* popup);

    // The windows of the run, each set by itself while it lives; nullptr before it is built and
    // after it went.
    MainWindow* mainWindow() const { return mainWindow_; }
    void setMainWindow(MainWindow* window) { mainWindow_ = window; }
    TaskBarPane* taskBarPane() const { return taskBarPane_; }
    void setTaskBarPane(TaskBarPane* pane) { taskBarPane_ = pane; }
    FunctionPanel* functionPanel() const { return functionPanel_; }
    void setFunctionPanel(FunctionPanel* panel) { functionPanel_ = panel; }
    // The tree pane, set by the main window that builds it and cleared at the window's unload.
    TreePane* treePane() const { return treePane_; }
    void setTreePane(TreePane* pane) { treePane_ = pane; }
    // The splash and the screen capture window, each made when first shown and kept until
    // unloaded; the session deletes what is left of them when it ends.
    QPointer<QObject>& splashWindow() { return splashWindow_; }
    QPointer<QObject>& screenCaptureWindow() { return screenCaptureWindow_; }

private:
    struct Nothing;

    std::unique_ptr<Nothing> none_;
    DispatchRoutines* dispatchRoutines_;
    DispatchWindows* dispatchWindows_;
    TaskBarRoutines* taskBarRoutines_;
    MenuPopup* menuPopup_;
    MainWindow* mainWindow_ = nullptr;
    TaskBarPane* taskBarPane_ = nullptr;
    FunctionPanel* functionPanel_ = nullptr;
    TreePane* treePane_ = nullptr;
    QPointer<QObject> splashWindow_;
    QPointer<QObject> screenCaptureWindow_;
};

// The newest program session alive, for the code that does not yet receive it by reference.
Session& currentAppSession();

}  // namespace biz
