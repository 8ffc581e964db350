/*
 * Moves pane places between the main window and the settings rows of the current task kind,
 * scaling them on the way. ApplyTaskLayout reads the rows, multiplies the measures by the screen's
 * factors and places or hides each pane; SaveTaskLayout runs the other way, dividing by the same
 * factors and editing the rows or adding six new ones. layoutPaneShare needs neither window nor
 * screen, since it works on ratios of the stored measures. The three share rowsOf for the query
 * and layoutPaneNumber to pick out the rows that name a pane. Text that cannot be read as a
 * measure counts as missing rather than as an error.
 */
#include "workspace/pane_layout.h"

#include "workspace/main_window_view.h"
#include "dao/dao.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace biz {

namespace {

constexpr int kPaneCount = 6;


// The rows of a kind ("" for the arrangement without a task), in table order.
std::unique_ptr<dao::Recordset> rowsOf(dao::Database& settings, const QString& kind) {
    // A dynaset, because SaveTaskLayout edits and adds rows through the same recordset; the kind
    // goes in as a parameter and needs no quoting.
    return settings.OpenRecordset(QStringLiteral("Select * From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ?"), dao::dbOpenDynaset, 0,
                                  {kind});
}


// FormVisible as a truth value; empty, Null and texts that are no truth value count as hidden.
bool rowShown(const runtime::Variant& value) {
    if (value.isNull() || value.isEmpty()) return false;
    try {
        return value.toBool();
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

// A stored measure, or nothing when the row lacks it.
std::optional<double> measure(dao::Recordset& rs, const char* field) {
    const runtime::Variant v = rs.Value(QString::fromUtf8(field));
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    try {
        return v.toDouble();
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

// factor x measure taken to the whole number at or below it, kept inside the range of an int.
int scaledTwips(double factor, double value) {
    const double f = std::floor(factor * value);
    // Written as a negated comparison so that NaN, for which every ordering test is false, ends
    // here too and does not reach the cast, which is undefined for values outside int.
    if (!(f > -2147483647.0)) return -2147483647;
    if (f > 2147483647.0) return 2147483647;
    return int(f);
}

void writeMeasures(dao::Recordset& rs, const StoredPanePlace& place) {
    rs.SetValue(QStringLiteral("FormHeight"), place.height);
    rs.SetValue(QStringLiteral("FormLeft"), place.left);
    rs.SetValue(QStringLiteral("FormTop"), place.top);
    rs.SetValue(QStringLiteral("FormWidth"), place.width);
}

bool paneTicked(MainWindowView& window, int pane) {
    QAction* item = window.paneMenuItem(pane);
    return item && item->isChecked();
}

}  // namespace

// At 144 dpi a pixel is 10 twips, so 1920 x 1080 pixels are 19200 x 10800 twips: vertical 10 x
// 10800 / 135000 = 0.8, horizontal 10 x 19200 / 180000 = about 1.07.
LayoutScale layoutScale(float twipsPerPixelX, float twipsPerPixelY, float screenWidthTwips, float screenHeightTwips) {
    // The products are single-precision, as the measures are; only the division is double.
    const float vertical = twipsPerPixelY * screenHeightTwips;
    const float horizontal = twipsPerPixelX * screenWidthTwips;
    return {double(vertical) / 135000.0, double(horizontal) / 180000.0};
}

LayoutScale screenLayoutScale(MainWindowView& window) {
    QScreen* screen = window.windowScreen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all the default factors of 1 apply, so stored measures are used unscaled.
    if (!screen) return {};
    // An inch has 1440 twips, so 96 logical dots per inch give 15 twips per pixel.
    const float tppX = float(1440.0 / screen->logicalDotsPerInchX());
    const float tppY = float(1440.0 / screen->logicalDotsPerInchY());
    const QRect size = screen->geometry();
    return layoutScale(tppX, tppY, float(size.width()) * tppX, float(size.height()) * tppY);
}

QRect appliedPanePlace(const StoredPanePlace& stored, const LayoutScale& scale) {
    return QRect(scaledTwips(scale.horizontal, stored.left), scaledTwips(scale.vertical, stored.top),
                 scaledTwips(scale.horizontal, stored.width), scaledTwips(scale.vertical, stored.height));
}

// A width of 1280 twips at factor 1.28 is stored as about 1000. The factors must not be zero, as
// they are divisors here.
StoredPanePlace storedPanePlace(const QRect& twips, const LayoutScale& scale) {
    StoredPanePlace p;
    p.height = twips.height() / scale.vertical;
    p.left = twips.x() / scale.horizontal;
    p.top = twips.y() / scale.vertical;
    p.width = twips.width() / scale.horizontal;
    // Only the corner is clamped: a pane at left -300 is stored at 0 with its full width, so it
    // comes back moved, not narrowed.
    if (p.left < 0) p.left = 0;
    if (p.top < 0) p.top = 0;
    return p;
}

int layoutPaneNumber(const runtime::Variant& formName) {
    if (formName.isNull() || formName.isEmpty()) return 0;
    const double n = runtime::Val(runtime::Variant(runtime::Trim(formName.displayText())));
    // The range is tested on the double, before the cast: 2.5 fails the whole number test, 0 and 7
    // fail the range, and each gives 0, which callers take as "skip this row".
    if (n != std::floor(n) || n < 1 || n > kPaneCount) return 0;
    return int(n);
}

void ApplyTaskLayout(WorkspaceSession& ws) {
    MainWindowView& window = ws.mainWindowView();
    window.coverForRebuild();
    const LayoutScale scale = screenLayoutScale(window);
    // Every pane gets the normal state first, including those without a row, so that the geometry
    // set below is not applied to a pane in another window state.
    for (int pane = 1; pane <= kPaneCount; ++pane) window.setPaneWindowState(pane, 0);

    const dao::DatabasePtr settings = ws.data().settingsDatabase();
    auto rs = rowsOf(*settings, ws.currentKind().name);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int pane = layoutPaneNumber(rs->Value(QStringLiteral("FormName")));
        if (pane == 0) continue;
        if (!rowShown(rs->Value(QStringLiteral("FormVisible")))) {
            // Hiding leaves the geometry alone, so the measures in a hidden row have no effect on
            // the window.
            window.setPaneVisible(pane, false);
            continue;
        }
        // A measure the row lacks keeps the pane's own.
        QRect place = window.paneGeometry(pane);
        // Each measure is applied separately to a copy of the present geometry. The move calls
        // keep the size and the size calls keep the top left corner, so a missing measure leaves
        // the others intact.
        if (const auto height = measure(*rs, "FormHeight")) place.setHeight(scaledTwips(scale.vertical, *height));
        if (const auto left = measure(*rs, "FormLeft")) place.moveLeft(scaledTwips(scale.horizontal, *left));
        if (const auto top = measure(*rs, "FormTop")) place.moveTop(scaledTwips(scale.vertical, *top));
        if (const auto width = measure(*rs, "FormWidth")) place.setWidth(scaledTwips(scale.horizontal, *width));
        window.setPaneGeometry(pane, place);
        window.setPaneVisible(pane, true);
    }
    rs->Close();
    settings->RecordsetsRefresh();
}

std::optional<QRectF> layoutPaneShare(dao::Database& settings, const CurrentTask& task, int pane) {
    // The task's own kind is tried first, then the empty kind. The covered area is started afresh
    // for each, so places of two arrangements are not mixed.
    for (const QString& kind : {taskKind(task.kind).name, QString()}) {
        std::optional<QRectF> found;
        QRectF covered;
        auto rs = rowsOf(settings, kind);
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto left = measure(*rs, "FormLeft");
            const auto top = measure(*rs, "FormTop");
            const auto width = measure(*rs, "FormWidth");
            const auto height = measure(*rs, "FormHeight");
            const int number = layoutPaneNumber(rs->Value(QStringLiteral("FormName")));
            // A row lacking a measure neither counts as the pane's place nor widens the covered
            // area.
            if (number == 0 || !left || !top || !width || !height) continue;
            const QRectF place(*left, *top, *width, *height);
            covered = covered.isNull() ? place : covered.united(place);
            if (number == pane) found = place;
        }
        rs->Close();
        // The size test keeps the divisions below from dividing by zero. With pane 1 at 0, 0, 100
        // x 200 and pane 2 at 100, 0, 300 x 200 the area is 400 x 200, and pane 2 gets left 0.25,
        // top 0, width 0.75, height 1.
        if (found && covered.width() > 0 && covered.height() > 0)
            return QRectF((found->left() - covered.left()) / covered.width(), (found->top() - covered.top()) / covered.height(),
                          found->width() / covered.width(), found->height() / covered.height());
        // If the task's kind is itself empty, the second round would only repeat the same query.
        if (kind.isEmpty()) break;
    }
    return std::nullopt;
}

void SaveTaskLayout(WorkspaceSession& ws) {
    // Without a main window there are no places to store.
    MainWindowView& window = ws.mainWindowView();
    if (!window.isPresent()) return;
    const LayoutScale scale = screenLayoutScale(window);
    // Done before any geometry is read, so that the stored places are those of panes in their
    // normal state.
    for (int pane = 1; pane <= kPaneCount; ++pane) window.setPaneWindowState(pane, 0);

    const QString kind = ws.currentKind().name;
    const dao::DatabasePtr settings = ws.data().settingsDatabase();
    auto rs = rowsOf(*settings, kind);
    if (!rs->Eof()) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const int pane = layoutPaneNumber(rs->Value(QStringLiteral("FormName")));
            if (pane == 0) continue;
            rs->Edit();
            // An unticked pane keeps the measures it had in its row, so hiding a pane before
            // saving does not lose its place.
            if (paneTicked(window, pane)) writeMeasures(*rs, storedPanePlace(window.paneGeometry(pane), scale));
            rs->Update();
        }
    }
    rs->Close();

    // Queried again because the first recordset now stands at its end whether or not it had rows.
    // Any row of the kind, even one that names no pane, prevents the six from being added; panes
    // missing from an existing set get no row.
    rs = rowsOf(*settings, kind);
    if (rs->Eof()) {
        for (int pane = 1; pane <= kPaneCount; ++pane) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Gong1Neng2Hao4"), kind);
            rs->SetValue(QStringLiteral("FormName"), QString::number(pane));
            if (paneTicked(window, pane)) {
                writeMeasures(*rs, storedPanePlace(window.paneGeometry(pane), scale));
                rs->SetValue(QStringLiteral("FormVisible"), -1);
            } else {
                // The measures stay unset in this row, so layoutPaneShare passes over it and falls
                // back to the empty kind's row for the pane.
                rs->SetValue(QStringLiteral("FormVisible"), 0);
            }
            rs->Update();
        }
    }
    rs->Close();
    settings->RecordsetsRefresh();
}

}  // namespace biz
