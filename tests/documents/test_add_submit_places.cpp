// "加入" and "提交" of the documents kept at one storage place (损益单, 盘点, 拆装), the settlement
// search, the account-book entries with their counter-entries and the service records, on the
// property bar's rows, real tables and the line grid's data source, without windows.

#include "dao/testing/statement_faults.h"
#include "tests/documents/add_submit_fixture.h"
#include "tests/documents/closing_fixture.h"
#include "tests/documents/property_bar_neighbours_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/workspace/task_list_fixture.h"

#include <QLocale>

namespace {

QString quoted(const QString& text) { return dao::SqlQuote(text); }

// A document of one kind: its lines typed and added, lines written straight into the working
// table (as a grid edit would, past the checks), then "提交" from 编辑 through the bar.
struct PlaceCase {
    const char* kind;
    const char* key;
    std::vector<Line> lines;
    const char* direct;          // columns and values of a line written past the bar
    const char* columns;         // read back
    QStringList afterSubmit;     // the lines Submit keeps
    const char* placeAfterAdd;   // the 货位 row after an Add
    const char* goodsListAfterAdd;
    const char* header;          // the rows after Submit, in order
    int cursor;
    const char* totalCode;       // nullptr: no total
    const char* total;
};

}  // namespace

TEST_F(AddSubmitTest, PlaceDocumentsKeepOnlyTheirMovingLinesAndSubmitFromEditKeepsTotalAndDate) {
    const PlaceCase cases[] = {
        {"损益单", "SYD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T159", "3"}, {"T160", "0"}, {"T161", "-30"}},
          {{"T22", "一号库"}, {"T5", "G2"}, {"T159", "0"}, {"T160", "5"}, {"T161", "50"}},
          {{"T22", "一号库"}, {"T5", "G3"}, {"T159", "0"}, {"T160", "0"}, {"T161", "0"}}},
         "T5,T161) Values('G4', 7", "T5,T161", {"G1|-30", "G2|50"}, "一号库", "Huo4Wei4_ID7", "T49,T163,T21,T37,T96", 2, "T163", "20"},
        {"损益单", "SYD00000002",
         {{{"T22", "二号库"}, {"T5", "G1"}, {"T159", "1"}, {"T160", "0"}, {"T161", "-12.5"}},
          {{"T22", "二号库"}, {"T5", "G2"}, {"T159", "0"}, {"T160", "1"}, {"T161", "2"}}},
         "T5,T159,T160) Values('G4', 0, Null", "T5,T161", {"G1|-12.5", "G2|2"}, "二号库", "Shang1Pin3", "T49,T163,T21,T37,T96", 2, "T163",
         "-10.5"},
        // A difference counted at a cost of 0 stays: its stock is still set to the count.
        {"盘点", "PDD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T169", "2"}, {"T170", "40"}},
          {{"T22", "一号库"}, {"T5", "G2"}, {"T169", "-1"}, {"T170", "-15"}},
          {{"T22", "一号库"}, {"T5", "G3"}, {"T169", "0"}, {"T170", "0"}},
          {{"T22", "一号库"}, {"T5", "G5"}, {"T54", "0"}, {"T169", "3"}, {"T170", "0"}}},
         "T5,T170) Values('G4', 9", "T5,T169,T170", {"G1|2|40", "G2|-1|-15", "G5|3|0"}, "一号库", "Huo4Wei4_ID7",
         "T49,T75,T21,T37,T96", 2, "T75", "25"},
        {"拆装", "JGD00000001",
         {{{"T22", "一号库"}, {"T5", "G1"}, {"T71", "5"}, {"T99", "2"}},
          {{"T22", "一号库"}, {"T5", "G2"}, {"T71", "0"}, {"T99", "2"}},
          {{"T22", "一号库"}, {"T5", "G3"}, {"T71", "5"}, {"T99", "0"}}},
         "T5,T71) Values('G4', 3", "T5,T71,T99", {"G1|5|2"}, "", "Shang1Pin3", "T22,T5,T10,T183,T184,T185,T49,T21,T37,T96", 0, nullptr,
         nullptr},
    };
    for (const PlaceCase& k : cases) {
        SCOPED_TRACE(k.key);
        const QString kind = QString::fromUtf8(k.kind), key = QString::fromLatin1(k.key);
        testsupport::FakeLineGridView grid;
        startTask(kind, key);
        biz::PropertyBarPane bar(testsupport::session().documents());
        for (const Line& line : k.lines) {
            type(line);
            bar.Command1_Click(0);
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
            EXPECT_EQ(rows().value(runtime::Variant(c("T22"))), QString::fromUtf8(k.placeAfterAdd));
            EXPECT_EQ(rows().currentRow(), 0);
            EXPECT_EQ(listSource(QStringLiteral("商品编号")), QString::fromUtf8(k.goodsListAfterAdd));
        }
        EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), long(k.lines.size()));
        data(QStringLiteral("Insert Into [%1](%2)").arg(key, QString::fromUtf8(k.direct)));

        testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
        bar.Command1_Click(1);
        EXPECT_EQ(lines(QString::fromLatin1(k.columns)), k.afterSubmit);
        EXPECT_EQ(captions(), captionsOf(k.header));
        EXPECT_EQ(rows().currentRow(), k.cursor);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + key);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonCaption(1), QStringLiteral("确定"));
        // 新建 selected at the end without emptying what the Submit wrote.
        EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(0));
        EXPECT_FALSE(testsupport::session().workspace().propertyBar().optionEnabled(1));
        EXPECT_EQ(rows().value(runtime::Variant(c("T49"))), today());
        EXPECT_EQ(rows().value(runtime::Variant(c("T37"))), QStringLiteral("测试员"));
        if (k.totalCode) { EXPECT_EQ(rows().value(runtime::Variant(c(k.totalCode))), QString::fromUtf8(k.total)); }
        // The goods and staff lists are the whole tables again where the kind resets them.
        if (kind != QStringLiteral("损益单")) { EXPECT_EQ(listSource(QStringLiteral("商品编号")), QStringLiteral("Shang1Pin3")); }
        testsupport::session().workspace().propertyBar().reset();
    }
}

// ---------------------------------------------------------------- settlement

TEST_F(AddSubmitTest, TheSettlementSearchRunsOnlyOnItsQueryButton) {
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000001"));
    biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
    biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), codeList("T157,T122,T47,T21,T37,T31,T24,T5,T10"), 9, 9);
    biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), temp(), testsupport::session().workspace().currentTaskKey());
    testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("查询"));
    testsupport::session().workspace().propertyBar().setButtonCaption(1, QStringLiteral("退出"));

    // Empty search rows: no completeness message, the list is shown, through the task list's
    // routines as a restored settlement task shows it; nothing goes to the bar's neighbours.
    RecordingPropertyBarNeighbours neighbours;
    QStringList routines;
    testsupport::RecordingTaskListRoutines taskList{routines};
    press(0);
    press(0);
    EXPECT_EQ(routines, QStringList(2, QStringLiteral("settlement list")));
    EXPECT_EQ(ui().beeps(), 0);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    // The settlement stage's button, and button 1, do nothing here.
    testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("结算"));
    press(0);
    press(1);
    testsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("查询 "));
    press(0);
    EXPECT_EQ(routines.size(), 2);
    EXPECT_TRUE(neighbours.calls.isEmpty());
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_FALSE(dataDb().TableDefs().Exists(QStringLiteral("JSD00000001")));
}

// ---------------------------------------------------------------- account books

namespace {

class AccountBookTest : public AddSubmitTest {
protected:
    void SetUp() override {
        AddSubmitTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Insert Into Zhang4Bu2(T148, T154) Values('现金', 100)"));
        data(QStringLiteral("Insert Into Zhang4Bu2(T148, T154) Values('银行', 1000)"));
        data(QStringLiteral("Insert Into Zhang4Bu2(T148, T154) Values('O''Brien', 0)"));
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T144, T148, T146, T147, T149, T156) Values(1, '银行', 200, 0, 1200, '1')"));
        data(QStringLiteral("Insert Into Zhang4Ben3([Index], Name) Values('101', '现金')"));
        const QString key = QStringLiteral("Zhang2Bu4Zhi1Liao4Wei2Hu4");
        setTask(QStringLiteral("帐簿维护"), key);
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), codeList("T148,T145,T156,T155,T150,T146,T147,T149,T96,T191"), 10, 10);
        testsupport::session().workspace().propertyBar().setTabCaption(0, QStringLiteral("单据明细"));
        testsupport::session().workspace().propertyBar().setTabCaption(1, QStringLiteral("结转"));
        testsupport::session().workspace().propertyBar().setTabCaption(2, QStringLiteral("单据属性"));
    }

    // The bar on a tab with an entry typed: book, number, account, debit, credit, balance, target.
    void typeEntry(int tab, const QString& book, const char* number, const char* account, const char* debit, const char* credit,
                   const char* balance, const QString& target = QStringLiteral("银行")) {
        testsupport::session().workspace().propertyBar().followCurrentTab(tab);
        biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), temp(), testsupport::session().workspace().currentTaskKey());
        type({{"T145", "2004-3-1"}, {"T156", number}, {"T155", account}, {"T150", "科目"}, {"T146", debit}, {"T147", credit},
              {"T149", balance}, {"T96", "备注"}});
        rows().setValue(runtime::Variant(c("T148")), runtime::Variant(book));
        rows().setValue(runtime::Variant(c("T191")), runtime::Variant(target));
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                                    QStringLiteral("Select * From Zhang4Bu2_All Where T148 = %1 Order By T144").arg(quoted(book)));
    }
    QStringList entries() {
        return lines(QStringLiteral("T148,T144,T156,T155,T150,T146,T147,T149,T96"), QStringLiteral("Zhang4Bu2_All"));
    }

};

}  // namespace

TEST_F(AccountBookTest, AnEntryGoesToItsBookAtOnceAndATransferAlsoIntoTheTargetWithItsBalance) {
    const QStringList before = entries();
    testsupport::session().workspace().taskBarList().setItems({{QStringLiteral("现金ID"), QStringLiteral("现金"), {}}});

    // The first entry of an empty book is its first; the next its second. The target row, shown
    // only on the transfer tab, never reaches an entry.
    typeEntry(0, QStringLiteral("现金"), "1", "101", "50", "0", "150");
    press(0);
    typeEntry(0, QStringLiteral("现金"), "2", "101", "0", "27", "123");
    press(0);
    const QStringList firstTwo{QStringLiteral("现金|1|1|101|科目|50|0|150|备注"), QStringLiteral("现金|2|2|101|科目|0|27|123|备注")};
    EXPECT_EQ(entries(), before + firstTwo);
    // Ready for the next entry of the selected book: the entry number, the date of today.
    EXPECT_EQ(rows().currentRow(), 2);
    EXPECT_EQ(rows().value(runtime::Variant(c("T148"))), QStringLiteral("现金"));
    EXPECT_EQ(rows().value(runtime::Variant(c("T156"))), QStringLiteral("3"));
    EXPECT_EQ(rows().value(runtime::Variant(c("T145"))), today());
    EXPECT_EQ(rows().value(runtime::Variant(c("T146"))), QString());
    EXPECT_EQ(testsupport::session().workspace().lineGridState().data().currentRow(), 1);

    // Transfers: the counter-entry with the sides swapped, the source book's account when one
    // bears its name, and the target's running balance (its last entry's, or its opening one).
    const struct {
        QString book, target;
        const char* number;
        const char* debit;
        const char* credit;
        const char* balance;
        QStringList written;
    } transfers[] = {
        {QStringLiteral("现金"), QStringLiteral("银行"), "3", "0", "27", "96",
         {QStringLiteral("现金|3|3|101|科目|0|27|96|备注"),
          QStringLiteral("银行|2|现金 帐簿凭证第 3 号|101|现金|27|0|1227|备注")}},
        {QStringLiteral("银行"), QStringLiteral("现金"), "2", "4.59", "0", "1231.59",
         {QStringLiteral("银行|3|2|101|科目|4.59|0|1231.59|备注"),
          QStringLiteral("现金|4|银行 帐簿凭证第 2 号|结转|由 银行 帐簿转入|0|4.59|91.41|备注")}},
        {QStringLiteral("银行"), QStringLiteral("O'Brien"), "3", "0", "1", "1230.59",
         {QStringLiteral("银行|4|3|101|科目|0|1|1230.59|备注"),
          QStringLiteral("O'Brien|1|银行 帐簿凭证第 3 号|结转|由 银行 帐簿转入|1|0|1|备注")}},
    };
    QStringList expected = entries();
    for (const auto& t : transfers) {
        SCOPED_TRACE(t.number);
        typeEntry(1, t.book, t.number, "101", t.debit, t.credit, t.balance, t.target);
        press(0);
        EXPECT_FALSE(ui().ended());
        expected += t.written;
        EXPECT_EQ(entries(), expected);
    }
    // Button 1 writes nothing.
    typeEntry(1, QStringLiteral("现金"), "9", "101", "1", "0", "1");
    press(1);
    EXPECT_EQ(entries(), expected);
}

TEST_F(AccountBookTest, AFailureBetweenAnEntryAndItsCounterEntryLeavesNeither) {
    const QStringList before = entries();
    bool written = false;
    int failures = 0;
    for (int n = 1; n < 200 && !written; ++n) {
        SCOPED_TRACE(n);
        typeEntry(1, QStringLiteral("现金"), "1", "101", "0", "27", "73", QStringLiteral("银行"));
        ui().clear();
        dao::testing::atStatement(testsupport::session().dao(), n, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
        bool ended = false;
        try {
            press(0);
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        const QStringList after = entries();
        if (after.size() == before.size() + 2) {
            written = true;
            break;
        }
        ++failures;
        EXPECT_TRUE(ended);
        EXPECT_EQ(after, before);
        EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error.")});
    }
    EXPECT_TRUE(written);
    EXPECT_GT(failures, 0);
}

// ---------------------------------------------------------------- service records

TEST_F(AddSubmitTest, RecordsAreAddedOneAfterAnotherAndSavedAtOnce) {
    // A day-first locale: the attendance date stays month first.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 3, 1), QTime(8, 5, 9)); });
    const struct {
        const char* kind;
        const char* key;
        Line line;
        const char* columns;
        const char* stored;
        std::map<std::string, QString> next;  // the bar after the Add, by code; the rest empty
        const char* cursorCode;
    } cases[] = {
        {"考勤单", "KQD00000001", {{"T211", "03-01-2004"}, {"T212", "08:05:09"}, {"T210", "下班"}, {"T20", "0001"}},
         "T210,T20", "下班|0001",
         {{"T210", "下班"}, {"T211", "03-01-2004"}, {"T212", "08:05:09"}}, "T20"},
        {"投诉单", "TSD00000001", {{"T49", "2004-3-1"}, {"T211", "2004-3-1"}, {"T217", "TS1"}, {"T220", ""}}, "T217,T220", "TS1|\r",
         {{"T49", QString()}, {"T221", "测试员"}, {"T211", QString()}}, "T217"},
        {"咨询单", "ZXD00000001", {{"T49", "2004-3-1"}, {"T239", "ZX1"}, {"T240", "问"}}, "T239,T240", "ZX1|问", {{"T49", QString()}, {"T221", "测试员"}},
         "T221"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        const QString kind = QString::fromUtf8(k.kind), key = QString::fromLatin1(k.key);
        startTask(kind, key);

        // "保存" without records: the completeness check only, nothing saved.
        ui().clear();
        press(1);
        // Only the close that posts shows the busy pointer.
        EXPECT_EQ(ui().pointerHistory().count(platform::Pointer::ArrowBusy), 0);  // not posted
        EXPECT_EQ(ui().beeps(), 1);

        for (int i = 1; i <= 2; ++i) {
            type(k.line);
            press(0);
            EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), i);
            EXPECT_EQ(testsupport::session().workspace().lineGridState().data().currentRow(), i - 1);
        }
        EXPECT_EQ(lines(QString::fromUtf8(k.columns)), QStringList(2, QString::fromUtf8(k.stored)));
        if (kind == QStringLiteral("考勤单")) {
            // "03-01-2004" is the first of March.
            auto rs = dataDb().OpenRecordset(QStringLiteral("Select T211, T212 From [%1]").arg(key));
            EXPECT_EQ(rs->Value(QStringLiteral("T211")).toDouble(), runtime::DateSerial(2004, 3, 1).toDouble());
            EXPECT_EQ(rs->Value(QStringLiteral("T212")).toDouble(), runtime::TimeSerial(8, 5, 9).toDouble());
        }
        for (int r = 0; r < rows().rowCount(); ++r) {
            const std::string code = biz::FieldCode(testsupport::session().data(), rows().captionAt(r)).toStdString();
            const auto it = k.next.find(code);
            const QString want = it == k.next.end() ? QString() : it->second.isNull() ? today() : it->second;
            EXPECT_EQ(rows().valueAt(r), want) << code;
        }
        EXPECT_EQ(rows().captionAt(rows().currentRow()), c(k.cursorCode));

        // "保存" with records: posted at once, without the message about the next record's
        // empty rows.
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
        press(1);
        EXPECT_EQ(ui().pointerHistory().count(platform::Pointer::ArrowBusy), 1);  // posted
        EXPECT_EQ(ui().beeps(), 0);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
        testsupport::session().workspace().propertyBar().reset();
    }
    QLocale::setDefault(locale);
}
