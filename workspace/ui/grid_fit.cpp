/*
 * Measures the texts a grid currently shows to set its column widths, and points a grid's data
 * control at a new source. The two routines are independent and work only on the grid passed in.
 */
#include "workspace/ui/grid_fit.h"

#include "dao/adodata.h"
#include "platform/ui/datagrid.h"
#include "workspace/display.h"

#include <QStringList>

namespace biz {

void AutoFitGridColumns(platform::DataGrid& grid) {
    const bool repaint = grid.updatesEnabled();
    grid.setUpdatesEnabled(false);
    // The destructor puts the earlier repaint setting back on every way out, exceptions included,
    // and a grid that was already frozen stays frozen.
    struct RepaintBack {
        platform::DataGrid& grid;
        bool on;
        ~RepaintBack() { grid.setUpdatesEnabled(on); }
    } repaintBack{grid, repaint};

    // The rows in the grid's window; a last one beyond three may be cut off or the new-record row.
    const int visible = grid.VisibleRows();
    // With 3 visible rows all 3 are measured, with 10 only the first 9.
    const int measured = visible <= 3 ? visible : visible - 1;
    const int top = qMax(0, grid.rowAt(0));
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        platform::DataGridColumn column = grid.Columns(c);
        QStringList shown;
        for (int r = 0; r < measured; ++r) shown << grid.shownText(top + r, c);
        const int width = FittedColumnWidth(column.Caption(), shown);
        // A negative width means the column is left as it is.
        if (width >= 0) column.SetWidth(width);
    }
}

void BindShownGrid(platform::DataGrid& grid, const QString& connection, const QString& recordSource) {
    dao::AdoData* data = grid.DataSource();
    if (grid.isHidden() || !data) return;
    data->SetConnectionString(connection);
    data->SetRecordSource(recordSource);
    data->Refresh();
}

}  // namespace biz
