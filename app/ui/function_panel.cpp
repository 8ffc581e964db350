#include "app/ui/function_panel.h"

#include "app/dispatch.h"
#include "app/session.h"
#include "app/ui/dispatch_wiring.h"
#include "workspace/main_window_view.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "runtime/variant.h"
#include "data/options.h"
#include "workspace/tool_box.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <cmath>

namespace biz {

namespace {

constexpr int kMinimumPane = 1632;
constexpr int kImage1Height = 345;
constexpr int kBarHeight = 210;      // a group's title bar
constexpr int kBarPitch = 240;       // one bar every 240 twips in the stack
constexpr quint32 kGrey = 0x808080u;
constexpr quint32 kPaneColour = 0x00C0C0C0u;

const QString kOpenTag = QStringLiteral("False");
const QString kClosedTag = QStringLiteral("True");

// The nearest whole number to 255 times a fresh random fraction.
int randomPrimary() { return int(std::lround(255.0 * QRandomGenerator::global()->generateDouble())); }

}  // namespace

// ---------------------------------------------------------------- layout arithmetic

FunctionPanelLayout functionPanelLayout(const FunctionPanelLayoutInput& in) {
    FunctionPanelLayout out;
    // BianHua.
    out.width = qMax(in.width, kMinimumPane);
    out.height = qMax(in.height, kMinimumPane);
    const int w = out.width;
    const int h = out.height;
    out.image1 = QRect(0, 0, w, in.image1Height);
    out.frame0 = QRect(50, in.image1Height + 40, 0, 0);

    // ToolBox.
    const int n = int(in.groups.size());
    const int s = in.buttonSize;
    for (int i = 1; i <= n; ++i) {
        if (in.groups.at(i - 1).open && out.openGroup == 0) out.openGroup = i;
    }
    for (int i = 1; i <= n; ++i) {
        const int r = n - i + 1;
        const int stackTop = h - (r + 2) * kBarPitch + in.image1Height + 40;
        if (i != out.openGroup) {
            out.frames << QRect(50, stackTop, w - 210, kBarHeight);
            out.frameTags << kClosedTag;
            continue;
        }
        int c = 0, row = 0;
        for (int b = 0; b < in.groups.at(i - 1).buttons; ++b) {
            if (w - 110 < (c + 1) * s + 120) {
                ++row;
                c = 0;
            }
            out.buttons << QRect(c * s + 60, row * s + 210, s, s);
            ++c;
        }
        // A pane too low for its groups leaves the open frame no room rather than a negative size.
        out.frames << QRect(50, in.image1Height + 40, w - 210, qMax(0, h - (n + 2) * kBarPitch));
        out.frameTags << kOpenTag;
        out.frame2 = QRect(50, stackTop, w - 210, kBarHeight);
    }
    return out;
}

// ---------------------------------------------------------------- controls

FunctionGroupFrame::FunctionGroupFrame(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void FunctionGroupFrame::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void FunctionGroupFrame::setCaptionShown(bool shown) {
    if (captionShown_ == shown) return;
    captionShown_ = shown;
    update();
}

void FunctionGroupFrame::setBackColor(quint32 ole) {
    if (backColor_ == ole) return;
    backColor_ = ole;
    update();
}

void FunctionGroupFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = platform::colorFromOle(backColor_);
    p.fillRect(rect(), back);
    if (!captionShown_) return;
    // A bar's caption sits in its first 210 twips, as the frame's caption line does.
    const int bar = qMin(height(), platform::twipsToPixelsY(this, kBarHeight));
    p.setPen(back.lighter(130));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(back.darker(140));
    p.drawLine(0, bar - 1, width() - 1, bar - 1);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(qMax(9, bar - 3));
    p.setFont(f);
    p.setPen(back.lightness() > 150 ? Qt::black : Qt::white);
    p.drawText(QRect(6, 0, width() - 12, bar), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

void FunctionGroupFrame::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

void FunctionGroupFrame::mouseMoveEvent(QMouseEvent* e) {
    QFrame::mouseMoveEvent(e);
    Q_EMIT mouseMoved();
}

FunctionButton::FunctionButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(false);
    setFocusPolicy(Qt::StrongFocus);
}

void FunctionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    if (isDown()) bevel.state |= QStyle::State_Sunken;
    else bevel.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, bevel);

    const QRect inner = rect().adjusted(2, 2, -2, -2);
    const QString caption = text();
    const int iconSide = qMin(32, qMin(inner.width(), caption.isEmpty() ? inner.height() : inner.height() - 12));
    QRect iconRect(0, 0, iconSide, iconSide);
    if (caption.isEmpty()) {
        iconRect.moveCenter(inner.center());
    } else {
        iconRect.moveTop(inner.top() + 1);
        iconRect.moveLeft(inner.left() + (inner.width() - iconSide) / 2);
    }
    if (isDown()) iconRect.translate(1, 1);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (caption.isEmpty()) return;

    // The caption under the picture, shrunk until it fits the button's width on one line.
    QRect textRect(inner.left(), iconRect.bottom() + 1, inner.width(), inner.bottom() - iconRect.bottom());
    QFont f = font();
    int pixels = qMax(9, qMin(12, textRect.height()));
    f.setPixelSize(pixels);
    while (pixels > 8 && QFontMetrics(f).horizontalAdvance(caption) > textRect.width()) f.setPixelSize(--pixels);
    p.setFont(f);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QString shown = QFontMetrics(f).elidedText(caption, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, shown);
}

// ---------------------------------------------------------------- the pane

FunctionPanel::FunctionPanel(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    session_.app().setFunctionPanel(this);
    setWindowTitle(QStringLiteral("功能"));
    platform::setBackColor(this, kPaneColour);
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));
    setMouseTracking(true);

    image1_ = platform::paneCaption(this, QStringLiteral("功能"), kGrey);

    // The templates: frame 0 stays at width 0 and button 0 never shows.
    frame0_ = new FunctionGroupFrame(this);
    frame0_->setCursor(Qt::PointingHandCursor);
    frame0_->Tag = kClosedTag;
    command80_ = new FunctionButton(frame0_);
    command80_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    command80_->hide();
    setFrameGeometryTwips(0, QRect(50, kImage1Height + 40, 0, 0));

    frame2_ = new FunctionGroupFrame(this);
    frame2_->hide();
    connect(frame2_, &FunctionGroupFrame::mouseMoved, this, [this] { Frame2_MouseMove(); });

    setFunctionDispatch(session_, &dispatchWindows_);
    resize(platform::twipsSizeToPixels(this, 2700, 7575));
}

FunctionPanel::~FunctionPanel() { unload(); }

void FunctionPanel::unload() {
    if (session_.app().functionPanel() != this) return;
    session_.app().setFunctionPanel(nullptr);
    removeFunctionDispatch(session_, dispatchWindows_);
}


void FunctionPanel::focusFirstButton() {
    const QList<int> numbers = Command8Indexes();
    if (FunctionButton* first = Command8(numbers.isEmpty() ? -1 : numbers.first())) first->setFocus();
    else setFocus();
}

FunctionGroupFrame* FunctionPanel::Frame1(int index) const {
    if (index == 0) return frame0_;
    return frames_.value(index, nullptr);
}

int FunctionPanel::Frame1UBound() const { return frames_.isEmpty() ? 0 : frames_.lastKey(); }

FunctionButton* FunctionPanel::Command8(int index) const {
    if (index == 0) return command80_;
    return buttons_.value(index, nullptr);
}

QList<int> FunctionPanel::Command8Indexes() const { return buttons_.keys(); }

QString FunctionPanel::Command8Tag(int index) const {
    if (index == 0) return session_.app().functionCallMarker();
    return buttonTags_.value(index);
}

void FunctionPanel::SetCommand8Tag(int index, const QString& tag) {
    if (index == 0) session_.app().functionCallMarker() = tag;
    else buttonTags_.insert(index, tag);
}

FunctionGroupFrame* FunctionPanel::LoadFrame1(int index) {
    if (index <= 0 || frames_.contains(index)) runtime::raise(360);
    auto* frame = new FunctionGroupFrame(this);
    frame->Tag = frame0_->Tag;
    frame->setBackColor(frame0_->backColor());
    frame->setCursor(frame0_->cursor());
    frame->hide();
    frames_.insert(index, frame);
    setFrameGeometryTwips(index, frameTwips_.value(0));
    connect(frame, &FunctionGroupFrame::clicked, this, [this, index] { Frame1_Click(index); });
    connect(frame, &FunctionGroupFrame::mouseMoved, this,
            [this, index] { Frame1_MouseMove(index); });
    return frame;
}

FunctionButton* FunctionPanel::LoadCommand8(int index, int frameIndex) {
    FunctionGroupFrame* frame = Frame1(frameIndex);
    if (index <= 0 || index > 32767 || buttons_.contains(index) || !frame) runtime::raise(360);
    auto* button = new FunctionButton(frame);
    button->setIcon(command80_->icon());
    button->setCursor(command80_->cursor());
    button->hide();
    buttons_.insert(index, button);
    setButtonGeometryTwips(index, QRect(0, 0, kLargeFunctionButton, kLargeFunctionButton));
    connect(button, &QToolButton::clicked, this, [this, index] { Command8_Click(index); });
    return button;
}

QRect FunctionPanel::toPixels(const QRect& twips) const {
    const int left = platform::twipsToPixelsX(this, twips.x());
    const int top = platform::twipsToPixelsY(this, twips.y());
    return QRect(left, top, qMax(0, platform::twipsToPixelsX(this, twips.x() + twips.width()) - left),
                 qMax(0, platform::twipsToPixelsY(this, twips.y() + twips.height()) - top));
}

QRect FunctionPanel::frameGeometryTwips(int index) const { return frameTwips_.value(index); }
QRect FunctionPanel::buttonGeometryTwips(int index) const { return buttonTwips_.value(index); }

void FunctionPanel::setFrameGeometryTwips(int index, const QRect& twips) {
    FunctionGroupFrame* frame = Frame1(index);
    if (!frame) return;
    frameTwips_.insert(index, twips);
    frame->setGeometry(toPixels(twips));
}

void FunctionPanel::setButtonGeometryTwips(int index, const QRect& twips) {
    FunctionButton* button = Command8(index);
    if (!button) return;
    buttonTwips_.insert(index, twips);
    button->setGeometry(toPixels(twips));
}

bool FunctionPanel::smallButtons() const {
    // The options window reads the settings when it loads: without them there is no option.
    if (!session_.data().databaseIsOpen(HeldDatabase::Settings)) return false;
    return options(session_.data()).smallToolButtons;
}

std::optional<QPoint> FunctionPanel::queryMenuPosition(int number) const {
    if (number == 0 || !buttons_.contains(number)) return std::nullopt;
    const QRect b = buttonTwips_.value(number);
    const QPoint inPane(platform::twipsToPixelsX(this, b.left() + 50),
                        platform::twipsToPixelsY(this, b.top() + b.height() + 340));
    return mapToGlobal(inPane);
}

// ---------------------------------------------------------------- operations

void FunctionPanel::BianHua() {
    const int w = platform::pixelsToTwipsX(this, width());
    const int h = platform::pixelsToTwipsY(this, height());
    if (w < kMinimumPane || h < kMinimumPane)
        resize(platform::twipsToPixelsX(this, qMax(w, kMinimumPane)), platform::twipsToPixelsY(this, qMax(h, kMinimumPane)));
    image1_->setGeometry(toPixels(QRect(0, 0, qMax(w, kMinimumPane), kImage1Height)));
    setFrameGeometryTwips(0, QRect(50, kImage1Height + 40, 0, frameTwips_.value(0).height()));
}

void FunctionPanel::ToolBox() {
    const bool small = smallButtons();
    const QList<ToolBoxGroup> groups = ReadToolBoxGroups(session_.data());

    FunctionPanelLayoutInput in;
    in.width = platform::pixelsToTwipsX(this, width());
    in.height = platform::pixelsToTwipsY(this, height());
    in.image1Height = kImage1Height;
    in.buttonSize = small ? kSmallFunctionButton : kLargeFunctionButton;
    for (const ToolBoxGroup& g : groups) in.groups << FunctionPanelLayoutInput::Group{g.open, int(g.items.size())};
    const FunctionPanelLayout l = functionPanelLayout(in);

    for (int i = 1; i <= int(groups.size()); ++i) {
        FunctionGroupFrame* frame = Frame1(i);
        if (!frame) continue;
        setFrameGeometryTwips(i, l.frames.at(i - 1));
        frame->Tag = l.frameTags.at(i - 1);
        frame->setCaptionShown(i != l.openGroup);
        if (i == l.openGroup) {
            frame->setBackColor(kGrey);
            frame->unsetCursor();
            const QList<ToolBoxItem>& items = groups.at(i - 1).items;
            for (int b = 0; b < int(items.size()); ++b) {
                FunctionButton* button = Command8(items.at(b).number);
                if (!button) continue;
                setButtonGeometryTwips(items.at(b).number, l.buttons.at(b));
                button->setText(small ? QString() : items.at(b).caption);
            }
        } else {
            frame->setCursor(Qt::PointingHandCursor);
        }
    }
    if (l.openGroup > 0 && Frame1(l.openGroup)) {
        frame2_->setGeometry(toPixels(l.frame2));
        frame2_->setCaption(Frame1(l.openGroup)->caption());
        frame2_->show();
        frame2_->raise();
    } else {
        frame2_->hide();
    }
}

void FunctionPanel::Command8_Click(int index) { RunFunction(session_.app(), index); }

void FunctionPanel::Form_Activate() {
    session_.workspace().mainWindowView().UpdateDockTitles();
}

void FunctionPanel::Form_Deactivate() {
    allFramesGrey();
    Form_Activate();
}

void FunctionPanel::Form_Resize() {
    if (inResize_) return;
    const QScopedValueRollback<bool> done(inResize_, true);
    Form_Activate();
    if (!isMinimized()) BianHua();
    if (!Frame1(1)) BuildFunctionPanel(session_);
    ToolBox();
}

// ---------------------------------------------------------------- events

void FunctionPanel::Frame1_Click(int index) {
    FunctionGroupFrame* frame = Frame1(index);
    if (!frame || index == 0) return;
    if (!session_.data().databaseIsOpen(HeldDatabase::Settings)) return;
    dao::DatabasePtr db = session_.data().settingsDatabase();
    {
        // Both statements or neither: a failure between them would leave no group open.
        dao::Transaction transaction(*db);
        db->Execute(QStringLiteral(" Update ToolBox  Set ValueI = 0"), dao::dbFailOnError);
        db->Execute(QStringLiteral("Update ToolBox Set ValueI = 1 Where NameS = ?"), dao::dbFailOnError, {frame->caption()});
        transaction.commit();
    }
    ToolBox();
}

void FunctionPanel::Frame1_MouseMove(int index) {
    FunctionGroupFrame* over = Frame1(index);
    if (over && over->Tag == kClosedTag) {
        const int red = randomPrimary();
        const int green = randomPrimary();
        const int blue = randomPrimary();
        over->setBackColor(quint32(red) | (quint32(green) << 8) | (quint32(blue) << 16));
    }
    for (auto it = frames_.cbegin(); it != frames_.cend(); ++it)
        if (it.key() != index) it.value()->setBackColor(kGrey);
}

void FunctionPanel::Frame2_MouseMove() { allFramesGrey(); }

void FunctionPanel::allFramesGrey() {
    for (FunctionGroupFrame* frame : std::as_const(frames_)) frame->setBackColor(kGrey);
}

void FunctionPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void FunctionPanel::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) Form_Deactivate();
}

void BuildFunctionPanel(Session& session) {
    FunctionPanel* panel = session.app().functionPanel();
    if (!panel) return;
    const bool small = panel->smallButtons();
    const int size = small ? kSmallFunctionButton : kLargeFunctionButton;
    int k = 1;
    for (const ToolBoxGroup& group : ReadToolBoxGroups(session.data())) {
        if (group.items.isEmpty()) continue;
        FunctionGroupFrame* frame = panel->LoadFrame1(k);
        frame->setVisible(true);
        frame->setCaption(group.name);
        for (const ToolBoxItem& item : group.items) {
            FunctionButton* button = panel->LoadCommand8(item.number, k);
            button->setVisible(true);
            panel->setButtonGeometryTwips(item.number, QRect(60, 210, size, size));
            if (!small) button->setText(item.caption);
            button->setToolTip(item.caption);
            // Only the picture is guarded: a missing file, one that is no picture or an empty
            // path leaves the template's picture.
            const QString file = functionIconFile(session.data().state(), item.iconPath);
            const QPixmap picture = file.isEmpty() || !QFileInfo(file).isFile() ? QPixmap() : QPixmap(file);
            if (!picture.isNull()) {
                button->setIcon(QIcon(picture));
                button->hasOwnPicture = true;
            }
        }
        ++k;
    }
}

}  // namespace biz
