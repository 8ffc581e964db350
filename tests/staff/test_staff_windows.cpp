// The staff manager's windows over their logic: opened through the program's own wiring, the
// staff dialog's photo, and the enabling of the list commands.

#include "tests/support/shell_fixture.h"

#include "data/upgrade.h"
#include "app/ui/program_routines.h"
#include "staff/ui/staff_manager_window.h"
#include "runtime/datetime.h"
#include "staff/ui/schemes_dialog.h"
#include "staff/ui/staff_properties_dialog.h"
#include "tests/support/next_dialog.h"
#include "workspace/main_window_view.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QImage>
#include <QLineEdit>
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

// The administrator types a day's hours into its two boxes, as the keyboard sends them: the first
// key shows the day's bar, so the end typed does not overwrite the start, and 保存 stores both.
TEST_F(StaffWindowsTest, HoursTypedIntoADaysBoxesAreSavedAsTyped) {
    dataDb().Execute(QStringLiteral("Delete From KaoQinShiShu"));
    dataDb().Execute(QStringLiteral("Insert Into KaoQinShiShu (NameS) Values ('办公室考勤')"));
    SchemesDialog dialog(dataDb());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_FALSE(dialog.model().bars()[1].shown);

    // Monday is the second row: boxes 2 and 3. Tab into a box selects its hours; a full hour
    // moves on to the minutes.
    const auto type = [](QTimeEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, keys);
    };
    type(dialog.probe().box(2), QStringLiteral("830"));
    type(dialog.probe().box(3), QStringLiteral("1730"));
    EXPECT_TRUE(dialog.model().bars()[1].shown);
    EXPECT_EQ(dialog.probe().box(2)->time(), QTime(8, 30));
    EXPECT_EQ(dialog.probe().box(3)->time(), QTime(17, 30));
    // The other days keep a day without working time.
    EXPECT_FALSE(dialog.model().bars()[2].shown);
    const QString dir = qEnvironmentVariable("BIZ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(dialog.grab().save(QDir(dir).filePath(QStringLiteral("schemes-typed.png"))));
    }

    QPushButton* save = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("保存")) save = b;
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select Start2, End2 From KaoQinShiShu"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(runtime::timeFromSerial(rs->Value(QStringLiteral("Start2")).toDate()), QTime(8, 30));
    EXPECT_EQ(runtime::timeFromSerial(rs->Value(QStringLiteral("End2")).toDate()), QTime(17, 30));
}
