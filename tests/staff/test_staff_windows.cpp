// The staff manager's windows over their logic: opened through the program's own wiring, the
// staff dialog's photo, and the enabling of the list commands.

#include "tests/support/shell_fixture.h"

#include "data/upgrade.h"
#include "app/ui/program_routines.h"
#include "staff/ui/staff_manager_window.h"
#include "runtime/datetime.h"
#include "staff/ui/account_rules_dialog.h"
#include "staff/ui/schemes_dialog.h"
#include "staff/ui/staff_properties_dialog.h"
#include "tests/support/input_events.h"
#include "tests/support/next_dialog.h"
#include "workspace/main_window_view.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QImage>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace shelltest;
using namespace biz;

namespace {

QStringList column0(QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
    return texts;
}

class StaffWindowsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The photo column, as every start-up adds it.
        UpgradeDatabases(testsupport::session().data());
        logInAsAdministrator();
    }
};

}  // namespace

TEST_F(StaffWindowsTest, TheProgramOpensTheManagerWithItsListsAndCommands) {
    addGroup(QStringLiteral("店员"), QStringLiteral("柜台零售;"));
    addStaff(QStringLiteral("s1"), QStringLiteral("pw"), {}, QStringLiteral("店员 "));
    QStringList staff, groups;
    bool disabledAtOpening = false, renameAfterGroupClick = true;
    testsupport::OnNextDialog<StaffManagerWindow> act([&](StaffManagerWindow* w) {
        staff = column0(w->probe().list(0));
        groups = column0(w->probe().list(1));
        disabledAtOpening = !w->probe().action(QStringLiteral("Copy"))->isEnabled() && !w->probe().action(QStringLiteral("Del"))->isEnabled() &&
                            !w->probe().action(QStringLiteral("Ren"))->isEnabled() &&
                            !w->probe().action(QStringLiteral("OptionS"))->isEnabled() &&
                            w->probe().action(QStringLiteral("ZhangHao"))->isEnabled();
        w->model().clickList(1);
        renameAfterGroupClick = w->probe().action(QStringLiteral("Ren"))->isEnabled();
        w->close();
    });
    programMainWindowRoutines(testsupport::session()).showWindow(MenuWindow::StaffManager);
    ASSERT_TRUE(act.acted());
    EXPECT_FALSE(act.forcedClose());
    EXPECT_TRUE(staff.contains(QStringLiteral("Administrator")) && staff.contains(QStringLiteral("s1")));
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Administrator"), QStringLiteral("店员")}));
    EXPECT_TRUE(disabledAtOpening);
    EXPECT_FALSE(renameAfterGroupClick);
}

TEST_F(StaffWindowsTest, APhotoIsStoredWithTheNewRowOnlyWhenItDecodes) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("face.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString notPicture = dir.filePath(QStringLiteral("face.jpg"));
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // A member already stored, whose number is typed in a new mode, does not receive the photo.
    addStaff(QStringLiteral("other"), QStringLiteral("pw"));

    StaffForm form = *openStaffForm(dataDb(), StaffDialogMode::NewStaff, QString(), adminNumber());
    StaffPropertiesDialog dialog(dataDb(), form);
    dialog.probe().boxes[0]->setText(QStringLiteral("other"));
    ui().answerFile(notPicture);
    dialog.choosePhoto();
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("所选文件不是可以显示的图片，照片未被更改。"));
    EXPECT_EQ(ui().fileDialogs().last().title, QStringLiteral("打开"));
    ui().answerFile(picture);
    dialog.choosePhoto();
    EXPECT_EQ(staffField(QStringLiteral("other"), QStringLiteral("PictureField")), QString());

    dialog.probe().boxes[0]->setText(QStringLiteral("p9"));
    dialog.probe().boxes[1]->setText(QStringLiteral("照片人"));
    dialog.probe().boxes[3]->setText(QStringLiteral("pw"));
    dialog.probe().boxes[4]->setText(QStringLiteral("pw"));
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = 'p9'"));
    ASSERT_FALSE(rs->Eof());
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(rs->Value(QStringLiteral("PictureField")).toBinary(), f.readAll());
}

// The attendance schemes dialog over one scheme without times, shown and active as the
// administrator has it.
class SchemesDialogTest : public StaffWindowsTest {
protected:
    void SetUp() override {
        StaffWindowsTest::SetUp();
        dataDb().Execute(QStringLiteral("Delete From KaoQinShiShu"));
        dataDb().Execute(QStringLiteral("Insert Into KaoQinShiShu (NameS) Values ('办公室考勤')"));
        dialog = std::make_unique<SchemesDialog>(dataDb());
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    void TearDown() override {
        dialog.reset();
        StaffWindowsTest::TearDown();
    }
    QTimeEdit* box(int k) const { return dialog->probe().box(k); }
    bool barShown(int day) const { return dialog->model().bars()[day].shown; }
    static QString shown(QTimeEdit* box) { return box->time().toString(QStringLiteral("H:mm:ss")); }

    // The keys of a key pressed alone and let go, as a keyboard sends them.
    static void pressAlone(QWidget* at, Qt::Key key, Qt::KeyboardModifier modifier) {
        QTest::keyPress(at, key, modifier);
        QTest::keyRelease(at, key);
    }

    std::unique_ptr<SchemesDialog> dialog;
};

// The administrator types a day's hours into its two boxes, as the keyboard sends them, however
// the box was entered and with or without the colons: the first key shows the day's bar, so the
// end typed does not overwrite the start, the time comes out as typed, and 保存 stores both.
TEST_F(SchemesDialogTest, HoursTypedIntoADaysBoxesAreSavedAsTyped) {
    const auto byTab = [](QTimeEdit* box) { box->setFocus(Qt::TabFocusReason); };
    const auto byShiftTab = [](QTimeEdit* box) { box->setFocus(Qt::BacktabFocusReason); };
    // A click on the hours' digit, where the cursor lands before it.
    const auto byClick = [](QTimeEdit* box) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit->height() / 2));
    };
    // A click in the middle of the text, where the cursor lands among the minutes.
    const auto byClickInTheMiddle = [](QTimeEdit* box) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier,
                          QPoint(3 + edit->fontMetrics().horizontalAdvance(edit->text()) / 2, edit->height() / 2));
    };
    const auto byClickAndSelectAll = [&](QTimeEdit* box) {
        byClick(box);
        QTest::keyPress(box, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyRelease(box, Qt::Key_Control);
    };
    const struct {
        const char* way;
        std::function<void(QTimeEdit*)> enter;
        const char* start;
        const char* end;
    } cases[] = {
        {"Tab, digits only", byTab, "830", "1730"},
        {"Tab, with the colon", byTab, "8:30", "17:30"},
        {"Shift+Tab, with the colon", byShiftTab, "8:30", "17:30"},
        {"a click, with the colon", byClick, "8:30", "17:30"},
        {"a click in the middle, with the colon", byClickInTheMiddle, "8:30", "17:30"},
        {"a click, digits only", byClick, "830", "1730"},
        {"a click, all selected, the whole time", byClickAndSelectAll, "8:30:00", "17:30:00"},
    };
    QPushButton* save = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("保存")) save = b;
    ASSERT_NE(save, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        dataDb().Execute(QStringLiteral("Update KaoQinShiShu Set Start2 = Null, End2 = Null"));
        dialog->model().select(0);
        ASSERT_FALSE(barShown(1));
        // Monday is the second row: boxes 2 and 3.
        // As a keyboard sends them: Shift pressed before each colon and let go after it.
        c.enter(box(2));
        testsupport::typeAsKeyboard(box(2), QString::fromUtf8(c.start));
        c.enter(box(3));
        testsupport::typeAsKeyboard(box(3), QString::fromUtf8(c.end));
        EXPECT_TRUE(barShown(1));
        EXPECT_EQ(shown(box(2)), QStringLiteral("8:30:00"));
        EXPECT_EQ(shown(box(3)), QStringLiteral("17:30:00"));
        // The other days keep a day without working time.
        EXPECT_FALSE(barShown(2));

        QTest::mouseClick(save, Qt::LeftButton);
        auto rs = dataDb().OpenRecordset(QStringLiteral("Select Start2, End2 From KaoQinShiShu"), dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(runtime::timeFromSerial(rs->Value(QStringLiteral("Start2")).toDate()), QTime(8, 30));
        EXPECT_EQ(runtime::timeFromSerial(rs->Value(QStringLiteral("End2")).toDate()), QTime(17, 30));
    }
    const QString dir = qEnvironmentVariable("BIZ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(dialog->grab().save(QDir(dir).filePath(QStringLiteral("schemes-typed.png"))));
    }
}

// Moving through a hidden day's boxes changes nothing: Tab and Shift+Tab as a keyboard sends
// them (Shift first), Shift or Ctrl pressed alone. The day stays without working time, so a
// change of one box still goes into the other; only a key that types shows the bar.
TEST_F(SchemesDialogTest, LeavingABoxOrAModifierAloneLeavesAHiddenDayAsItIs) {
    // Tuesday: boxes 4 and 5.
    box(5)->setFocus(Qt::TabFocusReason);
    QTest::keyPress(box(5), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(box(5), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box(4)->hasFocus());
    QTest::keyRelease(box(4), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyRelease(box(4), Qt::Key_Shift);
    pressAlone(box(4), Qt::Key_Control, Qt::ControlModifier);
    pressAlone(box(4), Qt::Key_Shift, Qt::ShiftModifier);
    // Tab goes over the box's three parts and on to the end box.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(box(5)->hasFocus());
    EXPECT_FALSE(barShown(2));

    // A change of the start (its arrow) is the end's too.
    box(4)->stepUp();
    EXPECT_NE(shown(box(4)), QStringLiteral("0:00:00"));
    EXPECT_EQ(shown(box(5)), shown(box(4)));
    EXPECT_FALSE(barShown(2));

    QTest::keyClicks(box(5), QStringLiteral("9"));
    EXPECT_TRUE(barShown(2));
}

// The log-in window of an account's rules takes its hours as typed on a keyboard, after a click
// anywhere in the box or by Tab, and the rules keep them: "8:30" and "17:30" are 8:30 and 17:30.
TEST_F(StaffWindowsTest, TheLogInHoursOfAnAccountAreTakenAsTyped) {
    const auto atLeftEdge = [](QTimeEdit* box) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, edit->height() / 2));
    };
    const auto inTheMiddle = [](QTimeEdit* box) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier,
                          QPoint(3 + edit->fontMetrics().horizontalAdvance(edit->text()) / 2, edit->height() / 2));
    };
    const auto byTab = [](QTimeEdit* box) { box->setFocus(Qt::TabFocusReason); };
    const struct {
        const char* way;
        std::function<void(QTimeEdit*)> enter;
    } ways[] = {{"a click at the left edge", atLeftEdge}, {"a click in the middle", inTheMiddle}, {"Tab", byTab}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        AccountRulesDialog dialog(dataDb(), QStringLiteral("C01"), AccountRules{});
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const auto& [index, typed] : {std::pair{0, "8:30"}, std::pair{1, "17:30"}}) {
            QTimeEdit* box = dialog.probe().time(index);
            box->setFocus(Qt::MouseFocusReason);
            way.enter(box);
            testsupport::typeAsKeyboard(box, QString::fromUtf8(typed));
        }
        const AccountRules rules = dialog.rules();
        EXPECT_EQ(rules.from, QTime(8, 30));
        EXPECT_EQ(rules.to, QTime(17, 30));
        EXPECT_TRUE(rules.hoursLimited);
    }
}
