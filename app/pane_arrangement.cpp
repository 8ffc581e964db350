/*
 * Turns rectangles into a tree of columns and rows, and squeezes placed rectangles to make room
 * for one more. arrangePanes drops places without a pane and hands the rest to build, which cuts
 * them with bands along one axis, then the other, and recurses into each part. makeRoomFor works
 * on plain places and builds no tree, so its result can be passed to arrangePanes.
 */
#include "app/pane_arrangement.h"

#include <algorithm>

namespace biz {

namespace {

using Extent = std::pair<double, double>;  // first, last coordinate along one axis

Extent along(const QRectF& r, Qt::Orientation o) {
    return o == Qt::Horizontal ? Extent{r.left(), r.right()} : Extent{r.top(), r.bottom()};
}

// Groups the places into bands along one axis: a new band starts where a place begins at or after
// the end of everything before it (less the tolerance).
QList<QList<PanePlace>> bands(QList<PanePlace> places, Qt::Orientation o, double tolerance) {
    // The sweep below needs the places in order of their start; equal starts keep the order they
    // came in.
    std::stable_sort(places.begin(), places.end(), [o](const PanePlace& a, const PanePlace& b) {
        return along(a.rect, o).first < along(b.rect, o).first;
    });
    QList<QList<PanePlace>> result;
    double end = 0;
    for (const PanePlace& p : places) {
        const Extent e = along(p.rect, o);
        // With a tolerance of 30, a place from 80 to 200 after one ending at 100 still starts a
        // new band, as 80 is at least 70; one starting at 60 joins the band.
        if (result.isEmpty() || e.first >= end - tolerance) {
            result.append({p});
            end = e.second;
        } else {
            result.last().append(p);
            // A long place may reach past later, shorter ones, so the band ends at the furthest
            // edge so far.
            end = std::max(end, e.second);
        }
    }
    return result;
}

QRectF boundsOf(const QList<PanePlace>& places) {
    QRectF r;
    for (const PanePlace& p : places) r = r.isNull() ? p.rect : r.united(p.rect);
    return r;
}

PaneNode build(const QList<PanePlace>& places, double tolerance) {
    PaneNode node;
    node.bounds = boundsOf(places);
    if (places.size() == 1) {
        node.pane = places.first().pane;
        return node;
    }
    // Columns are tried before rows, so a two by two grid becomes two columns of two panes each.
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const QList<QList<PanePlace>> parts = bands(places, o, tolerance);
        // A single band means no cut on this axis. Going on only with two or more parts gives each
        // child fewer places than its parent, which ends the recursion.
        if (parts.size() < 2) continue;
        node.orientation = o;
        for (const QList<PanePlace>& part : parts) node.children.append(build(part, tolerance));
        return node;
    }
    // Nothing separates them: side by side, in the order of their centres.
    QList<PanePlace> sorted = places;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PanePlace& a, const PanePlace& b) {
        return a.rect.center().x() < b.rect.center().x();
    });
    node.orientation = Qt::Horizontal;
    for (const PanePlace& p : sorted) {
        PaneNode leaf;
        leaf.pane = p.pane;
        leaf.bounds = p.rect;
        node.children.append(leaf);
    }
    return node;
}

}  // namespace

QList<PanePlace> makeRoomFor(const QList<PanePlace>& placed, const PanePlace& wanted, const QRectF& area) {
    QList<PanePlace> result;
    // An empty area has no extent to share out, and the scaling below would divide by zero.
    if (area.isEmpty()) return result << wanted;
    const bool row = wanted.rect.width() >= area.width() * 0.9;
    const double whole = row ? area.height() : area.width();
    // An area 1200 wide allows a column between 150 and 800 wide; a pane asking for 300 keeps its
    // 300.
    const double own = std::clamp(row ? wanted.rect.height() : wanted.rect.width(), whole / 8, whole * 2 / 3);
    const double centre = row ? wanted.rect.center().y() - area.top() : wanted.rect.center().x() - area.left();
    // A centre exactly in the middle counts as the bottom row or the right column.
    const bool first = centre < whole / 2;  // the top row, or the left column
    const double rest = whole - own;
    const double restStart = first ? own : 0;
    for (const PanePlace& p : placed) {
        // A pane already placed gives up its old place, so it appears once in the result.
        if (p.pane == wanted.pane) continue;
        QRectF r = p.rect;
        if (row) {
            const double top = area.top() + restStart + (r.top() - area.top()) * rest / whole;
            r = QRectF(r.left(), top, r.width(), r.height() * rest / whole);
        } else {
            // With a 300 wide column at the left of a 1200 wide area, a place at 600 that is 600
            // wide moves to 750 and shrinks to 450, still ending at 1200.
            const double left = area.left() + restStart + (r.left() - area.left()) * rest / whole;
            r = QRectF(left, r.top(), r.width() * rest / whole, r.height());
        }
        result.append({p.pane, r});
    }
    const QRectF place = row ? QRectF(area.left(), first ? area.top() : area.bottom() - own, area.width(), own)
                            : QRectF(first ? area.left() : area.right() - own, area.top(), own, area.height());
    result.append({wanted.pane, place});
    return result;
}

PaneNode arrangePanes(QList<PanePlace> places, double tolerance) {
    // Pane 0 marks a split in the tree, so a leaf with it would pass for a split without children,
    // and firstPane would fail on it.
    places.erase(std::remove_if(places.begin(), places.end(), [](const PanePlace& p) { return p.pane == 0; }),
                 places.end());
    if (places.isEmpty()) return {};
    return build(places, tolerance);
}

}  // namespace biz
