#pragma once
// The window of the measure grid (masters/measure_grid.h): a bar with "刷新" and
// "退出" and the grid of the goods item's units, edited in its cells. No menu of the program opens
// it; a caller sets it up and shows it (showFor).

#include "masters/measure_grid.h"

#include <QWidget>

class QPushButton;

namespace platform {
class DataGrid;
}

namespace biz {

class MeasureGridWindow : public QWidget {
    Q_OBJECT
public:
    explicit MeasureGridWindow(WorkspaceSession& session, QWidget* parent = nullptr);
    ~MeasureGridWindow() override;

    // Sets the grid up for the current task and shows the window, unless the set-up refused.
    void showFor();

    struct Probe {
        platform::DataGrid* dataGrid;
    };
    Probe probe() const { return {view_}; }

private:
    void caption();

    MeasureGrid grid_;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    platform::DataGrid* view_ = nullptr;
};

}  // namespace biz
