// The administrator sets up a cashier through the staff manager only: a group with two rights, a
// member of it with a photo, account rules, an address card and a department, the office hours
// drawn on Monday's bar; the cashier then logs on and is refused a function outside his group.

#include "tests/e2e/program_driver.h"

#include "staff/ui/account_rules_dialog.h"
#include "staff/ui/address_card_dialog.h"
#include "staff/ui/schemes_dialog.h"
#include "staff/ui/staff_manager_window.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Compared whole with the message list at the end of the scenario, so the program's wording has to
// match to the character.
const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");

// Clicks a row the way a mouse would, so the list's own selection handling runs. findItems looks
// at the first column of the top-level rows, and the text must match exactly. A failed ASSERT here
// returns from this helper but not from its caller, which carries on without the row selected.
void clickItem(QTreeWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // Scrolled first because visualItemRect gives the row's place in the viewport as it is
    // scrolled now; the centre of a row outside the visible part would be a point the click cannot
    // hit.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Keys into a box: Chinese characters as an input method hands them over, one key event each.
void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    for (const QChar c : text) {
        // Printable ASCII, 0x20 to 0x7e, has a plain key that QTest can press. Anything else takes
        // the other branch, so 人民路 8 号 goes through both: the blanks and the 8 as key clicks, the
        // four Chinese characters as hand-made events.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            // The key code says nothing here; the character travels in the event's text. sendEvent
            // delivers before it returns and does not take ownership, so the events can live on
            // the stack and the characters arrive in order.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }
}

class StaffManagerScenario : public ScenarioTest {};

}  // namespace

TEST_F(StaffManagerScenario, AdministratorSetsUpACashierWhoIsHeldToHisGroup) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("cashier.png"));
    QImage face(64, 64, QImage::Format_RGB32);
    face.fill(QColor(40, 120, 200));
    ASSERT_TRUE(face.save(photo));

    ASSERT_TRUE(app->startAsAdministrator());
    // The shop's cash desk department.
    app->pressFunction(QStringLiteral("部门维护"));
    app->chooseTaskBarCommand(QString(), QStringLiteral("增加部门"));
    app->renameTaskBarEntry(QStringLiteral("新部门"), QStringLiteral("修改部门名称"), QStringLiteral("收银部"));
    // The department's Index is kept because it ends the name of the department's own member
    // table, Bu4Men2_ plus Index, which is read near the end of the test.
    const QList<QStringList> department = app->query(QStringLiteral("Select Index From Bu4Men2 Where T21 = '收银部'"));
    ASSERT_EQ(department.size(), 1);

    // An ASSERT inside a handler leaves that handler and not the test. This flag, set once the
    // window has proved to be the staff manager, lets the test body notice that the handler never
    // ran or stopped at the cast.
    bool managerShown = false;
    // Declared out here because the schemes handler fills them in and the database check after the
    // manager has closed compares against them.
    QTime mondayHours[2];
    // Registered now but run later, when the department's popup command opens the manager.
    // Everything down to manager->close() happens inside that one call. Each dialog below follows
    // the same pattern: its handler is registered first, then the action or button that opens it
    // is triggered.
    app->whenNextModalShows([&](QWidget& window) {
        auto* manager = qobject_cast<biz::StaffManagerWindow*>(&window);
        ASSERT_TRUE(manager);
        managerShown = true;
        app->screenshot(QStringLiteral("manager"));

        // A group with two rights, picked from the catalogue.
        app->whenNextModalShows([&](QWidget&) {
            app->typeIntoField(QStringLiteral("组名(250)"), QStringLiteral("收银组"));
            app->typeIntoField(QStringLiteral("描述"), QStringLiteral("前台收银"));
            app->whenNextModalShows([&](QWidget&) {
                // The order of picking matters to the check below, which expects the group's
                // rights stored as 柜台零售;批发制单; in that order, each closed by a semicolon.
                for (const QString& right : {QStringLiteral("柜台零售"), QStringLiteral("批发制单")}) {
                    app->clickListEntry(right);
                    app->pressButton(QStringLiteral("添加"));
                }
                app->screenshot(QStringLiteral("rights-picker"));
                app->pressButton(QStringLiteral("确定"));
            });
            // The same caption as the button pressed in the picker, but this one belongs to the
            // group dialog and brings the picker up, so the picker's handler has to be in place by
            // now.
            app->pressButton(QStringLiteral("添加"));
            app->screenshot(QStringLiteral("group"));
            app->pressButton(QStringLiteral("确定"));
        });
        manager->probe().action(QStringLiteral("NewZ"))->trigger();

        // A member of it, with a photo.
        app->whenNextModalShows([&, this](QWidget& dialog) {
            app->typeIntoField(QStringLiteral("职员编号(20)"), QStringLiteral("C01"));
            app->typeIntoField(QStringLiteral("全称(20)"), QStringLiteral("王收银"));
            app->typeIntoField(QStringLiteral("密码(250)"), QStringLiteral("sy-2024"));
            app->typeIntoField(QStringLiteral("确认密码(250)"), QStringLiteral("sy-2024"));
            app->chooseInList(QStringLiteral("权限组"), QStringLiteral("收银组"));
            // The answer is queued before the click on the picture frame, since the click is what
            // asks for the file.
            ui().answerFile(photo);
            QWidget* frame = dialog.findChild<QWidget*>(QStringLiteral("Image1"));
            ASSERT_TRUE(frame);
            QTest::mouseClick(frame, Qt::LeftButton);
            app->screenshot(QStringLiteral("member"));
            app->pressButton(QStringLiteral("确定"));
        });
        manager->probe().action(QStringLiteral("NewZY"))->trigger();

        // His account locks after three failed log-ons.
        clickItem(manager->probe().list(0), QStringLiteral("C01"));
        app->whenNextModalShows([&](QWidget& dialog) {
            auto* rules = qobject_cast<biz::AccountRulesDialog*>(&dialog);
            ASSERT_TRUE(rules);
            // Typed over the selected number, as the user replaces it.
            rules->probe().failures()->setFocus();
            QTest::keyClick(rules->probe().failures(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(rules->probe().failures(), QStringLiteral("3"));
            app->screenshot(QStringLiteral("account-rules"));
            app->pressButton(QStringLiteral("确定"));
        });
        manager->probe().action(QStringLiteral("ZhangHao"))->trigger();

        // His address card, typed from his properties: each box is kept as it is typed.
        app->whenNextModalShows([&](QWidget&) {
            app->whenNextModalShows([&](QWidget& window) {
                auto* card = qobject_cast<biz::AddressCardDialog*>(&window);
                ASSERT_TRUE(card);
                // Each entry names a box by its name and index, and the same pair begins the
                // column it is checked in: Text2 with 3 is read back from [Text2(3)商务].
                const struct {
                    biz::AddressCardBox box;
                    QString text;
                } typed[] = {{{QStringLiteral("Text1"), 0}, QStringLiteral("王")},
                             {{QStringLiteral("Text2"), 3}, QStringLiteral("人民路 8 号")},
                             {{QStringLiteral("Text3"), 4}, QStringLiteral("c01@shop.cn")}};
                for (const auto& t : typed) {
                    QWidget* box = card->probe().box(t.box);
                    ASSERT_TRUE(box);
                    typeInto(box, t.text);
                }
                app->screenshot(QStringLiteral("address-card"));
                app->pressButton(QStringLiteral("确定"));
            });
            app->pressButton(QStringLiteral("职员资料"));
            app->pressButton(QStringLiteral("确定"));
        });
        manager->probe().action(QStringLiteral("OptionS"))->trigger();

        // He works at the cash desk.
        clickItem(manager->probe().list(0), QStringLiteral("C01"));
        app->whenNextModalShows([&](QWidget&) {
            app->clickListEntry(QStringLiteral("收银部"));
            app->pressButton(QStringLiteral(">"));
            app->screenshot(QStringLiteral("departments"));
            app->pressButton(QStringLiteral("确定"));
        });
        manager->probe().action(QStringLiteral("SouShuBuMen"))->trigger();

        // The office hours: Monday's bar dragged from 8:00 to 17:30.
        app->whenNextModalShows([&](QWidget& dialog) {
            auto* schemes = qobject_cast<biz::SchemesDialog*>(&dialog);
            ASSERT_TRUE(schemes);
            biz::SchemeStrips* strips = schemes->probe().strips();
            // The strip's width stands for 24 hours, so a third of it is 8:00 and 17.5/24 of it is
            // 17:30. The small additions put the points slightly past those marks, and index 1 is
            // Monday.
            const QPoint from = strips->pointAt(1, biz::kSchemeWidth / 3.0 + 2);
            const QPoint to = strips->pointAt(1, biz::kSchemeWidth * 17.5 / 24 + 8);
            // The pointer comes to rest at 8:00 before the button goes down.
            QMouseEvent hover(QEvent::MouseMove, QPointF(from), strips->mapToGlobal(QPointF(from)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(strips, &hover);
            QTest::mousePress(strips, Qt::LeftButton, {}, from);
            // A move event has no button of its own, so the held left button is passed in the
            // buttons argument; that is what marks the move as a drag.
            QMouseEvent drag(QEvent::MouseMove, QPointF(to), strips->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(strips, &drag);
            QTest::mouseRelease(strips, Qt::LeftButton, {}, to);
            // The times the pointer's pixels stand for (a pixel is 15 twips, some five minutes).
            mondayHours[0] = biz::schemeTimeAt(from.x() * 15.0 - biz::kSchemeLeft).value_or(QTime());
            // Pixels times 15 give twips, and taking off the left margin gives the position on the
            // strip. Where no time belongs to the position, the fallback is an invalid QTime,
            // whose hour is -1, so the hour checks below fail.
            mondayHours[1] = biz::schemeTimeAt(to.x() * 15.0 - biz::kSchemeLeft).value_or(QTime());
            EXPECT_EQ(mondayHours[0].hour(), 8);
            EXPECT_EQ(mondayHours[1].hour(), 17);
            app->screenshot(QStringLiteral("schemes"));
            app->pressButton(QStringLiteral("保存"));
            app->pressButton(QStringLiteral("退出"));
        });
        manager->probe().action(QStringLiteral("CLKQ"))->trigger();
        app->screenshot(QStringLiteral("manager-filled"));
        manager->close();
    });
    // Opened from the department task's popup: its line grid follows the departments dialog.
    ASSERT_TRUE(app->lineGridRows().isEmpty());
    // This call opens the manager and so sets off the whole handler above; the line grid, empty
    // just before, is read once it has returned.
    app->chooseTaskBarCommand(QStringLiteral("收银部"), QStringLiteral("用职员管理器修改 职员 所属部门"));
    ASSERT_TRUE(managerShown);
    const QList<QStringList> members = app->lineGridRows();
    ASSERT_EQ(members.size(), 1);
    EXPECT_TRUE(members[0].contains(QStringLiteral("C01"))) << members[0].join(QLatin1Char('|')).toStdString();
    app->screenshot(QStringLiteral("department-members"));
    app->clickToolStrip(QStringLiteral("退出<<部门维护>>"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();

    // The values are compared exactly, including the blank that ends the stored description, and
    // likewise the group name in the next check.
    EXPECT_EQ(app->query(QStringLiteral("Select Quan2Xian4, Miao2Shu4 From Zhu Where Zhu3Ming2 = '收银组'")),
              (QList<QStringList>{{QStringLiteral("柜台零售;批发制单;"), QStringLiteral("前台收银 ")}}));
    EXPECT_EQ(app->query(QStringLiteral("Select T37, ZHU, ZH9, ZH10 From Zhi2Yuan2 Where T20 = 'C01'")),
              (QList<QStringList>{{QStringLiteral("王收银"), QStringLiteral("收银组 "), QStringLiteral("-1"), QStringLiteral("3")}}));
    // Shows that a picture was stored for C01, without comparing its bytes with the file.
    EXPECT_EQ(app->count(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = 'C01' And PictureField Is Not Null")), 1);
    EXPECT_EQ(app->query(QStringLiteral("Select [Text1(0)], [Text2(3)商务], [Text3(4)电子邮件] From Zhi2Yuan2 Where T20 = 'C01'")),
              (QList<QStringList>{{QStringLiteral("王"), QStringLiteral("人民路 8 号"), QStringLiteral("c01@shop.cn")}}));
    // Monday, index 1 on the strips, is stored in Start2 and End2. The expected times come from
    // the dragged pixels and not from 8:00 and 17:30, because a pixel covers several minutes.
    EXPECT_EQ(app->query(QStringLiteral("Select Start2, End2 From KaoQinShiShu")),
              (QList<QStringList>{{mondayHours[0].toString(QStringLiteral("H:mm:ss")),
                                   mondayHours[1].toString(QStringLiteral("H:mm:ss"))}}));
    EXPECT_EQ(app->query(QStringLiteral("Select T37, T20 From Bu4Men2_") + department[0][0]),
              (QList<QStringList>{{QStringLiteral("王收银"), QStringLiteral("C01")}}));

    // The cashier logs on: his group's right works, the purchase is refused.
    app->killProgram();
    // Cleared so that the final comparison sees just what the cashier's own session brings up.
    app->forgetMessages();
    ASSERT_TRUE(app->start([&] { app->logIn(QStringLiteral("C01"), QStringLiteral("sy-2024")); }));
    app->clickToolStrip(QStringLiteral("关闭导航"));
    // 购进 is not among the two rights given to 收银组, so exactly one message, the refusal, is
    // expected.
    app->pressFunction(QStringLiteral("购进"));
    app->screenshot(QStringLiteral("refused"));
    EXPECT_EQ(app->messages(), QStringList{kNoRight});
}
