// The field dictionary both ways, the field pair, the displayed-field lists and the column
// definitions made from the dictionary.

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"

using namespace biz;

namespace {

// The cases write rows to the dictionary table Shu3Xing4Lan2 through sys() and read them back
// through the lookup functions, which take the session's data part returned here. The fixture
// first adds three rows, T9001 to T9003, whose type names are a plain one, one with blanks around
// it and one in the wrong case. Later cases change, delete or double those rows, so that the kept
// copy of the dictionary is tested against the table as it stands at each lookup. The last case
// carries the rows on into column definitions and a real table in the business database.
biz::DataSession& dataPart() { return testsupport::session().data(); }

class Dictionary : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the inserts would run with no database prepared.
        if (HasFatalFailure()) return;
        // Rows of our own, so the cases hold whatever the shipped dictionary says.
        sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3) "
                           "Values('T9001','测试编号','1','dbText','20')"));
        sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3) "
                           "Values('T9002','测试金额','1',' dbDouble ','0')"));
        sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3) "
                           "Values('T9003','测试类型','1','DbText','50')"));
    }
};

TEST_F(Dictionary, CaptionAndCodeBothWays) {
    struct Case {
        const char* code;
        const char* caption;
    };
    // The quote in O'Neil would end the literal early if the code were pasted unescaped into a
    // statement. Blank and unknown codes give an empty caption, not an error.
    const Case cases[] = {
        {"T9001", "测试编号"}, {"t9001", "测试编号"},  // the database compares without regard to case
        {"", ""}, {"   ", ""}, {"T9999", ""}, {"O'Neil", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldCaption(dataPart(), QString::fromUtf8(c.code)), QString::fromUtf8(c.caption)) << c.code;
    }
    // Here the caption is the input and the code the expected answer, so an empty code means that
    // nothing was found.
    const Case back[] = {{"T9001", "测试编号"}, {"", ""}, {"", "  "}, {"", "没有这个字段"}, {"", "引号'字段"}};
    for (const Case& c : back) {
        // A quote in a caption is only data: no syntax error reaches the caller.
        EXPECT_EQ(FieldCode(dataPart(), QString::fromUtf8(c.caption)), QString::fromUtf8(c.code)) << c.caption;
    }
}

TEST_F(Dictionary, FirstRowWinsWhenACodeIsTwice) {
    // The fixture already inserted T9001, so this is the second row of the code and its caption
    // must not be the one returned.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9001','测试编号二')"));
    EXPECT_EQ(FieldCaption(dataPart(), QStringLiteral("T9001")), QStringLiteral("测试编号"));
}

// The dictionary read whole is kept, yet a caption always shows the dictionary as it stands.
TEST_F(Dictionary, CaptionsFollowTheDictionaryAsItChanges) {
    // The batch keeps one entry for each code in the order asked: a blank code or one without a
    // row gives an empty string in its place. Case and outer blanks don't count, so "t9002 " finds
    // T9002.
    const QStringList codes{QStringLiteral("T9001"), QStringLiteral(" "), QStringLiteral("t9002 "), QStringLiteral("T9999")};
    const QStringList before{QStringLiteral("测试编号"), QString(), QStringLiteral("测试金额"), QString()};
    EXPECT_EQ(FieldCaptions(dataPart(), codes), before);
    for (int i = 0; i < codes.size(); ++i) EXPECT_EQ(FieldCaption(dataPart(), codes[i]), before[i]) << codes[i].toStdString();

    // The captions were read above, so a copy of the dictionary may already be kept. This change
    // has to show in the next lookup, in both directions, and the old caption must stop leading to
    // T9001.
    sys(QStringLiteral("Update Shu3Xing4Lan2 Set Name = '改过的编号' Where Index = 'T9001'"));
    EXPECT_EQ(FieldCaption(dataPart(), QStringLiteral("T9001")), QStringLiteral("改过的编号"));
    EXPECT_EQ(FieldCode(dataPart(), QStringLiteral("改过的编号")), QStringLiteral("T9001"));
    EXPECT_EQ(FieldCode(dataPart(), QStringLiteral("测试编号")), QString());
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9999','测试新字段')"));
    EXPECT_EQ(FieldCaptions(dataPart(), codes).last(), QStringLiteral("测试新字段"));

    // Inside a transaction of the dictionary's own database each lookup reads its row.
    sysDb().BeginTrans();
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T9999'"));
    // The deletion is seen before it is committed. After the rollback the caption must be back, so
    // an answer read inside the transaction may not stay in the kept copy.
    EXPECT_EQ(FieldCaption(dataPart(), QStringLiteral("T9999")), QString());
    sysDb().Rollback();
    EXPECT_EQ(FieldCaption(dataPart(), QStringLiteral("T9999")), QStringLiteral("测试新字段"));
}

TEST_F(Dictionary, PairFilledFromTheOtherWithTheCaptionFirst) {
    struct Case {
        const char* caption;
        const char* code;
        const char* captionAfter;
        const char* codeAfter;
    };
    // With 测试金额 and T9001 the caption wins and the code becomes T9002. A caption without a row
    // does not fall back to the code: both strings stay as given.
    const Case cases[] = {
        {"测试金额", "T9001", "测试金额", "T9002"},  // both filled: the caption decides
        {"", "T9001", "测试编号", "T9001"},
        {"没有这个字段", "T9001", "没有这个字段", "T9001"},  // no row: both as they were
        {"", "T9999", "", "T9999"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        QString caption = QString::fromUtf8(c.caption), code = QString::fromUtf8(c.code);
        // Both strings are passed in and changed in place, hence fresh copies for each case.
        LookupFieldPair(dataPart(), caption, code);
        EXPECT_EQ(caption, QString::fromUtf8(c.captionAfter)) << c.caption << "/" << c.code;
        EXPECT_EQ(code, QString::fromUtf8(c.codeAfter)) << c.caption << "/" << c.code;
    }
}

TEST_F(Dictionary, DisplayedFieldsOfAKind) {
    putSetting(QStringLiteral("显示的字段"), QStringLiteral("测试单"), QStringLiteral("T9001,T9002"));
    // The marker text tells an untouched variable from one that was set to empty: a kind without a
    // stored list must leave it alone.
    QString fields = QStringLiteral("before");
    GetDisplayedFields(dataPart(), QStringLiteral("测试单"), fields);
    EXPECT_EQ(fields, QStringLiteral("T9001,T9002"));

    fields = QStringLiteral("before");
    GetDisplayedFields(dataPart(), QStringLiteral("没有这种单"), fields);
    EXPECT_EQ(fields, QStringLiteral("before"));
}

TEST_F(Dictionary, ColumnDefinitionsFromTheDictionary) {
    const dao::FieldDef text = DictionaryField(dataPart(), QStringLiteral("T9001"));
    EXPECT_EQ(text.Type, dao::dbText);
    EXPECT_EQ(text.Size, 20);
    const dao::FieldDef number = DictionaryField(dataPart(), QStringLiteral("T9002"));  // type name with blanks around
    EXPECT_EQ(number.Type, dao::dbDouble);
    EXPECT_TRUE(number.DefaultValue.isEmpty());

    // FAIL() returns from the test, so reaching the end of the try block counts as an error. An
    // exception of another type would pass the handler and fail the case as well.
    try {
        DictionaryField(dataPart(), QStringLiteral("T9003"));  // "DbText" is none of the type names
        FAIL() << "a wrong type name was accepted";
    } catch (const dao::DaoError&) {
    }
    EXPECT_THROW(DictionaryField(dataPart(), QStringLiteral("T9999")), dao::DaoError);

    // The blank code is skipped, so three codes make two columns, in the order of the list.
    dataDb().TableDefs().Append(DictionaryTableDef(dataPart(), QStringLiteral("测试表"), {QStringLiteral("T9001"), QStringLiteral(" "),
                                                                          QStringLiteral("T9002")}));
    const dao::TableDef made = dataDb().TableDefs().Item(QStringLiteral("测试表"));
    // ASSERT stops the case here on a wrong count, since the next lines index the first two
    // fields.
    ASSERT_EQ(made.Fields().size(), 2u);
    EXPECT_EQ(made.Fields()[0].Name, QStringLiteral("T9001"));
    EXPECT_EQ(made.Fields()[1].Name, QStringLiteral("T9002"));
}

}  // namespace
