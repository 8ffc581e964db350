// What the engine refuses, and how: through a recordset every broken rule is an error with Jet's
// number; through Execute without dbFailOnError the rows that break a rule are left out and a
// value that cannot convert is stored as Null.
#include "dao_test_util.h"

using namespace dao;
using namespace daotest;

namespace {

class Rules : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override {
        db = create();
        FieldDef day = field(QStringLiteral("T30"), dbInteger);
        day.ValidationRule = QStringLiteral("<=31 and >0");
        day.ValidationText = QStringLiteral("数据错误:请输入小于 31 大于 0 的数值");
        FieldDef visible = field(QStringLiteral("Visible"), dbBoolean);
        visible.Required = true;
        visible.DefaultValue = QStringLiteral("0");
        FieldDef loose = field(QStringLiteral("T31"), dbInteger);
        loose.ValidationRule = QStringLiteral("<=31");
        addTable(*db, QStringLiteral("T"),
                 {field(QStringLiteral("K"), dbText, 10), field(QStringLiteral("Name"), dbText, 6), day, visible, loose,
                  field(QStringLiteral("N"), dbDouble), field(QStringLiteral("D"), dbDate),
                  field(QStringLiteral("L"), dbLong)});
        db->Execute(QStringLiteral("Insert Into T (K, Name, T30, N) Values ('a', 'abc', 1, 1)"));
        db->Execute(QStringLiteral("Insert Into T (K, Name, T30, N) Values ('b', 'abcdef', 2, 2)"));
    }
    int count(const QString& where) {
        auto rs = db->OpenRecordset(QStringLiteral("Select Count(*) As N From T Where ") + where);
        return rs->Value(QStringLiteral("N")).toLong();
    }
};

TEST_F(Rules, ExecuteWithFailOnErrorRaisesAndChangesNothing) {
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        {"Update T Set Name = Name & 'x'", 3163},                  // 'abcdefx' is too long for 6
        {"Insert Into T (K, Name) Values ('c', '1234567')", 3163},
        {"Insert Into T (K, Visible) Values ('c', Null)", 3314},
        {"Update T Set T30 = 40", 3317},
        {"Update T Set T30 = 0 Where K = 'a'", 3317},
        {"Insert Into T (K, N) Values ('c', ' ')", 3464},
        {"Insert Into T (K, D) Values ('c', 'not a date')", 3464},
    };
    for (const auto& c : cases) {
        int n = 0;
        QString text;
        try {
            db->Execute(QString::fromUtf8(c.sql), dbFailOnError);
        } catch (const DaoError& e) {
            n = e.number();
            text = e.description();
        }
        EXPECT_EQ(n, c.error) << c.sql;
        if (c.error == 3317) { EXPECT_EQ(text, QStringLiteral("数据错误:请输入小于 31 大于 0 的数值")) << c.sql; }
        EXPECT_EQ(count(QStringLiteral("K = 'c' Or Name = 'abcx' Or T30 >= 40 Or T30 = 0")), 0) << c.sql;
    }
    // Without its own text, the rule is named in Jet's message.
    try {
        db->Execute(QStringLiteral("Update T Set T31 = 99"), dbFailOnError);
        ADD_FAILURE();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3317);
        EXPECT_TRUE(e.description().contains(QLatin1String("<=31")));
    }
}

TEST_F(Rules, ExecuteWithoutFailOnErrorSkipsRowsAndNullsBadValues) {
    db->Execute(QStringLiteral("Update T Set Name = Name & 'x'"), 64);  // only 'abc' fits
    EXPECT_EQ(count(QStringLiteral("Name = 'abcx'")), 1);
    EXPECT_EQ(count(QStringLiteral("Name = 'abcdef'")), 1);
    EXPECT_EQ(db->RecordsAffected(), 1);
    db->Execute(QStringLiteral("Insert Into T (K, Visible) Values ('c', Null)"));
    EXPECT_EQ(count(QStringLiteral("K = 'c'")), 0);
    // The one-blank text spliced into a number column: the row goes in, the value is Null.
    db->Execute(QStringLiteral("Insert Into T (K, N, L, D) Values ('d', ' ', ' ', ' ')"));
    EXPECT_EQ(count(QStringLiteral("K = 'd' And N Is Null And L Is Null And D Is Null")), 1);
    // Texts that are numbers and dates convert.
    db->Execute(QStringLiteral("Insert Into T (K, N, L, D) Values ('e', '2.5', '7', '12-1-2004')"));
    EXPECT_EQ(count(QStringLiteral("K = 'e' And N = 2.5 And L = 7 And D = #12-1-2004#")), 1);
    // A computed text that does not convert becomes Null too.
    db->Execute(QStringLiteral("Update T Set N = Name & 'z' Where K = 'a'"));
    EXPECT_EQ(count(QStringLiteral("K = 'a' And N Is Null")), 1);
}

// Whole-number columns take what Execute writes as Jet converts it: halves to even, texts read as
// numbers, and a value out of the column's range refused (Null, or an error with dbFailOnError),
// never stored raw or wrapped around.
TEST_F(Rules, WholeNumberColumnsConvertAndRefuseOverflow) {
    addTable(*db, QStringLiteral("W"),
             {field(QStringLiteral("K"), dbText, 10), field(QStringLiteral("I"), dbInteger),
              field(QStringLiteral("B"), dbByte), field(QStringLiteral("L"), dbLong),
              field(QStringLiteral("N"), dbDouble)});
    db->Execute(QStringLiteral("Insert Into W (K, I, B, L, N) Values ('a', 1, 1, 70000, 2.25)"));
    const struct {
        const char* set;
        const char* expected;  // "I|B" after the update, "<null>" for Null
    } cases[] = {
        {"I = 3.5, B = 2.5", "4|2"},
        {"I = '2.7', B = '-0.4'", "3|0"},
        {"I = N * 2, B = N", "4|2"},
        {"I = 40000, B = 256", "<null>|<null>"},
        {"I = -40000, B = -1", "<null>|<null>"},
        {"I = '70000', B = '300'", "<null>|<null>"},
        {"I = L, B = L", "<null>|<null>"},
        {"I = 32767, B = 255", "32767|255"},
        {"I = -32768, B = 0", "-32768|0"},
    };
    for (const auto& c : cases) {
        db->Execute(QStringLiteral("Update W Set I = 1, B = 1"));
        db->Execute(QStringLiteral("Update W Set ") + QString::fromUtf8(c.set));
        auto rs = db->OpenRecordset(QStringLiteral("Select I, B From W"));
        QStringList cells;
        for (const char* f : {"I", "B"}) {
            const Variant v = rs->Value(QString::fromLatin1(f));
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        EXPECT_EQ(cells.join(QLatin1Char('|')), QString::fromUtf8(c.expected)) << c.set;
    }
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update W Set I = 40000"), dbFailOnError); }), 3464);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into W (K, I) Values ('b', 32768)"), dbFailOnError); }), 3464);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update W Set I = L"), dbFailOnError); }), 3464);
}

// A field's size is counted one way whichever way a value goes in: a text field's in characters
// (one beyond the 16-bit plane too, as the table's own check counts it), a GUID's text not by
// the 16 bytes of its size. A date is refused alike as a date and as its serial.
TEST_F(Rules, ValuesAreSizedAndRangedOneWayForEveryWayIn) {
    addTable(*db, QStringLiteral("Z"),
             {field(QStringLiteral("K"), dbText, 5), field(QStringLiteral("U"), dbGUID), field(QStringLiteral("D"), dbDate)});
    const QString face = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char* column;
        Variant value;
        int assigned;  // SetValue's error, 0 when it takes the value
    } cases[] = {
        {"K", Variant(face.repeated(3)), 0},
        {"K", Variant(face.repeated(5)), 0},
        {"K", Variant(face.repeated(6)), 3163},
        {"K", Variant(QStringLiteral("abcdef")), 3163},
        {"U", Variant(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}")), 0},
        {"D", Variant::date(1e10), 6},
        {"D", Variant(1e10), 6},
        {"D", Variant::date(-700000), 6},
        {"D", Variant::date(2958465.5), 0},
    };
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + QStringLiteral(" <- ") + c.value.displayText()).toStdString());
        auto rs = db->OpenRecordset(QStringLiteral("Z"), dbOpenTable);
        rs->AddNew();
        EXPECT_EQ(errorOf([&] { rs->SetValue(column, c.value); }), c.assigned);
        rs->CancelUpdate();
        const int executed = errorOf([&] {
            db->Execute(QStringLiteral("Insert Into Z (%1) Values (?)").arg(column), dbFailOnError, {c.value});
        });
        EXPECT_EQ(executed != 0, c.assigned != 0) << executed;
        if (c.assigned == 3163) { EXPECT_EQ(executed, 3163); }
    }
}

TEST_F(Rules, RecordsetRefusesAsJetDoes) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where K = 'a'"));
    rs->Edit();
    // Refused at assignment: values that cannot convert, and text too long.
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("N"), QStringLiteral("abc")); }), 13);
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("D"), QStringLiteral("31-31-2004")); }), 13);
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("Name"), QStringLiteral("1234567")); }), 3163);
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("L"), 3e10); }), 6);
    // Converted as Jet converts.
    rs->SetValue(QStringLiteral("N"), QStringLiteral(" 12.5 "));
    rs->SetValue(QStringLiteral("D"), QStringLiteral("12-1-2004"));
    rs->SetValue(QStringLiteral("Visible"), 1);
    rs->SetValue(QStringLiteral("L"), 2.5);
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toDouble(), 12.5);
    EXPECT_EQ(rs->Value(QStringLiteral("D")).type(), runtime::VarType::Date);
    EXPECT_EQ(rs->Value(QStringLiteral("Visible")).rawNumber(), -1);
    EXPECT_EQ(rs->Value(QStringLiteral("L")).toLong(), 2);  // halves to even
    rs->Update();
    EXPECT_EQ(count(QStringLiteral("K = 'a' And N = 12.5 And D = #12-1-2004# And Visible = True And L = 2")), 1);
    // Refused at Update: required Null, validation rule with its text.
    rs->Edit();
    rs->SetValue(QStringLiteral("Visible"), Variant::null());
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3314);
    rs->CancelUpdate();
    rs->Edit();
    rs->SetValue(QStringLiteral("T30"), 32);
    try {
        rs->Update();
        ADD_FAILURE();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3317);
        EXPECT_EQ(e.description(), QStringLiteral("数据错误:请输入小于 31 大于 0 的数值"));
    }
    rs->CancelUpdate();
    EXPECT_EQ(count(QStringLiteral("T30 = 32")), 0);
    // No edit in progress.
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("N"), 1); }), 3020);
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);
}

}  // namespace
