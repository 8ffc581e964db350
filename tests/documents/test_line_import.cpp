// The import of quotation and sales-order lines into the working table of the document being
// entered: the mapping's figures for each pair of source and target kind, the refusals, the
// selectors' events, and the copy as one transaction.

#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/line_import.h"
#include "platform/scripted_services.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/property_rows.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace biz;

namespace {

// The literals hold Chinese text as UTF-8 bytes. Reading them as Latin-1 would turn each byte into
// a character of its own and no comparison would match.
QString u(const char* text) { return QString::fromUtf8(text); }
// Serves both as the key of the current task and as the name of the working table. It is spliced
// unquoted into the Select statements below, so it has to stay a plain identifier.
const QString kKey = QStringLiteral("WORK0001");

// Holds the three selectors in memory in place of the real controls. Setting a text here raises no
// event, so a test that wants the effect of a choice has to call Combo3_Change itself. In these
// tests index 0 carries a quotation number and index 2 a contract number.
class FakeSelectors : public ImportPanel {
public:
    QString text[3];
    QStringList items[3];
    QString selectorText(int i) const override { return text[i]; }
    void setSelectorText(int i, const QString& t) override { text[i] = t; }
    void setSelectorItems(int i, const QStringList& list) override { items[i] = list; }
};

class LineImportTest : public DatabaseTest {
protected:
    FakeSelectors panel;

    void SetUp() override {
        DatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function. Without this
        // check the inserts would run against databases that were not set up.
        if (HasFatalFailure()) return;
        UpgradeDatabases(testsupport::session().data());
        data(u("Insert Into Biao4Jia4Dan1 (T143) Values('BJ1')"));
        // The doubled quote is SQL escaping; the stored number is B'J2. It shows that numbers with
        // a quote are both listed and found.
        data(u("Insert Into Biao4Jia4Dan1 (T143) Values('B''J2')"));
        data(u("Insert Into Biao4Jia4Dan1_All (T143,T5,T10,T99,T17,T15,T59,T58,T61,T60,T19,T16,T96) "
               "Values('BJ1','G1','可乐',2,'瓶',12,8,9.36,10,11.7,0.17,'BJ-BAR','冷藏')"));
        data(u("Insert Into Biao4Jia4Dan1_All (T143,T5,T10,T99,T17,T15,T59,T58,T61,T60,T19) "
               "Values('B''J2','G1','可乐',1,'瓶',12,8,Null,10,11.7,0.17)"));
        // HT-1 has one line with known goods, XS2 has no contract number, and HT-3 has a first
        // line with known goods and a second whose item GONE has no goods record. The selector
        // list and the all-or-nothing refusal depend on these three.
        data(u("Insert Into XiaoShouDingDan (T301,T196) Values('XS1','HT-1')"));
        data(u("Insert Into XiaoShouDingDan (T301,T196) Values('XS2',Null)"));
        data(u("Insert Into XiaoShouDingDan (T301,T196) Values('XS3','HT-3')"));
        data(u("Insert Into XiaoShouDingDan_All (T301,T5,T10,T99,T17,T53,T19,T73) "
               "Values('XS1','G1','可乐',3,'瓶',10,0.17,35.1)"));
        data(u("Insert Into XiaoShouDingDan_All (T301,T5,T10,T99,T17,T53,T19,T73) "
               "Values('XS3','G1','可乐',1,'瓶',10,0.17,11.7)"));
        data(u("Insert Into XiaoShouDingDan_All (T301,T5,T10,T99,T17,T53,T19,T73) "
               "Values('XS3','GONE','旧货',1,'个',5,0.17,5.85)"));
        data(u("Insert Into Shang1Pin3 (T5,T10,T16,T97,T100) Values('G1','可乐','6901','330ml','100')"));
        // Only the key changes here and the kind is carried over. document() later does the
        // reverse, so the two calls together give the task its kind and its key.
        testsupport::session().workspace().setCurrentTask({testsupport::session().workspace().currentTask().kind, kKey});
    }
    void TearDown() override {
        testsupport::session().workspace().clearCurrentTask();
        DatabaseTest::TearDown();
    }
    // A document of the kind with its working table and the storage place in the bar.
    void document(TaskKindId kind, const QString& place = u("一号库")) {
        // The key set in SetUp is kept, because the working table is created and queried under
        // that name.
        testsupport::session().workspace().setCurrentTask({kind, testsupport::session().workspace().currentTaskKey()});
        const StarterKind* starter = findStarterKind(kind);
        // An ASSERT inside a helper ends only the helper. The calling test runs on, and its own
        // checks then fail as well.
        ASSERT_NE(starter, nullptr);
        CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), kKey, starter->lineFields);
        // The bar is matched by caption, so the row name comes from the field dictionary and is
        // not written out. An empty place gives the row without a value, which one of the refusals
        // needs.
        testsupport::setBarLines({{FieldCaption(testsupport::session().data(), QStringLiteral("T22")), place}});
    }
    // The field list goes into the statement as it is, so several fields separated by commas come
    // back as one string list for each line, in the order asked for.
    QList<QStringList> lines(const QString& fields) {
        return queryRows(dataDb(), QStringLiteral("Select %1 From %2").arg(fields, kKey));
    }
    // The row must exist, since at() does not check for a missing one in a usable way. Text that
    // is no number, such as "<Null>", would read as 0, so Null results are compared as text
    // through lines().
    double number(const QString& field, int row = 0) {
        return lines(field).at(row).first().toDouble();
    }
};

TEST_F(LineImportTest, QuotationIntoWholesale) {
    document(TaskKindId::WholesaleDocument);
    ASSERT_TRUE(ImportDocumentLines(testsupport::session().workspace(), ImportSource::Quotation, u("BJ1")));
    // The barcode BJ-BAR comes from the quotation line although the goods record has 6901. T22 is
    // in no quotation field; it is the storage place typed into the bar.
    EXPECT_EQ(lines(u("T5,T10,T51,T61,T60,T17,T16,T22")),
              (QList<QStringList>{{u("G1"), u("可乐"), u("2"), u("10"), u("11.7"), u("瓶"), u("BJ-BAR"), u("一号库")}}));
    // Quantity 2 at 10 gives 20, the tax is 20 x 0.17 = 3.4, and 2 at the taxed price of 11.7
    // gives 23.4. The last two are compared with a tolerance because 0.17 has no exact binary
    // form.
    EXPECT_DOUBLE_EQ(number(u("T71")), 20);
    EXPECT_NEAR(number(u("T72")), 3.4, 1e-9);
    EXPECT_NEAR(number(u("T73")), 23.4, 1e-9);
}

TEST_F(LineImportTest, SalesOrderIntoWholesaleAndRetail) {
    document(TaskKindId::WholesaleDocument);
    // A sales order is looked up by its contract number in T196, not by its own number XS1.
    ASSERT_TRUE(ImportDocumentLines(testsupport::session().workspace(), ImportSource::SalesOrder, u("HT-1")));
    EXPECT_DOUBLE_EQ(number(u("T61")), 10);
    // The order line stores no taxed price. 11.7 follows from its other figures: 10 x 1.17, which
    // is also 35.1 / 3.
    EXPECT_NEAR(number(u("T60")), 11.7, 1e-9);
    EXPECT_DOUBLE_EQ(number(u("T71")), 30);
    EXPECT_NEAR(number(u("T72")), 5.1, 1e-9);
    EXPECT_NEAR(number(u("T73")), 35.1, 1e-9);
    EXPECT_EQ(lines(u("T16")).at(0).first(), u("6901"));  // the goods record's barcode

    // Starting a second document under the same key replaces the working table, so the comparison
    // below expects the retail line alone and not the wholesale line from above.
    document(TaskKindId::CounterRetail);
    ASSERT_TRUE(ImportDocumentLines(testsupport::session().workspace(), ImportSource::SalesOrder, u("HT-1")));
    // T52 matches the 100 of the goods record, while T15 and T14 are the order's price of 10 and 3
    // x 10 = 30, without tax.
    EXPECT_EQ(lines(u("T51,T52,T15,T14,T16,T22")),
              (QList<QStringList>{{u("3"), u("100"), u("10"), u("30"), u("6901"), u("一号库")}}));
}

TEST_F(LineImportTest, QuotationIntoPurchaseTakesTheGoodsRecord) {
    document(TaskKindId::PurchaseDocument);
    ASSERT_TRUE(ImportDocumentLines(testsupport::session().workspace(), ImportSource::Quotation, u("BJ1")));
    // Here the goods record's barcode 6901 wins over the quotation's BJ-BAR, the opposite of the
    // wholesale case. The remark 冷藏 still comes from the quotation line, and T317 is a single
    // blank, not an empty text.
    EXPECT_EQ(lines(u("T317,T97,T100,T16,T70,T96")),
              (QList<QStringList>{{u(" "), u("330ml"), u("100"), u("6901"), u("2"), u("冷藏")}}));
    // Purchases are reckoned with the quotation's 8 and 9.36 in place of 10 and 11.7: 2 x 8 = 16,
    // 16 x 0.17 = 2.72, 2 x 9.36 = 18.72, and 2 x 12 = 24 for T74.
    EXPECT_DOUBLE_EQ(number(u("T71")), 16);
    EXPECT_NEAR(number(u("T72")), 2.72, 1e-9);
    EXPECT_NEAR(number(u("T73")), 18.72, 1e-9);
    EXPECT_DOUBLE_EQ(number(u("T74")), 24);

    // A Null operand leaves its product empty; a quoted number is found as typed.
    ASSERT_TRUE(ImportDocumentLines(testsupport::session().workspace(), ImportSource::Quotation, u("B'J2")));
    // Row 1 is the line of the second import; its T58 was inserted as Null, so the product with
    // the quantity 1 stays Null and does not become 0.
    EXPECT_EQ(lines(u("T73")).at(1).first(), u("<Null>"));
    EXPECT_EQ(lines(u("T5")).size(), 2);
}

TEST_F(LineImportTest, RefusalsAppendNothing) {
    struct Refusal {
        TaskKindId kind;
        ImportSource source;
        const char* number;
        const char* place;
        QString message;
    };
    // Each row fails on one condition while the rest of its input would pass: the pair of kind and
    // source, the missing place, an unknown number, a missing goods record. The number containing
    // quotes must be compared as one literal text; it finds no order and appears unchanged in the
    // message.
    const QList<Refusal> cases = {
        {TaskKindId::PurchaseDocument, ImportSource::SalesOrder, "HT-1", "一号库", u("此处不能引入表！")},
        {TaskKindId::ProductIntake, ImportSource::Quotation, "BJ1", "一号库", u("此处不能引入表！")},
        {TaskKindId::CounterRetail, ImportSource::Quotation, "BJ1", "", u("请您先填入货位值！")},
        {TaskKindId::CounterRetail, ImportSource::Quotation, "BJ9", "一号库", u("没有报价单“BJ9”，未引入。")},
        {TaskKindId::CounterRetail, ImportSource::SalesOrder, "x' Or '1'='1", "一号库",
         u("没有合同号为“x' Or '1'='1”的销售订单，未引入。")},
        // The second line's goods item is gone: not even the first line is appended.
        {TaskKindId::WholesaleDocument, ImportSource::SalesOrder, "HT-3", "一号库", u("商品“GONE”不在商品资料中，未引入。")},
    };
    for (const Refusal& c : cases) {
        // Every case gets its own new working table, so the count of 0 at the end speaks for this
        // case only.
        document(c.kind, u(c.place));
        // The counter runs on through the loop, which is why the beep is checked as a difference.
        const int beeps = ui().beeps();
        EXPECT_FALSE(ImportDocumentLines(testsupport::session().workspace(), c.source, u(c.number))) << c.number;
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), c.message) << c.number;
        EXPECT_EQ(ui().beeps(), beeps + 1) << c.number;
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + kKey), 0) << c.number;
    }
}

TEST_F(LineImportTest, SelectorsListEmptyAndImport) {
    document(TaskKindId::CounterRetail);
    // A leftover choice in another selector, there to show that moving the focus to selector 2
    // empties it.
    panel.text[0] = u("BJ1");
    Combo3_GotFocus(testsupport::session().data(), panel, 2);
    EXPECT_EQ(panel.items[2], (QStringList{u("HT-1"), u("HT-3")}));  // the Null contract is left out
    EXPECT_EQ(panel.text[0], QString());
    Combo3_GotFocus(testsupport::session().data(), panel, 0);
    EXPECT_EQ(panel.items[0], (QStringList{u("BJ1"), u("B'J2")}));
    // Selector 1 has nothing to offer for counter retail, so its list comes back empty.
    Combo3_GotFocus(testsupport::session().data(), panel, 1);
    EXPECT_TRUE(panel.items[1].isEmpty());

    panel.text[2] = u("HT-1");
    panel.text[0] = u("BJ1");
    // A choice in one selector empties the others and keeps its own text. That leaves one source
    // for the button to import from.
    Combo3_Change(panel, 0);
    EXPECT_EQ(panel.text[2], QString());
    EXPECT_EQ(panel.text[0], u("BJ1"));

    Command3_Click(testsupport::session().workspace(), panel);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + kKey), 1);
    for (const QString& t : panel.text) EXPECT_EQ(t, QString());
    // Nothing chosen: nothing happens, no message.
    testsupport::session().workspace().propertyBar().setMessage(u("x"));
    // The message "x" is a marker: had the click written anything, even an empty text, it would be
    // gone.
    Command3_Click(testsupport::session().workspace(), panel);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("x"));
    // A refusal empties the selectors too.
    panel.text[2] = u("nope");
    Command3_Click(testsupport::session().workspace(), panel);
    for (const QString& t : panel.text) EXPECT_EQ(t, QString());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + kKey), 1);
}

// Another station holds the business database while the lines are written: the busy message,
// and after OK the copy runs again from its start, so every line is there once.
class ReleasingServices : public platform::ScriptedServices {
public:
    // A second connection that holds the lock. While it is null, a busy prompt is passed on
    // without any release.
    sqlite3* holder = nullptr;
    int busy = 0;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        // The lock is released only once the busy prompt has really appeared, which proves that
        // the import ran into it. The prompt then goes to the scripted answer, and the retry finds
        // the database free.
        if (prompt == u("数据库被占用，稍候请按确定重新尝试。") && holder) {
            ++busy;
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return ScriptedServices::msgBox(prompt, buttons, title);
    }
};

TEST_F(LineImportTest, ABusyDatabaseLeavesNoHalfCopy) {
    document(TaskKindId::WholesaleDocument);
    ReleasingServices services;
    // A short timeout brings the busy error up quickly; with the usual 2000 the test would wait
    // that long first.
    testsupport::session().dao().setBusyTimeout(50);
    ASSERT_EQ(sqlite3_open(testsupport::session().data().dataFilePath().toUtf8().constData(), &services.holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or
    // write.
    ASSERT_EQ(sqlite3_exec(services.holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    testsupport::session().platform().setServices(&services);
    // The result is kept and judged only after the services and the timeout are put back. The
    // services object lives on this stack frame, so the platform must not keep its address past
    // the end of the test.
    const bool imported = ImportDocumentLines(testsupport::session().workspace(), ImportSource::Quotation, u("BJ1"));
    testsupport::session().platform().setServices(&ui());
    sqlite3_close(services.holder);
    testsupport::session().dao().setBusyTimeout(2000);
    EXPECT_TRUE(imported);
    EXPECT_GE(services.busy, 1);
    // One line, not two: what the interrupted attempt had written was not kept when the copy
    // started over.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + kKey), 1);
}

}  // namespace
