#pragma once
// The six panes of the main window in their docks: each dock's title picture and close box, the
// view-menu item whose tick follows the pane, the panes' places in the work area (in twips) and
// their arrangement into nested docks, the maximised pane laid over the work area, and the active
// pane (the one that last had the focus or a click).

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QDockWidget;
class QMainWindow;
class QWidget;

namespace biz {

class DocumentSession;

class PaneDocks : public QObject {
    Q_OBJECT
public:
    // The window whose docks these are; the work area is asked of the window each time (it moves
    // with the menu bar, the tool strip and the status bar).
    PaneDocks(DocumentSession& session, QMainWindow& window, std::function<QRect()> workArea);
    ~PaneDocks() override;

    // Puts panes 1..6 (panes[0] unused) into docks, each ticking its item of the view menu, and
    // lays them out in the arrangement without a task.
    void build(QWidget* const (&panes)[7], QAction* const (&menuItems)[7]);
    // Lets the window's snapshot cover stay above the maximised pane.
    void setCover(QWidget* cover) { cover_ = cover; }
    // Stops following the focus and the docks; the window is going.
    void forget();

    bool paneVisible(int number) const;
    void setPaneVisible(int number, bool visible);
    QRect paneGeometry(int number) const;
    void setPaneGeometry(int number, const QRect& twips);
    // The docks tile the work area, so a new size is the dock's share of it: its splitters move,
    // and no pane is placed anew.
    void resizePane(int number, const QSize& twips);
    void arrangePanes();
    int paneWindowState(int number) const;
    void setPaneWindowState(int number, int state);
    int activePane() const { return activePane_; }
    void updateTitles();
    // The window menu's tiling (side by side or one above another) and cascade (a stack of tabs).
    void tile(Qt::Orientation orientation);
    void cascade();

    // The window was shown or resized: sizes waiting for a shown window are applied, and the
    // maximised pane covers the work area again.
    void windowShown();
    void placeMaximisedPane();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window whose docks these are hands out their panes and items itself.
    friend class MainWindow;
    QWidget* pane(int number) const;
    QWidget* paneHost(int number) const;
    QDockWidget* paneDock(int number) const;
    QAction* paneMenuItem(int number) const;

    void defaultPlaces();
    void scheduleArrange();
    void applyDockSizes();
    void setPaneActive(int number);
    int paneOf(const QWidget* w) const;

    DocumentSession& session_;
    QMainWindow& window_;
    std::function<QRect()> workArea_;
    QWidget* cover_ = nullptr;
    QDockWidget* docks_[7] = {};
    QWidget* panes_[7] = {};
    QWidget* hosts_[7] = {};
    // Brought into view without a place of its own since the last arrangement.
    bool unplaced_[7] = {};  // what each dock holds: the pane with its own title strip hidden
    QAction* menuItems_[7] = {};
    QWidget* titles_[7] = {};
    QRect requested_[7];      // places set and not yet arranged (twips); null when none
    int paneStates_[7] = {};  // 0 normal, 1 minimised, 2 maximised
    int activePane_ = 0;
    QWidget* maximisedHost_ = nullptr;
    bool arrangePending_ = false;
    bool sizesPending_ = false;
    QList<std::pair<QList<QDockWidget*>, std::pair<QList<int>, Qt::Orientation>>> dockSizes_;
    QMetaObject::Connection focusConnection_;
};

// The caption of pane n in the view menu and on its title picture.
QString paneCaption(int number);

}  // namespace biz
