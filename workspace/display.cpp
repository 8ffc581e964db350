#include "workspace/display.h"

#include "app/dispatch.h"
#include "app/frm_main.h"
#include "app/shell_hooks.h"
#include "dao/adodata.h"
#include "data/databases.h"
#include "documents/form1.h"
#include "workspace/line_grid_state.h"
#include "documents/line_grid.h"
#include "documents/property_bar_hooks.h"
#include "documents/property_bar_widgets.h"
#include "platform/datagrid.h"
#include "platform/flexgrid.h"
#include "queries/form4.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

namespace biz {

namespace {

using runtime::Variant;

constexpr int kMaxWidth = 32767;  // column widths are 16-bit whole numbers of twips
constexpr int kColumnMargin = 40;

// The width of a text in the measuring font (the application's font at 9 points), in twips.
double textWidthTwips(const QString& text) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return metrics.horizontalAdvance(text) * 1440.0 / dpi;
}

// The width a measure asks for, as a whole number of twips (halves to even); -1 beyond 16 bits.
int wholeWidth(double measure) {
    const double w = std::nearbyint(measure);
    return w > kMaxWidth ? -1 : int(w);
}

void fitColumns(platform::DataGrid& grid) {
    const bool repaint = grid.updatesEnabled();
    grid.setUpdatesEnabled(false);
    struct RepaintBack {
        platform::DataGrid& grid;
        bool on;
        ~RepaintBack() { grid.setUpdatesEnabled(on); }
    } repaintBack{grid, repaint};

    // The rows in the grid's window; a last one beyond three may be cut off or the new-record row.
    const int visible = grid.VisibleRows();
    const int measured = visible <= 3 ? visible : visible - 1;
    const int top = qMax(0, grid.rowAt(0));
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        platform::DataGridColumn column = grid.Columns(c);
        const QString caption = column.Caption();
        if (caption.contains(QLatin1Char('T'))) continue;
        int widest = 0;
        for (int r = 0; r < measured; ++r) {
            const double measure = MeasureCellWidth(Variant(grid.shownText(top + r, c)));
            if (measure <= widest) continue;
            const int width = wholeWidth(measure);
            if (width >= 0) widest = width;
        }
        const double captionMeasure = MeasureCellWidth(Variant(runtime::Trim(caption)));
        if (captionMeasure > widest) {
            const int width = wholeWidth(captionMeasure);
            widest = width >= 0 ? width : kMaxWidth;
        }
        column.SetWidth(qMin(widest + kColumnMargin, kMaxWidth));
    }
}

platform::DataGrid* displayGrid(int index) {
    const auto& grid = workspacePaneHooks().displayGrid;
    return grid ? grid(index) : nullptr;
}


}  // namespace

WorkspacePaneHooks& workspacePaneHooks() {
    static WorkspacePaneHooks hooks;
    return hooks;
}

void resetWorkspacePaneHooks() { workspacePaneHooks() = WorkspacePaneHooks(); }

void SetupPropertyTabs() {
    PropertyBar& bar = propertyBar();
    const QStringList captions = currentKind().tabCaptions;
    for (int i = 0; i < captions.size(); ++i) bar.setTabCaption(i, captions[i]);
    bar.setGridShown(true);
    bar.setCurrentTab(0);
    const auto tag = [](bool enabled) { return enabled ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int i = 0; i <= 1; ++i) bar.setButtonTag(i, tag(bar.buttonEnabled(i)));
    for (int i = 0; i <= 1; ++i) bar.setOptionTag(i, tag(bar.optionEnabled(i)));
}

double MeasureCellWidth(const Variant& value) {
    try {
        if (value.type() == runtime::VarType::Date) return 1200;
        QString text;
        if (value.isString()) text = value.rawString();
        else text = runtime::Format(Variant(runtime::CCur(value)), QStringLiteral("0.0000"));
        return textWidthTwips(text) / 90.0 * 120.0;
    } catch (const runtime::RuntimeError&) {
        return 0;
    }
}

void AutoFitGridColumns(platform::DataGrid& grid) { fitColumns(grid); }

void AutoFitDisplayGrid1() {
    if (platform::DataGrid* grid = displayGrid(1)) fitColumns(*grid);
}

void AutoFitDisplayGrid2() {
    if (platform::DataGrid* grid = displayGrid(2)) fitColumns(*grid);
}

void SetPropertyBarNewMode() {
    PropertyBar& state = propertyBar();
    if (lineGridView() && lineGridState().busy()) return;
    if (state.optionChecked(0)) return;
    // As a click: the bar's handler for "新建" runs.
    state.setOptionChecked(0, true);
    Form1* bar = form1();
    if (!bar) return;
    if (currentKind().is(TaskKindId::AccountBooks)) {
        bar->SSTab1_Click(state.currentTab());
        if (const auto& defaults = propertyBarHooks().fillDocumentDefaults) defaults();
    }
}

void BindDisplayGrids() {
    for (int i = 1; i <= 2; ++i) {
        platform::DataGrid* grid = displayGrid(i);
        if (!grid || grid->isHidden() || !grid->DataSource()) continue;
        dao::AdoData* data = grid->DataSource();
        data->SetConnectionString(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")));
        data->SetRecordSource(QStringLiteral("Select * From ") + CurrentTaskKey());
        data->Refresh();
    }
}

void UpdateDockCaptions() {
    if (frmMain* window = mainWindow()) window->UpdateDockTitles();
}

void ShowSnapshotCover() {
    if (frmMain* window = mainWindow()) window->coverForRebuild();
}

void OnStatisticsTableShown() {}

void SetTaskBarLabelEditManual() {
    frmMain* window = mainWindow();
    QWidget* taskBar = window ? window->pane(2) : nullptr;
    if (!taskBar) return;
    for (QAbstractItemView* list : taskBar->findChildren<QAbstractItemView*>())
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool controlEnabled(const QWidget* control) { return control && !control->testAttribute(Qt::WA_ForceDisabled); }

void ResetWorkspace() {
    ApplyTaskLayout();
    if (Form4* display = form4()) display->setWindowStateNumber(int(runtime::Val(Variant(display->Frame4Tag))));
    if (LineGridView* lines = lineGridView()) {
        lineGridState().reopen(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")), QStringLiteral("Select * From Temp"));
        lines->repaint();
    }
    UpdateExitCaption();
}

void installWorkspaceHooks(bool install) {
    ShellHooks& shell = shellHooks();
    TaskPaneHooks& task = taskPaneHooks();
    MainWindowHooks& window = mainWindowHooks();
    PropertyBarHooks& bar = propertyBarHooks();
    if (!install) {
        shell.resetWorkspace = nullptr;
        task.restoreTaskState = nullptr;
        window.applyTaskLayout = nullptr;
        window.saveTaskLayout = nullptr;
        window.saveTaskState = nullptr;
        dispatchHooks().setupPropertyTabs = nullptr;
        bar.setPropertyBarNewMode = nullptr;
        bar.updateDockCaptions = nullptr;
        return;
    }
    shell.resetWorkspace = [] { ResetWorkspace(); };
    task.restoreTaskState = [] { SaveRestoreTaskState(QStringLiteral("Read")); };
    window.applyTaskLayout = [] { ApplyTaskLayout(); };
    window.saveTaskLayout = [] { SaveTaskLayout(); };
    window.saveTaskState = [] { SaveRestoreTaskState(QStringLiteral("Print")); };
    dispatchHooks().setupPropertyTabs = [] { SetupPropertyTabs(); };
    bar.setPropertyBarNewMode = [] { SetPropertyBarNewMode(); };
    bar.updateDockCaptions = [] { UpdateDockCaptions(); };
}

}  // namespace biz
