/*
 * Runs a session's number pad as a borderless window at the pointer, which holds the mouse and
 * turns clicks on its parts into key presses for the session's NumberPad. That object keeps the
 * text and the prompt: showState copies them to the controls, and typing in the text box goes back
 * to it. Opening remembers the window to return to; the show event then lays out the parts and
 * grabs the mouse. end and closeEvent both release the mouse, finish the pad twice and give the
 * focus back, with ending_ keeping one from running inside the other.
 */
#include "documents/ui/number_pad_window.h"

#include "documents/document_session.h"
#include "documents/number_pad.h"
#include "platform/platform.h"
#include "platform/ui/grid_common.h"
#include "workspace/property_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace biz {

namespace {


// The pointer over a key: an arrow whose tip is the hot spot, and the key's symbol beside it
// (a left-pointing arrow for "D"), drawn white on black so it shows on any background.
QCursor keyPointer(const QString& caption) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 13);
    arrow.lineTo(4, 10);
    arrow.lineTo(7, 15);
    arrow.lineTo(9, 14);
    arrow.lineTo(6, 9);
    arrow.lineTo(11, 9);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    const QRectF symbol(10, 10, 22, 22);
    if (caption == QStringLiteral("D")) {
        QPainterPath back;
        back.moveTo(12, 21);
        back.lineTo(20, 13);
        back.lineTo(20, 18);
        back.lineTo(30, 18);
        back.lineTo(30, 24);
        back.lineTo(20, 24);
        back.lineTo(20, 29);
        back.closeSubpath();
        p.drawPath(back);
    } else {
        QFont font;
        font.setPixelSize(20);
        font.setBold(true);
        QPainterPath text;
        text.addText(0, 0, font, caption);
        const QRectF bounds = text.boundingRect();
        // addText puts the start of the baseline at (0, 0), so the glyph is moved by the
        // difference of the two centres. The symbol box is centred on (21, 21); a glyph centred on
        // (6, -7) moves by (15, 28).
        text.translate(symbol.center() - bounds.center());
        p.setPen(QPen(Qt::white, 2));
        p.drawPath(text);
        p.fillPath(text, Qt::black);
    }
    p.end();
    return QCursor(picture, 0, 0);
}

void place(QWidget* owner, QWidget* w, const QRect& twips) {
    const int left = platform::twipsToPixelsX(owner, twips.x());
    const int top = platform::twipsToPixelsY(owner, twips.y());
    // The size is the difference of two converted edges, not a converted size, so parts that touch
    // in twips touch in pixels however the conversion rounds. At 15 twips per pixel, a part at 300
    // that is 450 wide gets the edges 20 and 50 and a width of 30. A negative size becomes 0.
    w->setGeometry(left, top, qMax(0, platform::twipsToPixelsX(owner, twips.x() + twips.width()) - left),
                   qMax(0, platform::twipsToPixelsY(owner, twips.y() + twips.height()) - top));
}

// The pad's end; a move that failed ends the program.
void finishPad(NumberPad& pad, WorkspaceSession& workspace) {
    if (!pad.finish(workspace)) platform::EndProgram();
}

}  // namespace

NumberPadWindow::NumberPadWindow(DocumentSession& session)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session) {
    setWindowTitle(kPadTitle);
    // A closed pad is shown again by the next open, so closing must leave the object alive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::colorFromOle(0x80000005u));
    setPalette(back);

    prompt_ = new QLabel(this);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setFrameShape(QFrame::Box);
    prompt_->setAutoFillBackground(true);
    QPalette yellow = prompt_->palette();
    yellow.setColor(QPalette::Window, platform::colorFromOle(0x0080FFFFu));
    // The desktop's colour (system colour 1), which the platform palette has no counterpart of:
    // the classic desktop teal, readable on the yellow.
    yellow.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    prompt_->setPalette(yellow);

    text_ = new QLineEdit(this);
    text_->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so showState does not send its
    // own text back.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& typed) { session_.numberPad().setText(typed); });

    // keys_ holds 13 buttons, so kPadKeys may not exceed 13, and padKeyCaptions() must have a
    // caption for every index.
    for (int i = 0; i < kPadKeys; ++i) {
        keys_[i] = new QPushButton(padKeyCaptions().at(i), this);
        // The text box keeps the focus when a key is clicked, so Enter there still ends the pad.
        keys_[i]->setFocusPolicy(Qt::NoFocus);
        keys_[i]->setCursor(keyPointer(padKeyCaptions().at(i)));
        // A click that reaches the key itself (the mouse not held by the pad) presses it too.
        connect(keys_[i], &QPushButton::clicked, this, [this, i] {
            session_.numberPad().pressKey(i);
            showState();
        });
    }
    resize(platform::twipsSizeToPixels(this, kPadWidth, kPadHeight));
    layOut();
}

NumberPadWindow* NumberPadWindow::open(DocumentSession& session) {
    QPointer<QObject>& made = session.numberPadWindow();
    // The QPointer is empty before the first opening and again if the window was destroyed; either
    // way a new one is made. The cast below relies on this slot holding nothing but a
    // NumberPadWindow.
    if (!made) made = new NumberPadWindow(session);
    auto* pad = static_cast<NumberPadWindow*>(made.data());
    // Each opening starts as a newly loaded pad: the bar's message line and hidden text emptied.
    session.workspace().propertyBar().setMessage(QString());
    session.workspace().propertyBar().setText1(QString());
    pad->open_ = true;
    // When the pad is already the active window, the window remembered earlier stays the one to
    // return to.
    if (QApplication::activeWindow() != pad) pad->returnTo_ = QApplication::activeWindow();
    pad->showState();
    pad->show();
    pad->raise();
    pad->activateWindow();
    pad->text_->setFocus();
    return pad;
}

NumberPadWindow* NumberPadWindow::shown(DocumentSession& session) {
    auto* pad = static_cast<NumberPadWindow*>(session.numberPadWindow().data());
    return pad && pad->open_ && pad->isVisible() ? pad : nullptr;
}

QPushButton* NumberPadWindow::Probe::key(int index) const { return index >= 0 && index < kPadKeys ? window->keys_[index] : nullptr; }

void NumberPadWindow::showState() {
    prompt_->setText(session_.numberPad().prompt());
    // setText would move the caret to the end even for the same text, so an equal text is left
    // alone.
    if (text_->text() != session_.numberPad().text()) text_->setText(session_.numberPad().text());
}

void NumberPadWindow::layOut() {
    const PadLayout l = padLayout(platform::pixelsToTwipsX(this, width()), platform::pixelsToTwipsY(this, height()));
    place(this, prompt_, l.prompt);
    place(this, text_, l.text);
    for (int i = 0; i < kPadKeys; ++i) place(this, keys_[i], l.keys[i]);
}

void NumberPadWindow::placeAtPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // padPosition is given a pointer counted from the screen's own corner: on a screen starting at
    // x 1920, a pointer at 2000 counts as 80. The corner is added back for the move.
    const QPoint pointer = QCursor::pos() - area.topLeft();
    const QPoint at = padPosition(QPoint(platform::pixelsToTwipsX(this, pointer.x()), platform::pixelsToTwipsY(this, pointer.y())),
                                  QSize(platform::pixelsToTwipsX(this, width()), platform::pixelsToTwipsY(this, height())),
                                  QSize(platform::pixelsToTwipsX(this, area.width()), platform::pixelsToTwipsY(this, area.height())));
    move(area.topLeft() + QPoint(platform::twipsToPixelsX(this, at.x()), platform::twipsToPixelsY(this, at.y())));
    // Holding the mouse in place of confining the desktop's pointer: every click comes here.
    grabMouse();
}

void NumberPadWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    layOut();
    placeAtPointer();
}

void NumberPadWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

int NumberPadWindow::partAt(const QPoint& at) const {
    for (int i = 0; i < kPadKeys; ++i)
        if (keys_[i]->geometry().contains(at)) return i;
    if (prompt_->geometry().contains(at)) return -1;
    if (text_->geometry().contains(at)) return -2;
    return -3;
}

void NumberPadWindow::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // While the mouse is held, clicks from outside the window arrive here too, with points outside
    // rect(); they count as no part.
    const int part = rect().contains(at) ? partAt(at) : -3;
    if (part == -3) return;
    if (e->button() == Qt::RightButton) {
        end();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (part >= 0) {
        session_.numberPad().pressKey(part);
        showState();
        keys_[part]->setDown(true);
        keys_[part]->setDown(false);
    } else if (part == -2) {
        text_->setFocus();
        // The held mouse keeps the press from reaching the text box, so the caret is set here,
        // from the point in the box's own coordinates.
        text_->setCursorPosition(text_->cursorPositionAt(text_->mapFrom(this, at)));
    }
}

void NumberPadWindow::mouseMoveEvent(QMouseEvent* e) {
    // The mouse held here passes over the keys without their own pointers: show the one below.
    const QPoint at = e->position().toPoint();
    const int part = rect().contains(at) ? partAt(at) : -3;
    if (part >= 0) setCursor(keys_[part]->cursor());
    else if (part == -2) setCursor(Qt::IBeamCursor);
    else unsetCursor();
}

bool NumberPadWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == text_ && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            end();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void NumberPadWindow::end() {
    // Finishing the pad or hiding the window may lead back here or to closeEvent; ending_ stops a
    // second run. The rollback clears it when the block ends, also on an exception.
    if (ending_) return;
    {
        const QScopedValueRollback<bool> ending(ending_, true);
        releaseMouse();
        finishPad(session_.numberPad(), session_.workspace());
        open_ = false;
        hide();
        // Closing runs the end once more: it finds the pad disarmed and reads the line grid again.
        finishPad(session_.numberPad(), session_.workspace());
    }
    giveBackFocus();
}

void NumberPadWindow::giveBackFocus() {
    // The window the user worked in before the drop takes the keys again.
    if (returnTo_) returnTo_->activateWindow();
}

void NumberPadWindow::closeEvent(QCloseEvent* e) {
    // Reached when the window is closed without end(): the same steps run here, but the hiding is
    // left to Qt, which hides a window whose close event is accepted.
    if (!ending_) {
        {
            const QScopedValueRollback<bool> ending(ending_, true);
            releaseMouse();
            finishPad(session_.numberPad(), session_.workspace());
            open_ = false;
            finishPad(session_.numberPad(), session_.workspace());
        }
        giveBackFocus();
    }
    QWidget::closeEvent(e);
}

}  // namespace biz
