#pragma once
// Where the six docked panes stand for each task kind. The arrangements are the rows of
// Wei4Zhi4Xin4Xi1 in SysNC.mdb, one per kind and pane (the rows of the empty kind serve while no
// task is current), kept in reference twips: the twips of an 800 x 600 screen at 15 twips per
// pixel. Applying them scales tops and heights by the vertical factor and lefts and widths by the
// horizontal one; saving divides by the same factors, so the rows stay screen-independent.
//
// The arithmetic stays in twips; the main window turns the places into docks (MainWindow's
// setPaneGeometry), and a pane's view item is ticked exactly when the pane is shown.

#include "runtime/variant.h"

#include <QRect>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

class MainWindowView;
class WorkspaceSession;
struct CurrentTask;

// The two factors of one call, in double precision.
struct LayoutScale {
    double vertical = 1.0;    // tops and heights
    double horizontal = 1.0;  // lefts and widths
};

// vertical = twips per pixel (vertical) x screen height in twips / 135000;
// horizontal = twips per pixel (horizontal) x screen width in twips / 180000.
// Each product is taken of the two single-precision measures first, then divided in double
// precision: 800 x 600 pixels at 15 twips per pixel give exactly 1, 1024 x 768 give 1.28.
LayoutScale layoutScale(float twipsPerPixelX, float twipsPerPixelY, float screenWidthTwips, float screenHeightTwips);
// The factors of the screen the main window stands on (the primary screen without one).
LayoutScale screenLayoutScale(MainWindowView& window);

// A stored place in reference twips (fractions kept).
struct StoredPanePlace {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const StoredPanePlace&) const = default;
};
// The applied place in twips: each scaled measure taken to the whole number at or below it.
QRect appliedPanePlace(const StoredPanePlace& stored, const LayoutScale& scale);
// The stored form of an applied place: each measure divided by its factor, a left or top below
// 0 replaced by 0 (a pane dragged partly off the work area); widths and heights as they are.
StoredPanePlace storedPanePlace(const QRect& twips, const LayoutScale& scale);

// The pane number a FormName value stands for: the numeric value of the trimmed text when it is
// a whole number 1 to 6 (" 3" and "3.0" are pane 3), otherwise 0 (older rows named "Form3",
// empty or Null names): such rows are passed over.
int layoutPaneNumber(const runtime::Variant& formName);

// ApplyTaskLayout: covers the main window while the panes move (ShowSnapshotCover), sets the six
// panes to their normal window state and applies the rows of the trimmed current kind in table
// order: a row marked shown places its pane and shows it, a row marked hidden hides it (its place
// stays); the later of two rows for a pane wins, a pane without row stays as it is. A shown row
// lacking one of its measures keeps that measure of the pane. Nothing without a main window.
// Database errors go to the caller.
void ApplyTaskLayout(WorkspaceSession& ws);

// Where the layout rows put a pane, as a share of the area that the rows of its kind cover
// together (each measure 0 to 1 of that area's width or height): the last row of the trimmed
// task's kind for the pane that holds all four measures, shown or hidden; without one, the row of
// the arrangement without a task. Nothing when neither has such a row. Database errors go to the
// caller. The rows are those of `settings` (SysNC.mdb).
std::optional<QRectF> layoutPaneShare(dao::Database& settings, const CurrentTask& task, int pane);
// SaveTaskLayout: stores the present places as the rows of the trimmed current kind. Existing
// rows get the measures of the panes whose view item is ticked (their FormVisible is never
// changed); a kind without rows gets six, panes 1 to 6, with the measures and FormVisible -1 for
// a ticked pane and only FormVisible 0 for the others. Nothing without a main window. Database
// errors go to the caller.
void SaveTaskLayout(WorkspaceSession& ws);

}  // namespace biz
