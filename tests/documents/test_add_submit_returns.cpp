// "加入" and "提交" of the returns (购进退出, 批发退回) and price adjustments (购进退补价, 批发退补价):
// a free-standing line appended only while the source row names no recorded voucher, with the
// difference's amount; the Submit keeping the lines with a returned quantity or a difference and
// totalling them; a line returning more than is open, or less than nothing, refusing the Submit;
// a failure inside the Submit's writes leaving the lines as they were.

#include "dao/testing/statement_faults.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/add_submit_fixture.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class ReturnsTest : public AddSubmitTest {
protected:
    void SetUp() override {
        AddSubmitTest::SetUp();
        if (HasFatalFailure()) return;
        data(u("Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000001','增值税','K01','宏达公司')"));
        data(u("Insert Into Pi1Fa2Dan1Ju4(T111,T101,T24,T31,T52) Values('PFD00000001','增值税','K01','宏达公司',95)"));
    }
    // Lines as the source voucher's copy and edits in the line grid leave them, in this order.
    void putLines(const QString& columns, const QStringList& values) {
        for (const QString& v : values)
            data(QStringLiteral("Insert Into [%1](%2) Values(%3)").arg(testsupport::session().workspace().currentTaskKey(), columns, v));
        testsupport::session().workspace().lineGridState().data().Refresh();
    }
    QString value(const char* code) { return rows().value(runtime::Variant(c(code))); }
    long currentLine() { return testsupport::session().workspace().lineGridState().data().currentRow(); }
};

struct AddCase {
    const char* kind;
    const char* key;
    Line line;
    const char* amount;  // T75 of the line; nullptr: the kind has none
};

}  // namespace

// A free-standing line: the bar as typed, the difference's amount by the tax invoice; the bar kept
// for the next line, which appends a second, equal line. A recorded voucher's number appends
// nothing and says nothing.
TEST_F(ReturnsTest, AFreeLineIsAppendedOnlyWithoutARecordedSourceAndTheBarIsKept) {
    const AddCase cases[] = {
        {"购进退补价", "GJTBJD00000001", {{"T102", "外来单1"}, {"T101", "非增值税"}, {"T70", "10"}, {"T114", "1.5"}, {"T115", "1.755"}}, "15"},
        {"购进退补价", "GJTBJD00000002", {{"T102", "外来单1"}, {"T101", "增值税"}, {"T70", "10"}, {"T114", "1.5"}, {"T115", "1.75"}}, "17.5"},
        {"购进退补价", "GJTBJD00000003", {{"T102", "外来单1"}, {"T101", "普通"}, {"T70", "10"}, {"T114", "1.5"}, {"T115", "1.75"}}, "<Null>"},
        {"批发退补价", "PFTBJD00000001", {{"T111", "外来单2"}, {"T101", "增值税"}, {"T51", "10"}, {"T115", "2"}, {"T52", "90"}}, "18"},
        {"批发退补价", "PFTBJD00000002", {{"T111", "外来单2"}, {"T101", "增值税"}, {"T51", "10"}, {"T115", "2"}, {"T52", "100"}}, "20"},
        {"购进退出", "JHT00000001", {{"T102", "外来单1"}, {"T5", "G1"}, {"T70", "5"}, {"T104", "2"}}, nullptr},
        {"批发退回", "PFT00000001", {{"T111", "外来单2"}, {"T5", "G1"}, {"T51", "5"}, {"T207", "2"}}, nullptr},
    };
    for (const AddCase& k : cases) {
        SCOPED_TRACE(k.key);
        startTask(u(k.kind), QString::fromLatin1(k.key));
        const bool purchase = k.line.front().code == std::string_view("T102");
        const char* source = purchase ? "T102" : "T111";
        type(k.line);
        const QStringList typed = [&] {
            QStringList values;
            for (int r = 0; r < rows().rowCount(); ++r) values << rows().valueAt(r);
            return values;
        }();
        biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), u("Name"), u("商品编号"), u("RecordsetName"), u("Huo4Wei4_X"));
        rows().setCurrentRow(5);
        press(0);
        press(0);
        const QString columns = QStringLiteral("%1,T5").arg(QString::fromLatin1(source)) + (k.amount ? QStringLiteral(",T75") : QString());
        const QString line = lines(columns).value(0);
        EXPECT_EQ(lines(columns), QStringList(2, line));
        if (k.amount) { EXPECT_EQ(line.section(QLatin1Char('|'), 2), u(k.amount)); }
        EXPECT_EQ(line.section(QLatin1Char('|'), 0, 0), value(source));
        // Every value kept, the cursor on the first row, the goods listed from the whole master.
        QStringList kept;
        for (int r = 0; r < rows().rowCount(); ++r) kept << rows().valueAt(r);
        EXPECT_EQ(kept, typed);
        EXPECT_EQ(rows().currentRow(), 0);
        EXPECT_EQ(listSource(u("商品编号")), u("Shang1Pin3"));
        EXPECT_EQ(currentLine(), 1);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());

        // The number of a recorded voucher: the line comes from the copy only.
        rows().setValue(runtime::Variant(c(source)), runtime::Variant(purchase ? u("JHD00000001") : u("PFD00000001")));
        ui().clear();
        press(0);
        EXPECT_EQ(lines(columns).size(), 2);
        EXPECT_EQ(ui().beeps(), 0);
        EXPECT_TRUE(ui().messages().isEmpty());
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    }
}

namespace {

struct SubmitCase {
    const char* kind;
    const char* key;
    const char* columns;
    QStringList lines;   // as the copy and the grid left them
    const char* readBack;
    QStringList kept;    // the lines after the Submit
    const char* header;  // the rows shown after it
    int cursor;
    std::map<std::string, QString> totals;
};

}  // namespace

// "提交" from 编辑, through the bar's own handler: the lines without a returned quantity or a
// difference go, the rest are totalled (a line that cannot be totalled adds nothing), the header
// shows the totals, today's date and the defaults, and 新建 is selected without emptying them.
TEST_F(ReturnsTest, SubmitKeepsTheLinesWithAQuantityOrADifferenceAndTotalsThem) {
    const SubmitCase cases[] = {
        {"购进退出", "JHT00000002", "T5,T59,T104,T52,T19,T70",
         {u("'G1',10,3,90,0.17,5"),       // 27 and 4.59
          u("'G2',10,Null,90,0.17,5"),    // tied, never returned: removed
          u("'G3',10,0,90,0.17,5"),       // removed
          u("'G4',5,2,Null,0.1,3"),       // no discount: the full price, 10 and 1
          u("'G5',Null,1,100,0.17,5"),    // no price: nothing
          u("'G6',4,1,100,Null,5")},      // no rate: nothing
         "T5,T52", {u("G1|90"), u("G4|100"), u("G5|100"), u("G6|100")},
         "T75,T76,T49,T21,T37", 3, {{"T75", "37"}, {"T76", "5.59"}}},
        {"批发退回", "PFT00000002", "T5,T101,T61,T60,T207,T52,T51",
         {u("'G1','非增值税',20,23.4,2,95,5"),   // 38
          u("'G2','增值税',20,23.4,1,100,2"),    // 23.4
          u("'G3','增值税',20,23.4,Null,100,2"), // removed
          u("'G4','增值税',20,23.4,0,100,2"),    // removed
          u("'G5','普通',20,23.4,1,100,2"),      // another invoice: nothing
          u("'G6','增值税',20,23.4,1,Null,2")},  // no discount: nothing
         "T5", {u("G1"), u("G2"), u("G5"), u("G6")},
         "T75,T49,T21,T37", 2, {{"T75", "61.4"}}},
        {"购进退补价", "GJTBJD00000004", "T5,T114,T115,T75",
         {u("'G1',1.5,1.755,15"), u("'G2',-0.5,-0.585,-4.5"),
          u("'G3',0,1.75,17.5"),  // T114 decides: removed whatever T115
          u("'G4',Null,Null,Null"), u("'G5',1,1.17,Null")},
         "T5", {u("G1"), u("G2"), u("G5")},
         "T75,T49,T24,T31,T21,T37", 2, {{"T75", "10.5"}}},
        {"批发退补价", "PFTBJD00000003", "T5,T114,T115,T75",
         {u("'G1',2,2.34,18"), u("'G2',Null,0,Null")},
         "T5", {u("G1")},
         "T75,T49,T24,T31,T21,T37", 2, {{"T75", "18"}}},
        // Nothing returned: every line goes and the header still shows, with 0.
        {"购进退出", "JHT00000003", "T5,T59,T104,T52,T19",
         {u("'G1',10,Null,90,0.17"), u("'G2',10,0,90,0.17")},
         "T5", {},
         "T75,T76,T49,T21,T37", 3, {{"T75", "0"}, {"T76", "0"}}},
    };
    for (const SubmitCase& k : cases) {
        SCOPED_TRACE(k.key);
        testsupport::FakeLineGridView grid;
        const QString key = QString::fromLatin1(k.key);
        startTask(u(k.kind), key);
        putLines(QString::fromLatin1(k.columns), k.lines);
        biz::PropertyBarPane bar(testsupport::session().documents());
        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
        bar.Command1_Click(1);

        EXPECT_EQ(lines(QString::fromLatin1(k.readBack)), k.kept);
        EXPECT_EQ(captions(), captionsOf(k.header));
        EXPECT_EQ(shownInLayout(), captions());
        EXPECT_EQ(rows().currentRow(), k.cursor);
        for (const auto& [code, total] : k.totals) EXPECT_EQ(value(code.c_str()), total) << code;
        EXPECT_EQ(value("T49"), today());
        EXPECT_EQ(value("T37"), u("测试员"));
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + key);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), u("确定"));
        EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(1));
        EXPECT_FALSE(testsupport::session().workspace().lineGridState().allowUpdate());
        EXPECT_EQ(listSource(u("商品编号")), u("Shang1Pin3"));
        testsupport::session().workspace().propertyBar().reset();
    }
}

// A returned quantity below 0, or above what is open on the line (an edit in the line grid passes
// the bar's checks), stops the Submit before anything changes: a beep, the check's text, that line
// current.
TEST_F(ReturnsTest, ALineReturningBelowZeroOrMoreThanIsOpenRefusesTheSubmit) {
    const struct {
        const char* kind;
        const char* key;
        const char* columns;
        QStringList lines;
        const char* message;
    } cases[] = {
        {"购进退出", "JHT00000004", "T5,T104,T70", {u("'G1',Null,5"), u("'G2',2,5"), u("'G3',-1,5"), u("'G4',9,5")},
         "错误！退出数量不能为负值或零，请重新录入。"},
        {"购进退出", "JHT00000005", "T5,T104,T70", {u("'G1',0,5"), u("'G2',5,5"), u("'G3',5.5,5")}, "退出数量不能大于购进数量。"},
        {"批发退回", "PFT00000003", "T5,T207,T51", {u("'G1',Null,7"), u("'G2',1,7"), u("'G3',-1,7")},
         "错误！退出数量不能为负值或零，请重新录入。"},
        {"批发退回", "PFT00000004", "T5,T207,T51", {u("'G1',7,7"), u("'G2',0,7"), u("'G3',8,7")}, "退出数量不能大于购进数量。"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        // The line grid's window, for the presses on the bar below.
        QStringList gridCalls;
        testsupport::FakeLineGridView grid;
        grid.log = &gridCalls;
        startTask(u(k.kind), QString::fromLatin1(k.key));
        putLines(QString::fromLatin1(k.columns), k.lines);
        const QStringList before = lines(QString::fromLatin1(k.columns));
        const QStringList lineCaptions = captions();
        type({});
        ui().clear();
        press(1);
        EXPECT_EQ(ui().beeps(), 1);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u(k.message));
        EXPECT_EQ(currentLine(), 2);
        EXPECT_EQ(lines(QString::fromLatin1(k.columns)), before);
        EXPECT_EQ(captions(), lineCaptions);
        EXPECT_EQ(value("T5"), u("1"));
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), u("提交"));
        EXPECT_FALSE(ui().ended());

        // Pressed on the bar, in either mode: the refusal is the press's last word. In 编辑 the
        // edit command does not follow, which would write the bar into a line and cover the message.
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(mode == 0 ? "新建" : "编辑");
            biz::PropertyBarPane bar(testsupport::session().documents());
            testsupport::session().workspace().propertyBar().suppressOptionClick = 1;
            testsupport::session().workspace().propertyBar().setOptionChecked(mode, true);
            testsupport::session().workspace().propertyBar().suppressOptionClick = 0;
            type({{"T5", "G9"}});
            QStringList typed;
            for (int r = 0; r < rows().rowCount(); ++r) typed << rows().valueAt(r);
            ui().clear();
            bar.Command1_Click(1);
            EXPECT_EQ(ui().beeps(), 1);
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u(k.message));
            EXPECT_EQ(lines(QString::fromLatin1(k.columns)), before);
            QStringList kept;
            for (int r = 0; r < rows().rowCount(); ++r) kept << rows().valueAt(r);
            EXPECT_EQ(kept, typed);
            EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(mode));
            EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), u("提交"));
            EXPECT_EQ(gridCalls, QStringList()) << "the lines are shown as the refusal left them";
        }
        testsupport::session().workspace().propertyBar().reset();
    }
}

// The discount filled, the lines removed and the totals read are one write: whichever statement
// of the press fails, the lines are as they were before it or as the whole Submit leaves them,
// and the program ends under the command's tag.
TEST_F(ReturnsTest, AFailureAnywhereInTheSubmitLeavesNoHalfWrittenLines) {
    const QStringList before{u("G1|3|<Null>"), u("G2|0|90")}, after{u("G1|3|100")};
    int statements = 0;
    for (int failing = 0; failing <= statements; ++failing) {
        SCOPED_TRACE(failing);
        const QString key = QStringLiteral("JHT%1").arg(failing, 8, 10, QLatin1Char('0'));
        startTask(u("购进退出"), key);
        putLines(QStringLiteral("T5,T59,T104,T52,T19,T70"), {u("'G1',10,3,Null,0.17,5"), u("'G2',10,0,90,0.17,5")});
        ASSERT_EQ(lines(QStringLiteral("T5,T104,T52")), before);
        type({});
        ui().clear();
        if (failing == 0) {
            // The press as it goes without a failure, its statements counted.
            dao::testing::atStatement(testsupport::session().dao(), 0, nullptr, QStringLiteral("DataVOV.mdb"));
            press(1);
            statements = dao::testing::statementsCounted(testsupport::session().dao());
            EXPECT_EQ(lines(QStringLiteral("T5,T104,T52")), after);
            EXPECT_EQ(value("T75"), u("30"));
        } else {
            dao::testing::atStatement(testsupport::session().dao(), failing, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
            EXPECT_THROW(press(1), platform::ProgramEnded);
            dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
            EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error.")});
            const QStringList left = lines(QStringLiteral("T5,T104,T52"));
            EXPECT_TRUE(left == before || left == after) << left.join(QLatin1Char(';')).toStdString();
        }
        testsupport::session().workspace().propertyBar().reset();
    }
    EXPECT_GT(statements, 3);
}
