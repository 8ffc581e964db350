// Tasks as a user works with them: a function pressed on the function panel starts or resumes a
// task, the property bar is typed into through its in-place editor, a task is left by the exit
// label or by switching, and it outlives the program when it is kept.

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"

#include <functional>

namespace {

const QString kProduct = QStringLiteral("TradeDesk 商业管理");
const QString kFirstPurchase = QStringLiteral("JHD00000001");
const QString kPurchaseHeader =
    QStringLiteral("Select T102 From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'");

class Tasks : public ScenarioTest {
protected:
    void startPurchase() {
        app->pressFunction(QStringLiteral("购进"));
        ASSERT_EQ(app->title(), kProduct + QStringLiteral("   《购进制单》 -  ") + kFirstPurchase);
    }

    // What says that the user is in no task.
    void expectNoTask() {
        EXPECT_EQ(app->title(), kProduct);
        EXPECT_EQ(app->exitLabel(), QStringLiteral("退出系统"));
    }
};

TEST_F(Tasks, PurchaseTypedIntoTheBarAndAbandoned) {
    ASSERT_TRUE(app->startAsAdministrator());
    startPurchase();
    app->screenshot(QStringLiteral("started"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<购进制单>>"));
    EXPECT_EQ(app->statusLine(), QStringLiteral("状态：购进制单"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: ") + kFirstPurchase);
    EXPECT_EQ(app->taskBar(), QStringList{kFirstPurchase + QStringLiteral("   购进制单")});
    EXPECT_TRUE(app->shownPanes().contains(QStringLiteral("属性")));
    EXPECT_TRUE(app->shownPanes().contains(QStringLiteral("单据")));
    EXPECT_EQ(app->lineGridColumns().mid(0, 5),
              (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("计量单位"),
                           QStringLiteral("购进数量"), QStringLiteral("进价")}));
    EXPECT_TRUE(app->lineGridRows().isEmpty());
    EXPECT_EQ(app->count(kPurchaseHeader), 1);
    EXPECT_TRUE(app->tableExists(kFirstPurchase));

    // Each value through the row's in-place editor; a value typed over an earlier one replaces it.
    const struct {
        QString caption, typed;
    } typing[] = {
        {QStringLiteral("商品编号"), QStringLiteral("G-0815")},
        {QStringLiteral("购进数量"), QStringLiteral("12")},
        {QStringLiteral("进价"), QStringLiteral("3.5")},
        {QStringLiteral("购进数量"), QStringLiteral("24")},
    };
    for (const auto& t : typing) app->typeIntoBar(t.caption, t.typed);
    app->screenshot(QStringLiteral("typed"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G-0815"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QStringLiteral("24"));
    EXPECT_EQ(app->barValue(QStringLiteral("进价")), QStringLiteral("3.5"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: ") + kFirstPurchase);

    // Leaving a document without lines abandons it without a question: nothing of it is left.
    app->clickToolStrip(QStringLiteral("退出<<购进制单>>"));
    app->screenshot(QStringLiteral("abandoned"));
    EXPECT_TRUE(app->running());
    expectNoTask();
    EXPECT_TRUE(app->taskBar().isEmpty());
    EXPECT_EQ(app->count(kPurchaseHeader), 0);
    EXPECT_FALSE(app->tableExists(kFirstPurchase));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(Tasks, KeptTaskIsParkedBySwitchingAndResumedAfterARestart) {
    ASSERT_TRUE(app->startAsAdministrator());
    // Stand in for a goods item saved through the goods master and a place added from the task bar.
    app->addGoodsBehindTheProgram(QStringLiteral("G-0815"), QStringLiteral("六角螺栓"), QStringLiteral("6902"));
    app->addFirstPlaceBehindTheProgram();
    startPurchase();
    // One line added; the next one typed into the bar and left there.
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G-0815"));
    app->typeIntoBar(QStringLiteral("购进数量"), QStringLiteral("10"));
    app->pressBarButton(QStringLiteral("加入"));
    ASSERT_EQ(app->lineGridRows().size(), 1) << app->barMessage().toStdString();
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G-0815"));
    app->typeIntoBar(QStringLiteral("购进数量"), QStringLiteral("12"));

    // Switching to another function offers to delete the document; No parks it.
    app->clickToolStrip(QStringLiteral("导航"));
    app->answerNextMessage(platform::vbNo);
    app->pressNavigationLink(QStringLiteral("批发"));
    EXPECT_EQ(app->messages(), QStringList{QStringLiteral("删除购进制单（JHD00000001）单据吗？")});
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《批发制单》 -  PFD00000001"));
    EXPECT_EQ(app->taskBar(), (QStringList{kFirstPurchase + QStringLiteral("   购进制单"),
                                           QStringLiteral("PFD00000001   批发制单")}));
    app->screenshot(QStringLiteral("switched"));

    // The empty wholesale document goes with the exit label; the next click ends the program.
    app->forgetMessages();
    app->clickToolStrip(QStringLiteral("退出<<批发制单>>"));
    expectNoTask();
    app->answerNextMessage(platform::vbOK);
    app->chooseMenu({QStringLiteral("文件"), QStringLiteral("退出")});
    EXPECT_TRUE(app->ended());
    EXPECT_EQ(app->messages(), QStringList{QStringLiteral("确认退出系统吗？")});
    EXPECT_EQ(app->count(kPurchaseHeader), 1);

    // The next start lists the parked document; a double click on it brings it back as it was.
    app->forgetMessages();
    ASSERT_TRUE(app->startAsAdministrator());
    EXPECT_EQ(app->taskBar(), QStringList{kFirstPurchase + QStringLiteral("   购进制单")});
    expectNoTask();
    app->openFromTaskBar(kFirstPurchase);
    app->screenshot(QStringLiteral("resumed"));
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《购进制单》 -  ") + kFirstPurchase);
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<购进制单>>"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G-0815"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QStringLiteral("12"));
    ASSERT_EQ(app->lineGridRows().size(), 1);
    EXPECT_EQ(app->lineGridRows().first().mid(0, 4),
              (QStringList{QStringLiteral("G-0815"), QStringLiteral("六角螺栓"), QStringLiteral("个"), QStringLiteral("10")}));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// The task bar marks the task the user is in, whether it was started, switched to by the function
// panel or taken up again from the task bar, and whether or not the task left was discarded.
TEST_F(Tasks, TheTaskBarMarksTheCurrentTaskThroughSwitches) {
    const QString purchase = kFirstPurchase + QStringLiteral("   购进制单");
    const QString wholesale = QStringLiteral("PFD00000001   批发制单");
    const QString retail = QStringLiteral("LSD00000001   柜台零售");
    ASSERT_TRUE(app->startAsAdministrator());
    startPurchase();
    EXPECT_EQ(app->taskBarMarked(), purchase);
    // A line keeps each document open when it is left; what the line holds is not what this
    // scenario is about, so it is written behind the program (the other scenarios type theirs).
    app->writeBehindTheProgram(QStringLiteral("Insert Into [JHD00000001](T5,T10,T70) Values('G-0815','六角螺栓',12)"));
    app->pressLineGridButton(QStringLiteral("刷新"));

    app->clickToolStrip(QStringLiteral("导航"));
    app->answerNextMessage(platform::vbNo);
    app->pressNavigationLink(QStringLiteral("批发"));
    ASSERT_EQ(app->title(), kProduct + QStringLiteral("   《批发制单》 -  PFD00000001"));
    EXPECT_EQ(app->taskBar(), (QStringList{purchase, wholesale}));
    EXPECT_EQ(app->taskBarMarked(), wholesale);
    app->writeBehindTheProgram(QStringLiteral("Insert Into [PFD00000001](T5,T10) Values('G-0815','六角螺栓')"));
    app->pressLineGridButton(QStringLiteral("刷新"));

    app->clickToolStrip(QStringLiteral("导航"));
    app->answerNextMessage(platform::vbNo);
    app->pressNavigationLink(QStringLiteral("柜台零售"));
    ASSERT_EQ(app->title(), kProduct + QStringLiteral("   《柜台零售》 -  LSD00000001"));
    EXPECT_EQ(app->taskBarMarked(), retail);

    // The empty sale goes without a question, and the list is read again without it.
    app->openFromTaskBar(QStringLiteral("PFD00000001"));
    app->screenshot(QStringLiteral("switched back"));
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《批发制单》 -  PFD00000001"));
    EXPECT_EQ(app->taskBar(), (QStringList{purchase, wholesale}));
    EXPECT_EQ(app->taskBarMarked(), wholesale);

    // A document with lines left by the task bar is parked; the one taken up is marked.
    app->answerNextMessage(platform::vbNo);
    app->openFromTaskBar(kFirstPurchase);
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《购进制单》 -  ") + kFirstPurchase);
    EXPECT_EQ(app->taskBar(), (QStringList{purchase, wholesale}));
    EXPECT_EQ(app->taskBarMarked(), purchase);
    EXPECT_EQ(app->messages(), (QStringList{QStringLiteral("删除购进制单（JHD00000001）单据吗？"),
                                            QStringLiteral("删除批发制单（PFD00000001）单据吗？"),
                                            QStringLiteral("删除批发制单（PFD00000001）单据吗？")}));
}

TEST_F(Tasks, StartWithoutTheRightIsRefusedAndChangesNothing) {
    app->addStaffGroup(QStringLiteral("批发"), QStringLiteral("批发制单;"));
    app->addStaff(QStringLiteral("0207"), QStringLiteral("pf-0207"), QStringLiteral("批发"));
    ASSERT_TRUE(app->startAndLogIn(QStringLiteral("0207"), QStringLiteral("pf-0207")));
    app->clickToolStrip(QStringLiteral("关闭导航"));
    const QStringList panes = app->shownPanes();

    app->pressFunction(QStringLiteral("购进"));
    app->screenshot(QStringLiteral("refused"));
    EXPECT_EQ(app->messages(),
              QStringList{QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系")});
    expectNoTask();
    EXPECT_EQ(app->shownPanes(), panes);
    EXPECT_TRUE(app->taskBar().isEmpty());
    EXPECT_EQ(app->count(QStringLiteral("Select T102 From Go4Jin4Dan1Ju4")), 0);
    EXPECT_FALSE(app->tableExists(kFirstPurchase));

    // The right the group holds starts its task.
    app->forgetMessages();
    app->pressFunction(QStringLiteral("批发"));
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《批发制单》 -  PFD00000001"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A clerk whose group holds only 柜台零售 takes over the station from the administrator, who left
// a purchase voucher with a line open and a stock query parked. Every way into those tasks asks
// the clerk's right to their kinds, as the function panel does: each is refused with the rights
// warning and changes nothing, and the administrator finds both as he left them.
TEST_F(Tasks, EveryWayIntoATaskWithoutItsRightIsRefusedAndChangesNothing) {
    const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");
    const QString voucher = kFirstPurchase + QStringLiteral("   购进制单");
    const QString query = QStringLiteral("CXD00000001   查询");
    app->addStaffGroup(QStringLiteral("柜台"), QStringLiteral("柜台零售;"));
    app->addStaff(QStringLiteral("0301"), QStringLiteral("ls-0301"), QStringLiteral("柜台"));
    ASSERT_TRUE(app->startAsAdministrator());
    app->chooseInNextMenu({QStringLiteral("商品库存预警")});
    app->pressFunction(QStringLiteral("库房查询"));
    ASSERT_EQ(app->title(), kProduct + QStringLiteral("   《查询》 -  CXD00000001"));
    app->pressBarButton(QStringLiteral("查询"));
    // The query's panes leave the function panel out: its button brings it back.
    app->clickToolStrip(QStringLiteral("功能"));
    startPurchase();
    app->writeBehindTheProgram(QStringLiteral("Insert Into [JHD00000001](T5,T10,T70) Values('G-0815','六角螺栓',12)"));
    app->pressLineGridButton(QStringLiteral("刷新"));
    ASSERT_EQ(app->lineGridRows().size(), 1);
    app->forgetMessages();

    // What the refusal leaves as it found it: no task, both tasks listed, the voucher unposted.
    const auto expectUntouched = [&](const char* way) {
        SCOPED_TRACE(way);
        EXPECT_EQ(app->messages(), QStringList{kNoRight});
        expectNoTask();
        EXPECT_EQ(app->taskBar(), (QStringList{query, voucher}));
        EXPECT_EQ(app->count(kPurchaseHeader), 1);
        EXPECT_TRUE(app->tableExists(kFirstPurchase));
        EXPECT_EQ(app->count(QStringLiteral("Select T102 From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 0);
        EXPECT_EQ(app->count(QStringLiteral("Select * From [JHD00000001]")), 1);
        app->forgetMessages();
    };

    // The change of user: the voucher on screen is set aside for its owner, with no question.
    app->whenNextModalShows([&](QWidget&) { app->logIn(QStringLiteral("0301"), QStringLiteral("ls-0301")); });
    app->chooseMenu({QStringLiteral("文件"), QStringLiteral("用其他身份登录")});
    app->screenshot(QStringLiteral("clerk took over"));
    expectUntouched("change of user");

    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"double click on the voucher", [&] { app->openFromTaskBar(kFirstPurchase); }},
        {"double click on the query", [&] { app->openFromTaskBar(QStringLiteral("CXD00000001")); }},
        {"Enter on the voucher", [&] { app->openFromTaskBarByKey(kFirstPurchase); }},
        {"放弃 of the voucher", [&] { app->chooseTaskBarCommand(voucher, QStringLiteral("放弃")); }},
        {"command file", [&] { app->dropCommandFile(QStringLiteral("购进")); }},
    };
    for (const auto& w : ways) {
        w.act();
        expectUntouched(w.way);
    }

    // The administrator, back at the station, takes the voucher up as he left it.
    app->whenNextModalShows([&](QWidget&) { app->logIn(e2e::ProgramDriver::administrator(), e2e::ProgramDriver::administratorPassword()); });
    app->chooseMenu({QStringLiteral("文件"), QStringLiteral("用其他身份登录")});
    app->openFromTaskBar(kFirstPurchase);
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《购进制单》 -  ") + kFirstPurchase);
    EXPECT_EQ(app->lineGridRows().size(), 1);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// The settlement and the master-data functions start their tasks, which take the place of the
// pane's open tasks where they list records.
TEST_F(Tasks, SettlementAndMasterDataFunctionsStartTheirTasks) {
    ASSERT_TRUE(app->startAsAdministrator());
    const struct {
        QString button, kind;
    } functions[] = {
        {QStringLiteral("结算"), QStringLiteral("结算")},
        {QStringLiteral("账簿维护"), QStringLiteral("帐簿维护")},
        {QStringLiteral("交易商维护"), QStringLiteral("交易商维护")},
    };
    for (const auto& f : functions) {
        SCOPED_TRACE(f.button.toStdString());
        app->forgetMessages();
        app->pressFunction(f.button);
        EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<") + f.kind + QStringLiteral(">>"));
        EXPECT_EQ(app->statusLine(), QStringLiteral("状态：") + f.kind);
        app->screenshot(f.kind);
        app->clickToolStrip(QStringLiteral("退出<<") + f.kind + QStringLiteral(">>"));
        expectNoTask();
    }
}

// The navigation page's 结算 starts the settlement; the purchase document left without lines is
// abandoned on the way, as leaving it by any function does.
TEST_F(Tasks, SettlementFromTheNavigationPageLeavesTheEmptyDocument) {
    ASSERT_TRUE(app->startAsAdministrator());
    startPurchase();
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G-0815"));
    app->clickToolStrip(QStringLiteral("导航"));

    app->pressNavigationLink(QStringLiteral("结算"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<结算>>"));
    EXPECT_EQ(app->title(), kProduct + QStringLiteral("   《结算》 -  JSD00000001"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: JSD00000001"));
    EXPECT_EQ(app->taskBar(), QStringList{QStringLiteral("JSD00000001   结算")});
    EXPECT_EQ(app->count(kPurchaseHeader), 0);
    EXPECT_FALSE(app->tableExists(kFirstPurchase));
}

}  // namespace
