// Values as they go into a field and come out of one, each stated as the value the file holds or
// the set reads: every way a value is written (assigned to a field, bound to a statement, a
// literal, an expression of other fields) and every kind of set that reads it.
#include "dao/query_defs.h"
#include "dao_test_util.h"

#include <sqlite3.h>

using namespace dao;
using namespace daotest;
using runtime::Variant;

namespace {

class Values : public DaoTest {
protected:
    DatabasePtr db;
    int next = 1;  // the key of the next row written

    // W holds in its row 0 the values the expressions read (S*), and the fields written (the
    // others); each write makes a row of its own.
    void SetUp() override {
        db = create();
        addTable(*db, QStringLiteral("W"),
                 {field(QStringLiteral("K"), dbLong), field(QStringLiteral("SD"), dbDate),
                  field(QStringLiteral("SS"), dbSingle), field(QStringLiteral("SB"), dbBoolean),
                  field(QStringLiteral("SC"), dbCurrency), field(QStringLiteral("SN"), dbDouble),
                  field(QStringLiteral("SF"), dbDouble), field(QStringLiteral("SL"), dbLong),
                  field(QStringLiteral("ST"), dbText, 20), field(QStringLiteral("SM"), dbMemo),
                  field(QStringLiteral("X"), dbText, 20), field(QStringLiteral("Z"), dbText, 5),
                  field(QStringLiteral("N"), dbLongBinary), field(QStringLiteral("B"), dbBoolean),
                  field(QStringLiteral("Y"), dbByte), field(QStringLiteral("U"), dbGUID),
                  field(QStringLiteral("F"), dbDouble), field(QStringLiteral("G"), dbBigInt),
                  field(QStringLiteral("D"), dbDate), field(QStringLiteral("C"), dbCurrency)});
        auto rs = db->OpenRecordset(QStringLiteral("W"), dbOpenTable);
        rs->AddNew();
        rs->SetValue(QStringLiteral("K"), 0);
        rs->SetValue(QStringLiteral("SD"), Variant::date(38046));
        rs->SetValue(QStringLiteral("SS"), Variant::single(197.316f));
        rs->SetValue(QStringLiteral("SB"), true);
        rs->SetValue(QStringLiteral("SC"), Variant(runtime::Currency::fromDouble(12.3456)));
        rs->SetValue(QStringLiteral("SN"), 1e20);
        rs->SetValue(QStringLiteral("SF"), 2.5);
        rs->SetValue(QStringLiteral("SL"), 300);
        rs->SetValue(QStringLiteral("ST"), QStringLiteral("12"));
        rs->SetValue(QStringLiteral("SM"), QStringLiteral("1,234.5"));
        rs->Update();
    }

    // The value the file holds in `column` of the row of key k: "<engine type>:<value>" (a
    // fraction with 17 digits), "none" when there is no such row.
    std::string stored(const QString& column, int k) const {
        sqlite3* raw = nullptr;
        std::string out = "none";
        if (sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
        const QByteArray sql = QStringLiteral("SELECT typeof(\"%1\") || ':' || CASE typeof(\"%1\") WHEN 'real' THEN "
                                              "printf('%!.17g', \"%1\") ELSE quote(\"%1\") END FROM W WHERE K = %2")
                                   .arg(column)
                                   .arg(k)
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close_v2(raw);
        return out;
    }
};

// What each way of writing stores, stated per field type: a value keeps its own Jet type until it
// reaches the field, and goes in as the field takes it on assignment, or is refused alike: by
// SetValue with the runtime's error, by a statement with 3464 (3163 for a text too long), and
// without dbFailOnError the value is Null (a row with a text too long is left out).
TEST_F(Values, EveryWayOfWritingStoresWhatTheFieldTakes) {
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("bcdef");
    const Variant none;
    const struct {
        const char* column;
        Variant value;           // assigned and bound; Empty: not these ways
        const char* literal;     // written into the statement; nullptr: not this way
        const char* expression;  // over row 0 in an Update and an Insert ... Select; nullptr: not this way
        const char* stored;      // what the file holds; "refused"
        int assigned;            // SetValue's error when refused
        int executed;            // the statement's error when refused
    } cases[] = {
        // a date, a Single, a Yes/No, a Currency into a text: as CStr writes them
        {"X", Variant::date(38046), "#2-29-2004#", "SD", "text:'2004-2-29'", 0, 0},
        {"X", none, nullptr, "DateSerial(2004, 2, 29)", "text:'2004-2-29'", 0, 0},
        {"X", none, nullptr, "SD + 1", "text:'2004-3-1'", 0, 0},
        {"X", Variant::single(197.316f), nullptr, "SS", "text:'197.316'", 0, 0},
        {"X", Variant(true), "True", "SB", "text:'True'", 0, 0},
        {"X", Variant(runtime::Currency::fromDouble(12.3456)), nullptr, "SC", "text:'12.3456'", 0, 0},
        // a number into a text: 15 significant digits, "E+" beyond
        {"X", Variant(1e20), "1e20", "SN", "text:'1E+20'", 0, 0},
        {"X", Variant(0.1 + 0.2), "0.30000000000000004", "SF + 0.1 - 2.5 + 0.2", "text:'0.3'", 0, 0},
        {"X", Variant(-2.5), "-2.5", "-SF", "text:'-2.5'", 0, 0},
        {"X", Variant(300), "300", "SL", "text:'300'", 0, 0},
        // a text too long, counted with its NUL
        {"Z", Variant(nul), nullptr, "ST & 'cdef'", "refused", 3163, 3163},
        {"Z", Variant(QStringLiteral("abcde")), "'abcde'", "'ab' & 'cde'", "text:'abcde'", 0, 0},
        // text and numbers into bytes: the bytes of their text
        {"N", Variant(QStringLiteral("12")), "'12'", "ST", "blob:X'3132'", 0, 0},
        {"N", Variant(300), "300", "SL", "blob:X'333030'", 0, 0},
        // a date into a Yes/No is True; True into a Byte overflows
        {"B", Variant::date(45293), "#1-2-2024#", "SD", "integer:-1", 0, 0},
        {"B", Variant(QStringLiteral("Yes")), "'Yes'", nullptr, "refused", 13, 3464},
        {"B", Variant(QStringLiteral("False")), "'False'", nullptr, "integer:0", 0, 0},
        {"Y", Variant(true), "True", "SB", "refused", 6, 3464},
        {"Y", Variant(QStringLiteral(" 7 ")), "' 7 '", nullptr, "integer:7", 0, 0},
        {"Y", none, nullptr, "ST", "integer:12", 0, 0},
        // a GUID takes a GUID's text only, with or without its braces, as Jet shows it
        {"U", Variant(QStringLiteral("{6b29fc40-ca47-1067-b31d-00dd010662da}")),
         "'{6b29fc40-ca47-1067-b31d-00dd010662da}'", nullptr, "text:'{6B29FC40-CA47-1067-B31D-00DD010662DA}'", 0, 0},
        {"U", Variant(QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA")), nullptr, nullptr,
         "text:'{6B29FC40-CA47-1067-B31D-00DD010662DA}'", 0, 0},
        {"U", Variant(QStringLiteral("abc")), "'abc'", "ST", "refused", 13, 3464},
        // a text read as CDbl reads it: grouping allowed
        {"F", Variant(QStringLiteral("1,234.5")), "'1,234.5'", "SM", "real:1234.5", 0, 0},
        {"F", Variant(QStringLiteral("abc")), "'abc'", "SM & 'x'", "refused", 13, 3464},
        // whole numbers: halves to even
        {"G", Variant(2.5), "2.5", "SF", "integer:2", 0, 0},
        {"G", Variant(3.5), "3.5", "SF + 1", "integer:4", 0, 0},
        {"G", Variant(-2.5), "-2.5", "-SF", "integer:-2", 0, 0},
        {"G", Variant(1e19), "1e19", "SN", "refused", 6, 3464},
        // a date within the years 100 to 9999
        {"D", Variant(1e10), "1e10", "SN", "refused", 6, 3464},
        {"D", Variant(QStringLiteral("2004-2-29 12:00")), "'2004-2-29 12:00'", "SD + 0.5", "real:38046.5", 0, 0},
        // a Currency: four decimals
        {"C", Variant(QStringLiteral("1,234.56789")), "'1,234.56789'", nullptr, "real:1234.5679", 0, 0},
        {"C", Variant(1.00009), "1.00009", "SF - 1.49991", "real:1.0001", 0, 0},
        {"C", Variant(1e16), "1e16", "SN", "refused", 6, 3464},
    };
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + QStringLiteral(" <- ") + c.value.displayText() + QStringLiteral(" / ") +
                      QString::fromUtf8(c.literal ? c.literal : "-") + QStringLiteral(" / ") +
                      QString::fromUtf8(c.expression ? c.expression : "-"))
                         .toStdString());
        const std::string want = c.stored;
        const bool refused = want == "refused";
        const std::string null = "null:NULL";
        // What a statement without dbFailOnError leaves in the row of key k.
        const std::string loose = c.executed == 3163 ? "none" : null;
        const auto statement = [&](const QString& sql, const QList<Variant>& values, const char* way) {
            SCOPED_TRACE(way);
            const int k = next++;
            const int error = errorOf([&] { db->Execute(sql.arg(k), dbFailOnError, values); });
            EXPECT_EQ(error, refused ? c.executed : 0);
            if (!refused) {
                EXPECT_EQ(stored(column, k), want);
                return;
            }
            const int l = next++;
            EXPECT_EQ(errorOf([&] { db->Execute(sql.arg(l), 0, values); }), 0);
            EXPECT_EQ(stored(column, l), loose);
        };
        const auto update = [&](const QString& value, const QList<Variant>& values, const char* way) {
            SCOPED_TRACE(way);
            for (const int options : {int(dbFailOnError), 0}) {
                const int k = next++;
                db->Execute(QStringLiteral("Insert Into W (K, SD, SS, SB, SC, SN, SF, SL, ST, SM) "
                                           "Select %1, SD, SS, SB, SC, SN, SF, SL, ST, SM From W Where K = 0")
                                .arg(k));
                const QString sql = QStringLiteral("Update W Set %1 = %2 Where K = %3").arg(column, value).arg(k);
                const int error = errorOf([&] { db->Execute(sql, options, values); });
                EXPECT_EQ(error, refused && options ? c.executed : 0);
                EXPECT_EQ(stored(column, k), refused ? null : want);
            }
        };
        if (!c.value.isEmpty()) {
            const int k = next++;
            auto rs = db->OpenRecordset(QStringLiteral("W"), dbOpenTable);
            rs->AddNew();
            rs->SetValue(QStringLiteral("K"), k);
            EXPECT_EQ(errorOf([&] { rs->SetValue(column, c.value); }), refused ? c.assigned : 0);
            rs->Update();
            EXPECT_EQ(stored(column, k), refused ? null : want) << "assigned";
            statement(QStringLiteral("Insert Into W (K, %1) Values (%2, ?)").arg(column, QStringLiteral("%1")), {c.value}, "bound");
            update(QStringLiteral("?"), {c.value}, "bound in an update");
        }
        if (c.literal) {
            const QString literal = QString::fromUtf8(c.literal);
            statement(QStringLiteral("Insert Into W (K, %1) Values (%2, %3)").arg(column, QStringLiteral("%1"), literal), {},
                      "literal");
            update(literal, {}, "literal in an update");
        }
        if (c.expression) {
            const QString expression = QString::fromUtf8(c.expression);
            update(expression, {}, "expression");
            statement(QStringLiteral("Insert Into W (K, %1) Select %2, %3 From W Where K = 0")
                          .arg(column, QStringLiteral("%1"), expression),
                      {}, "selected");
        }
    }
}

// The type Jet gives an expression over Currency values, stated with its value, in a select, a
// make-table query and a select over a saved query: a Currency added, taken away or multiplied
// with Currency values and whole numbers stays a Currency, exact at four decimals (ten rows of
// 0.1 sum to 1, not 0.99999999999999989); a Double or a division among them makes a Double.
TEST_F(Values, ExpressionsOverCurrencyKeepJetsType) {
    addTable(*db, QStringLiteral("P"),
             {field(QStringLiteral("K"), dbText, 5), field(QStringLiteral("P"), dbCurrency),
              field(QStringLiteral("Q"), dbLong), field(QStringLiteral("R"), dbDouble)});
    QList<QList<Variant>> rows;
    for (int i = 0; i < 10; ++i)
        rows << QList<Variant>{Variant(QStringLiteral("k%1").arg(i % 2)), Variant(runtime::Currency::fromDouble(0.1)), Variant(3),
                               Variant(0.5)};
    db->ExecuteForRows(QStringLiteral("Insert Into P (K, P, Q, R) Values %1"), rows, dbFailOnError);
    const auto currency = [](qint64 scaled) { return Variant(runtime::Currency{scaled}); };
    const struct {
        const char* expression;
        const char* tail;  // after From P
        Variant value;     // of the first row
    } cases[] = {
        {"Sum(P)", "", currency(10000)},
        {"Sum(P * Q)", "", currency(30000)},
        {"Sum(P * 2)", "", currency(20000)},
        {"Sum(P) - 1", "", currency(0)},
        {"Sum(P)", " Group By K", currency(5000)},
        {"P * Q", "", currency(3000)},
        {"P * 2", "", currency(2000)},
        {"-P * Q + P", "", currency(-2000)},
        {"(P + P) * Q", "", currency(6000)},
        {"P * R", "", Variant(0.05)},
        {"P / 2", "", Variant(0.05)},
        {"P * 1.5", "", Variant(0.1 * 1.5)},
        {"Sum(R)", "", Variant(5.0)},
    };
    QueryDefs(*db).Create(QStringLiteral("Q0"), QStringLiteral("Select K, P, Q, R From P"));
    int made = 0;
    for (const auto& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        SCOPED_TRACE(c.expression);
        const QString tail = QString::fromUtf8(c.tail);
        const QString select = QStringLiteral("Select %1 As V From %2") + tail;
        for (const QString& from : {QStringLiteral("P"), QStringLiteral("Q0")}) {
            auto rs = db->OpenRecordset(select.arg(expression, from), dbOpenSnapshot);
            EXPECT_EQ(rs->Fields(0).Type(), c.value.type() == runtime::VarType::Currency ? int(dbCurrency) : int(dbDouble));
            const Variant v = rs->Value(QStringLiteral("V"));
            EXPECT_EQ(int(v.type()), int(c.value.type())) << from.toStdString();
            EXPECT_TRUE(v == c.value) << from.toStdString() << " " << v.displayText().toStdString();
        }
        const QString table = QStringLiteral("M%1").arg(made++);
        db->Execute(QStringLiteral("Select %1 As V Into %2 From P").arg(expression, table) + tail, dbFailOnError);
        auto rs = db->OpenRecordset(table, dbOpenTable);
        EXPECT_EQ(rs->Fields(0).Type(), c.value.type() == runtime::VarType::Currency ? int(dbCurrency) : int(dbDouble));
        EXPECT_TRUE(rs->Value(QStringLiteral("V")) == c.value) << rs->Value(QStringLiteral("V")).displayText().toStdString();
    }
    // Exact where adding the fractions one by one drifts at the fourth decimal (to .0012).
    addTable(*db, QStringLiteral("Big"), {field(QStringLiteral("P"), dbCurrency)});
    QList<QList<Variant>> big{{Variant(runtime::Currency::fromDouble(3e11))}};
    for (int i = 0; i < 10; ++i) big << QList<Variant>{Variant(runtime::Currency::fromDouble(0.0001))};
    db->ExecuteForRows(QStringLiteral("Insert Into Big (P) Values %1"), big, dbFailOnError);
    auto sum = db->OpenRecordset(QStringLiteral("Select Sum(P) As V From Big"), dbOpenSnapshot);
    EXPECT_TRUE(sum->Value(QStringLiteral("V")) == currency(3000000000000010)) << sum->Value(QStringLiteral("V")).displayText().toStdString();
}

// A saved crosstab is a query like any other: opened by its name, read by Select * From and in a
// join, the source of a make-table query; its columns are the headings its rows have when it
// is read.
TEST_F(Values, ASavedCrosstabReadsAsATable) {
    addTable(*db, QStringLiteral("P"),
             {field(QStringLiteral("K"), dbText, 5), field(QStringLiteral("G"), dbText, 5), field(QStringLiteral("P"), dbCurrency)});
    db->Execute(QStringLiteral("Insert Into P (K, G, P) Values ('a', 'x', 1.25), ('a', 'y', 2), ('b', 'x', 3), ('a', 'x', 0.5)"));
    QueryDefs(*db).Create(QStringLiteral("XT"), QStringLiteral("Transform Sum(P) Select K From P Group By K Pivot G"));
    const QStringList want = {"a|1.75|2", "b|3|<null>"};
    auto rs = db->OpenRecordset(QStringLiteral("XT"), dbOpenSnapshot);
    EXPECT_EQ(rs->FieldNames(), (QStringList{"K", "x", "y"}));
    EXPECT_EQ(rs->Fields(1).Type(), int(dbCurrency));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("XT")), want);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select * From XT")), want);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select XT.K, XT.y, P.P From XT Inner Join P On XT.K = P.K Where P.G = 'y'")),
              QStringList{"a|2|2"});
    db->Execute(QStringLiteral("Select * Into N From XT"), dbFailOnError);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("N")), want);
    // A new heading is a new column the next time the crosstab is read.
    db->Execute(QStringLiteral("Insert Into P (K, G, P) Values ('b', 'z', 4)"));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select * From XT")), (QStringList{"a|1.75|2|<null>", "b|3|<null>|4"}));
}

// What each kind of set reads of a value the file holds, stated per field type: a text as it is,
// a number in a text as CStr writes it (15 significant digits), a fraction in a whole-number
// field cut toward zero, a date of the years 100 to 9999 and a Currency within its range as
// such, and one beyond them raising 3349 where it is read. Written beside the layer, as another
// program writes them.
TEST_F(Values, EveryKindOfSetReadsAStoredValueAsItsFieldHoldsIt) {
    addTable(*db, QStringLiteral("R"),
             {field(QStringLiteral("K"), dbLong), field(QStringLiteral("X"), dbText, 20), field(QStringLiteral("D"), dbDate),
              field(QStringLiteral("C"), dbCurrency), field(QStringLiteral("L"), dbLong), field(QStringLiteral("G"), dbBigInt),
              field(QStringLiteral("B"), dbBoolean), field(QStringLiteral("S"), dbSingle), field(QStringLiteral("Y"), dbByte)});
    const struct {
        const char* column;
        const char* stored;  // SQL
        const char* read;    // "<type>:<CStr>", or the error
    } cases[] = {
        // a number written into a text field is held as the engine's text of it
        {"X", "0.30000000000000004", "String:0.3"},
        {"X", "197.316", "String:197.316"},
        {"X", "1e20", "String:1.0e+20"},
        {"X", "12", "String:12"},
        {"X", "'12.50'", "String:12.50"},
        {"D", "38046.5", "Date:2004-2-29 12:00:00"},
        {"D", "-657434", "Date:100-1-1"},
        {"D", "-657435", "3349"},
        {"D", "2958465.5", "Date:9999-12-31 12:00:00"},
        {"D", "2958466", "3349"},
        {"D", "1e10", "3349"},
        {"C", "12.3456", "Currency:12.3456"},
        {"C", "0.30000000000000004", "Currency:0.3"},
        {"C", "1e16", "3349"},
        {"L", "2.7", "Long:2"},
        {"L", "-2.7", "Long:-2"},
        {"G", "2.5", "Long:2"},
        {"B", "5", "Boolean:True"},
        {"S", "0.1", "Single:0.1"},
        {"Y", "200", "Byte:200"},
    };
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QStringList want;
    int k = 0;
    for (const auto& c : cases) {
        const QByteArray sql = QStringLiteral("INSERT INTO R (K, %1) VALUES (%2, %3)")
                                   .arg(QString::fromLatin1(c.column))
                                   .arg(k++)
                                   .arg(QString::fromLatin1(c.stored))
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.constData();
        want << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(c.column), QString::fromLatin1(c.stored),
                                               QString::fromLatin1(c.read));
    }
    sqlite3_close_v2(raw);
    const auto typeName = [](runtime::VarType t) {
        switch (t) {
        case runtime::VarType::String: return "String";
        case runtime::VarType::Date: return "Date";
        case runtime::VarType::Currency: return "Currency";
        case runtime::VarType::Long: return "Long";
        case runtime::VarType::Boolean: return "Boolean";
        case runtime::VarType::Single: return "Single";
        case runtime::VarType::Byte: return "Byte";
        case runtime::VarType::Double: return "Double";
        default: return "other";
        }
    };
    for (int type : {int(dbOpenTable), int(dbOpenDynaset), int(dbOpenSnapshot), int(dbOpenForwardOnly)}) {
        SCOPED_TRACE(type);
        auto rs = db->OpenRecordset(type == dbOpenTable ? QStringLiteral("R") : QStringLiteral("Select * From R Order By K"), type);
        QStringList got;
        for (const auto& c : cases) {
            const QString column = QString::fromLatin1(c.column);
            QString read;
            try {
                const Variant v = rs->Value(column);
                read = QString::fromLatin1(typeName(v.type())) + QLatin1Char(':') + v.toString();
            } catch (const DaoError& e) {
                read = QString::number(e.number());
            }
            got << QStringLiteral("%1 %2 %3").arg(column, QString::fromLatin1(c.stored), read);
            rs->MoveNext();
        }
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
    }
    // Numbers the engine gives a text column of a query (the rows a union adds to a text field's):
    // as CStr writes them.
    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot), int(dbOpenForwardOnly)}) {
        auto rs = db->OpenRecordset(QStringLiteral("Select X From R Where K = 3 Union All Select 0.1 + 0.2 From R Where K = 3 "
                                                   "Union All Select 1e20 * 1 From R Where K = 3 Union All Select 197.316 From R Where K = 3"),
                                    type);
        EXPECT_EQ(rs->Fields(0).Type(), int(dbText));
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext()) got << rs->Fields(0).Value().toString();
        EXPECT_EQ(got, (QStringList{"12", "0.3", "1E+20", "197.316"})) << type;
    }
}

}  // namespace
