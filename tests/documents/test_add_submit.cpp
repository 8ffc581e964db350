// "加入" and "提交" of the documents on the property bar's rows, a real working table and the line
// grid's data source, without windows: each kind's line, amounts, bar after the Add and header
// after the Submit; the rows stored as dates; refusals; the question before a goods line is
// replaced; a busy database and a failing one.

#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/add_submit_fixture.h"

namespace {

// The scripted user, who also does something when a message box comes up.
class WatchingServices : public platform::ScriptedServices {
public:
    std::function<void(const QString&)> onMessage;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        if (onMessage) onMessage(prompt);
        return ScriptedServices::msgBox(prompt, buttons, title);
    }
};

// One kind from its first line to its header.
struct KindCase {
    const char* kind;
    const char* key;
    std::vector<Line> lines;
    const char* columns;         // the columns read back
    QStringList stored;          // the lines after the Adds
    const char* placeAfterAdd;   // the 货位 row after an Add; nullptr: the kind has none
    const char* goodsListAfterAdd;
    QStringList storedAfterSubmit;
    const char* header;          // the rows after Submit, in order
    int cursor;
    std::map<std::string, QString> headerValues;  // by code
};

}  // namespace

TEST_F(AddSubmitTest, EachKindFromItsLinesToItsHeader) {
    const QString cr = QStringLiteral("\r");
    const KindCase cases[] = {
        {"购进制单", "JHD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T70", "1"}, {"T71", "10"}, {"T72", "1.7"}},
          {{"T22", "一号库"}, {"T5", "G2"}, {"T70", "2"}, {"T71", "20"}, {"T72", "3.4"}},
          {{"T22", "一号库"}, {"T5", "G1"}, {"T70", "3"}, {"T71", "30"}, {"T72", "5.1"}}},
         "T22,T5,T70,T71,T72,T16",
         {"一号库|G1|1|10|1.7|" + cr, "一号库|G2|2|20|3.4|" + cr, "一号库|G1|3|30|5.1|" + cr},
         "一号库", "Shang1Pin3",
         {},
         "T75,T76,T49,T101,T21,T37,T24,T31", 3,
         {{"T75", "60"}, {"T76", "10.2"}, {"T49", QString()}, {"T37", "测试员"}, {"T101", ""}}},
        {"商品初装", "SPCZ00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T208", "4"}, {"T71", "0.5"}, {"T72", "0.25"}}},
         "T5,T208,T71",
         {"G1|4|0.5"},
         "一号库", "Shang1Pin3",
         {},
         "T75,T76,T49,T101,T21,T37,T24,T31", 3,
         {{"T75", ".5"}, {"T76", ".25"}, {"T49", QString()}}},
        {"柜台零售", "LSD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T15", "12.5"}, {"T51", "2"}, {"T52", "80"}},
          {{"T22", "一号库"}, {"T5", "G2"}, {"T15", "5"}, {"T51", "0"}, {"T52", "100"}},
          {{"T22", "一号库"}, {"T5", "G3"}, {"T15", "0.25"}, {"T51", "2"}, {"T52", "100"}}},
         "T5,T14",
         {"G1|20", "G2|0", "G3|0.5"},
         "一号库", "Huo4Wei4_ID7",
         {"G1|20", "G3|0.5"},
         "T49,T50,T14,T21,T37,T69,T48", 3,
         {{"T14", "20.5"}, {"T49", QString()}, {"T50", "9:30:15"}, {"T48", ""}}},
        {"批发制单", "PFD00000001",
         {{{"T22", "二号库"}, {"T5", "G1"}, {"T61", "10"}, {"T60", "11.5"}, {"T51", "2"}},
          {{"T22", "二号库"}, {"T5", "G2"}, {"T61", "7"}, {"T60", "8"}, {"T51", "0"}},
          {{"T22", "二号库"}, {"T5", "G3"}, {"T61", "0.25"}, {"T60", "0.5"}, {"T51", "1"}}},
         "T5,T71,T73,T72",
         {"G1|20|23|3", "G2|0|0|0", "G3|0.25|0.5|0.25"},
         "二号库", "Shang1Pin3",  // a place without a Huo4Wei4 row keeps the whole goods list
         {"G1|20|23|3", "G3|0.25|0.5|0.25"},
         "T49,T50,T71,T73,T24,T31,T21,T37,T69,T101,T52", 4,
         {{"T71", "20.25"}, {"T73", "23.5"}, {"T101", "增值税"}, {"T52", "100"}, {"T50", "9:30:15"}}},
        {"商品资料维护", "SPZ00000001",
         {{{"T5", "G1"}, {"T10", "螺丝"}}, {{"T5", "G2"}, {"T10", "螺母"}}},
         "T5,T10,T16",
         {"G1|螺丝|" + cr, "G2|螺母|" + cr},
         nullptr, "Huo4Wei4_X",  // the lists stay as the field check left them
         {},
         "T49,T37,T96", 1,
         {{"T49", QString()}, {"T37", "测试员"}, {"T96", ""}}},
        // The intake keeps its place; its total is price times quantity over the lines.
        {"产品进仓", "JCD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T54", "3.5"}, {"T261", "2"}}, {{"T22", "一号库"}, {"T5", "G2"}, {"T54", "1"}, {"T261", "4"}}},
         "T22,T5,T54,T261,T16,T100",
         {"一号库|G1|3.5|2|" + cr + "|" + cr, "一号库|G2|1|4|" + cr + "|" + cr},
         "一号库", "Shang1Pin3",
         {},
         "T75,T49,T21,T37,T96", 1,
         {{"T75", "11"}, {"T49", QString()}, {"T37", "测试员"}, {"T96", ""}}},
        // The order's total is the amounts with tax, whatever the quantities and prices; the
        // contract number starts as the order's number.
        {"销售订单", "XDD00000001",
         {{{"T5", "G1"}, {"T99", "2"}, {"T53", "3"}, {"T73", "7.25"}}, {{"T5", "G2"}, {"T99", "1"}, {"T53", "1"}, {"T73", "0.5"}}},
         "T5,T99,T73",
         {"G1|2|7.25", "G2|1|0.5"},
         nullptr, "Huo4Wei4_X",
         {},
         "T75,T49,T196,T21,T37,T31,T24,T300,T302,T96", 1,
         {{"T75", "7.75"}, {"T49", QString()}, {"T300", QString()}, {"T196", "XDD00000001"}, {"T31", ""}, {"T302", ""}}},
        // A line without goods keeps carriage returns; the header holds department and staff
        // name once each although the layout holds two rows of each.
        {"应收应付登记", "YSF00000001",
         {{{"T211", "2004-3-1"}, {"T24", "K1"}, {"T71", "100"}, {"T123", "购进制单"}}},
         "T24,T5,T10,T21,T71,T123",
         {"K1|" + cr + "|" + cr + "|" + cr + "|100|购进制单"},
         nullptr, "Huo4Wei4_X",
         {},
         "T21,T37,T49,T96", 1,
         {{"T49", QString()}, {"T37", "测试员"}, {"T96", ""}}},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.kind);
        const QString kind = QString::fromUtf8(k.kind), key = QString::fromLatin1(k.key);
        startTask(kind, key);
        const QStringList lineCaptions = captions();
        for (const Line& line : k.lines) {
            type(line);
            // A field check has narrowed the goods lists to some place.
            biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("商品编号"), QStringLiteral("RecordsetName"), QStringLiteral("Huo4Wei4_X"));
            biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("商品名称"), QStringLiteral("RecordsetName"), QStringLiteral("Huo4Wei4_X"));
            press(0);
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
            // The bar lists the line rows again, empty but for the place, cursor on the first row.
            EXPECT_EQ(captions(), lineCaptions);
            EXPECT_EQ(rows().currentRow(), 0);
            for (int r = 0; r < rows().rowCount(); ++r)
                if (rows().captionAt(r) != c("T22")) { EXPECT_EQ(rows().valueAt(r), QString()) << rows().captionAt(r).toStdString(); }
            if (k.placeAfterAdd) { EXPECT_EQ(rows().value(runtime::Variant(c("T22"))), QString::fromUtf8(k.placeAfterAdd)); }
            EXPECT_EQ(listSource(QStringLiteral("商品编号")), QString::fromUtf8(k.goodsListAfterAdd));
            EXPECT_EQ(listSource(QStringLiteral("商品名称")), QString::fromUtf8(k.goodsListAfterAdd));
        }
        EXPECT_EQ(lines(QString::fromLatin1(k.columns)), k.stored);
        EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), long(k.stored.size()));

        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);  // 编辑 selected: Submit runs all the same
        press(1);
        EXPECT_EQ(lines(QString::fromLatin1(k.columns)), k.storedAfterSubmit.isEmpty() ? k.stored : k.storedAfterSubmit);
        EXPECT_EQ(captions(), captionsOf(k.header));
        EXPECT_EQ(shownInLayout(), captions());
        EXPECT_EQ(rows().currentRow(), k.cursor);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + key);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), QStringLiteral("确定"));
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(0), QString());
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().buttonEnabled(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(1));
        for (const auto& [code, value] : k.headerValues)
            EXPECT_EQ(rows().value(runtime::Variant(c(code.c_str()))),
                      code == "T49" || code == "T300" ? today()
                      : code == "T50"                 ? runtime::Format(runtime::Time(), QStringLiteral("Long Time"))
                                                      : value)
                << code;
        // 商品初装 ends in 新建; the others keep the option the user had.
        EXPECT_EQ(testsupport::session().workspace().propertyBar().optionChecked(0), kind == QStringLiteral("商品初装"));
        // Nothing of the documents' own tables is written.
        const biz::TaskKind* descriptor = biz::findTaskKind(kind);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From %1").arg(descriptor->headerTable)), 0);
        testsupport::session().workspace().propertyBar().reset();
    }
    // The receivables line's record date is stored as a date.
    const auto recorded = dataDb().OpenRecordset(QStringLiteral("Select T211 From [YSF00000001]"));
    EXPECT_EQ(recorded->Value(QStringLiteral("T211")).type(), runtime::VarType::Date);
    EXPECT_EQ(recorded->Value(QStringLiteral("T211")).toDouble(), runtime::DateSerial(2004, 3, 1).toDouble());
}

// The totals as the header shows them: the general number form, without the zero before the point
// for most kinds (".3", "-.5") and with it for the counter sale ("0.3"); whole numbers without a
// point, four decimals as they are, and the binary rest of a sum (0.1 + 0.2) not shown.
TEST_F(AddSubmitTest, TotalsAreWrittenInTheirKindsNumberForm) {
    const struct {
        QStringList amounts;  // of the lines
        const char* purchase;
        const char* retail;
    } cases[] = {
        {{QStringLiteral("0.1"), QStringLiteral("0.2")}, ".3", "0.3"},
        {{QStringLiteral("0.3")}, ".3", "0.3"},
        {{QStringLiteral("-0.5")}, "-.5", "-0.5"},
        {{QStringLiteral("10"), QStringLiteral("50")}, "60", "60"},
        {{QStringLiteral("1.2345")}, "1.2345", "1.2345"},
        {{QStringLiteral("-3.125"), QStringLiteral("0.0005")}, "-3.1245", "-3.1245"},
    };
    int n = 0;
    for (const auto& k : cases) {
        ++n;
        SCOPED_TRACE(k.amounts.join(QLatin1Char('+')).toStdString());
        const struct {
            const char* kind;
            QString key;
            const char* columns;
            const char* total;
            const char* expected;
        } kinds[] = {{"购进制单", QStringLiteral("JHD%1").arg(n, 8, 10, QLatin1Char('0')), "T5,T70,T71,T72", "T75", k.purchase},
                     {"柜台零售", QStringLiteral("LSD%1").arg(n, 8, 10, QLatin1Char('0')), "T5,T51,T14", "T14", k.retail}};
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.kind);
            startTask(QString::fromUtf8(kind.kind), kind.key);
            for (const QString& amount : k.amounts) {
                const QString values = QString::fromLatin1(kind.columns) == QStringLiteral("T5,T51,T14")
                                           ? QStringLiteral("'G1',1,%1").arg(amount)
                                           : QStringLiteral("'G1',1,%1,0").arg(amount);
                data(QStringLiteral("Insert Into [%1](%2) Values(%3)").arg(kind.key, QString::fromLatin1(kind.columns), values));
            }
            testsupport::session().workspace().lineGridState().data().Refresh();
            press(1);
            ASSERT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), QStringLiteral("确定")) << testsupport::session().workspace().propertyBar().message().toStdString();
            EXPECT_EQ(rows().value(runtime::Variant(c(kind.total))), QString::fromLatin1(kind.expected));
            testsupport::session().workspace().propertyBar().reset();
        }
    }
}

TEST_F(AddSubmitTest, DateRowsAreStoredAsDatesByTheirWholeCode) {
    const QString key = QStringLiteral("JHD00000002");
    startTask(QStringLiteral("购进制单"), key, codeList("T5,T49,T211,T21,T14"));
    const QString march = runtime::Format(runtime::DateSerial(2004, 3, 1), QStringLiteral("Short Date"));
    type({{"T5", "G1"}, {"T21", "3-1"}, {"T14", "12"}});
    rows().setValue(runtime::Variant(c("T49")), runtime::Variant(march));
    rows().setValue(runtime::Variant(c("T211")), runtime::Variant(march));
    press(0);
    const auto stored = queryRows(dataDb(), QStringLiteral("Select T49, T211, T21, T14 From [%1]").arg(key));
    ASSERT_EQ(stored.size(), 1);
    const auto dates = dataDb().OpenRecordset(QStringLiteral("Select T49, T211 From [%1]").arg(key));
    EXPECT_EQ(dates->Value(QStringLiteral("T49")).toDouble(), runtime::DateSerial(2004, 3, 1).toDouble());
    EXPECT_EQ(dates->Value(QStringLiteral("T211")).toDouble(), runtime::DateSerial(2004, 3, 1).toDouble());
    EXPECT_EQ(stored[0][2], QStringLiteral("3-1"));
    EXPECT_EQ(stored[0][3], QStringLiteral("12"));
}

TEST_F(AddSubmitTest, AValueItsColumnCannotHoldRefusesTheAdd) {
    const QString key = QStringLiteral("JHD00000003");
    startTask(QStringLiteral("购进制单"), key, codeList("T5,T49,T70,T21"));
    const struct {
        Line line;
        const char* refused;
        int row;
    } cases[] = {
        {{{"T5", "G1"}, {"T49", "明天"}, {"T70", "2"}, {"T21", "部"}}, "T49", 1},
        {{{"T5", "G1"}, {"T49", "2004-3-1"}, {"T70", "2x"}, {"T21", "部"}}, "T70", 2},
    };
    for (const auto& k : cases) {
        type(k.line);
        ui().clear();
        press(0);
        EXPECT_EQ(ui().beeps(), 1);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("错误！") + c(k.refused) + QStringLiteral("非法，请重新录入。"));
        EXPECT_EQ(rows().currentRow(), k.row);
        EXPECT_EQ(rows().value(runtime::Variant(c("T5"))), QStringLiteral("G1"));  // the bar keeps its values
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From [%1]").arg(key)), 0);
        EXPECT_FALSE(ui().ended());
    }
}

TEST_F(AddSubmitTest, AnIncompleteBarAddsNothingAndSubmitWithoutLinesStaysInLineMode) {
    const QString key = QStringLiteral("JHD00000004");
    startTask(QStringLiteral("购进制单"), key);
    const QStringList lineCaptions = captions();
    type({{"T5", "G1"}, {"T70", ""}});
    press(0);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("缺少常量：请添入“") + c("T70") + QStringLiteral("”值"));
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From [%1]").arg(key)), 0);
    EXPECT_EQ(rows().value(runtime::Variant(c("T5"))), QStringLiteral("G1"));

    press(1);
    EXPECT_EQ(captions(), lineCaptions);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), QStringLiteral("提交"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(0), QStringLiteral("加入"));

    // A kind without an add and submit row does nothing with either button.
    setTask(QStringLiteral("交易商维护"), QStringLiteral("Ke4Shang1Wei2Hu4"));
    ui().clear();
    press(0);
    press(1);
    EXPECT_EQ(ui().beeps(), 0);
    EXPECT_EQ(captions(), lineCaptions);

    // A query runs on button 0 without the completeness check; the query routines are to come.
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    press(1);
    EXPECT_TRUE(ui().messages().isEmpty());
    press(0);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("“查询”在本版本中尚未提供。")});
    EXPECT_EQ(ui().beeps(), 0);
}

// Through the bar's own button handler: in 编辑 mode a Submit that reached the header runs no edit
// command, and 商品初装's 新建 at the end of its Submit leaves the header as filled.
TEST_F(AddSubmitTest, SubmitFromEditModeKeepsTheHeaderAndRunsNoEdit) {
    for (const char* kindName : {"购进制单", "商品初装"}) {
        SCOPED_TRACE(kindName);
        const QString kind = QString::fromUtf8(kindName);
        const QString key = kind == QStringLiteral("购进制单") ? QStringLiteral("JHD00000005") : QStringLiteral("SPCZ00000005");
        testsupport::FakeLineGridView grid;
        startTask(kind, key);
        biz::PropertyBarPane bar(testsupport::session().documents());
        type({{"T22", "一号库"}, {"T5", "G1"}, {"T71", "10"}, {"T72", "1"}});
        bar.Command1_Click(0);
        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
        ASSERT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(1));
        bar.Command1_Click(1);
        // The header's number stays in the message line: an edit command would have replaced it
        // with its refusal, as no line was loaded to edit.
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + key);
        EXPECT_EQ(rows().value(runtime::Variant(c("T75"))), QStringLiteral("10"));
        EXPECT_EQ(rows().value(runtime::Variant(c("T49"))), today());
        EXPECT_EQ(rows().value(runtime::Variant(c("T37"))), QStringLiteral("测试员"));
        EXPECT_EQ(testsupport::session().workspace().lineGridState().allowUpdate(), false);
        testsupport::session().workspace().propertyBar().reset();
    }
}

TEST_F(AddSubmitTest, TheSameGoodsAgainIsReplacedOnlyWhenTheUserSaysYes) {
    const QString key = QStringLiteral("SPZ00000002");
    startTask(QStringLiteral("商品资料维护"), key);
    type({{"T5", "G1"}, {"T10", "旧名"}});
    press(0);

    // No: nothing written, the bar keeps the line.
    type({{"T5", "G1"}, {"T10", "新名"}});
    ui().answer(platform::vbNo);
    press(0);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, biz::kReplaceSameGoods);
    EXPECT_EQ(ui().lastMessage().title, biz::kReplaceSameGoodsTitle);
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo | platform::vbExclamation);
    EXPECT_EQ(lines(QStringLiteral("T5,T10")), QStringList{QStringLiteral("G1|旧名")});
    EXPECT_EQ(rows().value(runtime::Variant(c("T10"))), QStringLiteral("新名"));

    // Yes, and the new line cannot be stored (its name too long for the column): the old line
    // stays, the error is reported and the program ends.
    type({{"T5", "G1"}, {"T10", "长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名"}});
    ui().clear();
    ui().answer(platform::vbYes);
    EXPECT_THROW(press(0), platform::ProgramEnded);
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), (QStringList{biz::kReplaceSameGoods, QStringLiteral("Menu.bjfadel   3163")}));
    EXPECT_EQ(lines(QStringLiteral("T5,T10")), QStringList{QStringLiteral("G1|旧名")});

    // Yes: one line of the goods, with the new values; another code is another line.
    type({{"T5", "G1"}, {"T10", "新名"}});
    ui().clear();
    ui().answer(platform::vbYes);
    press(0);
    EXPECT_EQ(lines(QStringLiteral("T5,T10")), QStringList{QStringLiteral("G1|新名")});
    type({{"T5", "G11"}, {"T10", "别的"}});
    press(0);
    EXPECT_EQ(lines(QStringLiteral("T5,T10")), (QStringList{QStringLiteral("G1|新名"), QStringLiteral("G11|别的")}));
}

TEST_F(AddSubmitTest, ABusyDatabaseIsWaitedForAndAnyOtherErrorEndsTheProgramWithNothingWritten) {
    const QString key = QStringLiteral("JHD00000006");
    startTask(QStringLiteral("购进制单"), key);

    // Another station holds the business database while the line is written.
    testsupport::session().dao().setBusyTimeout(50);
    auto other = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false,
                                             QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    testsupport::session().dao().setBusyTimeout(2000);
    other->BeginTrans();
    other->Execute(QStringLiteral("Insert Into Huo4Wei4(NoS, Index, T22) Values(8, 'ID8', '锁')"));
    WatchingServices user;
    testsupport::session().platform().setServices(&user);
    user.onMessage = [&](const QString&) {
        if (other->TransactionDepth() > 0) other->Rollback();
    };
    type({{"T22", "一号库"}, {"T5", "G1"}});
    press(0);
    EXPECT_EQ(user.messageTexts(), QStringList{QStringLiteral("数据库被占用，稍候请按确定重新尝试。")});
    EXPECT_EQ(lines(QStringLiteral("T5")), QStringList{QStringLiteral("G1")});
    testsupport::session().platform().setServices(&ui());

    // A value the engine refuses: the number under the command's tag, the end, no line.
    type({{"T22", "一号库"}, {"T5", "G2"}, {"T10", "长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名长名"}});
    EXPECT_THROW(press(0), platform::ProgramEnded);
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList{QStringLiteral("Menu.bjfadel   3163")});
    EXPECT_TRUE(ui().ended());
    EXPECT_EQ(lines(QStringLiteral("T5")), QStringList{QStringLiteral("G1")});
}

TEST_F(AddSubmitTest, AQuotationLineGoesToTheSelectedPlan) {
    const QString key = QStringLiteral("Shang1Pin3Bao4Jia4Dan1");
    setTask(QStringLiteral("报价方案"), key);
    biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
    biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), codeList("T5,T10,T16,T17,T99,T54,T15,T19,T59,T58,T61,T60,T96,T49,T90,T92,T37"), 13, 17);
    biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), temp(), key);
    testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                                QStringLiteral("Select * From Biao4Jia4Dan1_All Where T143 = 'BJD00000002'"));
    // The task bar lists no plan yet.
    testsupport::session().workspace().taskBarList().reset();

    // No plan: the message, and not the incompleteness one, even with an empty bar.
    press(0);
    EXPECT_EQ(ui().messageTexts(), QStringList{biz::kNoQuotationPlan});
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    EXPECT_EQ(ui().beeps(), 0);

    testsupport::session().workspace().taskBarList().setItems({{QStringLiteral("BJD00000002"), QStringLiteral("方案"), {}}});
    for (int i = 0; i < 2; ++i) {
        type({{"T5", "G1"}, {"T99", "3"}, {"T60", "9.5"}});
        press(0);
    }
    EXPECT_EQ(lines(QStringLiteral("T143,T5,T99,T60,T16"), QStringLiteral("Biao4Jia4Dan1_All")),
              (QStringList(2, QStringLiteral("BJD00000002|G1|3|9.5|\r"))));
    EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), 2);
    EXPECT_EQ(rows().rowCount(), 13);
    EXPECT_EQ(rows().value(runtime::Variant(c("T5"))), QString());
    // No Submit.
    press(1);
    EXPECT_EQ(rows().rowCount(), 13);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), QStringLiteral("提交"));

    // Plans listed but none chosen: a line would belong to no plan. A beep, nothing written, the
    // bar as typed; the message of an empty list would be untrue.
    testsupport::session().workspace().taskBarList().setItems({{QStringLiteral("BJD00000002"), QStringLiteral("方案"), {}},
                                 {QStringLiteral("BJD00000003"), QStringLiteral("方案二"), {}}});
    testsupport::session().workspace().taskBarList().setSelectedRow(-1);
    ui().clear();
    type({{"T5", "G2"}, {"T99", "1"}, {"T60", "2"}});
    EXPECT_EQ(biz::AddOrSubmitDocument(testsupport::session().documents(), 0), biz::PressOutcome::Refused);
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(lines(QStringLiteral("T5"), QStringLiteral("Biao4Jia4Dan1_All")), (QStringList(2, QStringLiteral("G1"))));
    EXPECT_EQ(rows().value(runtime::Variant(c("T5"))), QStringLiteral("G2"));
    // The plan chosen: the line goes to it.
    testsupport::session().workspace().taskBarList().setSelectedRow(1);
    EXPECT_EQ(biz::AddOrSubmitDocument(testsupport::session().documents(), 0), biz::PressOutcome::Added);
    EXPECT_EQ(lines(QStringLiteral("T143,T5"), QStringLiteral("Biao4Jia4Dan1_All")).value(2), QStringLiteral("BJD00000003|G2"));
}

