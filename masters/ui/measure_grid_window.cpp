/*
 * Hosts a MeasureGrid and shows its data in a DataGrid below a bar of two buttons. The constructor
 * wires both directions: the buttons act on the grid object or close the window, and the grid
 * object's signals hide the window or rework the columns. The caller enters through showFor, which
 * sets up the data before anything is shown.
 */
#include "masters/ui/measure_grid_window.h"

#include "documents/ui/line_grid_pane.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/grid_common.h"
#include "workspace/workspace_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz {

MeasureGridWindow::MeasureGridWindow(WorkspaceSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), grid_(session) {
    setWindowTitle(QStringLiteral("SubForm_3"));
    resize(480, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(platform::twipsToPixelsY(this, 375));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 1, 2, 1);
    refreshButton_ = new QPushButton(QStringLiteral("刷新"), bar);
    exitButton_ = new QPushButton(QStringLiteral("退出"), bar);
    buttons->addWidget(refreshButton_);
    buttons->addWidget(exitButton_);
    buttons->addWidget(new QLabel(QStringLiteral("Adodc1"), bar));
    buttons->addStretch();
    view_ = new platform::DataGrid(this);
    view_->SetDataSource(&grid_.data());
    layout->addWidget(bar);
    layout->addWidget(view_, 1);

    connect(refreshButton_, &QPushButton::clicked, this, [this] { grid_.refresh(); });
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(&grid_, &MeasureGrid::hideRequested, this, &QWidget::hide);
    connect(&grid_, &MeasureGrid::bound, this, &MeasureGridWindow::caption);
}

MeasureGridWindow::~MeasureGridWindow() = default;

// A refused set-up returns before show(), so a hidden window stays hidden. The three edit rights
// are set again on each call because editable() is asked only after setUp has run.
void MeasureGridWindow::showFor() {
    if (!grid_.setUp()) return;
    view_->SetAllowAddNew(grid_.editable());
    view_->SetAllowDelete(grid_.editable());
    view_->SetAllowUpdate(grid_.editable());
    show();
}

// Runs on each bound signal. Field names are compared without regard to case, so a field's
// spelling in the data need not match the list.
void MeasureGridWindow::caption() {
    DbgrideText(grid_.session(), *view_);
    // The goods code and name are there for the rows typed in, not to be seen.
    for (int column = 0; column < view_->ColumnCount(); ++column)
        if (MeasureGrid::hiddenFields().contains(view_->Columns(column).DataField(), Qt::CaseInsensitive))
            view_->Columns(column).SetVisible(false);
}

}  // namespace biz
