// The property bar's edit mode through its button handler: the line that "编辑" loaded takes the
// bar's values and the kind's amounts, whatever line the grid's cursor went to since; a line
// deleted meanwhile, a value its column refuses and a failed save leave it as it was with
// "编辑" kept. For 结算 the press posts one settlement of the loaded journal row: the settlement
// row, the book and its entry, the row's amounts and the journal's flags, all or nothing.

#include "dao/testing/statement_faults.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/doc_values.h"
#include "documents/edit_line.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/settled_amounts.h"
#include "documents/settlement_from_bar.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/add_submit_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/task_fixture.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <vector>

namespace {

using runtime::Variant;

// The add-and-submit fixture with a line grid pane and the property bar shown.
class EditLineTest : public AddSubmitTest {
protected:
    void SetUp() override {
        AddSubmitTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::session().data().state().userName = QStringLiteral("测试员");
        grid = std::make_unique<testsupport::FakeLineGridView>();
        bar = std::make_unique<biz::PropertyBarPane>(testsupport::session().documents());
        bar->resize(320, 480);
        bar->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        bar.reset();
        grid.reset();
        testsupport::session().documents().editedLine().forget();
        AddSubmitTest::TearDown();
    }

    // A task of the kind whose bar shows these codes and whose grid shows `source`.
    void startOn(const QString& kind, const QString& key, const QStringList& codes, const QString& source) {
        setTask(kind, key);
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), codes, int(codes.size()), int(codes.size()));
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), source);
        biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), testsupport::session().data().state().programFolder + QStringLiteral("Temp.mdb"), key);
        testsupport::session().workspace().propertyBar().setOptionChecked(0, true);
    }
    // A document task whose working table has these columns and lines.
    void startDocument(const QString& kind, const QString& key, const QStringList& codes, const QStringList& lines) {
        biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, codes);
        for (const QString& values : lines)
            data(QStringLiteral("Insert Into [%1](%2) Values(%3)").arg(key, codes.join(QLatin1Char(',')), values));
        startOn(kind, key, codes, QStringLiteral("Select * From [%1]").arg(key));
    }

    // The user chooses the grid's line `row` and "编辑", which loads it into the bar.
    void editRow(int row) {
        testsupport::session().workspace().lineGridState().data().moveToRow(row);
        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);  // the option's click loads the line
    }
    // Types over these rows only: the others keep what "编辑" loaded.
    static void retype(const Line& entries) {
        for (const Entry& e : entries) rows().setValue(Variant(c(e.code)), Variant(QString::fromUtf8(e.value)));
    }
    static QString value(const char* code) { return rows().value(Variant(c(code))); }

    std::unique_ptr<testsupport::FakeLineGridView> grid;
    std::unique_ptr<biz::PropertyBarPane> bar;
};

}  // namespace

TEST_F(EditLineTest, TheLoadedLineTakesTheBarAndTheKindsAmounts) {
    const struct Case {
        const char* kind;
        const char* key;
        const char* codes;
        Line typed;
        const char* columns;  // read back from the edited (second) line
        const char* edited;
        int currentRowAfter;
        bool goodsListsBack;
    } cases[] = {
        {"柜台零售", "LSD00000001", "T5,T15,T51,T52,T14", {{"T15", "12.5"}, {"T51", "4"}, {"T52", "80"}, {"T14", "1"}},
         "T15,T51,T52,T14", "12.5|4|80|40", 0, true},
        {"批发制单", "PFD00000001", "T5,T61,T60,T51,T71,T73,T72", {{"T61", "10"}, {"T60", "11.5"}, {"T51", "4"}},
         "T71,T73,T72", "40|46|6", 0, true},
        {"购进退补价", "JTB00000001", "T5,T101,T70,T114,T115,T75", {{"T101", "增值税"}, {"T70", "4"}, {"T114", "9"}, {"T115", "0.5"}},
         "T101,T75", "增值税|2", 1, false},
        {"购进退补价", "JTB00000002", "T5,T101,T70,T114,T115,T75", {{"T101", "非增值税"}, {"T70", "4"}, {"T114", "9"}, {"T115", "0.5"}},
         "T75", "36", 1, false},
        {"批发退补价", "PTB00000001", "T5,T101,T114,T115,T51,T52,T75",
         {{"T101", "非增值税"}, {"T114", "2"}, {"T115", "3"}, {"T51", "10"}, {"T52", "50"}}, "T75", "10", 0, false},
        // Another tax kind: T75 as the bar gives it.
        {"批发退补价", "PTB00000002", "T5,T101,T114,T115,T51,T52,T75",
         {{"T101", "普通发票"}, {"T114", "2"}, {"T115", "3"}, {"T51", "10"}, {"T52", "50"}, {"T75", "7.5"}}, "T101,T75",
         "普通发票|7.5", 0, false},
        {"购进制单", "JHD00000001", "T5,T70,T71,T72", {{"T5", "G9"}, {"T70", "3"}, {"T71", "30"}, {"T72", "5.1"}},
         "T5,T70,T71,T72", "G9|3|30|5.1", 0, true},
        {"购进退出", "JTC00000001", "T5,T70,T71", {{"T70", "2"}, {"T71", "0.5"}}, "T70,T71", "2|0.5", 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.key);
        const QString key = QString::fromLatin1(k.key);
        const QStringList codes = codeList(k.codes);
        QStringList first, second;
        for (const QString& code : codes) {
            first << (code == QStringLiteral("T5") ? QStringLiteral("'G1'") : code == QStringLiteral("T101") ? QStringLiteral("'增值税'") : QStringLiteral("1"));
            second << (code == QStringLiteral("T5") ? QStringLiteral("'G2'") : code == QStringLiteral("T101") ? QStringLiteral("'增值税'") : QStringLiteral("2"));
        }
        startDocument(QString::fromUtf8(k.kind), key, codes, {first.join(QLatin1Char(',')), second.join(QLatin1Char(','))});
        const QStringList before = lines(QStringLiteral("*"), key);
        biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("商品编号"), QStringLiteral("RecordsetName"), QStringLiteral("Huo4Wei4_X"));

        editRow(1);
        ASSERT_EQ(value("T5"), QStringLiteral("G2"));
        retype(k.typed);
        testsupport::session().workspace().lineGridState().data().moveToRow(0);  // the cursor moves on after 编辑
        // "加入" in 编辑 mode: the edit alone ("提交" would first submit a document that has lines).
        bar->Command1_Click(0);

        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
        EXPECT_EQ(lines(QString::fromLatin1(k.columns), key).value(1), QString::fromUtf8(k.edited));
        EXPECT_EQ(lines(QStringLiteral("*"), key).value(0), before.value(0));
        EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(0));
        for (int r = 0; r < rows().rowCount(); ++r) EXPECT_EQ(rows().valueAt(r), QString()) << r;
        EXPECT_EQ(testsupport::session().workspace().lineGridState().data().currentRow(), k.currentRowAfter);
        EXPECT_EQ(listSource(QStringLiteral("商品编号")), k.goodsListsBack ? QStringLiteral("Shang1Pin3") : QStringLiteral("Huo4Wei4_X"));
    }
}

TEST_F(EditLineTest, ARefusedEditLeavesTheLineAndKeepsEditMode) {
    const QString key = QStringLiteral("PFD00000002");
    const QStringList codes = codeList("T5,T61,T60,T51,T71,T73,T72");
    const struct {
        const char* what;
        Line typed;
        std::function<void()> meanwhile;
        QString message;
        int beeps;
    } cases[] = {
        {"a required row left empty", {{"T51", ""}}, nullptr,
         QStringLiteral("缺少常量：请添入“") + c("T51") + QStringLiteral("”值"), 1},
        {"letters in a number", {{"T51", "四个"}}, nullptr,
         QStringLiteral("错误！") + c("T51") + QStringLiteral("非法，请重新录入。"), 1},
        {"the line deleted meanwhile", {{"T51", "9"}},
         [this, key] { data(QStringLiteral("Delete From [%1] Where T5 = 'G2'").arg(key)); }, biz::kEditedLineGone, 1},
        {"the save failing", {{"T51", "9"}},
         [] { dao::testing::atStatement(testsupport::session().dao(), 1, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb")); },
         biz::editNotSavedMessage(3043), 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        startDocument(QStringLiteral("批发制单"), key, codes, {QStringLiteral("'G1',1,1,1,1,1,0"), QStringLiteral("'G2',2,2,2,4,4,0")});
        const QStringList before = lines(QStringLiteral("*"), key);
        editRow(1);
        retype(k.typed);
        if (k.meanwhile) k.meanwhile();
        ui().clear();
        bar->Command1_Click(0);
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);

        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), k.message);
        EXPECT_EQ(ui().beeps(), k.beeps);
        EXPECT_FALSE(ui().ended());
        QStringList expected = before;
        if (k.meanwhile && k.message == biz::kEditedLineGone) expected.removeLast();
        EXPECT_EQ(lines(QStringLiteral("*"), key), expected);
        EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(1));
        EXPECT_EQ(value("T5"), QStringLiteral("G2"));
        data(QStringLiteral("Drop Table [%1]").arg(key));
    }
}

namespace {

class SettlementTest : public EditLineTest {
protected:
    void SetUp() override {
        EditLineTest::SetUp();
        if (HasFatalFailure()) return;
        // The settlement tab's rows, its button 0 reading "结算".
        startOn(QStringLiteral("结算"), kKey, codeList("T118,T119,T120,T121,T126,T127,T125,T124,T96"),
                  QStringLiteral("Select * From Jie2Suan4_Menu"));
        testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("结算"));
    }

    // A journal row; its NoS.
    int journalRow(const char* document, const char* kind, const char* side, double due, double settled, double pending) {
        data(QStringLiteral("Insert Into Jie2Suan4_Menu(T47,T123,T86,T118,T119,T120,T121,VisibleS) Values(?,?,?,%1,%2,%3,'否',0)")
                 .arg(QString::number(due, 'g', 17), QString::number(settled, 'g', 17), QString::number(pending, 'g', 17)),
             {QString::fromUtf8(document), QString::fromUtf8(kind), biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(side))});
        return queryRows(dataDb(), QStringLiteral("Select Max(NoS) From Jie2Suan4_Menu")).value(0).value(0).toInt();
    }
    // Chooses the journal row, "编辑", and types what is settled now.
    void settle(int nos, const char* amount, const char* flag) {
        testsupport::session().workspace().lineGridState().data().Refresh();
        testsupport::session().workspace().propertyBar().setOptionChecked(0, true);
        testsupport::session().workspace().lineGridState().data().Recordset()->Find(QStringLiteral("NoS = %1").arg(nos));
        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
        retype({{"T120", amount}, {"T121", flag}, {"T124", "转帐"}, {"T126", "银行"}, {"T127", "1002"}, {"T125", ""}});
        testsupport::session().workspace().lineGridState().data().moveToRow(0);
    }
    static void press() { biz::EditDocumentLine(testsupport::session().documents(), 0); }
    QString row(const QString& sql) { return queryRows(dataDb(), sql).value(0).join(QLatin1Char('|')); }
    int rowsOf(const char* table) { return count(dataDb(), QStringLiteral("Select * From ") + QString::fromLatin1(table)); }

    static inline const QString kKey = QStringLiteral("JSD00000001");
};

}  // namespace

TEST_F(SettlementTest, APostingWritesTheRowTheBookItsEntryAndTheFlags) {
    const int nos = journalRow("JHD00000001", "购进制单", "T146", 150, 100, 30);
    // Another row holding a pending amount, and one settled but for the last bits of a double.
    const int other = journalRow("JHD00000002", "购进制单", "T146", 90, 10, 40);
    const int almost = journalRow("JHD00000003", "购进制单", "T146", 0.3, 0.1 + 0.2, 0);
    settle(nos, "50", "是");
    ASSERT_EQ(value("T119"), QStringLiteral("100"));
    press();

    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    EXPECT_EQ(row(QStringLiteral("Select T117,T120,T121,T126,T127,T125,T124,T37,T96,JSM_NoS From Jie2Suan4_All")),
              QStringLiteral("JSD00000001|50|是|银行|1002|\r|转帐|测试员|\r|%1").arg(nos));
    EXPECT_EQ(row(QStringLiteral("Select T151,T152,T153,T96,T154,T86 From Zhang4Bu2 Where T148 = '购进制单'")),
              QStringLiteral(" | | |系统自动生成的帐簿|0| "));
    EXPECT_EQ(row(QStringLiteral("Select T144,T146,T147,T149,T150,T96,T155,T156 From Zhang4Bu2_All Where T148 = '购进制单'")),
              QStringLiteral("1|50|0|50|1002|转帐 支票号：\r|银行|JHD00000001"));
    const auto dates = dataDb().OpenRecordset(QStringLiteral("Select T145 From Zhang4Bu2_All"));
    EXPECT_EQ(dates->Value(QStringLiteral("T145")).toDouble(), runtime::DateSerial(2004, 2, 29).toDouble());
    // The posted row: the bar's amounts, its stored pending amount cleared, not added.
    EXPECT_EQ(row(QStringLiteral("Select T119,T120,T121,VisibleS From Jie2Suan4_Menu Where NoS = %1").arg(nos)), QStringLiteral("150|0|是|1"));
    // Another row's pending amount waits for the settlement dialog.
    EXPECT_EQ(row(QStringLiteral("Select T119,T120,T121,VisibleS From Jie2Suan4_Menu Where NoS = %1").arg(other)), QStringLiteral("10|40|否|0"));
    EXPECT_EQ(row(QStringLiteral("Select T121,VisibleS From Jie2Suan4_Menu Where NoS = %1").arg(almost)), QStringLiteral("是|1"));
    // The bar stays in 编辑 with its settlement rows emptied.
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(1));
    for (int r = 0; r < rows().rowCount(); ++r) EXPECT_EQ(rows().valueAt(r), QString()) << r;

    // A second press posts nothing: the emptied rows are missing.
    ui().clear();
    press();
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("缺少常量：请添入“") + c("T118") + QStringLiteral("”值"));
    EXPECT_EQ(rowsOf("Jie2Suan4_All"), 1);
    EXPECT_EQ(rowsOf("Zhang4Bu2_All"), 1);

    // Another button caption (another tab of the task): nothing at all.
    settle(other, "80", "是");
    testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("查询"));
    ui().clear();
    press();
    EXPECT_EQ(rowsOf("Jie2Suan4_All"), 1);
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(SettlementTest, TheEntryFollowsTheBookItsSideAndTheSettledRule) {
    // A book of 7 entries, its last balance 700.
    data(QStringLiteral("Insert Into Zhang4Bu2(T148,T154,T96) Values('批发制单',1000,'自建')"));
    for (int i = 1; i <= 7; ++i)
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T149) Values('批发制单',%1,%2)").arg(i).arg(i * 100));
    const struct {
        const char* side;
        double due;
        const char* amount;
        const char* flag;
        const char* entry;  // T144,T146,T147,T149
        const char* row;    // T119,T121,VisibleS
    } cases[] = {
        {"T147", 150, "50", "是", "8|0|50|650", "150|是|1"},
        {"T146", 200, "50", "否", "9|50|0|700", "150|否|0"},
        // A bar that says 是 on a row that is not settled: the journal's rule holds.
        {"T146", 200, "50", "是", "10|50|0|750", "150|否|0"},
        // A side that names neither column: the amount enters neither.
        {"T96", 150, "50", "是", "11|0|0|750", "150|是|1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.entry);
        const int nos = journalRow("PFD00000001", "批发制单", k.side, k.due, 100, 0);
        settle(nos, k.amount, k.flag);
        press();
        EXPECT_EQ(row(QStringLiteral("Select T144,T146,T147,T149 From Zhang4Bu2_All Where T148 = '批发制单' Order By T144 Desc")),
                  QString::fromLatin1(k.entry));
        EXPECT_EQ(row(QStringLiteral("Select T119,T121,VisibleS From Jie2Suan4_Menu Where NoS = %1").arg(nos)),
                  QString::fromUtf8(k.row));
    }
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Bu2")), 1);
    // The rule itself: equal to 4 decimals.
    EXPECT_TRUE(biz::isFullySettled(0.1 + 0.2, 0.3));
    EXPECT_TRUE(biz::isFullySettled(10.00004, 10));
    EXPECT_FALSE(biz::isFullySettled(10.0001, 10));
}

TEST_F(SettlementTest, AFailureAnywhereLeavesNothingAndADeletedRowGetsNothing) {
    const int nos = journalRow("JHD00000009", "购进退出", "T146", 150, 100, 0);
    const QString before = snapshot(dataDb());
    // Each statement of the posting fails in turn, up to the first posting that gets through.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        settle(nos, "50", "是");
        ui().clear();
        dao::testing::atStatement(testsupport::session().dao(), n, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
        bool ended = false;
        try {
            press();
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        if (rowsOf("Jie2Suan4_All") > 0) {
            EXPECT_GT(n, 5);
            break;
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error.")});
        EXPECT_EQ(snapshot(dataDb()), before);
    }
    EXPECT_EQ(rowsOf("Jie2Suan4_All"), 1);
    EXPECT_EQ(rowsOf("Zhang4Bu2_All"), 1);

    // The loaded row deleted before the press: nothing posted, the message line says so.
    const int gone = journalRow("JHD00000010", "购进退出", "T146", 150, 100, 0);
    settle(gone, "50", "是");
    data(QStringLiteral("Delete From Jie2Suan4_Menu Where NoS = %1").arg(gone));
    press();
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), biz::kEditedLineGone);
    EXPECT_EQ(rowsOf("Jie2Suan4_All"), 1);
    EXPECT_EQ(rowsOf("Zhang4Bu2_All"), 1);
}

// Another station settles the loaded row between "编辑" and the press: what it settled stays and
// the bar's amount is added to it; when it left less open than the bar's amount, nothing is
// written and the bar says what is open now.
TEST_F(SettlementTest, ASettlementOfTheRowMeanwhileIsAddedToNeverOverwritten) {
    auto other = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false,
                                             QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    const auto settleElsewhere = [&](int nos, double settled) {
        other->Execute(QStringLiteral("Update Jie2Suan4_Menu Set T119 = %1 Where NoS = %2").arg(settled).arg(nos), dao::dbFailOnError);
    };
    const struct {
        const char* what;
        const char* amount;
        const char* flag;
        double meanwhile;   // T119 after the other station's settlement
        const char* row;    // T119,T121,VisibleS after the press
        int settlements;    // rows in Jie2Suan4_All after the press
        QString message;
    } cases[] = {
        {"added to what was settled meanwhile", "30", "否", 110, "140|否|0", 1, QString()},
        {"the rest, the row settled", "10", "否", 140, "150|是|1", 1, QString()},
        {"more than is open now", "40", "是", 130, "130|否|0", 0, biz::settledMeanwhileText(130, 20, 40)},
        {"the row settled meanwhile", "50", "是", 150, "150|否|0", 0, biz::settledMeanwhileText(150, 0, 50)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const int nos = journalRow("JHD00000011", "购进制单", "T146", 150, 100, 0);
        settle(nos, k.amount, k.flag);
        ASSERT_EQ(value("T119"), QStringLiteral("100"));
        settleElsewhere(nos, k.meanwhile);
        const int before = rowsOf("Jie2Suan4_All");
        const QString untouched = snapshot(dataDb());
        ui().clear();
        press();
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), k.message);
        EXPECT_EQ(row(QStringLiteral("Select T119,T121,VisibleS From Jie2Suan4_Menu Where NoS = %1").arg(nos)), QString::fromUtf8(k.row));
        EXPECT_EQ(rowsOf("Jie2Suan4_All") - before, k.settlements);
        EXPECT_FALSE(ui().ended());
        if (k.settlements == 0) {
            EXPECT_EQ(snapshot(dataDb()), untouched);
            EXPECT_EQ(ui().beeps(), 1);
        }
        data(QStringLiteral("Delete From Jie2Suan4_Menu Where NoS = %1").arg(nos));
    }
}
