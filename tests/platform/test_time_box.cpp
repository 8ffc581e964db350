// The time box every window that takes a time uses, driven as a keyboard and a mouse drive it.

#include "platform/ui/time_box.h"
#include "tests/support/input_events.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using platform::TimeBox;
using platform::typedTime;

namespace {

std::string shown(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("H:mm:ss")).toStdString() : "invalid"; }

// Texts as they grow key by key, and the time each names.
TEST(TypedTime, ReadsATimeAsItIsWritten) {
    const struct {
        const char* text;
        const char* time;
    } cases[] = {
        {"8", "8:00:00"},          {"8:", "8:00:00"},         {"8:3", "8:03:00"},        {"8:30", "8:30:00"},
        {"17", "17:00:00"},        {"17:30", "17:30:00"},     {"17:30:15", "17:30:15"},  {"08:05", "8:05:00"},
        {"0:00", "0:00:00"},       {"23:59:59", "23:59:59"},
        // Digits alone: the hours take one digit or two as the count and the ranges allow.
        {"83", "8:03:00"},         {"830", "8:30:00"},        {"173", "17:03:00"},       {"1730", "17:30:00"},
        {"0830", "8:30:00"},       {"83015", "8:30:15"},      {"173015", "17:30:15"},
        // No time: a part out of range or too long, no hours, more than three parts, not digits.
        {"", "invalid"},           {":30", "invalid"},        {"24:00", "invalid"},      {"8:60", "invalid"},
        {"8:300", "invalid"},      {"8:30:60", "invalid"},    {"1:2:3:4", "invalid"},    {"2460", "2:46:00"},
        {"1734567", "invalid"},    {"8a", "invalid"},         {"8.30", "invalid"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(typedTime(QString::fromUtf8(c.text))), c.time) << c.text;
}

struct TimeBoxTest : ::testing::Test {
    std::unique_ptr<QWidget> window;
    TimeBox* box = nullptr;
    QWidget* before = nullptr;

    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        box = new TimeBox(QTime(9, 15), window.get());
        layout->addWidget(before);
        layout->addWidget(box);
        window->resize(240, 90);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QLineEdit* edit() const { return box->findChild<QLineEdit*>(); }
    void clickAt(int x) { testsupport::click(edit(), QPointF(x, edit()->height() / 2.0)); }
};

// However the box was entered, "8:30" and "17:30" typed as a keyboard sends them (Shift before the
// colon) give 8:30 and 17:30, and so do the digits alone, in each of the windows' display forms.
TEST_F(TimeBoxTest, ATimeTypedAfterEnteringTheBoxAnyWayComesOutAsTyped) {
    const auto textWidth = [this](const QString& text) { return edit()->fontMetrics().horizontalAdvance(text); };
    const struct {
        const char* way;
        std::function<void()> enter;
    } ways[] = {
        {"Tab", [this] { box->setFocus(Qt::TabFocusReason); }},
        {"Shift+Tab", [this] { box->setFocus(Qt::BacktabFocusReason); }},
        {"a click at the left edge", [this] { box->setFocus(Qt::MouseFocusReason); clickAt(1); }},
        {"a click on the hour", [&] { box->setFocus(Qt::MouseFocusReason); clickAt(3 + textWidth(QStringLiteral("0")) / 2); }},
        {"a click in the middle of the text",
         [&] { box->setFocus(Qt::MouseFocusReason); clickAt(3 + textWidth(edit()->text()) / 2); }},
        {"a click in the middle of the box", [this] { box->setFocus(Qt::MouseFocusReason); clickAt(edit()->width() / 2); }},
        {"a click, then Ctrl+A",
         [this] {
             box->setFocus(Qt::MouseFocusReason);
             clickAt(edit()->width() / 2);
             testsupport::sendKeyPress(box, Qt::Key_Control, Qt::ControlModifier);
             testsupport::sendKey(box, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
         }},
    };
    const struct {
        const char* typed;
        QTime time;
    } typings[] = {
        {"8:30", QTime(8, 30)}, {"17:30", QTime(17, 30)}, {"830", QTime(8, 30)}, {"1730", QTime(17, 30)}, {"17:30:15", QTime(17, 30, 15)},
    };
    for (const char* format : {"H:mm:ss", "H:mm", "HH:mm:ss"}) {
        box->setDisplayFormat(QString::fromLatin1(format));
        for (const auto& way : ways) {
            for (const auto& t : typings) {
                SCOPED_TRACE(std::string(format) + ", " + way.way + ", " + t.typed);
                before->setFocus(Qt::TabFocusReason);
                box->setTime(QTime(9, 15));
                way.enter();
                testsupport::typeAsKeyboard(box, QString::fromUtf8(t.typed));
                EXPECT_EQ(shown(box->time()), shown(format == std::string("H:mm") ? QTime(t.time.hour(), t.time.minute()) : t.time));
            }
        }
    }
}

// A key that makes no time is not taken; Backspace takes back the last key typed. A box that
// shows no seconds keeps none.
TEST_F(TimeBoxTest, AKeyThatMakesNoTimeIsNotTakenAndBackspaceTakesBackTheLast) {
    box->setDisplayFormat(QStringLiteral("H:mm:ss"));
    box->setFocus(Qt::TabFocusReason);
    testsupport::typeAsKeyboard(box, QStringLiteral("8:79"));
    EXPECT_EQ(shown(box->time()), "8:07:00");
    testsupport::sendKey(box, Qt::Key_Backspace);
    testsupport::typeAsKeyboard(box, QStringLiteral("45"));
    EXPECT_EQ(shown(box->time()), "8:45:00");
}

}  // namespace
