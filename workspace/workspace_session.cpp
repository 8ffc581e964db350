#include "workspace/workspace_session.h"

#include "data/not_built.h"

#include <QtGlobal>

namespace biz {

namespace {

// What the workspace finds while no window has set its own: nothing is shown, read or asked.

class NoDisplayPaneView : public DisplayPaneView {
public:
    void restoreTaggedWindowState() override {}
    void bindResultGrids(const QString&, const QString&) override {}
    bool resultShown() const override { return false; }
    void hideResult() override {}
    void bindShownResultGrids(const QString&, const QString&) override {}
    void fitResultGridColumns(int) override {}
    QString resultGridTag(int) const override { return {}; }
    void setResultGridTag(int, const QString&) override {}
    QString summaryText() const override { return {}; }
    void setSummaryText(const QString&) override {}
    QString chartFieldText(int) const override { return {}; }
};

class NoTreePaneView : public TreePaneView {
public:
    QString message() const override { return {}; }
    void setMessage(const QString&) override {}
    void loadGoodsClassTree(const QString&) override {}
    void loadAccountTree() override {}
};

// Reports the grid as neither present nor shown, yet bind, reread and repaint may still be called
// and simply do nothing.
class NoLineGridView : public LineGridView {
public:
    bool isPresent() const override { return false; }
    bool isShown() const override { return false; }
    void bind(const QString&, const QString&) override {}
    void reread() override {}
    void repaint() override {}
};

class NoPropertyBarPaneView : public PropertyBarPaneView {
public:
    bool isPresent() const override { return false; }
    bool paneShown() const override { return false; }
    void focusGrid() override {}
    void rerunTabHandling() override {}
};

// Only isPresent is answered here; the rest of the interface comes from the idle base class.
class NoMainWindowView : public IdleMainWindowView {
public:
    bool isPresent() const override { return false; }
};

// Showing a window has no effect here, so hasWindow still answers false after showWindow.
class NoMainWindowRoutines : public MainWindowRoutines {
public:
    void applyTaskLayout() override {}
    void saveTaskLayout() override {}
    void saveTaskState() override {}
    void readReaderSettings() override {}
    void showStartBanner() override {}
    void setDisplayPaneStateTag(const QString&) override {}
    void selectNavigationTab() override {}
    void focusFunctionPanel() override {}
    bool hasWindow(MenuWindow) const override { return false; }
    void showWindow(MenuWindow) override {}
};

class NoShellRoutines : public ShellRoutines {
public:
    void showWorkspace() override {}
    void applyDisplayPaneState(double) override {}
    // No value, rather than some number, lets a caller tell a missing pane from a real window
    // state.
    std::optional<int> displayPaneWindowState() const override { return std::nullopt; }
    QString mainWindowCaption() const override { return {}; }
    void leaveCurrentTask() override {}
    void closeCurrentTask() override {}
    void resetWorkspace() override {}
    void startStopReader() override {}
    void startKeyboardHook() override {}
    void stopKeyboardHook() override {}
    void unloadMainWindow() override {}
};

class NoTaskListRoutines : public TaskListRoutines {
public:
    void showSelectedRecord() override {}
    void restoreTaskState() override {}
    void showSettlementList() override {}
    // Without the query framework the query says so.
    void runQuery() override { sayNotAvailable(taskKind(TaskKindId::Query).name); }
};

class NoDocumentStarterSteps : public DocumentStarterSteps {
public:
    void fillDocumentDefaults() override {}
};

}  // namespace

WorkspaceSession::WorkspaceSession(const Refs& lower)
    : LowerParts(lower),
      propertyBar_(data()),
      displayPane_(std::in_place_type<NoDisplayPaneView>),
      treePane_(std::in_place_type<NoTreePaneView>),
      lineGrid_(std::in_place_type<NoLineGridView>),
      propertyBarPane_(std::in_place_type<NoPropertyBarPaneView>),
      mainWindow_(std::in_place_type<NoMainWindowView>),
      mainWindowRoutines_(std::in_place_type<NoMainWindowRoutines>),
      shell_(std::in_place_type<NoShellRoutines>),
      taskList_(std::in_place_type<NoTaskListRoutines>),
      documentSteps_(std::in_place_type<NoDocumentStarterSteps>) {}

WorkspaceSession::~WorkspaceSession() = default;

void WorkspaceSession::setCurrentTask(CurrentTask task) {
    // Setting an equal task returns early, so listeners are not told of a change that did not
    // happen.
    if (task == currentTask_) return;
    currentTask_ = std::move(task);
    // The new task is stored before the signal goes out, so a directly connected slot that reads
    // currentTask() or currentKind() already gets the new one.
    Q_EMIT data().events().currentTaskChanged();
}

// Goes through the setter so that listeners hear of the reset. Only the current task is cleared:
// the registered views and routines, the starters, the property bar and the line grid's state stay
// as they are.
void WorkspaceSession::resetState() { setCurrentTask({}); }

}  // namespace biz
