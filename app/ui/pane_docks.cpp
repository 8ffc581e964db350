/*
 * Puts six panes into nested docks of a main window and keeps dock, menu tick, title picture and
 * place of each in step. build() must run before the methods that touch docks, and the window
 * needs a central widget by then. Changes of place are collected in requested_ and unplaced_, and
 * arrangePanes() consumes them: it turns the shown panes' rectangles into a tree, takes the docks
 * out and splits them in again. Pixel sizes then go in through applyDockSizes(), which waits for a
 * visible window. A maximised pane leaves its PaneHost for maximisedHost_ and returns through
 * adopt().
 */
#include "app/ui/pane_docks.h"

#include "app/pane_arrangement.h"
#include "app/ui/pane_hook.h"
#include "documents/document_session.h"
#include "data/app_state.h"
#include "platform/ui/grid_common.h"
#include "platform/platform.h"
#include "dao/dao.h"
#include "workspace/pane_layout.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace biz {

namespace {

// Height of a pane's own title strip, which its layout places at its top.
constexpr int kPaneStripTwips = 345;

// Pane numbers with their title pictures and their view-menu captions.
struct PaneInfo {
    const char* picture;
    QString caption;
};
// Entry 0 is a filler so that pane numbers index directly; there is no range check, so callers
// pass 1 to 6.
const PaneInfo& paneInfo(int number) {
    static const PaneInfo info[7] = {
        {"", QString()},
        {"SHUXING", QStringLiteral("属性")},
        {"RENWUTIAO", QStringLiteral("任务")},
        {"GONGJULAN", QStringLiteral("功能")},
        {"KEXIAN", QStringLiteral("客显")},
        {"DANJUMINGXI", QStringLiteral("单据")},
        {"FENLEISHU", QStringLiteral("分类树")},
    };
    return info[number];
}

bool validPane(int number) { return number >= 1 && number <= 6; }

// The title picture of a pane: the picture's left part with the name, its plain middle stretched
// and its right end with the close button kept at the right edge, whatever the dock's width.
class PaneTitleBar : public QWidget {
public:
    explicit PaneTitleBar(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SizeAllCursor);
    }

    void setPicture(const QPixmap& picture) {
        picture_ = picture;
        update();
    }

    // The close button at the right end.
    QRect buttonRect() const { return QRect(width() - 20, 5, 14, 13); }

    std::function<void()> onClose;

    QSize sizeHint() const override { return QSize(275, 23); }
    QSize minimumSizeHint() const override { return QSize(48, 23); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull()) return;
        const int h = height();
        const int rightPart = 25;
        // The 2 columns left of the fixed 25-pixel right end are the ones stretched. With a
        // 275-pixel picture they start at column 248: a bar 400 wide draws 248 columns as they
        // are, stretches over the next 127 and puts the right end at 375. A bar 100 wide draws 75
        // columns and the right end, with no middle.
        const int stretchAt = picture_.width() - rightPart - 2;
        const int leftPart = qMin(stretchAt, width() - rightPart);
        p.drawPixmap(QRect(0, 0, leftPart, h), picture_, QRect(0, 0, leftPart, picture_.height()));
        if (width() - rightPart > leftPart)
            p.drawPixmap(QRect(leftPart, 0, width() - rightPart - leftPart, h), picture_,
                         QRect(stretchAt, 0, 2, picture_.height()));
        p.drawPixmap(QRect(width() - rightPart, 0, rightPart, h), picture_,
                     QRect(picture_.width() - rightPart, 0, rightPart, picture_.height()));
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && buttonRect().adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
            pressedButton_ = true;
            e->accept();
            return;
        }
        e->ignore();  // the dock moves the pane
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (pressedButton_) {
            pressedButton_ = false;
            e->accept();
            // Closes only when the release is still over the button, so sliding off cancels. The
            // flag is cleared first, whatever the outcome.
            if (buttonRect().adjusted(-2, -2, 2, 2).contains(e->position().toPoint()) && onClose) onClose();
            return;
        }
        e->ignore();
    }

private:
    QPixmap picture_;
    bool pressedButton_ = false;
};

// Holds a pane in its dock with the pane's own title strip (345 twips at its top) outside the
// visible area: the dock's title bar already shows the title picture, with the drag handle and the
// close button, so the strip would only repeat it. A maximised pane leaves its host and shows its
// own strip, since it has no dock title then.
class PaneHost : public QWidget {
public:
    PaneHost(QWidget* pane, int stripTwips) : stripTwips_(stripTwips) { adopt(pane); }

    // Also takes a pane back from the maximised host. setParent() hides a widget, so it is placed
    // and then shown explicitly.
    void adopt(QWidget* pane) {
        pane_ = pane;
        pane->setParent(this);
        place();
        pane->show();
    }

    QSize sizeHint() const override {
        return pane_ ? pane_->sizeHint() - QSize(0, strip()) : QWidget::sizeHint();
    }
    QSize minimumSizeHint() const override {
        if (!pane_) return QWidget::minimumSizeHint();
        const QSize m = pane_->minimumSizeHint().expandedTo(pane_->minimumSize());
        return QSize(m.width(), qMax(0, m.height() - strip()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int strip() const { return stripTwips_ > 0 ? platform::twipsToPixelsY(this, stripTwips_) : 0; }
    void place() {
        // Moves the pane up by the strip and makes it taller by as much: at 96 dpi 345 twips are
        // 23 pixels, so a host 300 high holds a pane 323 high at y -23. The parent check leaves a
        // maximised pane alone, since pane_ still points to it then.
        if (pane_ && pane_->parentWidget() == this) pane_->setGeometry(0, -strip(), width(), height() + strip());
    }

    QWidget* pane_ = nullptr;
    int stripTwips_ = 0;
};

// Where the layout of the current task (or the one without a task) puts a pane in the area; a
// column down the left quarter when no layout row says, or when the rows cannot be read.
QRectF layoutPlace(const DataSession& data, const CurrentTask& task, int number, const QRectF& area) {
    QRectF share(0, 0, 0.25, 1);
    try {
        if (const std::optional<QRectF> stored = layoutPaneShare(*data.settingsDatabase(), task, number)) share = *stored;
    } catch (const dao::DaoError&) {
    }
    // share holds fractions of the area: the default 0.25 by 1 in an area of 12000 by 9000 twips
    // gives a column 3000 by 9000.
    return QRectF(area.left() + share.left() * area.width(), area.top() + share.top() * area.height(),
                  share.width() * area.width(), share.height() * area.height());
}

// The picture of a pane's title, or a drawn one when the file is missing.
QPixmap titlePicture(const AppState& state, int number, bool active) {
    const QString name = QLatin1String(paneInfo(number).picture) + (active ? QStringLiteral("-X") : QString());
    QPixmap picture(programPath(state, QStringLiteral("Dhtml/") + name + QStringLiteral(".bmp")));
    if (!picture.isNull()) return picture;
    picture = QPixmap(275, 23);
    picture.fill(active ? QColor(0x0a, 0x24, 0x6a) : QColor(0x80, 0x80, 0x80));
    QPainter p(&picture);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 0, 240, 23), Qt::AlignVCenter | Qt::AlignLeft, paneInfo(number).caption);
    return picture;
}

}  // namespace

QString paneCaption(int number) { return validPane(number) ? paneInfo(number).caption : QString(); }

PaneDocks::PaneDocks(DocumentSession& session, QMainWindow& window, std::function<QRect()> workArea)
    : QObject(&window), session_(session), window_(window), workArea_(std::move(workArea)) {
    maximisedHost_ = new QWidget(&window);
    auto* hostLayout = new QVBoxLayout(maximisedHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    maximisedHost_->hide();
    // Focus moving outside the panes gives 0 here and leaves the last active pane as it was.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const int n = paneOf(now)) setPaneActive(n);
    });
}

PaneDocks::~PaneDocks() { disconnect(focusConnection_); }

void PaneDocks::forget() {
    disconnect(focusConnection_);
    for (int n = 1; n <= 6; ++n) {
        if (!docks_[n]) continue;
        docks_[n]->toggleViewAction()->disconnect(this);
        RemoveDockedWindowProc(panes_[n]);
    }
}

void PaneDocks::build(QWidget* const (&panes)[7], QAction* const (&menuItems)[7]) {
    for (int n = 1; n <= 6; ++n) {
        panes_[n] = panes[n];
        menuItems_[n] = menuItems[n];
        auto* dock = new QDockWidget(paneInfo(n).caption, &window_);
        dock->setObjectName(QStringLiteral("pane%1").arg(n));
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                          QDockWidget::DockWidgetClosable);
        auto* title = new PaneTitleBar(dock);
        title->setToolTip(paneInfo(n).caption);
        title->onClose = [this, n] { setPaneVisible(n, false); };
        dock->setTitleBarWidget(title);
        hosts_[n] = new PaneHost(panes_[n], kPaneStripTwips);
        dock->setWidget(hosts_[n]);
        titles_[n] = title;
        docks_[n] = dock;
        InstallDockedWindowProc(session_, panes_[n], dock);
        // Qt asks the filter installed last first, so this one marks the pane active before the
        // pane hook's filter on the dock can swallow the press.
        dock->installEventFilter(this);
        title->installEventFilter(this);
        connect(dock->toggleViewAction(), &QAction::toggled, this, [this, n](bool shown) {
            menuItems_[n]->setChecked(shown);
            // Done from the event loop, once the dock's own show or hide is finished, so that the
            // maximised pane ends on top.
            QTimer::singleShot(0, this, [this] { placeMaximisedPane(); });
        });
        window_.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    // Needs all six docks, so it follows the loop. The direct arrangePanes() call clears
    // arrangePending_, and the timer that setPaneGeometry() started then finds nothing to do.
    defaultPlaces();
    arrangePanes();
    updateTitles();
}

// The arrangement without a task, as the shipped pane places have it: the function panel, the
// display pane and the task bar side by side. The workspace reset replaces it from the stored
// places when it runs.
void PaneDocks::defaultPlaces() {
    const bool shown[7] = {false, false, true, true, true, false, false};
    setPaneGeometry(3, QRect(0, 0, 2700, 7575));
    setPaneGeometry(4, QRect(2700, 0, 6600, 7575));
    setPaneGeometry(2, QRect(9300, 0, 2640, 7575));
    for (int n = 1; n <= 6; ++n) docks_[n]->setVisible(shown[n]);
}

void PaneDocks::tile(Qt::Orientation orientation) {
    QList<int> shown;
    for (int n = 1; n <= 6; ++n)
        if (paneVisible(n)) shown << n;
    if (shown.isEmpty()) return;
    // The shown panes get equal parts of a 12000 by 9000 twip frame: three side by side are 4000
    // wide at 0, 4000 and 8000, or 3000 high at 0, 3000 and 6000 one above another.
    const int size = 12000 / int(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        setPaneGeometry(shown[i], orientation == Qt::Horizontal ? QRect(i * size, 0, size, 9000)
                                                                : QRect(0, i * 9000 / int(shown.size()), 12000,
                                                                        9000 / int(shown.size())));
    arrangePanes();
}

// Panes lie one over another in a stack of tabs, each title reachable: the docks' counterpart of
// overlapping child windows.
void PaneDocks::cascade() {
    QDockWidget* first = nullptr;
    for (int n = 1; n <= 6; ++n) {
        if (!paneVisible(n)) continue;
        if (!first) {
            first = docks_[n];
            continue;
        }
        window_.tabifyDockWidget(first, docks_[n]);
    }
    if (first) first->raise();
}

QWidget* PaneDocks::pane(int number) const { return validPane(number) ? panes_[number] : nullptr; }

QWidget* PaneDocks::paneHost(int number) const { return validPane(number) ? hosts_[number] : nullptr; }

QDockWidget* PaneDocks::paneDock(int number) const { return validPane(number) ? docks_[number] : nullptr; }

QAction* PaneDocks::paneMenuItem(int number) const { return validPane(number) ? menuItems_[number] : nullptr; }

// isHidden() rather than isVisible(): a dock counts as shown even before the window itself is on
// screen, so panes can be arranged by then.
bool PaneDocks::paneVisible(int number) const { return validPane(number) && !docks_[number]->isHidden(); }

void PaneDocks::setPaneVisible(int number, bool visible) {
    if (!validPane(number)) return;
    // A maximised pane goes back into its host first; otherwise the maximised host would stay over
    // the work area after the dock is hidden.
    if (!visible && paneStates_[number] == 2) setPaneWindowState(number, 0);
    // A pane brought into view without a place of its own would stand wherever its dock was last
    // left, often a sliver beside the others: the next arrangement finds it room.
    unplaced_[number] = visible && (docks_[number]->isHidden() || unplaced_[number]) && requested_[number].isNull();
    if (unplaced_[number]) scheduleArrange();
    docks_[number]->setVisible(visible);
    menuItems_[number]->setChecked(visible);
    bool any = false;
    for (int n = 1; n <= 6; ++n) any = any || paneVisible(n);
    // With a pane shown the central widget is held to zero size so the docks fill the window; with
    // none it may grow again to take the space.
    window_.centralWidget()->setMaximumSize(any ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void PaneDocks::placeMaximisedPane() {
    if (maximisedHost_ && maximisedHost_->isVisible()) {
        maximisedHost_->setGeometry(workArea_());
        maximisedHost_->raise();
        if (cover_ && cover_->isVisible()) cover_->raise();
    }
}

void PaneDocks::windowShown() {
    if (sizesPending_) QTimer::singleShot(0, this, [this] { applyDockSizes(); });
    placeMaximisedPane();
}

QRect PaneDocks::paneGeometry(int number) const {
    if (!validPane(number)) return {};
    // A place still waiting for its arrangement is reported as set, so callers read back what they
    // wrote before the dock has moved.
    if (!requested_[number].isNull()) return requested_[number];
    QDockWidget* dock = docks_[number];
    const QPoint at = window_.mapFromGlobal(dock->mapToGlobal(QPoint(0, 0))) - workArea_().topLeft();
    return QRect(platform::pixelsToTwipsX(&window_, at.x()), platform::pixelsToTwipsY(&window_, at.y()),
                 platform::pixelsToTwipsX(&window_, dock->width()), platform::pixelsToTwipsY(&window_, dock->height()));
}

void PaneDocks::setPaneGeometry(int number, const QRect& twips) {
    if (!validPane(number)) return;
    // Qt calls a rectangle of zero width and height null, so such a place counts as none, wherever
    // it lies.
    requested_[number] = twips;
    unplaced_[number] = false;
    scheduleArrange();
}

void PaneDocks::resizePane(int number, const QSize& twips) {
    if (!validPane(number) || !docks_[number]->isVisible() || docks_[number]->isFloating()) return;
    window_.resizeDocks({docks_[number]}, {qMax(1, platform::twipsToPixelsX(&window_, twips.width()))}, Qt::Horizontal);
    window_.resizeDocks({docks_[number]}, {qMax(1, platform::twipsToPixelsY(&window_, twips.height()))}, Qt::Vertical);
}

void PaneDocks::scheduleArrange() {
    // Several changes in one go lead to a single arrangement. A direct arrangePanes() in between
    // clears the flag, and the queued timer then does nothing.
    if (arrangePending_) return;
    arrangePending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (arrangePending_) arrangePanes();
    });
}

void PaneDocks::arrangePanes() {
    arrangePending_ = false;
    QList<PanePlace> places;
    bool shown[7] = {};
    for (int n = 1; n <= 6; ++n) {
        // Visibility and places are read before anything moves: removeDockWidget() below hides the
        // docks, and the requests are cleared.
        shown[n] = paneVisible(n);
        if (shown[n]) places.append({n, QRectF(paneGeometry(n))});
    }
    for (int n = 1; n <= 6; ++n) {
        if (!shown[n] || !unplaced_[n]) continue;
        // The room is made in the frame the other places stand in: the area they cover together,
        // or the work area when no other pane is shown.
        QRectF area;
        for (const PanePlace& p : places)
            if (p.pane != n) area = area.isNull() ? p.rect : area.united(p.rect);
        if (area.isEmpty())
            area = QRectF(0, 0, platform::pixelsToTwipsX(&window_, workArea_().width()),
                          platform::pixelsToTwipsY(&window_, workArea_().height()));
        places = makeRoomFor(places, {n, layoutPlace(session_.data(), session_.workspace().currentTask(), n, area)}, area);
    }
    // Marks and requests are used up, those of hidden panes too; from here on paneGeometry()
    // measures the docks.
    for (bool& u : unplaced_) u = false;
    for (QRect& r : requested_) r = QRect();
    const PaneNode tree = biz::arrangePanes(places, 120);

    for (int n = 1; n <= 6; ++n) {
        if (docks_[n]->isFloating()) docks_[n]->setFloating(false);
        window_.removeDockWidget(docks_[n]);
    }
    dockSizes_.clear();
    // A child is stood for by the dock of its first pane. Siblings are split off first and their
    // insides afterwards: for pane 3 beside a column of 4 over 2, dock 4 is split off 3, then 2
    // off 4. Nesting a child earlier would leave the next sibling to split only a part of its
    // room.
    std::function<void(const PaneNode&)> build = [&](const PaneNode& node) {
        if (node.isLeaf()) return;
        QList<QDockWidget*> parts;
        QList<int> sizes;
        for (int i = 0; i < node.children.size(); ++i) {
            const PaneNode& child = node.children[i];
            QDockWidget* dock = docks_[child.firstPane()];
            if (i > 0) window_.splitDockWidget(parts.last(), dock, node.orientation);
            parts << dock;
            const double extent = node.orientation == Qt::Horizontal ? child.bounds.width() : child.bounds.height();
            sizes << qMax(1, node.orientation == Qt::Horizontal ? platform::twipsToPixelsX(&window_, extent)
                                                                 : platform::twipsToPixelsY(&window_, extent));
        }
        // Added before the recursion, so applyDockSizes() sizes outer groups before the ones
        // inside them.
        dockSizes_.append({parts, {sizes, node.orientation}});
        for (const PaneNode& child : node.children) build(child);
    };
    if (tree.isLeaf() || !tree.children.isEmpty()) {
        window_.addDockWidget(Qt::LeftDockWidgetArea, docks_[tree.firstPane()]);
        build(tree);
    }
    for (int n = 1; n <= 6; ++n) {
        if (shown[n]) {
            docks_[n]->show();
            continue;
        }
        // A hidden pane's dock is put back too, so that showing it later finds it in the window's
        // layout.
        window_.addDockWidget(Qt::LeftDockWidgetArea, docks_[n]);
        docks_[n]->hide();
    }
    // Brings ticks and the central widget in line. It must follow the loop above: the shown docks
    // are no longer hidden by then, so no pane is marked unplaced and no further arrangement is
    // scheduled.
    for (int n = 1; n <= 6; ++n) setPaneVisible(n, shown[n]);
    applyDockSizes();
    // The sizes are set once more from the event loop, after the new docks have been laid out. If
    // the window is still not visible then, the flag stays set for windowShown().
    sizesPending_ = true;
    QTimer::singleShot(0, this, [this] { applyDockSizes(); });
    placeMaximisedPane();
    if (cover_ && cover_->isVisible()) cover_->raise();
}

void PaneDocks::applyDockSizes() {
    if (!window_.isVisible()) return;
    sizesPending_ = false;
    for (const auto& [docks, sizing] : dockSizes_) window_.resizeDocks(docks, sizing.first, sizing.second);
}

int PaneDocks::paneWindowState(int number) const { return validPane(number) ? paneStates_[number] : 0; }

void PaneDocks::setPaneWindowState(int number, int state) {
    if (!validPane(number)) return;
    if (state == 2) {
        // At most one pane is maximised: the one shown before goes back to its host.
        for (int n = 1; n <= 6; ++n)
            if (n != number && paneStates_[n] == 2) setPaneWindowState(n, 0);
        if (paneStates_[number] != 2) {
            // addWidget() takes the pane out of its PaneHost by changing its parent, which is why
            // it is shown again.
            maximisedHost_->layout()->addWidget(panes_[number]);
            panes_[number]->show();
        }
        docks_[number]->setVisible(true);
        menuItems_[number]->setChecked(true);
        maximisedHost_->show();
        paneStates_[number] = 2;
        placeMaximisedPane();
        return;
    }
    if (paneStates_[number] == 2) {
        maximisedHost_->layout()->removeWidget(panes_[number]);
        static_cast<PaneHost*>(hosts_[number])->adopt(panes_[number]);
        maximisedHost_->hide();
    }
    // State 1 is only remembered, the dock stays as it is; other values count as 0.
    paneStates_[number] = state == 1 ? 1 : 0;
}

// Climbs the parents from w, so a click or focus deep inside a pane finds its number; a null
// widget or one outside the panes gives 0.
int PaneDocks::paneOf(const QWidget* w) const {
    for (; w; w = w->parentWidget()) {
        if (w == &window_) return 0;
        for (int n = 1; n <= 6; ++n)
            if (w == panes_[n] || w == hosts_[n] || w == docks_[n]) return n;
    }
    return 0;
}

void PaneDocks::setPaneActive(int number) {
    if (number == activePane_) return;
    activePane_ = number;
    updateTitles();
}

void PaneDocks::updateTitles() {
    for (int n = 1; n <= 6; ++n)
        static_cast<PaneTitleBar*>(titles_[n])->setPicture(titlePicture(session_.data().state(), n, n == activePane_));
}

// Only watches: the press is passed on to the dock or the title.
bool PaneDocks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (const int n = paneOf(qobject_cast<QWidget*>(watched))) setPaneActive(n);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace biz
