/*
 * Shows one AttendanceSchemes model in three ways: a name list, seven painted day strips and
 * fourteen time boxes. Mouse, keys and buttons call the model, and its changed signal repaints the
 * strips and runs showModel, which copies names, selection and times back into the widgets.
 * showing_ stops that copy from being taken for user input. Boxes 2d and 2d+1 are the two ends of
 * day d, so box k belongs to day k / 2.
 */
#include "staff/ui/schemes_dialog.h"

#include "platform/platform.h"
#include "platform/ui/time_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace biz {

namespace {

// The strips' geometry in pixels: 15 twips to the pixel.
constexpr int kRowTop = 24;
// Day d covers the pixels from 24 + 26d up to, but not including, 24 + 26(d + 1). Painting,
// pointAt and dayAt all depend on this.
constexpr int kRowHeight = 26;
// Rounds to the nearest pixel: 100 twips give 6.67 and so 7.
int px(double twips) { return int(std::lround(twips / 15.0)); }

// Sunday is index 0, in step with the order of the model's bars.
const char* const kDays[7] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// A key that changes a box's time: a character typed, the arrows that step it, or one that
// deletes. Tab and Shift+Tab, the arrows across the text, and a modifier pressed alone (Shift
// before Shift+Tab, Ctrl before a shortcut) change nothing.
bool changesTheTime(const QKeyEvent& key) {
    // These keys are tested before the modifiers, so they count even with Ctrl or Alt held.
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // Shortcuts such as Ctrl+C end here. Shift and the keypad flag are not in the mask, so digits
    // from the number pad still count.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    // Enter and Escape carry a control character as text, which isPrint turns down.
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

// Mouse tracking delivers moves with no button held, which mouseMoveEvent passes on with left
// false.
SchemeStrips::SchemeStrips(AttendanceSchemes& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("SchemeStrips"));
    setMouseTracking(true);
    connect(&model_, &AttendanceSchemes::changed, this, qOverload<>(&QWidget::update));
}

QSize SchemeStrips::sizeHint() const { return {px(kSchemeLeft + kSchemeWidth) + 10, kRowTop + 7 * kRowHeight + 4}; }

// Gives the middle of the day's row: day 2 lies at y = 24 + 52 + 13 = 89. Apart from rounding,
// dayAt and stripX undo it.
QPoint SchemeStrips::pointAt(int day, double x) const {
    return {px(kSchemeLeft + x), kRowTop + day * kRowHeight + kRowHeight / 2};
}

// Returns -1 outside the strips. Division truncates toward zero, so y = 10 would give day 0
// without the test against kRowTop; y = 206 gives 7 and is refused.
int SchemeStrips::dayAt(int y) const {
    const int d = (y - kRowTop) / kRowHeight;
    return y >= kRowTop && d >= 0 && d < 7 ? d : -1;
}

// The result is not clamped: left of the strip it is negative, and right of it it exceeds
// kSchemeWidth.
double SchemeStrips::stripX(int x) const { return x * 15.0 - kSchemeLeft; }

void SchemeStrips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int left = px(kSchemeLeft), width = px(kSchemeWidth);
    p.setPen(Qt::lightGray);
    for (int h = 0; h <= 24; ++h) {
        const int x = left + width * h / 24;
        p.drawLine(x, kRowTop, x, kRowTop + 7 * kRowHeight);
    }
    p.setPen(Qt::black);
    const char* marks[5] = {"午夜", "6 AM", "中午", "6 PM", "午夜"};
    for (int i = 0; i < 5; ++i) {
        const int x = left + width * i / 4;
        p.drawText(QRect(x - 30, 2, 60, kRowTop - 4), Qt::AlignCenter, QString::fromUtf8(marks[i]));
    }
    for (int d = 0; d < 7; ++d) {
        const int top = kRowTop + d * kRowHeight;
        p.drawText(QRect(0, top, left - 4, kRowHeight), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(kDays[d]));
        p.setPen(Qt::lightGray);
        p.drawLine(left, top + kRowHeight, left + width, top + kRowHeight);
        p.setPen(Qt::black);
        const SchemeBar& bar = model_.bars()[d];
        // The pen is already black again here, so skipping a hidden bar leaves the next day's name
        // in the right colour.
        if (!bar.shown) continue;
        // A flat cap ends the line at its end points; a square cap on a pen 7 pixels wide would
        // make the bar look longer at both ends.
        p.setPen(QPen(QColor(192, 0, 0), 7, Qt::SolidLine, Qt::FlatCap));
        const int y = top + kRowHeight / 2;
        // x1 and x2 already include the left margin, unlike the strip positions that stripX gives
        // to the model.
        p.drawLine(px(bar.x1), y, px(bar.x2), y);
        p.setPen(Qt::black);
    }
}

void SchemeStrips::mousePressEvent(QMouseEvent* event) {
    // Remembered for the drag that may follow, -1 when the press missed the strips. It needs no
    // reset on release, since it is read only while the left button is held and the next press
    // replaces it.
    pressedDay_ = dayAt(event->position().toPoint().y());
    if (pressedDay_ >= 0) model_.mouseDown(pressedDay_, stripX(event->position().toPoint().x()));
}

void SchemeStrips::mouseMoveEvent(QMouseEvent* event) {
    const bool left = event->buttons() & Qt::LeftButton;
    // A drag stays on the strip where it began.
    const int day = left && pressedDay_ >= 0 ? pressedDay_ : dayAt(event->position().toPoint().y());
    if (day >= 0) model_.mouseMove(day, stripX(event->position().toPoint().x()), left);
}

SchemesDialog::SchemesDialog(dao::Database& business, QWidget* parent) : QDialog(parent), model_(business) {
    setObjectName(QStringLiteral("SchemesDialog"));
    setWindowTitle(QStringLiteral("考勤时数设置"));
    list_ = new QListWidget(this);
    shown_ = new QLabel(this);
    strips_ = new SchemeStrips(model_, this);
    strips_->setMinimumSize(strips_->sizeHint());
    auto* boxes = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        for (int i = 0; i < 2; ++i) {
            const int k = 2 * d + i;
            boxes_[k] = new platform::TimeBox(this);
            boxes_[k]->setDisplayFormat(QStringLiteral("H:mm:ss"));
            boxes_[k]->installEventFilter(this);
            // timeChanged also fires when showModel sets a time, hence the test of showing_. k is
            // captured by value because the loop variable is gone when the signal arrives.
            connect(boxes_[k], &QTimeEdit::timeChanged, this, [this, k](const QTime& t) {
                if (!showing_) model_.setBox(k, t);
            });
        }
        boxes->addWidget(boxes_[2 * d], d, 0);
        boxes->addWidget(new QLabel(QStringLiteral("～"), this), d, 1);
        boxes->addWidget(boxes_[2 * d + 1], d, 2);
    }
    auto* buttons = new QVBoxLayout;
    const char* captions[5] = {"增加考勤(&A)", "修改名称(&E)", "删除考勤(&D)", "保存", "退出"};
    QPushButton* command[5];
    for (int i = 0; i < 5; ++i) {
        command[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        // Push buttons in a dialog are auto-default, so Enter in a time box could otherwise click
        // one of these commands.
        command[i]->setAutoDefault(false);
        buttons->addWidget(command[i]);
    }
    buttons->addStretch();
    connect(command[0], &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = platform::InputBox(QStringLiteral("请您输入新增考勤的名称。"), QStringLiteral("考勤时数设置"),
                                                QString(), &ok);
        // ok decides, not the text: an empty name still reaches the model when ok is set.
        if (ok) model_.add(name);
    });
    connect(command[1], &QPushButton::clicked, this, [this] {
        // A negative index means that no scheme is selected; names() must not be indexed with it
        // below.
        if (model_.selected() < 0) return;
        bool ok = false;
        const QString name = platform::InputBox(
            QStringLiteral("请您输入") + model_.names()[model_.selected()] + QStringLiteral("的新名称："),
            QStringLiteral("考勤时数设置"), QString(), &ok);
        if (ok) model_.rename(name);
    });
    connect(command[2], &QPushButton::clicked, this, [this] { model_.removeSelected(); });
    connect(command[3], &QPushButton::clicked, this, [this] { model_.save(); });
    connect(command[4], &QPushButton::clicked, this, &QDialog::accept);
    // itemClicked comes from the user's click and not from setCurrentRow, so showModel can set the
    // row without selecting again.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { model_.select(list_->row(item)); });
    connect(&model_, &AttendanceSchemes::changed, this, &SchemesDialog::showModel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 2, 1);
    grid->addWidget(shown_, 0, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(strips_);
    middle->addLayout(boxes);
    grid->addLayout(middle, 1, 1);
    grid->addLayout(buttons, 0, 2, 2, 1);
    // The model was built before its signal was connected, so the first display is made by hand.
    showModel();
}

// Runs after each change of the model. The flag must span all the setTime calls: without it the
// first box set would write to the model while later boxes still show old times.
void SchemesDialog::showModel() {
    showing_ = true;
    // Items are rebuilt only when a scheme came or went: a click's own item stays while its
    // signal runs.
    if (list_->count() != model_.names().size()) {
        list_->clear();
        list_->addItems(model_.names());
    } else {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setText(model_.names()[i]);
    }
    list_->setCurrentRow(model_.selected());
    shown_->setText(QStringLiteral("考勤名称： ") + model_.shownName());
    for (int k = 0; k < 14; ++k) boxes_[k]->setTime(model_.boxes()[k]);
    showing_ = false;
}

// The model is told of the key before the box handles it. The event then goes on to the base
// class, so the key still edits the time. For box 5 the bar tested is that of day 5 / 2 = 2; a day
// whose bar is shown needs no such step.
bool SchemesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && changesTheTime(*static_cast<QKeyEvent*>(event))) {
        for (int k = 0; k < 14; ++k)
            if (watched == boxes_[k] && !model_.bars()[k / 2].shown) model_.keyInBox(k);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz
