// The account book's opening data: the checks of a new book and of a change, the side limited to
// the two captions or none, and a new opening balance rewriting every balance of the book.

#include "accounts/book_properties.h"
#include "tests/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;

class BookPropertiesTest : public accountstest::AccountsTest {
protected:
    // A form that passes the checks as long as the name does, so each case below spoils just one
    // thing. The handler has blanks around it to show that they are trimmed on saving.
    BookForm filled(const QString& name) {
        BookForm f = newBookForm();
        f.name = name;
        f.handler = " 王五 ";
        f.leaderNote = "同意";
        f.bookNote = "备";
        return f;
    }
};

TEST_F(BookPropertiesTest, ChecksRefuseWithTheirMessagesAndWriteNothing) {
    // This row makes the name taken for the second case, and is the one row that may exist at the
    // end.
    insert("Zhang4Bu2", {{"T148", "现有"}});
    struct Case {
        const char* name;
        BookForm form;
        QString mode;
        QString message;
    };
    BookForm noHandler = filled("新");
    noHandler.handler = " ";
    BookForm noLeader = filled("新");
    noLeader.leaderNote = "";
    BookForm noNote = filled("现有");
    noNote.bookNote = " ";
    BookForm badSide = filled("新");
    // The side must be one of the two captions from the field dictionary, or blank.
    badSide.side = "左边";
    const QList<Case> cases = {
        {"blank name", filled("  "), kNewBookMode, "在加入新帐簿时发生以下错误：帐簿名称不可为空值。"},
        {"name taken", filled("现有"), kNewBookMode, "在加入新帐簿时发生以下错误：帐簿名称已经存在。"},
        {"no handler", noHandler, kNewBookMode, "在加入新帐簿时发生以下错误：没有填入经办人。"},
        {"no leader's note", noLeader, kChangeBookMode, "在加入新帐簿时发生以下错误：没有填入领导批注。"},
        {"no note on a change", noNote, kChangeBookMode, "在修改帐簿资料时发生以下错误：没有填入备书。"},
        {"a side of neither caption", badSide, kNewBookMode, "借贷方向只能是“" + debit + "”、“" + credit + "”或者空白。"},
    };
    for (const Case& c : cases) {
        // Messages pile up in the shared test interface; without clearing, the count of one would
        // hold for the first case only.
        ui().clear();
        EXPECT_EQ(saveBook(testsupport::session().data(), dataDb(), c.form, c.mode), BookSaved::Refused) << c.name;
        // Asserted, not expected, because first() on an empty list is undefined.
        ASSERT_EQ(ui().messages().size(), 1) << c.name;
        EXPECT_EQ(ui().messages().first().text, c.message) << c.name;
        EXPECT_EQ(ui().messages().first().title, c.mode) << c.name;
    }
    // Still the one row from the start: none of the refusals wrote a book.
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2"), 1);
}

TEST_F(BookPropertiesTest, ANewBookAndANewOpeningBalance) {
    // The blanks around the name are trimmed too: the row is stored, and later loaded, as "银行".
    BookForm f = filled(" 银行 ");
    f.side = debit;
    // The leading number is kept and the rest dropped; a text without a number becomes 0.
    f.openingBalance = openingBalanceText("100元");
    EXPECT_EQ(f.openingBalance, "100");
    EXPECT_EQ(openingBalanceText("abc"), "0");
    EXPECT_EQ(saveBook(testsupport::session().data(), dataDb(), f, kNewBookMode), BookSaved::Created);
    EXPECT_EQ(queryRows(dataDb(), "Select T148, T151, T152, T153, T96, T154, T86 From Zhang4Bu2"),
              (QList<QStringList>{{"银行", "王五", " ", "同意", "备", "100", debit}}));
    // Two entries with the same number 1, a debit of 10 and then a credit of 4, so the change also
    // has to settle a tie.
    for (double d : {10.0, 0.0}) insert("Zhang4Bu2_All", {{"T148", "银行"}, {"T144", 1}, {"T146", d}, {"T147", d == 0 ? 4.0 : 0.0}});

    bool found = false;
    // Starting from the loaded form keeps the required fields filled, so only the two values set
    // below differ.
    BookForm change = loadBook(dataDb(), "银行", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(change.openingBalance, "100");
    change.openingBalance = "50";
    change.handlerSecond = " 赵六 ";
    EXPECT_EQ(saveBook(testsupport::session().data(), dataDb(), change, kChangeBookMode), BookSaved::Changed);
    EXPECT_EQ(queryRows(dataDb(), "Select T152, T154 From Zhang4Bu2"), (QList<QStringList>{{"赵六 ", "50"}}));
    // From 50 the debit of 10 gives 60 and the credit of 4 leaves 56; the tied entries become 1
    // and 2 in the order of their rows.
    EXPECT_EQ(entries("银行"), (QList<QStringList>{{"1", "10", "0", "60"}, {"2", "0", "4", "56"}}));
}

}  // namespace
