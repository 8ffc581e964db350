#pragma once
// The main window: the work area with the six docked panes around it, menus and timers.

#include <QMainWindow>

namespace biz {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;
};

// The main window of this run, or nullptr before it is loaded (and in tests that need none).
frmMain* mainWindow();

}  // namespace biz
