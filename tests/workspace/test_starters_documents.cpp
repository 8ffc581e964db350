// The purchase and stock starters in the running workspace: each kind started from the function
// panel with its rows, key, working table and panes; resumed after the user switched away;
// abandoned from the task bar; refused without the right; the next document after a posting;
// a start that fails giving back what it made.

#include "tests/support/fresh_session.h"
#include "tests/workspace/starters_fixture.h"
#include "workspace/starters.h"

#include "app/ui/main_window.h"
#include "documents/ui/property_bar_pane.h"
#include "platform/ui/flexgrid.h"

#include <QApplication>
#include <QLabel>

using namespace biz;

namespace {

const KindCase kDocumentKinds[] = {
    {"购进制单", 4, "JHD00000001",
     "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T102,T16,T317,T96",
     "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T70,T317,T96,T71,T72,T73,T74",
     "T75,T76,T49,T101,T21,T37,T24,T31", "提交", "F/T/T", "", false},
    {"购进退补价", 5, "GJTBJD00000001", "T113,T102,T5,T10,T22,T114,T115,T59,T58,T19,T70,T17,T101,T75",
     "T102,T10,T5,T22,T59,T58,T19,T70,T17,T101,T114,T115", "T75,T49,T24,T31,T21,T37", "提交", "F/T/T", "", false},
    {"购进退出", 6, "JHT00000001",
     "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T17,T100,T101,T102,T104,T103,T24,T31,T52",
     "T102,T24,T31,T22,T10,T5,T17,T19,T59,T58,T61,T15,T70,T101,T104,T52", "T71,T72,T73,T74,T75,T76,T49,T21,T37",
     "提交", "F/T/T", "T17,T61,T15", false},
    {"商品初装", 14, "SPCZ00000001",
     "T5,T10,T208,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T158,T16,T317,T96",
     "T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T208,T317,T96,T71,T72,T73,T74",
     "T75,T76,T49,T101,T21,T37,T24,T31", "提交", "F/T/T", "", false},
    {"商品资料维护", 21, "SPZ00000001", "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60,T142",
     "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60", "T49,T37,T96", "提交", "F/T/F", "", false},
    {"损益单", 32, "SYD00000001", "T22,T5,T10,T17,T159,T160,T161,T54,T55,T15,T19,T162",
     "T22,T5,T10,T17,T54,T55,T15,T19,T160,T159,T161", "T49,T163,T21,T37,T96", "提交", "F/T/T", "", false},
    {"盘点", 33, "PDD00000001", "T164,T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170",
     "T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170", "T49,T75,T21,T37,T96", "提交", "F/T/T", "", false},
    {"拆装", 34, "JGD00000001", "T5,T10,T15,T17,T58,T60,T19,T22,T54,T71,T99,T180",
     "T22,T5,T10,T15,T58,T60,T19,T17,T54,T71,T99", "T22,T5,T10,T183,T184,T185,T49,T21,T37,T96", "提交", "F/T/T", "",
     true},
    {"产品进仓", 62, "JCD00000001", "T5,T10,T261,T22,T54,T17,T97,T297,T16,T100", "T22,T10,T5,T16,T17,T97,T100,T54,T261",
     "T75,T49,T21,T37,T96", "提交", "F/T/T", "", false},
};

const QString kOpeningStockNotice = QStringLiteral("商品初装提供了一种商品入库的途径，没有对由此入库的商品进行款流和货流的计算。");

class DocumentStarters : public StarterTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Presses the kind's function; the opening-stock notice of a new 商品初装 is answered and
    // forgotten.
    void pressKind(const KindCase& c) {
        press(c.function);
        if (c.function == 14 && !ui().messages().isEmpty() && ui().messages().first().text == kOpeningStockNotice) {
            EXPECT_EQ(ui().messages().first().title, QStringLiteral("商品初装"));
            ui().clear();
        }
    }
};

TEST_P(DocumentStarters, StartFromTheFunctionPanelMakesTheKindsTask) {
    const KindCase c = GetParam();
    pressKind(c);
    expectStarted(c);
}

TEST_P(DocumentStarters, ResumeAfterSwitchingAwayOrStartAnotherWhereEveryPressStartsOne) {
    const KindCase c = GetParam();
    pressKind(c);
    const QString first = testsupport::session().workspace().currentTaskKey();
    addLine();
    barRows().setValueAt(0, QStringLiteral("一号库"));

    ui().answer(platform::vbNo);  // keep the document with its line
    press(0);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text,
              QStringLiteral("删除") + QString::fromUtf8(c.kind) + QStringLiteral("（") + first + QStringLiteral("）单据吗？"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    ui().clear();

    pressKind(c);
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString::fromUtf8(c.kind));
    if (c.newEachPress) {
        EXPECT_NE(testsupport::session().workspace().currentTaskKey(), first);
        EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 2);
        EXPECT_EQ(traces(QString::fromUtf8(c.kind), first), allTraces());  // the first one stays parked
        EXPECT_EQ(traces(QString::fromUtf8(c.kind), testsupport::session().workspace().currentTaskKey()), allTraces());
    } else {
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), first);
        EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 1);
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        EXPECT_EQ(barGrid().TextMatrix(0, 1), QStringLiteral("一号库"));
        EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->Recordset()->RecordCount(), 1);
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_P(DocumentStarters, AbandonFromTheTaskBarRemovesEverythingTheStartMade) {
    const KindCase c = GetParam();
    pressKind(c);
    const QString key = testsupport::session().workspace().currentTaskKey();
    biz::UpdateMainCaption(testsupport::session());
    biz::UpdateExitCaption(testsupport::session());
    ASSERT_TRUE(window->windowTitle().contains(key));
    ASSERT_TRUE(selectInTaskBar(key));
    testsupport::session().app().taskBarPane()->Menu_WorkDel_Click();
    settle();
    // Nothing names the abandoned task any more: title, exit label, the bar's values and line.
    EXPECT_FALSE(window->windowTitle().contains(key)) << window->windowTitle().toStdString();
    EXPECT_FALSE(window->windowTitle().contains(QString::fromUtf8(c.kind)));
    EXPECT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出系统"));
    for (int row = 0; row < testsupport::session().documents().propertyBarPane()->probe().grid->Rows(); ++row)
        EXPECT_EQ(testsupport::session().documents().propertyBarPane()->probe().grid->TextMatrix(row, 1), QString()) << "row " << row;
    EXPECT_FALSE(testsupport::session().workspace().propertyBar().message().contains(key));
    EXPECT_EQ(traces(QString::fromUtf8(c.kind), key), noTraces());
    EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 0);
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
    EXPECT_FALSE(testsupport::session().app().taskBarPane()->probe().list->findKey(key).isValid());
}

TEST_P(DocumentStarters, WithoutTheRightNothingIsMadeAndNoKindIsCurrent) {
    const KindCase c = GetParam();
    setRights(QStringLiteral("查询;"));
    QList<bool> panesBefore;
    for (int n = 1; n <= 6; ++n) panesBefore << window->paneVisible(n);

    pressKind(c);

    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
    EXPECT_EQ(traces(QString::fromUtf8(c.kind), QString::fromUtf8(c.key)), noTraces());
    EXPECT_EQ(headerRows(QString::fromUtf8(c.kind)), 0);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(window->paneVisible(n), panesBefore[n - 1]) << "pane " << n;
}

INSTANTIATE_TEST_SUITE_P(PurchaseAndStock, DocumentStarters, ::testing::ValuesIn(kDocumentKinds), CaseName());

// After a posting the starter runs with its kind still current: a new key, and no new
// arrangement of the panes the user has moved. The right is asked as on every way into the kind:
// taken away meanwhile, it refuses the next document.
TEST_F(StarterTest, NextDocumentAfterPostingKeepsThePanesAndAsksTheRightAgain) {
    press(4);
    ASSERT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));
    const bool functionPanel = window->paneVisible(3);
    window->setPaneVisible(3, !functionPanel);
    // What the posting leaves: the list row and the working table gone, the kind current.
    const auto posted = [&](const QString& key) {
        sys(QStringLiteral("Delete From WorkStatus"));
        dataDb().TableDefs().Delete(key);
    };
    posted(QStringLiteral("JHD00000001"));

    ASSERT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument));
    settle();

    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("购进制单"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000002"));
    EXPECT_EQ(window->paneVisible(3), !functionPanel);
    EXPECT_EQ(barGrid().Rows(), 20);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: JHD00000002"));
    EXPECT_EQ(traces(QStringLiteral("购进制单"), QStringLiteral("JHD00000002")), allTraces());

    setRights(QStringLiteral("查询;"));
    posted(QStringLiteral("JHD00000002"));
    ASSERT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument));
    settle();
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_EQ(traces(QStringLiteral("购进制单"), QStringLiteral("JHD00000003")), noTraces());
    EXPECT_EQ(headerRows(QStringLiteral("购进制单")), 2);
}

// A start that fails half-way (here: a displayed-field setting naming a column the working table
// lacks) gives back the reserved number and every table it made, and leaves no task current.
TEST_F(StarterTest, FailedStartGivesBackWhatItMade) {
    putSetting(QStringLiteral("显示的字段"), QStringLiteral("购进制单"), QStringLiteral("T5,T999"));
    EXPECT_THROW(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument), dao::DaoError);
    settle();
    EXPECT_EQ(traces(QStringLiteral("购进制单"), QStringLiteral("JHD00000001")), noTraces());
    EXPECT_EQ(headerRows(QStringLiteral("购进制单")), 0);
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());

    // Mended, the same number is taken again.
    putSetting(QStringLiteral("显示的字段"), QStringLiteral("购进制单"), QStringLiteral("T5,T10"));
    ASSERT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));
}

// Without a displayed-field setting for its kind the line grid shows the working table's columns.
TEST_F(StarterTest, WithoutDisplayedFieldsTheGridShowsTheWorkingTablesColumns) {
    sys(QStringLiteral("Delete From SysInIs Where Index = '显示的字段' And Name = '损益单'"));
    press(32);
    EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->RecordSource(),
              QStringLiteral(" SELECT T22,T5,T10,T17,T159,T160,T161,T54,T55,T15,T19,T162 FROM SYD00000001"));
    EXPECT_EQ(traces(QStringLiteral("损益单"), QStringLiteral("SYD00000001")), allTraces());
}

// A kind whose stored arrangement hides the property bar starts without giving it the focus.
TEST_F(StarterTest, HiddenPropertyBarGetsNoFocus) {
    for (const char* kind : {"购进制单", "损益单"}) {
        sys(QStringLiteral("Update Wei4Zhi4Xin4Xi1 Set FormVisible = 0 Where Gong1Neng2Hao4 = ? And FormName = '1'"), {QString::fromUtf8(kind)});
        ASSERT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::taskKindId(QString::fromUtf8(kind)))) << kind;
        settle();
        EXPECT_FALSE(window->paneVisible(1)) << kind;
        EXPECT_FALSE(barGrid().hasFocus()) << kind;
        EXPECT_EQ(traces(QString::fromUtf8(kind), testsupport::session().workspace().currentTaskKey()), allTraces()) << kind;
        setTask(QString());
    }
}

}  // namespace
