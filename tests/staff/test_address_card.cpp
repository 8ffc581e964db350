// The staff address card without its window: what opening, typing and the kind pickers read and
// store in the staff row's card columns.

#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "data/app_state.h"
#include "staff/address_card.h"

#include <QSet>

using namespace shelltest;
using namespace biz;

namespace {

// An index is the box's place among controls of the same name; it also goes into the column name,
// so kStreet is stored in Text2(3) followed by the picked kind.
const AddressCardBox kStreet{QStringLiteral("Text2"), 3};
const AddressCardBox kZip{QStringLiteral("Text2"), 0};
const AddressCardBox kEmail{QStringLiteral("Text3"), 4};
const AddressCardBox kMobile{QStringLiteral("Text3"), 3};
const AddressCardBox kSurname{QStringLiteral("Text1"), 0};
const AddressCardBox kResume{QStringLiteral("RichTextBox1"), -1};

// Asks for the table definitions on each call, because the tests add columns between calls.
bool hasColumn(const QString& column) { return dataDb().TableDefs().Item(QStringLiteral("Zhi2Yuan2")).HasField(column); }

// The card columns of the staff table with what the row `number` holds in each.
QStringList cardColumns(const QString& number) {
    QStringList columns;
    // Kept in a named local so that the definition outlives the loop over its fields.
    const dao::TableDef staff = dataDb().TableDefs().Item(QStringLiteral("Zhi2Yuan2"));
    // A parenthesis in the name marks a card column, as in Text2(3)商务. Columns belong to the whole
    // table, so one added for another row would be listed here too.
    for (const dao::FieldDef& f : staff.Fields())
        if (f.Name.contains(QLatin1Char('('))) columns << f.Name + QLatin1Char('=') + staffField(number, f.Name);
    // Sorting makes the result independent of the order in which the columns were added.
    columns.sort();
    return columns;
}

class AddressCardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // login would run on an unfinished fixture.
        if (HasFatalFailure()) return;
        logInAsAdministrator();
        addStaff(QStringLiteral("c1"), QStringLiteral("pw"));
    }
};

}  // namespace

TEST(AddressCardColumns, NamedByBoxIndexAndKind) {
    const struct {
        AddressCardBox box;
        QString tag, column;
    } cases[] = {
        {kSurname, {}, "Text1(0)"},
        {kStreet, "商务", "Text2(3)商务"},
        {kEmail, "电子邮件2", "Text3(4)电子邮件2"},
        {kResume, {}, "RichTextBox1(-1)"},
    };
    // The name is the control, the index in parentheses, then the kind; a box without kinds ends
    // at the parenthesis.
    for (const auto& c : cases) EXPECT_EQ(AddressCardColumn(c.box, c.tag), c.column);
    // 5 names, 15 addresses, 4 phones, 3 e-mails, the web page, 16 details and the résumé.
    const QStringList phones = {"商务", "家庭", "商务传真", "移动电话"};
    // A set, so two boxes that shared a column would bring the total below 45.
    QSet<QString> all;
    for (const AddressCardBox& box : addressCardBoxes()) {
        // Text3 boxes 0 to 3 each have one fixed kind, while box 4 takes its kind from the e-mail
        // picker. The limit also keeps the index inside the four phones.
        const bool phone = box.control == QLatin1String("Text3") && box.index < 4;
        const QStringList kinds = box.control == QLatin1String("Text2") ? addressKinds()
                                  : box == kEmail                        ? emailKinds()
                                  : phone                                ? QStringList{phones[box.index]}
                                                                         : QStringList{QString()};
        for (const QString& kind : kinds) all << AddressCardColumn(box, kind);
    }
    EXPECT_EQ(all.size(), 45);
    EXPECT_TRUE(all.contains(QStringLiteral("Text3(2)商务传真")));
}

TEST_F(AddressCardTest, TypingStoresEachBoxInItsOwnColumn) {
    ASSERT_FALSE(hasColumn(QStringLiteral("Text2(3)商务")));
    AddressCard card(dataDb(), QStringLiteral("c1"));
    // Reading a box whose column does not exist gives an empty text and must not add the column.
    for (const AddressCardBox& box : addressCardBoxes()) EXPECT_EQ(card.text(box), QString());
    EXPECT_EQ(cardColumns(QStringLiteral("c1")), QStringList());

    // The first text typed into a box adds its column, then stores the value in the row.
    EXPECT_TRUE(card.setText(kStreet, QStringLiteral("人民路 1 号")));
    const dao::FieldDef column = dataDb().TableDefs().Item(QStringLiteral("Zhi2Yuan2")).Field(QStringLiteral("Text2(3)商务"));
    EXPECT_EQ(column.Type, dao::dbMemo);
    EXPECT_EQ(staffField(QStringLiteral("c1"), QStringLiteral("Text2(3)商务")), QStringLiteral("人民路 1 号"));
    // Clearing a box stores one blank, not an empty text, and the column stays.
    EXPECT_TRUE(card.setText(kStreet, QString()));
    EXPECT_EQ(staffField(QStringLiteral("c1"), QStringLiteral("Text2(3)商务")), QStringLiteral(" "));
    // The line break and the quotes must come back unchanged from the stored value.
    EXPECT_TRUE(card.setText(kResume, QStringLiteral("两行\n简历 'quoted'")));
    EXPECT_TRUE(card.setText(kMobile, QStringLiteral("139")));
    EXPECT_EQ(cardColumns(QStringLiteral("c1")),
              (QStringList{"RichTextBox1(-1)=两行\n简历 'quoted'", "Text2(3)商务= ", "Text3(3)移动电话=139"}));

    // Opened again: a stored blank shows as a blank.
    AddressCard again(dataDb(), QStringLiteral("c1"));
    EXPECT_EQ(again.text(kStreet), QStringLiteral(" "));
    EXPECT_EQ(again.text(kMobile), QStringLiteral("139"));
    // Nothing was ever typed here, so there is no column and the text is empty, unlike the cleared
    // street box above.
    EXPECT_EQ(again.text(kZip), QString());
}

TEST_F(AddressCardTest, PickersRefillTheirBoxesAndWriteNothing) {
    {
        // This card is gone before the next one opens, so the texts checked below must come from
        // the database.
        AddressCard card(dataDb(), QStringLiteral("c1"));
        card.setText(kStreet, QStringLiteral("商务街"));
        card.setText(kZip, QStringLiteral("100000"));
        card.setText(kEmail, QStringLiteral("a@b.cn"));
        card.setText(kMobile, QStringLiteral("139"));
    }
    const QStringList stored = cardColumns(QStringLiteral("c1"));

    AddressCard card(dataDb(), QStringLiteral("c1"));
    int refills = 0;
    // Connected after the card was opened, so only refills caused by the pickers are counted.
    QObject::connect(&card, &AddressCard::refilled, [&] { ++refills; });
    card.pickAddressKind(QStringLiteral("家庭"));
    EXPECT_EQ(card.addressKind(), QStringLiteral("家庭"));
    EXPECT_EQ(card.tag(kStreet), QStringLiteral("家庭"));
    // No 家庭 column exists yet, and a pick then shows one blank in all five boxes, where opening a
    // card shows an empty text.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(card.text({QStringLiteral("Text2"), i}), QStringLiteral(" "));
    EXPECT_EQ(card.text(kEmail), QStringLiteral("a@b.cn"));
    card.pickEmailKind(QStringLiteral("电子邮件2"));
    EXPECT_EQ(card.text(kEmail), QStringLiteral(" "));
    EXPECT_EQ(card.text(kStreet), QStringLiteral(" "));
    EXPECT_EQ(card.text(kMobile), QStringLiteral("139"));
    EXPECT_EQ(refills, 2);
    // Filling and picking added no column and changed no value.
    EXPECT_EQ(cardColumns(QStringLiteral("c1")), stored);

    // Typing goes to the column of the picked kind: 家里 lands in Text2(3)家庭 and the 商务 value stays.
    card.setText(kStreet, QStringLiteral("家里"));
    EXPECT_EQ(staffField(QStringLiteral("c1"), QStringLiteral("Text2(3)家庭")), QStringLiteral("家里"));
    EXPECT_EQ(staffField(QStringLiteral("c1"), QStringLiteral("Text2(3)商务")), QStringLiteral("商务街"));
    card.pickAddressKind(QStringLiteral("商务"));
    EXPECT_EQ(card.text(kStreet), QStringLiteral("商务街"));
    card.pickAddressKind(QStringLiteral("家庭"));
    EXPECT_EQ(card.text(kStreet), QStringLiteral("家里"));

    // A card opened again starts at 商务 and 电子邮件.
    AddressCard next(dataDb(), QStringLiteral("c1"));
    EXPECT_EQ(next.addressKind(), QStringLiteral("商务"));
    EXPECT_EQ(next.text(kStreet), QStringLiteral("商务街"));
    EXPECT_EQ(next.text(kEmail), QStringLiteral("a@b.cn"));
}

TEST_F(AddressCardTest, WithoutAStaffRowNothingIsKept) {
    AddressCard card(dataDb(), QStringLiteral("not-saved-yet"));
    // With no row to write to, typing still counts as a success: the text stays in the box, no
    // column is added and no message appears.
    EXPECT_TRUE(card.setText(kStreet, QStringLiteral("x")));
    EXPECT_EQ(card.text(kStreet), QStringLiteral("x"));
    card.pickAddressKind(QStringLiteral("家庭"));
    // The pick changes the kind but does not refill the box; with a staff row the text would have
    // become a blank.
    EXPECT_EQ(card.text(kStreet), QStringLiteral("x"));
    EXPECT_EQ(card.addressKind(), QStringLiteral("家庭"));
    EXPECT_FALSE(hasColumn(QStringLiteral("Text2(3)商务")));
    EXPECT_FALSE(hasColumn(QStringLiteral("Text2(3)家庭")));
    EXPECT_TRUE(ui().messageTexts().isEmpty());
}

TEST_F(AddressCardTest, AFailedWriteIsSaidAndTheBoxKeepsItsText) {
    {
        // Stored first, so that the street column exists and the later failure concerns a changed
        // value, not a missing column.
        AddressCard card(dataDb(), QStringLiteral("c1"));
        card.setText(kStreet, QStringLiteral("旧址"));
    }
    // A second, read-only connection to the same file, so the card's writes fail while the
    // session's own database can still read the row.
    dao::DatabasePtr readOnly = dao::DBEngine::OpenDatabase(dataDb().Name(), false, true,
                                                            QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    AddressCard card(*readOnly, QStringLiteral("c1"));
    EXPECT_EQ(card.text(kStreet), QStringLiteral("旧址"));
    EXPECT_FALSE(card.setText(kStreet, QStringLiteral("新址")));
    EXPECT_EQ(card.text(kStreet), QStringLiteral("新址"));
    // Counted before the next failing write, so the single message belongs to the street box.
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts().first().startsWith(QStringLiteral("资料未能保存"))) << qPrintable(ui().messageTexts().first());
    EXPECT_FALSE(card.setText(kZip, QStringLiteral("1")));  // a new column cannot be added either
    readOnly->Close();
    // Read through the session's database: the row keeps the old address although the box showed
    // the new one.
    EXPECT_EQ(staffField(QStringLiteral("c1"), QStringLiteral("Text2(3)商务")), QStringLiteral("旧址"));
    EXPECT_FALSE(hasColumn(QStringLiteral("Text2(0)商务")));
}
