// The account-book check on the layout of its property rows, with the two entry rules it calls:
// entry numbers per book, the account before an amount and on its own side, one side of an entry
// with its running balance (new entries in Currency from the book's last balance, an edited entry
// from the line grid's current one), the other side restored after a refusal, and the transfer
// target.

#include "data/databases.h"
#include "documents/account_book_checks.h"
#include "documents/ledger_entry_rules.h"
#include "tests/documents/field_check_fixture.h"
#include "workspace/line_grid_state.h"
#include "tests/support/fresh_session.h"

using namespace biz;

namespace {

const QString kBookFields = QStringLiteral("T148,T145,T156,T155,T150,T146,T147,T149,T96,T191");

class AccountBookCheckTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Insert Into Zhang4Ben3(Index,Name,T86) Values('101','现金','借方')"));
        data(QStringLiteral("Insert Into Zhang4Ben3(Index,Name,T86) Values('201','应付账款','贷方')"));
        data(QStringLiteral("Insert Into Zhang4Ben3(Index,Name,T86) Values('301','未定科目',' ')"));
        data(QStringLiteral("Insert Into Zhang4Ben3(Index,Name,T86) Values('4''01','O''Neil 科目','借方')"));
        data(QStringLiteral("Insert Into Zhang4Bu2(T148,T154) Values('现金日记账',1000)"));
        data(QStringLiteral("Insert Into Zhang4Bu2(T148,T154) Values('银行帐',0)"));
        data(QStringLiteral("Insert Into Zhang4Bu2(T148,T154) Values('老王''s 帐',40)"));
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156,T146,T147,T149) Values('现金日记账',1,'7',30,0,1030)"));
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156,T146,T147,T149) Values('现金日记账',2,'8',0,10,1020)"));
        // The last entry by order, not by the order of writing.
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156,T146,T147,T149) Values('银行帐',3,'B3',0,50,250.5)"));
        data(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156,T146,T147,T149) Values('银行帐',1,'B1',300,0,300)"));
        startBook(QStringLiteral("现金日记账"));
    }
    void startBook(const QString& book) {
        const QStringList fields = kBookFields.split(QLatin1Char(','));
        startLayout(kindName(TaskKindId::AccountBooks), taskKind(TaskKindId::AccountBooks).fixedKey, fields, fields);
        put(caption("T148"), book);
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
    }
    static QString caption(const char* code) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }
    QString value(const char* code) { return get(caption(code)); }
    void set(const char* code, const QString& text) { put(caption(code), text); }
    void account(const char* number, const char* name) {
        set("T155", QString::fromUtf8(number));
        set("T150", QString::fromUtf8(name));
    }
    checktest::Outcome commitListed(const char* code, const QString& text, const QStringList& items) {
        const int row = rowOf(caption(code));
        goTo(row);
        const QString old = rows().valueAt(row);
        editor.items = items;
        editor.editor = text;
        rows().setValueAt(row, text);
        const checktest::Outcome out = checked(-1, old);
        if (out.reject == -1) rows().setValueAt(row, out.oldValue);
        return out;
    }
};

}  // namespace

TEST_F(AccountBookCheckTest, EntryNumbersAreUniqueWithinTheirBookAsText) {
    struct Case {
        const char* book;
        const char* number;
        qint16 reject;
    };
    const Case cases[] = {
        {"现金日记账", "7", -1},
        {"现金日记账", "07", 0},  // another text, another number
        {"现金日记账", "9", 0},
        {"银行帐", "7", 0},       // the number of another book
        {"老王's 帐", "7'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + c.number);
        startBook(QString::fromUtf8(c.book));
        set("T156", QStringLiteral("1"));
        const auto out = commitCode("T156", QString::fromUtf8(c.number));
        EXPECT_EQ(out.reject, c.reject);
        EXPECT_EQ(value("T156"), c.reject ? QStringLiteral("1") : QString::fromUtf8(c.number));
        EXPECT_EQ(message(), c.reject ? QStringLiteral("改凭证号数已经存在。") : QString());
        EXPECT_EQ(ui().beeps(), c.reject ? 1 : 0);
    }
}

TEST_F(AccountBookCheckTest, AnAmountNeedsTheAccountAndItsSide) {
    struct Case {
        const char* number;
        const char* name;
        const char* side;  // the row typed into
        const char* message;
        int beeps;
    };
    const Case cases[] = {
        {"", "现金", "T146", "请您先填写科目明细。", 1},
        {"101", " ", "T146", "请您先填写科目明细。", 1},
        {"201", "应付账款", "T146", "科目：应付账款只允许填写贷方或者您没有定义借贷方向。", 1},
        {"101", "现金", "T147", "科目：现金只允许填写借方或者您没有定义借贷方向。", 1},
        {"301", "未定科目", "T146", "科目：未定科目只允许填写贷方或者您没有定义借贷方向。", 1},
        {"301", "未定科目", "T147", "科目：未定科目只允许填写借方或者您没有定义借贷方向。", 1},
        // An account the chart lacks: the message line is left as it was.
        {"999", "无此科目", "T146", "旧消息", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.side);
        startBook(QStringLiteral("现金日记账"));
        account(c.number, c.name);
        set("T146", QStringLiteral("5"));
        set("T147", QStringLiteral("0"));
        testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("旧消息"));
        const auto out = commitCode(c.side, QStringLiteral("20"));
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), c.beeps);
        EXPECT_EQ(value("T146"), QStringLiteral("5"));
        EXPECT_EQ(value("T147"), QStringLiteral("0"));
        EXPECT_EQ(value("T149"), QString());
    }
}

TEST_F(AccountBookCheckTest, ANewEntrysBalanceFollowsTheBooksLastOneInCurrency) {
    struct Case {
        const char* book;
        const char* number;  // account
        const char* side;
        const char* typed;
        qint16 reject;
        const char* debit;
        const char* credit;
        const char* balance;
        const char* message;
    };
    const Case cases[] = {
        {"现金日记账", "101", "T146", "100", 0, "100", "0", "1120", ""},
        {"现金日记账", "101", "T146", "-5", 0, "-5", "0", "1015", ""},  // no sign test
        {"现金日记账", "101", "T146", "1,000", 0, "1000", "0", "2020", ""},  // read as typed
        {"银行帐", "201", "T147", "100", 0, "0", "100", "150.5", ""},
        {"银行帐", "4'01", "T146", "0.00004", 0, "4E-05", "0", "250.5", ""},
        {"银行帐", "4'01", "T146", "0.00006", 0, "6E-05", "0", "250.5001", ""},
        // The first entry of a book starts from its opening balance.
        {"老王's 帐", "101", "T146", "2.5", 0, "2.5", "0", "42.5", ""},
        // Nothing on either side: refused, and the credit typed before is kept.
        {"现金日记账", "101", "T146", "0", -1, "", "7", "", "借方与贷方 不能同时为0"},
        {"现金日记账", "101", "T146", "abc", -1, "", "7", "", "借方与贷方 不能同时为0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + c.side + " " + c.typed);
        startBook(QString::fromUtf8(c.book));
        account(c.number, "科目");
        set("T147", QStringLiteral("7"));
        const auto out = commitCode(c.side, QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject);
        EXPECT_EQ(value("T146"), QString::fromUtf8(c.debit));
        EXPECT_EQ(value("T147"), QString::fromUtf8(c.credit));
        EXPECT_EQ(value("T149"), QString::fromUtf8(c.balance));
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), c.reject ? 1 : 0);
    }
    // An amount beyond a Double's range is refused and the row gets back what it held; the
    // credit typed before stays, and the check does not end in an error.
    startBook(QStringLiteral("现金日记账"));
    account("101", "科目");
    set("T146", QStringLiteral("12"));
    set("T147", QStringLiteral("7"));
    EXPECT_EQ(commitCode("T146", QStringLiteral("1e309")).reject, -1);
    EXPECT_EQ(value("T146"), QStringLiteral("12"));
    EXPECT_EQ(value("T147"), QStringLiteral("7"));
    EXPECT_TRUE(checkErrors().isEmpty()) << checkErrors().join(QLatin1Char('|')).toStdString();
    // Nothing is written into the book.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Bu2_All")), 4);
}

TEST_F(AccountBookCheckTest, TheEntryRuleRefusesTwoSidesAndEditsFromTheGridsEntry) {
    // Both sides on the bar, as only a caller other than the check leaves them.
    set("T146", QStringLiteral("5"));
    set("T147", QStringLiteral("3"));
    EXPECT_FALSE(CheckLedgerEntry(testsupport::session().data(), testsupport::session().workspace().propertyBar(), testsupport::session().workspace().lineGridState()));
    EXPECT_EQ(message(), QStringLiteral("借方与贷方 不能同时填写"));
    EXPECT_EQ(ui().beeps(), 1);

    // Editing the first entry (debit 30, balance 1030): its own balance moves by the difference,
    // the later entry's stays until the book is recomputed.
    testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                           QStringLiteral("Select * From Zhang4Bu2_All Where T148 = '现金日记账' Order By T144"));
    testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
    account("101", "现金");
    set("T147", QStringLiteral("0"));
    EXPECT_EQ(commitCode("T146", QStringLiteral("50")).reject, 0);
    EXPECT_EQ(value("T149"), QStringLiteral("1050"));
    testsupport::session().workspace().lineGridState().data().Recordset()->MoveLast();
    // The second entry turned into a credit of 25 instead of 10.
    account("201", "应付账款");
    EXPECT_EQ(commitCode("T147", QStringLiteral("25")).reject, 0);
    EXPECT_EQ(value("T146"), QStringLiteral("0"));
    EXPECT_EQ(value("T149"), QStringLiteral("1005"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T149 From Zhang4Bu2_All Where T148 = '现金日记账' Order By T144")),
              (QList<QStringList>{{"1030"}, {"1020"}}));
}

TEST_F(AccountBookCheckTest, RemarkAndTransferTarget) {
    EXPECT_EQ(commitCode("T96", QStringLiteral("随便写")).reject, 0);
    EXPECT_EQ(commitCode("T96", QString()).reject, 0);

    const QStringList books{QStringLiteral("现金日记账"), QStringLiteral("银行帐")};
    auto out = commitListed("T191", QStringLiteral("银行帐"), books);
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(value("T191"), QStringLiteral("银行帐"));
    EXPECT_EQ(ui().beeps(), 0);
    out = commitListed("T191", QStringLiteral("现金日记账"), books);
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！不能转帐到自己，请选择其他帐簿。"));
    EXPECT_EQ(value("T191"), QStringLiteral("银行帐"));
    out = commitListed("T191", QStringLiteral("无此帐"), books);
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("帐簿名称非法，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 2);
}
