#include "workspace/display.h"

#include "workspace/main_window_view.h"
#include "dao/adodata.h"
#include "workspace/line_grid_state.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"
#include "workspace/workspace_session.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <cmath>
#include <optional>

namespace biz {

namespace {

using runtime::Variant;

constexpr int kMaxWidth = 32767;  // column widths are 16-bit whole numbers of twips
constexpr int kColumnMargin = 40;

// The width of a text in the measuring font (the application's font at 9 points), in twips.
double textWidthTwips(const QString& text) {
    // A fit measures every shown cell: the metrics are made again only when the application's
    // font changes, as making them costs more than measuring a short text.
    // The widths found are kept too while font and screen stay: a query run again shows the same
    // dates, names and amounts, and laying a text out costs more than finding it.
    thread_local QFont measured;
    thread_local std::optional<QFontMetricsF> kept;
    thread_local double keptDpi = 0;
    thread_local QHash<QString, double> widths;
    constexpr qsizetype kKeptWidths = 8192;
    const QFont application = QGuiApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    if (!kept || !(application == measured) || dpi != keptDpi) {
        measured = application;
        QFont font = application;
        font.setPointSizeF(9);
        kept.emplace(font);
        keptDpi = dpi;
        widths.clear();
    }
    if (const auto found = widths.constFind(text); found != widths.cend()) return *found;
    if (widths.size() >= kKeptWidths) widths.clear();
    const double width = kept->horizontalAdvance(text) * 1440.0 / dpi;
    widths.insert(text, width);
    return width;
}

// The width a measure asks for, as a whole number of twips (halves to even); -1 beyond 16 bits.
int wholeWidth(double measure) {
    const double w = std::nearbyint(measure);
    return w > kMaxWidth ? -1 : int(w);
}

}  // namespace

void SetupPropertyTabs(WorkspaceSession& ws) {
    PropertyBar& bar = ws.propertyBar();
    const QStringList captions = ws.currentKind().tabCaptions;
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

int FittedColumnWidth(const QString& caption, const QStringList& shownTexts) {
    if (caption.contains(QLatin1Char('T'))) return -1;
    int widest = 0;
    for (const QString& text : shownTexts) {
        const double measure = MeasureCellWidth(Variant(text));
        if (measure <= widest) continue;
        const int width = wholeWidth(measure);
        if (width >= 0) widest = width;
    }
    const double captionMeasure = MeasureCellWidth(Variant(runtime::Trim(caption)));
    if (captionMeasure > widest) {
        const int width = wholeWidth(captionMeasure);
        widest = width >= 0 ? width : kMaxWidth;
    }
    return qMin(widest + kColumnMargin, kMaxWidth);
}

void AutoFitDisplayGrid1(DisplayPaneView& pane) {
    pane.fitResultGridColumns(1);
}

void AutoFitDisplayGrid2(DisplayPaneView& pane) {
    pane.fitResultGridColumns(2);
}

void BindDisplayGrids(WorkspaceSession& ws) {
    ws.displayPaneView().bindShownResultGrids(ws.data().businessConnectionString(),
                                              QStringLiteral("Select * From ") + dao::SqlName(ws.currentTask().key));
}

void UpdateDockCaptions(MainWindowView& window) {
    window.UpdateDockTitles();
}

void ResetWorkspace(WorkspaceSession& ws) {
    ApplyTaskLayout(ws);
    ws.displayPaneView().restoreTaggedWindowState();
    // Without the pane (tests of logic alone) the grid's rows stay as they were.
    if (LineGridView& lines = ws.lineGridView(); lines.isPresent()) {
        ws.lineGridState().reopen(ws.data().businessConnectionString(), QStringLiteral("Select * From Temp"));
        lines.repaint();
    }
}

}  // namespace biz
