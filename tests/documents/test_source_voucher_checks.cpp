// The checks of the kinds that take their lines from a recorded voucher (购进退补价, 批发退补价,
// 购进退出, 批发退回): one table over the four kinds for the copy, the locks of a tied line and the
// goods change, then the difference pair of the adjustments and the returned quantity of the
// returns. A purchase and a wholesale voucher with posted adjustments and returns stand in the
// business database, as the postings leave them.

#include "dao/adodata.h"
#include "data/databases.h"
#include "documents/edit_line.h"
#include "documents/source_voucher_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fake_property_bar_pane.h"

#include <memory>

using namespace biz;

namespace {

// The four kinds run through the same tests, and this row holds what differs between them.
// Quantities and prices are kept as text because they are compared with the text of the query
// results.
struct Kind {
    const char* name;
    const char* key;
    const char* numberCaption;
    const char* voucher;    // two lines: No_S 1 and 2
    const char* lineless;   // a header without lines
    const char* quantity;   // the copied quantity's caption and field
    const char* quantityField;
    const char* priceField;  // the price the copy raises by the posted adjustments
    // What the copy gives: quantities and prices of lines 1 and 2.
    QStringList quantities;
    QStringList prices;
    // The copy opens either the first or the last line it added. With two lines per voucher, 1 and
    // 2 tell these apart.
    int currentLine;        // No_S of the line the grid and the bar are on afterwards
    // Either a voucher without lines is refused with a message, or its number is accepted and
    // nothing is copied.
    bool linelessRefused;
    // Whether a voucher that is still an open task is kept from being copied. Even then the number
    // itself is accepted, and a message box tells the reason.
    bool suspendedRefused;
};

const Kind kPurchaseAdjust{"购进退补价", "GJTBJD00000001", "购进单据编号", "JHD00000001", "JHD00000009", "购进数量", "T70", "T59",
                           {"5", "0"}, {"11", "2"}, 2, true, false};
const Kind kWholesaleAdjust{"批发退补价", "PFTBJD00000001", "批发单据编号", "PFD00000001", "PFD00000009", "销售数量", "T51", "T61",
                            {"7", "4"}, {"12", "3"}, 2, false, false};
// The same voucher as for the purchase adjustment, but a return takes the price as bought: 10,
// without the posted adjustments.
const Kind kPurchaseReturn{"购进退出", "JHT00000001", "购进单据编号", "JHD00000001", "JHD00000009", "购进数量", "T70", "T59",
                           {"5", "0"}, {"10", "2"}, 1, false, true};
// The open quantities match the wholesale adjustment's, while the price stays at the 10 it was
// sold for.
const Kind kWholesaleReturn{"批发退回", "PFT00000001", "批发单据编号", "PFD00000001", "PFD00000009", "销售数量", "T51", "T61",
                            {"7", "4"}, {"10", "3"}, 2, false, true};
// The array holds copies, so &kKinds[2] and &kPurchaseReturn are different addresses. A test that
// compares addresses must use the object it iterates over, and a change of order here moves the
// index used below.
const Kind kKinds[] = {kPurchaseAdjust, kWholesaleAdjust, kPurchaseReturn, kWholesaleReturn};

QString u(const char* text) { return QString::fromUtf8(text); }

const QStringList kInvoices{u("增值税"), u("非增值税")};
// The codes that the trader row offers in these tests. K99, which is missing here, serves as the
// refused one.
const QStringList kTraders{u("K01"), u("K02")};

class SourceVoucherTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        // A purchase voucher: line 1 (G001, price 10) adjusted by 1.5 and -0.5, line 2 (G002, 4
        // bought) returned in full; a return of another voucher's line 1 must not count.
        data(u("Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000001','增值税','K01','宏达公司')"));
        // This header gets its lines in the one test that copies a second voucher. Until then it
        // carries just the foreign return posted below.
        data(u("Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000002','增值税','K01','宏达公司')"));
        data(u("Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000009','增值税','K01','宏达公司')"));
        // T15, T61 and T100 are filled here because the purchase return copies them as well.
        data(u("Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17,T15,T61,T100) "
               "Values(1,'JHD00000001','G001','螺丝钉','一号库',10,11.7,0.17,5,'个',15,12,'不锈钢')"));
        data(u("Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17,T15,T61,T100) "
               "Values(2,'JHD00000001','G002','螺母','一号库',2,2.26,0.13,4,'只',4,3,'铜')"));
        data(u("Insert Into Gou4Jin4Tui4Bu3Jia4Dan1_All(T102,No_S,T114,T115) Values('JHD00000001',1,1.5,1.755)"));
        data(u("Insert Into Gou4Jin4Tui4Bu3Jia4Dan1_All(T102,No_S,T114,T115) Values('JHD00000001',1,-0.5,-0.585)"));
        data(u("Insert Into Go4Jin4Tui4Chu1_All(T102,No_S,T104) Values('JHD00000001',2,4)"));
        data(u("Insert Into Go4Jin4Tui4Chu1_All(T102,No_S,T104) Values('JHD00000002',1,3)"));
        // A wholesale voucher: sold 10 and 4, 3 of the first returned, the first adjusted by 3 and -1.
        data(u("Insert Into Pi1Fa2Dan1Ju4(T111,T101,T24,T31,T52) Values('PFD00000001','增值税','K01','宏达公司',95)"));
        data(u("Insert Into Pi1Fa2Dan1Ju4(T111,T101,T24,T31,T52) Values('PFD00000009','增值税','K01','宏达公司',100)"));
        data(u("Insert Into Pi1Fa2Dan1Ju4_All(No_S,T111,T5,T10,T22,T61,T60,T19,T51,T17) "
               "Values(1,'PFD00000001','G001','螺丝钉','一号库',10,11.7,0.17,10,'个')"));
        data(u("Insert Into Pi1Fa2Dan1Ju4_All(No_S,T111,T5,T10,T22,T61,T60,T19,T51,T17) "
               "Values(2,'PFD00000001','G002','螺母','一号库',3,3.39,0.13,4,'只')"));
        data(u("Insert Into Pi1Fa14Tui4Bu3Jia4Dan1_All(T111,No_S,T114,T115) Values('PFD00000001',1,3,3.51)"));
        data(u("Insert Into Pi1Fa14Tui4Bu3Jia4Dan1_All(T111,No_S,T114,T115) Values('PFD00000001',1,-1,-1.17)"));
        data(u("Insert Into Pi1Fa1Tui4Hui2_All(T111,No_S,T207) Values('PFD00000001',1,3)"));
    }
    // The edited line belongs to the session and not to the fixture's members, so releasing the
    // fakes does not drop it; it is forgotten separately, before the base class ends the test.
    void TearDown() override {
        pane.reset();
        grid.reset();
        testsupport::session().documents().editedLine().forget();
        FieldCheckTest::TearDown();
    }

    // A task of the kind, its working table shown in the line grid.
    void start(const Kind& k) {
        // Without this reset the assignment would build the new view while the old one still
        // exists, and two line grids would stand at the same time.
        grid.reset();
        grid = std::make_unique<testsupport::FakeLineGridView>();
        startTask(u(k.name), u(k.key));
        // The working table bears the task's key as its name, so it can be read only after
        // startTask.
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), QStringLiteral("Select * From ") + u(k.key));
        // A shown bar, into which the edit mode loads the line.
        pane = std::make_unique<testsupport::FakePropertyBarPane>();
        // Whatever the start has loaded is dropped here, so that loaded() later speaks of the copy
        // alone. Messages and beeps are cleared for the same reason.
        testsupport::session().documents().editedLine().forget();
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
    }

    // The three vouchers are what the number row offers. Any other text counts as unlisted and
    // takes the path of the free-standing line.
    checktest::Outcome number(const Kind& k, const QString& text) {
        return commitOffering(u(k.numberCaption), text, {u(k.voucher), u(k.lineless), u("JHD00000002")});
    }

    QList<QStringList> copied(const Kind& k) {
        return queryRows(dataDb(), QStringLiteral("Select No_S,%1,%2 From %3 Order By No_S1")
                                       .arg(u(k.quantityField), u(k.priceField), u(k.key)));
    }
    int copiedCount(const Kind& k) { return count(dataDb(), QStringLiteral("Select * From ") + u(k.key)); }
    // No_S of the line grid's current line.
    QString currentLine() { return testsupport::session().workspace().lineGridState().data().Recordset()->Value(QStringLiteral("No_S")).displayText(); }
    // Option 1 is the editing of a loaded line. It is off while the bar is set to 新建, the entry of
    // a new line.
    bool editMode() { return testsupport::session().workspace().propertyBar().optionChecked(1); }
    // The working table made anew with a validation rule on the copied quantity (none: no rule).
    void refuseQuantity(const Kind& k, const QString& rule) {
        dao::DatabasePtr db = testsupport::session().data().businessDatabase();
        const dao::TableDef old = db->TableDefs().Item(u(k.key));
        dao::TableDef def(u(k.key));
        // The field is taken by value, so the rule is set on the copy that goes into the new
        // definition, and the old one stays as it was read.
        for (dao::FieldDef f : old.Fields()) {
            if (f.Name == u(k.quantityField)) {
                f.ValidationRule = rule;
                f.ValidationText = rule.isEmpty() ? QString() : u("数量不合要求");
            }
            def.AppendField(f);
        }
        // The old table has to go first because the new one bears the same name. Its rows go with
        // it, so this is called while there is nothing copied that a test still needs.
        db->TableDefs().Delete(u(k.key));
        db->TableDefs().Append(def);
        // The grid was reading the table that has just been deleted and must be opened on the new
        // one.
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), QStringLiteral("Select * From ") + u(k.key));
    }

    // Whether a line of the grid was loaded into the bar (the line the edit writes back to).
    static bool loaded() { return testsupport::session().documents().editedLine().current() != nullptr; }

    // Null until start() runs. A test that needs a grid or a bar calls start() first.
    std::unique_ptr<testsupport::FakeLineGridView> grid;
    std::unique_ptr<testsupport::FakePropertyBarPane> pane;
};

}  // namespace

// The copied quantity is the voucher's less the returns posted for that line. The price is raised
// by the posted adjustments for the two adjustment kinds alone.
TEST_F(SourceVoucherTest, ACopyTakesEachLineWithWhatIsStillOpenOnIt) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        const checktest::Outcome out = number(k, u(k.voucher));
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(message(), QString());
        EXPECT_EQ(get(u(k.numberCaption)), u(k.voucher));
        const QList<QStringList> lines = copied(k);
        // An ASSERT, because the loop below indexes both lines.
        ASSERT_EQ(lines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i][0], QString::number(i + 1));
            EXPECT_EQ(lines[i][1], k.quantities[i]) << "quantity of line " << i + 1;
            EXPECT_EQ(lines[i][2], k.prices[i]) << "price of line " << i + 1;
        }
        // The bar edits the kind's line, once.
        EXPECT_TRUE(editMode());
        // The purchase return opens its first line, the other three kinds the second.
        EXPECT_EQ(currentLine(), QString::number(k.currentLine));
        EXPECT_TRUE(loaded());
        EXPECT_TRUE(grid->calls.contains(u("reread")));

        // The same voucher again: refused, nothing more copied.
        const checktest::Outcome again = number(k, u(k.voucher));
        EXPECT_EQ(again.reject, -1);
        EXPECT_EQ(message(), u("此单据已经录入！"));
        // start() cleared the beeps, so this one beep belongs to the repeated number and the first
        // copy was silent.
        EXPECT_EQ(ui().beeps(), 1);
        EXPECT_EQ(copiedCount(k), 2);
        // The refusal leaves the number in its row, so the lines already copied stay tied to their
        // voucher.
        EXPECT_EQ(get(u(k.numberCaption)), u(k.voucher));
    }
}

TEST_F(SourceVoucherTest, CopiedColumnsComeFromTheLineAndTheHeader) {
    start(kPurchaseAdjust);
    number(kPurchaseAdjust, u("JHD00000001"));
    // 12.87 is the adjusted taxed price. The invoice kind T101 stands in the voucher's header, the
    // goods columns in its line.
    EXPECT_EQ(queryRows(dataDb(), u("Select T102,T5,T10,T22,T58,T19,T17,T101 From GJTBJD00000001 Where No_S = 1")),
              (QList<QStringList>{{u("JHD00000001"), u("G001"), u("螺丝钉"), u("一号库"), u("12.87"), u("0.17"), u("个"), u("增值税")}}));
    start(kWholesaleAdjust);
    number(kWholesaleAdjust, u("PFD00000001"));
    // 14.04 is the adjusted taxed price; the 95 of T52 comes from the header.
    EXPECT_EQ(queryRows(dataDb(), u("Select T111,T60,T52,T101 From PFTBJD00000001 Where No_S = 1")),
              (QList<QStringList>{{u("PFD00000001"), u("14.04"), u("95"), u("增值税")}}));
    start(kPurchaseReturn);
    number(kPurchaseReturn, u("JHD00000001"));
    // T15, T61 and T100 come from the voucher's line, the trader's code and name from its header.
    EXPECT_EQ(queryRows(dataDb(), u("Select T15,T61,T100,T24,T31 From JHT00000001 Where No_S = 1")),
              (QList<QStringList>{{u("15"), u("12"), u("不锈钢"), u("K01"), u("宏达公司")}}));
    start(kWholesaleReturn);
    number(kWholesaleReturn, u("PFD00000001"));
    // The taxed price stays at 11.7, as a return ignores the 3.51 and -1.17 posted as adjustments.
    EXPECT_EQ(queryRows(dataDb(), u("Select T60,T24,T31,T52 From PFT00000001 Where No_S = 1")),
              (QList<QStringList>{{u("11.7"), u("K01"), u("宏达公司"), u("95")}}));
}

TEST_F(SourceVoucherTest, ANumberWithAQuoteIsCopiedLikeAnyOther) {
    // A doubled quote inside an SQL text stands for one quote, so the stored number is PFD'01 and
    // the trader is O'Neil 贸易.
    data(u("Insert Into Pi1Fa2Dan1Ju4(T111,T101,T24,T31,T52) Values('PFD''01','增值税','K02','O''Neil 贸易',90)"));
    data(u("Insert Into Pi1Fa2Dan1Ju4_All(No_S,T111,T5,T10,T22,T61,T60,T19,T51,T17) "
           "Values(1,'PFD''01','G002','螺母','老李''s 库',3,3.39,0.13,6,'只')"));
    data(u("Insert Into Pi1Fa1Tui4Hui2_All(T111,No_S,T207) Values('PFD''01',1,2)"));
    start(kWholesaleReturn);
    EXPECT_EQ(commitOffering(u("批发单据编号"), u("PFD'01"), {u("PFD00000001"), u("PFD'01")}).reject, 0);
    // The quantity 6 - 2 = 4 shows that the sum of the returns was found under the quoted number
    // too, and that quotes in copied values arrive undoubled.
    EXPECT_EQ(queryRows(dataDb(), u("Select T111,T51,T22,T31 From PFT00000001")),
              (QList<QStringList>{{u("PFD'01"), u("4"), u("老李's 库"), u("O'Neil 贸易")}}));
    EXPECT_TRUE(editMode());
    // Tied by that number: its locks hold.
    EXPECT_EQ(commitOffering(u("税率"), u("0.2"), {}, 0).reject, 0);
    // The preset of 0 lets the edit end with 0; the lock shows itself through its message.
    EXPECT_EQ(message(), u("此批发单已发生动作，不能够修改。"));
}

// A refused code must change neither the code nor the name, so the pair in the bar keeps belonging
// together. An accepted code brings its own name.
TEST_F(SourceVoucherTest, ARefusedTraderLeavesTheBarAsItWas) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        fillBar({{"交易商编号", "K01"}, {"交易商名称", "宏达公司"}});
        EXPECT_EQ(commitOffering(u("交易商编号"), u("K99"), kTraders).reject, -1);
        EXPECT_EQ(message(), u("错误！交易商编号名称非法，请重新录入。"));
        EXPECT_EQ(at("交易商编号"), u("K01"));
        EXPECT_EQ(at("交易商名称"), u("宏达公司"));
        EXPECT_EQ(commitOffering(u("交易商编号"), u("K02"), kTraders).reject, 0);
        EXPECT_EQ(at("交易商名称"), u("O'Neil 贸易"));
    }
}

TEST_F(SourceVoucherTest, ASecondVoucherAddsItsLinesAndTheReturnOpensItsFirstLine) {
    data(u("Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17) "
           "Values(1,'JHD00000002','G002','螺母','一号库',2,2.26,0.13,5,'只')"));
    data(u("Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17) "
           "Values(2,'JHD00000002','G001','螺丝钉','一号库',10,11.7,0.17,1,'个')"));
    start(kPurchaseReturn);
    number(kPurchaseReturn, u("JHD00000001"));
    // The first copy left a line loaded. Forgetting it makes the last check prove that the second
    // copy loaded one itself.
    testsupport::session().documents().editedLine().forget();
    EXPECT_EQ(number(kPurchaseReturn, u("JHD00000002")).reject, 0);
    // No_S begins again at 1 for each voucher, so the order of copying is read from No_S1.
    EXPECT_EQ(queryRows(dataDb(), u("Select T102,No_S,T70 From JHT00000001 Order By No_S1")),
              (QList<QStringList>{{u("JHD00000001"), u("1"), u("5")},
                                  {u("JHD00000001"), u("2"), u("0")},
                                  {u("JHD00000002"), u("1"), u("2")},
                                  {u("JHD00000002"), u("2"), u("1")}}));
    // Line number 1 now occurs twice in the grid. Voucher number and line number together show
    // that the line of the new voucher was found.
    EXPECT_EQ(testsupport::session().workspace().lineGridState().data().Recordset()->Value(u("T102")).displayText(), u("JHD00000002"));
    EXPECT_EQ(currentLine(), u("1"));
    EXPECT_TRUE(loaded());

    // A grid that does not show the number: the first line.
    start(kPurchaseReturn);
    // Without the column T102 the voucher's lines cannot be looked up in the grid, but the copy
    // must still load a line and switch to editing.
    testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), u("Select No_S,T70 From JHT00000001"));
    EXPECT_EQ(number(kPurchaseReturn, u("JHD00000002")).reject, 0);
    EXPECT_EQ(copiedCount(kPurchaseReturn), 2);
    EXPECT_TRUE(editMode());
    EXPECT_TRUE(loaded());
}

// A number outside the offered list is accepted as it is typed: nothing is copied, no line is
// loaded and the bar does not enter edit mode.
TEST_F(SourceVoucherTest, AnUnlistedNumberBeginsAFreeStandingLine) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        fillBar({{"商品编号", "G001"}, {"购进数量", "9"}, {"税率", "0.13"}});
        const checktest::Outcome out = number(k, u("无此单据"));
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(get(u(k.numberCaption)), u("无此单据"));
        EXPECT_EQ(copiedCount(k), 0);
        EXPECT_FALSE(editMode());
        EXPECT_FALSE(loaded());
        EXPECT_EQ(at("商品编号"), u("G001"));  // the new-line action did not run
        // The purchase return alone also empties its two quantity rows and sets the rate, so the
        // 0.13 filled in above turns into .17, written without a leading zero.
        if (&k == &kKinds[2]) {
            EXPECT_EQ(at("购进数量"), QString());
            EXPECT_EQ(at("退出数量"), QString());
            EXPECT_EQ(at("税率"), u(".17"));
        }
    }
}

TEST_F(SourceVoucherTest, SuspendedAndLinelessVouchers) {
    // A voucher that is still open as a task is known by its row in WorkStatus, whose KeyS is the
    // voucher number.
    sys(u("Insert Into WorkStatus(TagS,KeyS,TextS) Values('购进制单','JHD00000001','JHD00000001   购进制单')"));
    sys(u("Insert Into WorkStatus(TagS,KeyS,TextS) Values('批发制单','PFD00000001','PFD00000001   批发制单')"));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        // A voucher still open as a task: the returns show the box and copy nothing, the number stays.
        const checktest::Outcome suspended = number(k, u(k.voucher));
        EXPECT_EQ(suspended.reject, 0);
        // The adjustments ignore the open task and copy both lines.
        EXPECT_EQ(copiedCount(k), k.suspendedRefused ? 0 : 2);
        if (k.suspendedRefused) {
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, u(k.voucher) + u(" 这个单据正处于挂起状态，不能查询。"));
            EXPECT_EQ(get(u(k.numberCaption)), u(k.voucher));
        }

        // Starting again clears the messages of the first half. The voucher without lines has no
        // WorkStatus row, so what follows is due to the missing lines alone.
        start(k);
        const checktest::Outcome lineless = number(k, u(k.lineless));
        EXPECT_EQ(lineless.reject, k.linelessRefused ? -1 : 0);
        EXPECT_EQ(message(), k.linelessRefused ? u("此单据不含单据明细！") : QString());
        EXPECT_EQ(ui().beeps(), k.linelessRefused ? 1 : 0);
        // A refused number is taken out of its row; an accepted one stays, although no line came
        // with it.
        EXPECT_EQ(get(u(k.numberCaption)), k.linelessRefused ? QString() : u(k.lineless));
        EXPECT_EQ(copiedCount(k), 0);
        EXPECT_FALSE(editMode());
    }
}

TEST_F(SourceVoucherTest, ACopyThatFailsLeavesNothingAndCanBeRepeated) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // The copy is all or nothing: a failure on a later line must also undo the lines inserted
        // before it.
        start(k);
        // The working table refuses the second line's quantity: its insert fails.
        refuseQuantity(k, QStringLiteral("<> ") + k.quantities[1]);
        const checktest::Outcome out = number(k, u(k.voucher));
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(get(u(k.numberCaption)), QString());
        EXPECT_EQ(message(), u("数量不合要求"));
        EXPECT_EQ(copiedCount(k), 0);
        EXPECT_FALSE(editMode());
        EXPECT_FALSE(loaded());

        refuseQuantity(k, QString());
        // The same number is accepted now. Had the failed attempt left a line behind, it would be
        // refused as already recorded.
        EXPECT_EQ(number(k, u(k.voucher)).reject, 0);
        EXPECT_EQ(copiedCount(k), 2);
        EXPECT_TRUE(editMode());
    }
}

namespace {

// One row of a kind's locks: a value that a free line takes, the message a tied line gets, and
// whether the tied line is refused outright (-1 even after a preset of 0) or by the preset.
struct Lock {
    const Kind* kind;
    const char* caption;  // a caption, or a field code ("T52")
    const char* value;
    // A row with items is committed as a list choice, so the value has to be among them.
    QStringList items;    // the list editor's items; empty: a text row
    const char* message;
    bool explicitRefusal;
};


// Each value passes the row's own test on a free line, so a refusal on the tied line can come from
// the lock alone. The kinds word their locks differently, even from row to row, and the texts are
// compared literally.
const Lock kLocks[] = {
    {&kPurchaseAdjust, "购进数量", "3", {}, "此商品已经发生动作，不能修改数量。", true},
    {&kPurchaseAdjust, "税率", "0.13", {}, "错误，商品已发生动作不能修改税率。", false},
    {&kPurchaseAdjust, "税票", "非增值税", kInvoices, "错误，商品已发生动作不能修改税票。", false},
    {&kPurchaseAdjust, "进价", "10", {}, "错误，商品已发生动作不能修改进价。", false},
    {&kPurchaseAdjust, "含税进价", "11.7", {}, "错误，商品已发生动作不能修改含税进价。", false},
    {&kWholesaleAdjust, "税票", "非增值税", kInvoices, "错误，商品已发生动作不能修改税票。", false},
    {&kWholesaleAdjust, "销售数量", "3", {}, "错误，商品已发生动作不能修改销售数量。", false},
    {&kWholesaleAdjust, "T52", "90", {}, "错误，商品已发生动作不能修改扣率。", false},
    {&kWholesaleAdjust, "税率", "0.13", {}, "错误，商品已发生动作不能修改税率。", false},
    {&kWholesaleAdjust, "计量单位", "个", {u("个")}, "此商品已经发生动作，不能修改计量单位。", true},
    {&kWholesaleAdjust, "货位", "一号库", {u("一号库")}, "此商品已经发生动作，不能修改货位。", true},
    {&kWholesaleAdjust, "售价", "10", {}, "错误，商品已发生动作不能修改进价。", false},
    {&kWholesaleAdjust, "含税售价", "11.7", {}, "错误，商品已发生动作不能修改含税进价。", false},
    {&kPurchaseReturn, "税率", "0.13", {}, "此商品已经发生动作，不能修改税率。", true},
    {&kPurchaseReturn, "进价", "10", {}, "此商品已经发生动作，不能修改税率。", true},
    {&kPurchaseReturn, "含税进价", "11.7", {}, "此商品已经发生动作，不能修改税率。", true},
    {&kPurchaseReturn, "购进数量", "3", {}, "此商品已经发生动作，不能修改数量。", true},
    {&kPurchaseReturn, "税票", "非增值税", kInvoices, "已发生动做，不能进行修改税票。", true},
    {&kPurchaseReturn, "交易商编号", "K02", kTraders, "此购进单已发生动作，不能够修改。", true},
    {&kWholesaleReturn, "税率", "0.13", {}, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "售价", "10", {}, "此‘批发单‘已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "含税售价", "11.7", {}, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "交易商编号", "K02", kTraders, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "交易商名称", "宏达公司", {u("宏达公司")}, "此‘批发单‘已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "计量单位", "个", {}, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "税票", "非增值税", kInvoices, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "T52", "90", {}, "此批发单已发生动作，不能够修改。", false},
    {&kWholesaleReturn, "销售数量", "3", {}, "此批发单已发生动作，不能够修改。", false},
};

}  // namespace

// The same value is committed twice: under a number that is no voucher, and under one that is. The
// voucher number is put straight into the bar and no line is copied, so the lock has to go by that
// number.
TEST_F(SourceVoucherTest, ATiedLineIsLockedWhereAFreeLineIsChecked) {
    for (const Lock& l : kLocks) {
        const Kind& k = *l.kind;
        // A field code is told from a caption by its first letter. Chinese text begins with a
        // UTF-8 byte outside ASCII, so it cannot pass for a T. The code is resolved here and not
        // in the table, since FieldCaption needs the running session.
        const QString caption = QString::fromLatin1(l.caption).startsWith(QLatin1Char('T')) ? FieldCaption(testsupport::session().data(), u(l.caption)) : u(l.caption);
        SCOPED_TRACE(std::string(k.name) + " " + caption.toStdString());
        start(k);
        // The price and tax rows are checked against each other, so the bar needs a price and a
        // rate: 10 at 0.17 gives 11.7.
        fillBar({{"进价", "10"}, {"售价", "10"}, {"税率", "0.17"}});

        // Free: the row's own test accepts the value.
        put(u(k.numberCaption), u("无此单据"));
        const checktest::Outcome free = commitOffering(caption, u(l.value), l.items);
        EXPECT_EQ(free.reject, 0) << message().toStdString();
        EXPECT_NE(message(), u(l.message));

        // Tied: the lock, with a beep; a preset of 0 shows whether it refuses itself.
        put(u(k.numberCaption), u(k.voucher));
        // The free run left its value in this row, so the row is emptied to make the tied run
        // start from nothing.
        put(caption, QString());
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
        const checktest::Outcome tied = commitOffering(caption, u(l.value), l.items, 0);
        EXPECT_EQ(message(), u(l.message));
        EXPECT_EQ(ui().beeps(), 1);
        // A lock that refuses by itself turns the preset 0 into -1. The others just show message
        // and beep and leave the preset as it is.
        EXPECT_EQ(tied.reject, l.explicitRefusal ? -1 : 0);
        // The preset of a text or list edit refuses too.
        EXPECT_EQ(commitOffering(caption, u(l.value), l.items).reject, -1);
    }
}

// A copied line belongs to its voucher only as long as it keeps its goods. Another goods code
// empties the voucher number, and with it the locks; the same code keeps the number.
TEST_F(SourceVoucherTest, AnotherGoodsItemUntiesTheLine) {
    struct Case {
        const Kind* kind;
        bool unchangedRefills;     // the same code again still refills (and empties the differences)
        bool barCleared;           // untying empties the whole bar and selects 新建
        bool differencesEmptied;
        bool addEnabled;
    };
    // The returns start over with an empty bar in the mode 新建, while the adjustments go on editing
    // the line. Among the adjustments, just the purchase one empties the differences and just the
    // wholesale one enables the button again.
    const Case cases[] = {
        {&kPurchaseAdjust, true, false, true, false},
        {&kWholesaleAdjust, false, false, false, true},
        {&kPurchaseReturn, false, true, false, false},
        {&kWholesaleReturn, false, true, false, false},
    };
    const QStringList goods{u("G001"), u("G002")};
    for (const Case& c : cases) {
        const Kind& k = *c.kind;
        SCOPED_TRACE(k.name);
        start(k);
        number(k, u(k.voucher));
        // The invoice kind is set to differ from the voucher's 增值税, so a refill from the voucher
        // becomes visible.
        fillBar({{"商品编号", "G001"}, {"商品名称", "螺丝钉"}, {"退补差价", "1"}, {"含税退补差价", "1.17"}, {"税票", "非增值税"}});
        // The button is disabled beforehand, so that finding it enabled at the end can be traced
        // to the goods change.
        testsupport::session().workspace().propertyBar().setButtonEnabled(0, false);

        // The goods the row already holds.
        commitOffering(u("商品编号"), u("G001"), goods);
        EXPECT_EQ(at("税票"), c.unchangedRefills ? u("增值税") : u("非增值税"));
        EXPECT_EQ(get(u(k.numberCaption)), u(k.voucher));

        // The differences are filled once more, because the refill for an unchanged code may have
        // emptied them.
        fillBar({{"退补差价", "1"}, {"含税退补差价", "1.17"}});
        const checktest::Outcome out = commitOffering(u("商品编号"), u("G002"), goods);
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(get(u(k.numberCaption)), QString());
        // The new name is the goods' own, 老王's 螺母, and not the 螺母 written in the voucher's second
        // line.
        EXPECT_EQ(at("商品名称"), c.barCleared ? QString() : u("老王's 螺母"));
        EXPECT_EQ(editMode(), !c.barCleared);
        // rowOf is negative when the bar has no such row, and the check is passed over then.
        if (rowOf(u("退补差价")) >= 0) { EXPECT_EQ(at("退补差价"), c.differencesEmptied ? QString() : u("1")); }
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonEnabled(0), c.addEnabled);
        EXPECT_EQ(ui().beeps(), 0);
    }
}

// Each of the two differences is derived from the other through the rate, and a difference that
// would push the price below zero is refused. Here 2 * 1.17 = 2.34, and back again 2.34 / 1.17 =
// 2.
TEST_F(SourceVoucherTest, TheDifferencePairFollowsTheRateAndKeepsThePriceAboveZero) {
    struct Case {
        const Kind* kind;
        const char* price;
        const char* priceWithTax;
        bool beepWithoutTax;
        const char* refusal;
    };
    const Case cases[] = {
        {&kPurchaseAdjust, "进价", "含税进价", false, "退回的金额不能大于您支付的金额。"},
        {&kWholesaleAdjust, "售价", "含税售价", true, "收入的金额不能大于您支付的金额。"},
    };
    for (const Case& c : cases) {
        const Kind& k = *c.kind;
        SCOPED_TRACE(k.name);
        start(k);
        put(u(c.price), u("10"));
        put(u(c.priceWithTax), u("11.7"));
        put(u("税率"), u("0.17"));

        EXPECT_EQ(commitOffering(u("退补差价"), u("2")).reject, 0);
        EXPECT_EQ(at("含税退补差价"), u("2.34"));
        EXPECT_EQ(commitOffering(u("含税退补差价"), u("2.34")).reject, 0);
        EXPECT_EQ(at("退补差价"), u("2"));

        // The limit itself is allowed: 10 - 10 leaves a price of 0, and the taxed difference
        // becomes -10 * 1.17 = -11.7. One cent more is refused.
        EXPECT_EQ(commitOffering(u("退补差价"), u("-10")).reject, 0);
        EXPECT_EQ(at("含税退补差价"), u("-11.7"));
        ui().clear();
        EXPECT_EQ(commitOffering(u("退补差价"), u("-10.01")).reject, -1);
        EXPECT_EQ(message(), u(c.refusal));
        // The untaxed row beeps for the wholesale kind alone, the taxed row for both.
        EXPECT_EQ(ui().beeps(), c.beepWithoutTax ? 1 : 0);
        // The refused entry does not reach the row, so the pair still fits together.
        EXPECT_EQ(at("退补差价"), u("-10"));
        ui().clear();
        EXPECT_EQ(commitOffering(u("含税退补差价"), u("-11.71")).reject, -1);
        EXPECT_EQ(ui().beeps(), 1);
    }
}

TEST_F(SourceVoucherTest, TheReturnedQuantityIsAboveZeroAndWithinTheOpenQuantity) {
    struct Case {
        const Kind* kind;
        const char* caption;
        bool rewritten;  // the row shows the quantity's reading
    };
    const Case cases[] = {{&kPurchaseReturn, "退出数量", false}, {&kWholesaleReturn, "退回数量", true}};
    for (const Case& c : cases) {
        const Kind& k = *c.kind;
        // The wholesale caption is asked from the session by its code T207. The comparison by
        // address holds here because the table points to the named constants and not into kKinds.
        const QString caption = &k == &kWholesaleReturn ? FieldCaption(testsupport::session().data(), u("T207")) : u(c.caption);
        SCOPED_TRACE(k.name);
        start(k);
        number(k, u(k.voucher));
        // The limit is the quantity shown in the bar. The copy opened a line with 5 (purchase) or
        // 4 (wholesale); 7 gives both kinds the same limit.
        put(u(k.quantity), u("7"));
        struct Entry {
            const char* typed;
            qint16 reject;
            const char* message;
            int beeps;
        };
        // 7 equals the open quantity and passes, 7.5 exceeds it. The text is read up to its first
        // character that is no number: abc gives 0 and is refused like 0, while 3abc gives 3.
        const Entry entries[] = {
            {"7", 0, "", 0},
            {"7.5", -1, "退出数量不能大于购进数量。", 1},
            {"0", -1, "错误！退出数量不能为负值或零，请重新录入。", 0},
            {"abc", -1, "错误！退出数量不能为负值或零，请重新录入。", 0},
            {"3abc", 0, "", 0},
        };
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.typed);
            ui().clear();
            testsupport::session().workspace().propertyBar().setMessage(QString());
            put(caption, QString());
            EXPECT_EQ(commitOffering(caption, u(e.typed)).reject, e.reject);
            EXPECT_EQ(message(), u(e.message));
            EXPECT_EQ(ui().beeps(), e.beeps);
        }
        // This reads what the last entry, 3abc, left behind, so that entry has to stay last. The
        // wholesale return writes back the number it read, the purchase return keeps the typed
        // text.
        EXPECT_EQ(get(caption), c.rewritten ? u("3") : u("3abc"));
    }
}
