// The dialect's functions on a PostgreSQL server give what the file's engine gives for the same
// arguments. Run when BIZ_TEST_SERVER names a server (postgresql://user@/postgres?host=<socket
// folder>, a role that may create databases); each test has a fresh database there.
#include "dao/server/server_functions.h"
#include "runtime/functions.h"
#include "tests/dao/dao_test_util.h"

#include <QRegularExpression>
#include <libpq-fe.h>

#include <cmath>
#include <unistd.h>

using dao::dbOpenSnapshot;
using runtime::Variant;
using runtime::VarType;

namespace {

// What an expression gave: a value, or the number of the error it raised.
struct Outcome {
    // Has a meaning only while error is 0.
    Variant value;
    // 0 for no error; onServer also uses -1 for a failure that carries no number of the functions.
    int error = 0;
};

// The types that same() compares by value, so a Long 2 matches a Double 2. Text is not among them:
// '2' and 2 stay different.
bool numeric(const Variant& v) {
    switch (v.type()) {
    case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double:
    case VarType::Currency: case VarType::Date: case VarType::Boolean: case VarType::Byte: return true;
    default: return false;
    }
}

// The type's number is printed as well, since a text 5 and a number 5 would otherwise look alike
// in a failure that is about just that difference.
std::string shown(const Outcome& o) {
    if (o.error) return "error " + std::to_string(o.error);
    if (o.value.isNull()) return "Null";
    return QStringLiteral("%1 '%2'").arg(int(o.value.type())).arg(o.value.toString()).toStdString();
}

// The same value: texts as they are, numbers (dates, Currency, True as -1) by their value.
bool same(const Outcome& a, const Outcome& b) {
    // An error against a value compares its number with 0 and so fails.
    if (a.error || b.error) return a.error == b.error;
    // Null matches only Null, so an empty text on one side and Null on the other is a difference.
    if (a.value.isNull() || b.value.isNull()) return a.value.isNull() && b.value.isNull();
    // There is no tolerance: a result that is off in its last bit fails. The numeric type itself
    // is not compared.
    if (numeric(a.value) && numeric(b.value)) return a.value.toDouble() == b.value.toDouble();
    if (a.value.isString() && b.value.isString()) return a.value.rawString() == b.value.rawString();
    return false;
}

// Runs one expression on two engines and compares the outcomes. file_ is the reference side; conn_
// works in a server database made for the single test. admin_ stays on the server's own database,
// because PostgreSQL does not drop a database from a session that is connected to it.
class ServerFunctions : public daotest::DaoTest {
protected:
    void SetUp() override {
        server_ = qEnvironmentVariable("BIZ_TEST_SERVER");
        // The skip leaves SetUp and the test body does not run, but TearDown still does, with both
        // connections null.
        if (server_.isEmpty()) GTEST_SKIP() << "BIZ_TEST_SERVER names no server";
        static int made = 0;
        // The process number keeps runs at the same time apart, the counter the tests within one
        // run: the second test of process 4711 gets biz_functions_4711_2.
        name_ = QStringLiteral("biz_functions_%1_%2").arg(getpid()).arg(++made);
        admin_ = connect(server_, QString());
        // connect() only records its failure, so the assertion is what stops the test here.
        ASSERT_TRUE(admin_);
        // A process that died may have left a database behind, and process numbers come round
        // again.
        exec(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
        // template0 leaves out whatever was added to template1 on this server, and it is the
        // template PostgreSQL lets a new database take a different encoding from.
        exec(admin_, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name_));
        conn_ = connect(server_, name_);
        ASSERT_TRUE(conn_);
        // The connection finds the dialect's operators before the server's own.
        exec(conn_, QStringLiteral("SET search_path = public, pg_catalog"));
        // The search path has to be set before this. PostgreSQL looks in pg_catalog first unless
        // the path names it at a later place, and objects created without a schema go into the
        // first schema of the path, here public.
        install();
        file_ = create();
    }

    // Also runs after a SetUp that skipped or stopped early, so each connection is tested before
    // use. admin_ is closed last because it does the drop.
    void TearDown() override {
        file_.reset();
        if (conn_) PQfinish(conn_);
        if (admin_) {
            // Closing conn_ does not wait for its session to end on the server. FORCE ends what is
            // still connected, where a plain drop would be refused.
            exec(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
            PQfinish(admin_);
        }
    }

    // The server at `address`, in the database `database` when one is given instead of its own.
    static PGconn* connect(const QString& address, const QString& database) {
        // Named variables, because the arrays below hold pointers into these bytes until the
        // connection is made.
        const QByteArray a = address.toUtf8(), d = database.toUtf8();
        // With the last argument of PQconnectdbParams at 1, the first dbname is read as a whole
        // connection string and a later one as a plain name that replaces its database. Without a
        // database the second key is null, which ends the list and leaves the address as it is.
        const char* keys[] = {"dbname", database.isEmpty() ? nullptr : "dbname", nullptr};
        const char* values[] = {a.constData(), d.constData(), nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 1);
        // A failed connection is still an object: its message is read first, then it is finished,
        // and the caller gets null.
        if (PQstatus(c) != CONNECTION_OK) {
            ADD_FAILURE() << PQerrorMessage(c);
            PQfinish(c);
            return nullptr;
        }
        // Otherwise libpq prints notices to stderr, such as the one for dropping a database that
        // does not exist.
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        return c;
    }

    // A failure is recorded and the caller goes on. The text may hold several statements, as in
    // addRows(): they run as one transaction, the first error stops the rest, and the last result
    // is the one returned.
    static void exec(PGconn* c, const QString& sql) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const ExecStatusType s = PQresultStatus(r);
        EXPECT_TRUE(s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) << sql.toStdString() << ": " << PQerrorMessage(c);
        PQclear(r);
    }

    // The definitions in one transaction, as a new database gets them.
    void install() {
        // When a definition fails, PostgreSQL refuses the following ones until the transaction
        // ends, and the COMMIT rolls back. The first failure reported is therefore the one to
        // read.
        exec(conn_, QStringLiteral("BEGIN"));
        for (const QString& d : dao::detail::serverFunctionDefinitions()) exec(conn_, d);
        exec(conn_, QStringLiteral("COMMIT"));
    }

    // The expression's value on the file, as a query of the layer reads it.
    Outcome onFile(const QString& expression, const QString& from = QString()) {
        Outcome o;
        try {
            // from is joined on as it stands, so it must begin with a blank, as in ' From T'.
            // Without it the query has no table and gives one row.
            auto rs = file_->OpenRecordset(QStringLiteral("Select %1 As V").arg(expression) + from, dbOpenSnapshot);
            o.value = rs->Fields(0).Value();
        } catch (const runtime::NumberedError& e) {
            // Only numbered errors become an outcome; another exception leaves the method and
            // fails the test.
            o.error = e.number();
        }
        return o;
    }

    // The server's value of the call, by its type: numbers as numbers, true as -1; an error of
    // the functions as its number.
    Outcome onServer(const QString& call, const QString& from = QString()) {
        Outcome o;
        // No transaction is open here, so a call that fails is rolled back alone and the next case
        // runs normally.
        PGresult* r = PQexec(conn_, (QStringLiteral("SELECT %1 AS v").arg(call) + from).toUtf8().constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const QString message = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
            // The functions report an error as a message made of JET and the number, so JET5
            // becomes 5. The pattern covers the whole message, which keeps the server's own
            // errors, such as an unknown function, from passing as numbered ones.
            const auto m = QRegularExpression(QStringLiteral("^JET(\\d+)$")).match(message);
            // With -1 the outcome still counts as an error, and the failure added below shows the
            // server's message.
            o.error = m.hasMatch() ? m.captured(1).toInt() : -1;
            if (!m.hasMatch()) ADD_FAILURE() << call.toStdString() << ": " << message.toStdString();
            PQclear(r);
            return o;
        }
        // A wrong row count is recorded without stopping; no row at all then reads as Null.
        EXPECT_EQ(PQntuples(r), 1) << call.toStdString();
        if (PQntuples(r) < 1 || PQgetisnull(r, 0, 0)) {
            o.value = Variant::null();
            PQclear(r);
            return o;
        }
        const QString text = QString::fromUtf8(PQgetvalue(r, 0, 0));
        // The result arrives as text, so the column's type decides how it is read. A type not
        // listed stays text, and same() will not match it with a number.
        switch (PQftype(r, 0)) {
        case 16: o.value = Variant(text == QLatin1String("t")); break;             // boolean
        case 20: case 21: case 23: o.value = Variant(text.toLongLong()); break;     // whole numbers
        // Read as a float on purpose: 0.1 as a Single widens to about 0.10000000149, which is not
        // equal to the double 0.1.
        case 700: o.value = Variant::single(text.toFloat()); break;                // real
        // An exact numeric passes through a double too, so digits beyond a double's precision are
        // not compared.
        case 701: case 1700: o.value = Variant(text.toDouble()); break;            // double, numeric
        default: o.value = Variant(text); break;
        }
        PQclear(r);
        return o;
    }

    // A table with the same row on both engines, each column in its engine's type.
    void addRows() {
        using namespace dao;
        // Empty is left out of the insert and so is Null. The file is given 1.23455 for a Currency
        // column, which keeps four decimals.
        addTable(*file_, QStringLiteral("T"),
                 {field(QStringLiteral("Txt"), dbText, 20), field(QStringLiteral("Cur"), dbCurrency),
                  field(QStringLiteral("Flag"), dbBoolean), field(QStringLiteral("Num"), dbLong),
                  field(QStringLiteral("Dt"), dbDate), field(QStringLiteral("Sng"), dbSingle),
                  field(QStringLiteral("Empty"), dbText, 20)});
        file_->Execute(QStringLiteral("Insert Into T (Txt, Cur, Flag, Num, Dt, Sng) "
                                      "Values ('Ab  ', 1.23455, True, 7, #2024-02-29 10:30#, 0.1)"),
                       dbFailOnError);
        // The values are written as they are stored: the Currency already at four decimals, True
        // as -1, and the date as days since 1899-12-30, where 10:30 is 10.5 / 24 = 0.4375. The
        // quotes keep the capitals, which PostgreSQL would fold to lower case. jet_text is not a
        // type of the server's own, so install() has to come first.
        exec(conn_, QStringLiteral(
                        "CREATE TABLE \"T\" (\"Txt\" jet_text, \"Cur\" numeric(19,4), \"Flag\" smallint, \"Num\" integer, "
                        "\"Dt\" double precision, \"Sng\" real, \"Empty\" jet_text);"
                        "INSERT INTO \"T\" VALUES ('Ab  ', 1.2346, -1, 7, 45351.4375, 0.1, NULL)"));
    }

    // The pair is written by hand and must mean the same on both sides. A comparison used as a
    // value gets a minus in the server's text, so that its true counts as -1.
    struct Case {
        const char* jet;     // the expression as the program writes it
        const char* server;  // the call as the translated statement makes it on the server
    };

    // No expected values are written down: the file's result is the measure, and a pair in which
    // both sides raise the same error number passes. A mismatch does not stop the remaining cases.
    // Both from texts must begin with a blank and name tables with equal rows.
    void check(const std::vector<Case>& cases, const QString& fileFrom = QString(), const QString& serverFrom = QString()) {
        for (const Case& c : cases) {
            const Outcome f = onFile(QString::fromUtf8(c.jet), fileFrom);
            const Outcome s = onServer(QString::fromUtf8(c.server), serverFrom);
            EXPECT_TRUE(same(f, s)) << c.jet << "\n  file:   " << shown(f) << "\n  server: " << shown(s);
        }
    }

    QString server_, name_;
    // Null until SetUp has connected, and TearDown relies on that; the same holds for conn_.
    PGconn* admin_ = nullptr;
    PGconn* conn_ = nullptr;
    dao::DatabasePtr file_;
};

TEST_F(ServerFunctions, DefinitionsRunAgainOverThemselves) {
    // SetUp has already installed the definitions once, so one that cannot replace itself fails
    // here.
    install();
    // Shows that the functions still answer after the second run; the half in 2.5 goes to the even
    // 2.
    const Outcome o = onServer(QStringLiteral("jet_cint(2.5)"));
    EXPECT_TRUE(same(o, Outcome{Variant(2)}));
}

// Pairs at the edges matter most. 2.5 gives 2 by truncation as well, so 3.5 is needed to show
// rounding to even. 1.23455 and 1.23465 do the same at four decimals: to even, both become 1.2346.
// 40000 is past a 16-bit Integer, 2147483648 is one past a 32-bit Long, and 2147483647.4 still
// rounds into it. 3/4/2024 can be read with the day or the month first, 13/4/2024 only with the
// day first.
TEST_F(ServerFunctions, ConversionsAndPredicates) {
    check({
        {"CInt(2.5)", "jet_cint(2.5)"},
        {"CInt(3.5)", "jet_cint(3.5)"},
        {"CInt(-2.5)", "jet_cint(- 2.5)"},
        {"CInt('1,000')", "jet_cint('1,000')"},
        {"CInt(40000)", "jet_cint(40000)"},
        {"CInt('abc')", "jet_cint('abc')"},
        {"CInt(Null)", "jet_cint(NULL)"},
        {"CLng(2147483647.4)", "jet_clng(2147483647.4)"},
        {"CLng(2147483648)", "jet_clng(2147483648)"},
        {"CLng(' &HFF ')", "jet_clng(' &HFF ')"},
        {"CLng('&HFFFF')", "jet_clng('&HFFFF')"},
        {"CDbl('1.5E3')", "jet_cdbl('1.5E3')"},
        {"CDbl('-.5')", "jet_cdbl('-.5')"},
        {"CDbl('1d2')", "jet_cdbl('1d2')"},
        {"CDbl('1,,0')", "jet_cdbl('1,,0')"},
        {"CSng(0.1)", "jet_csng(0.1)"},
        {"CSng(1E+39)", "jet_csng(1E+39)"},
        {"CBool(' true ')", "jet_cbool(' true ')"},
        {"CBool(0)", "jet_cbool(0)"},
        {"CBool('2')", "jet_cbool('2')"},
        {"CBool('x')", "jet_cbool('x')"},
        {"CCur(1.23455)", "jet_ccur(1.23455)"},
        {"CCur(1.23465)", "jet_ccur(1.23465)"},
        {"CCur('-2.5')", "jet_ccur('-2.5')"},
        {"CDate('2024-2-29 10:30')", "jet_cdate('2024-2-29 10:30')"},
        {"CDate('3/4/2024')", "jet_cdate('3/4/2024')"},
        {"CDate('13/4/2024')", "jet_cdate('13/4/2024')"},
        {"CDate('2024年2月3日')", "jet_cdate('2024年2月3日')"},
        {"CDate('下午 3:05')", "jet_cdate('下午 3:05')"},
        {"CDate('12:30 AM')", "jet_cdate('12:30 AM')"},
        {"CDate('45351.5')", "jet_cdate('45351.5')"},
        {"CDate(3000000)", "jet_cdate(3000000)"},
        {"CDate('no date')", "jet_cdate('no date')"},
        {"CVDate(Null)", "jet_cvdate(NULL)"},
        {"CStr(0.1)", "jet_cstr(0.1)"},
        {"CStr(1.0 / 3)", "jet_cstr(1.0 / 3)"},
        {"CStr(1E+20)", "jet_cstr(1E+20)"},
        {"CStr(123456789012345678)", "jet_cstr(123456789012345678)"},
        {"CStr(0.00001)", "jet_cstr(0.00001)"},
        {"CStr(-0.5)", "jet_cstr(- 0.5)"},
        {"CStr(1 = 1)", "jet_cstr(- (1 = 1))"},
        {"CStr(Null)", "jet_cstr(NULL)"},
        {"Str(0.5)", "jet_str(0.5)"},
        {"Str(-0.5)", "jet_str(- 0.5)"},
        {"Str('12')", "jet_str('12')"},
        {"Str(Null)", "jet_str(NULL)"},
        {"Val(' 1 2.5e1xyz')", "jet_val(' 1 2.5e1xyz')"},
        {"Val('&H10')", "jet_val('&H10')"},
        {"Val('-.5')", "jet_val('-.5')"},
        {"Val('abc')", "jet_val('abc')"},
        {"Val(12.5)", "jet_val(12.5)"},
        {"Val(Null)", "jet_val(NULL)"},
        {"IsNull(Null)", "jet_isnull(NULL)"},
        {"IsNull('')", "jet_isnull('')"},
        {"IsNumeric('1,000.5')", "jet_isnumeric('1,000.5')"},
        {"IsNumeric('1e999')", "jet_isnumeric('1e999')"},
        {"IsNumeric('12a')", "jet_isnumeric('12a')"},
        {"IsNumeric(3)", "jet_isnumeric(3)"},
        {"IsNumeric(Null)", "jet_isnumeric(NULL)"},
        {"IsDate('2024-2-30')", "jet_isdate('2024-2-30')"},
        {"IsDate('2024-2-29')", "jet_isdate('2024-2-29')"},
        {"IsDate(45000)", "jet_isdate(45000)"},
        {"IIf(1 > 0, 'a', 'b')", "jet_iif(- (1 > 0), 'a', 'b')"},
        {"IIf(Null, 'a', 'b')", "jet_iif(NULL, 'a', 'b')"},
        {"IIf('False', 1, 2)", "jet_iif('False', 1, 2)"},
        {"IIf(2, 1.5, Null)", "jet_iif(2, 1.5, NULL)"},
        {"Nz(Null)", "jet_nz(NULL)"},
        {"Nz(Null, 5)", "jet_nz(NULL, 5)"},
        {"Nz(3, 5)", "jet_nz(3, 5)"},
    });
}

// Int goes down and Fix towards zero, so -2.5 gives -3 and -2. 0.125 is an exact half in binary,
// but 2.345 is stored as a double slightly above the half: rounding that double gives 2.35,
// rounding the decimal to even gives 2.34. PostgreSQL reads the bare literal as numeric, so the
// two engines can easily part here.
TEST_F(ServerFunctions, Arithmetic) {
    check({
        {"Int(-2.5)", "jet_int(- 2.5)"},
        {"Int('7.9')", "jet_int('7.9')"},
        {"Fix(-2.5)", "jet_fix(- 2.5)"},
        {"Abs(-3)", "jet_abs(- 3)"},
        {"Abs(Null)", "jet_abs(NULL)"},
        {"Abs('x')", "jet_abs('x')"},
        {"Sgn(-0.1)", "jet_sgn(- 0.1)"},
        {"Sgn(0)", "jet_sgn(0)"},
        {"Round(2.5)", "jet_round(2.5)"},
        {"Round(3.5)", "jet_round(3.5)"},
        {"Round(-2.5)", "jet_round(- 2.5)"},
        {"Round(2.345, 2)", "jet_round(2.345, 2)"},
        {"Round(0.125, 2)", "jet_round(0.125, 2)"},
        {"Round(1.005, 2)", "jet_round(1.005, 2)"},
        {"Round(12345.6789, 3)", "jet_round(12345.6789, 3)"},
        {"Round(1E+20, 2)", "jet_round(1E+20, 2)"},
        {"Round(1.5, -1)", "jet_round(1.5, - 1)"},
        {"Round(Null, 2)", "jet_round(NULL, 2)"},
        {"Round('2.5')", "jet_round('2.5')"},
        {"Sqr(16)", "jet_sqr(16)"},
        {"Sqr(-1)", "jet_sqr(- 1)"},
    });
}

// Lengths and positions count characters: '中文ab' has 4, though it takes 8 bytes in UTF-8. The
// other edges are counts past the end, a start of 0, negative counts, an empty search text and
// Null in each place.
TEST_F(ServerFunctions, Texts) {
    // The Like pairs rely on the search path set in SetUp, since PostgreSQL's own LIKE knows % and
    // _ but not ?, * or #. The pair 'abc' and 'a.c' shows whether a dot is wrongly taken as a
    // wildcard, and 'a[' has a bracket that is not closed. On the server || binds tighter than
    // LIKE, so 'ab' and 'c' are joined before the match.
    check({
        {"Len('中文ab')", "jet_len('中文ab')"},
        {"Len(12.5)", "jet_len(12.5)"},
        {"Len(Null)", "jet_len(NULL)"},
        {"Left('abc', 2)", "jet_left('abc', 2)"},
        {"Left('abc', 9)", "jet_left('abc', 9)"},
        {"Left('abc', -1)", "jet_left('abc', - 1)"},
        {"Left(Null, 2)", "jet_left(NULL, 2)"},
        {"Left('abc', Null)", "jet_left('abc', NULL)"},
        {"Left(1234, 2)", "jet_left(1234, 2)"},
        {"Right('abc', 2)", "jet_right('abc', 2)"},
        {"Mid('abcdef', 2, 3)", "jet_mid('abcdef', 2, 3)"},
        {"Mid('abcdef', 3)", "jet_mid('abcdef', 3)"},
        {"Mid('abc', 5)", "jet_mid('abc', 5)"},
        {"Mid('abc', 0)", "jet_mid('abc', 0)"},
        {"Mid('abc', 1, -1)", "jet_mid('abc', 1, - 1)"},
        {"Trim('  a b  ')", "jet_trim('  a b  ')"},
        {"LTrim('  a ')", "jet_ltrim('  a ')"},
        {"RTrim('  a ')", "jet_rtrim('  a ')"},
        {"UCase('straße äb')", "jet_ucase('straße äb')"},
        {"LCase('ÄBC')", "jet_lcase('ÄBC')"},
        {"Space(3)", "jet_space(3)"},
        {"Space(-1)", "jet_space(- 1)"},
        {"InStr('abcABC', 'C')", "jet_instr('abcABC', 'C')"},
        {"InStr(4, 'abcABC', 'b')", "jet_instr(4, 'abcABC', 'b')"},
        {"InStr(9, 'abc', 'b')", "jet_instr(9, 'abc', 'b')"},
        {"InStr(2, 'abc', '')", "jet_instr(2, 'abc', '')"},
        {"InStr(0, 'abc', 'b')", "jet_instr(0, 'abc', 'b')"},
        {"InStr('abc', Null)", "jet_instr('abc', NULL)"},
        {"Replace('aAbA', 'A', 'x')", "jet_replace('aAbA', 'A', 'x')"},
        {"Replace('abc', '', 'x')", "jet_replace('abc', '', 'x')"},
        {"Replace(Null, 'a', 'x')", "jet_replace(NULL, 'a', 'x')"},
        {"Chr(65)", "jet_chr(65)"},
        {"Chr(-10544)", "jet_chr(- 10544)"},
        {"Chr(40000)", "jet_chr(40000)"},
        {"'ab' & 'c' Like 'A?C'", "- ('ab' || 'c' LIKE 'A?C')"},
        {"'a1x' Like '*#[w-z]'", "- ('a1x' LIKE '*#[w-z]')"},
        {"'b' Like '[!a]'", "- ('b' LIKE '[!a]')"},
        {"'a.c' Like 'a.c'", "- ('a.c' LIKE 'a.c')"},
        {"'abc' Like 'a.c'", "- ('abc' LIKE 'a.c')"},
        {"'a[' Like 'a['", "- ('a[' LIKE 'a[')"},
        {"'ÄB' Like 'ä*'", "- ('ÄB' LIKE 'ä*')"},
        {"'x' Like Null", "- ('x' LIKE NULL)"},
    });
}

// Asc is a word of the dialect's Order By, so no statement reaches it on the file: the server's
// codes are the runtime's own.
TEST_F(ServerFunctions, CodesOfTheChinesePage) {
    // text goes to runtime::Asc directly, server holds the call for the same character. 😀 is two
    // units in a QString but one character in PostgreSQL, so it tests how a character outside the
    // 16-bit range is treated.
    const struct {
        const char* text;
        const char* server;
    } cases[] = {{"A", "jet_asc('A')"}, {"中", "jet_asc('中')"}, {"é", "jet_asc('é')"}, {"😀", "jet_asc('😀')"}};
    for (const auto& c : cases) {
        const Outcome s = onServer(QString::fromUtf8(c.server));
        EXPECT_TRUE(same(s, Outcome{Variant(runtime::Asc(QString::fromUtf8(c.text)))})) << c.server << ": " << shown(s);
    }
    // An empty text has no first character; the expected error number is written out here.
    EXPECT_EQ(onServer(QStringLiteral("jet_asc('')")).error, 5);
    // The code has to lead back to the same character, which ties the two functions to one code
    // page.
    EXPECT_EQ(onServer(QStringLiteral("jet_chr(jet_asc('中'))")).value.toString(), QStringLiteral("中"));
}

// The server gets dates as serials: 10:30:59 is 37859 of 86400 seconds, or 0.438182870. In a
// negative serial the fraction still counts forward from midnight: -1.25 is day -1 at 06:00, while
// rounding down would give 18:00 a day earlier. Parts out of range carry over: month 14 of 2024 is
// February 2025, and its day 0 is 2025-01-31. A month added to January 31 has to stop at February
// 29. DateDiff 'm' counts month boundaries, so one day from December 31 to January 1 gives 1.
TEST_F(ServerFunctions, Dates) {
    // 2024-02-29 10:30 (a Thursday), 1899-12-29 06:00 (a serial before the first day).
    check({
        {"Year(#2024-02-29 10:30#)", "jet_year(45351.4375)"},
        {"Month(#2024-02-29 10:30#)", "jet_month(45351.4375)"},
        {"Day(#2024-02-29 10:30#)", "jet_day(45351.4375)"},
        {"Hour(#2024-02-29 10:30#)", "jet_hour(45351.4375)"},
        {"Minute(#2024-02-29 10:30#)", "jet_minute(45351.4375)"},
        {"Second(#10:30:59#)", "jet_second(0.43818287037037035)"},
        {"Hour(-1.25)", "jet_hour(- 1.25)"},
        {"Day(-1.25)", "jet_day(- 1.25)"},
        {"Year('2024-2-29')", "jet_year('2024-2-29')"},
        {"Year('x')", "jet_year('x')"},
        {"Year(Null)", "jet_year(NULL)"},
        {"Year(9999999)", "jet_year(9999999)"},
        {"Weekday(#2024-02-29#)", "jet_weekday(45351)"},
        {"Weekday(#2024-02-29#, 2)", "jet_weekday(45351, 2)"},
        {"Weekday(#2024-02-29#, 9)", "jet_weekday(45351, 9)"},
        {"DateSerial(2024, 14, 0)", "jet_dateserial(2024, 14, 0)"},
        {"DateSerial(24, 1, 1)", "jet_dateserial(24, 1, 1)"},
        {"DateSerial(2024, -1, 31)", "jet_dateserial(2024, - 1, 31)"},
        {"DateSerial(10000, 1, 1)", "jet_dateserial(10000, 1, 1)"},
        {"TimeSerial(25, -1, 30)", "jet_timeserial(25, - 1, 30)"},
        {"DateValue(#2024-02-29 10:30#)", "jet_datevalue(45351.4375)"},
        {"TimeValue(#2024-02-29 10:30#)", "jet_timevalue(45351.4375)"},
        {"DateValue('2024-2-29 23:59:59')", "jet_datevalue('2024-2-29 23:59:59')"},
        {"DateAdd('m', 1, #2024-01-31#)", "jet_dateadd('m', 1, 45322)"},
        {"DateAdd('yyyy', -1, #2024-02-29#)", "jet_dateadd('yyyy', - 1, 45351)"},
        {"DateAdd('h', 20, #2024-02-29 10:30#)", "jet_dateadd('h', 20, 45351.4375)"},
        {"DateAdd('ww', 2, '2024-2-29')", "jet_dateadd('ww', 2, '2024-2-29')"},
        {"DateAdd('x', 2, #2024-02-29#)", "jet_dateadd('x', 2, 45351)"},
        {"DateAdd('d', 1, Null)", "jet_dateadd('d', 1, NULL)"},
        {"DateDiff('d', #2024-01-01#, #2024-02-29#)", "jet_datediff('d', 45292, 45351)"},
        {"DateDiff('m', #2023-12-31#, #2024-01-01#)", "jet_datediff('m', 45291, 45292)"},
        {"DateDiff('ww', #2024-01-01#, #2024-02-29#)", "jet_datediff('ww', 45292, 45351)"},
        {"DateDiff('w', #2024-02-29#, #2024-01-01#)", "jet_datediff('w', 45351, 45292)"},
        {"DateDiff('h', #2024-02-29 10:30#, #2024-03-01#)", "jet_datediff('h', 45351.4375, 45352)"},
        {"DateDiff('q', Null, #2024-03-01#)", "jet_datediff('q', NULL, 45352)"},
        {"DatePart('q', #2024-08-01#)", "jet_datepart('q', 45505)"},
        {"DatePart('y', #2024-12-31#)", "jet_datepart('y', 45657)"},
        {"DatePart('ww', #2024-12-31#)", "jet_datepart('ww', 45657)"},
        {"DatePart('w', #2024-02-29#)", "jet_datepart('w', 45351)"},
        {"DatePart('n', #2024-02-29 10:30#)", "jet_datepart('n', 45351.4375)"},
    });
}

// The patterns of numbers, dates and texts, named and written out.
TEST_F(ServerFunctions, Format) {
    // A comma after the last digit place divides by a thousand, so 1234567 under '0,' is 1235.
    // Sections split by semicolons are chosen by sign: -3 takes the second and shows as (3), 0 the
    // third if there is one. mm means minutes after hh but the month after yyyy, and the cases
    // hold both. 18:05 is the fraction 0.75347222222. In the C++ text \\/ is a single backslash
    // that makes the slash literal.
    check({
        {"Format(1234.5, '#,##0.00')", "jet_format(1234.5, '#,##0.00')"},
        {"Format(-1234.565, '#,##0.00')", "jet_format(- 1234.565, '#,##0.00')"},
        {"Format(0.5, '#.##')", "jet_format(0.5, '#.##')"},
        {"Format(7, '000')", "jet_format(7, '000')"},
        {"Format(0.125, '0.0%')", "jet_format(0.125, '0.0%')"},
        {"Format(1234567, '0,')", "jet_format(1234567, '0,')"},
        {"Format(-3, '0;(0)')", "jet_format(- 3, '0;(0)')"},
        {"Format(0, '0;(0);\"zero\"')", "jet_format(0, '0;(0);\"zero\"')"},
        {"Format(1234.5678, 'Scientific')", "jet_format(1234.5678, 'Scientific')"},
        {"Format(0.000123, '0.0E-00')", "jet_format(0.000123, '0.0E-00')"},
        {"Format(1234.5, 'Currency')", "jet_format(1234.5, 'Currency')"},
        {"Format(1234.5, 'Standard')", "jet_format(1234.5, 'Standard')"},
        {"Format(0, 'Yes/No')", "jet_format(0, 'Yes/No')"},
        {"Format('12.5', '0.00')", "jet_format('12.5', '0.00')"},
        {"Format('abc', '0.00')", "jet_format('abc', '0.00')"},
        {"Format(1.0 / 3, 'General Number')", "jet_format(1.0 / 3, 'General Number')"},
        {"Format(#2024-02-29 10:30#, 'yyyy-mm-dd')", "jet_format(45351.4375, 'yyyy-mm-dd')"},
        {"Format(#2024-02-29 10:30#, 'yyyy-m-d h:n:s')", "jet_format(45351.4375, 'yyyy-m-d h:n:s')"},
        {"Format(#2024-02-29 18:05#, 'hh:mm AM/PM')", "jet_format(45351.75347222222, 'hh:mm AM/PM')"},
        {"Format(#2024-02-29 18:05#, 'Medium Time')", "jet_format(45351.75347222222, 'Medium Time')"},
        {"Format(#2024-02-29#, 'Long Date')", "jet_format(45351, 'Long Date')"},
        {"Format(#2024-02-29#, 'Short Date')", "jet_format(45351, 'Short Date')"},
        {"Format(#2024-02-29#, 'yy年mmm dddd q')", "jet_format(45351, 'yy年mmm dddd q')"},
        {"Format(#2024-12-31#, 'y ww w ddd')", "jet_format(45657, 'y ww w ddd')"},
        {"Format(#2024-02-29 10:30#, 'General Date')", "jet_format(45351.4375, 'General Date')"},
        {"Format('2024-2-29', 'yyyy\\/mm')", "jet_format('2024-2-29', 'yyyy\\/mm')"},
        {"Format('abc', '>@@@@')", "jet_format('abc', '>@@@@')"},
        {"Format('abcdef', '!@@@')", "jet_format('abcdef', '!@@@')"},
        {"Format('ab', '&&&-&')", "jet_format('ab', '&&&-&')"},
        {"Format(12.5)", "jet_format(12.5)"},
        {"Format(12.5, Null)", "jet_format(12.5, NULL)"},
        {"Format(Null, '0.00')", "jet_format(NULL, '0.00')"},
    });
}

// Columns as the server stores them: a text keeps its trailing blanks, Currency is exact, True
// is -1, a Single reads as the Single it is.
TEST_F(ServerFunctions, ColumnsOfEveryStoredType) {
    // Must come before check(), whose from texts name this table on both engines.
    addRows();
    // Columns bring types that bare literals do not: numeric(19,4), real, smallint and jet_text.
    // Num * 1.5 is 10.5, a half that goes to the even 10. Flag is passed without a minus because
    // the column already holds -1. The two blanks after 'Ab' count, so Len gives 4 and the pattern
    // '*b' must not match.
    check({
              {"Len(Txt)", "jet_len(\"Txt\")"},
              {"Right(Txt, 3)", "jet_right(\"Txt\", 3)"},
              {"RTrim(Txt) & '|'", "jet_rtrim(\"Txt\") || '|'"},
              {"UCase(Txt)", "jet_ucase(\"Txt\")"},
              {"InStr(Txt, ' ')", "jet_instr(\"Txt\", ' ')"},
              {"Nz(Empty)", "jet_nz(\"Empty\")"},
              {"Nz(Empty, 'none')", "jet_nz(\"Empty\", 'none')"},
              {"IsNull(Empty)", "jet_isnull(\"Empty\")"},
              {"CStr(Cur)", "jet_cstr(\"Cur\")"},
              {"CCur(Cur * 3)", "jet_ccur(\"Cur\" * 3)"},
              {"Round(Cur, 3)", "jet_round(\"Cur\", 3)"},
              {"Int(Cur)", "jet_int(\"Cur\")"},
              {"IIf(Flag, 'yes', 'no')", "jet_iif(\"Flag\", 'yes', 'no')"},
              {"CStr(Flag)", "jet_cstr(\"Flag\")"},
              {"Abs(Flag)", "jet_abs(\"Flag\")"},
              {"CInt(Num * 1.5)", "jet_cint(\"Num\" * 1.5)"},
              {"Left(Num, 1)", "jet_left(\"Num\", 1)"},
              {"Year(Dt)", "jet_year(\"Dt\")"},
              {"DateAdd('d', Num, Dt)", "jet_dateadd('d', \"Num\", \"Dt\")"},
              {"CStr(Sng)", "jet_cstr(\"Sng\")"},
              {"CDbl(Sng)", "jet_cdbl(\"Sng\")"},
              {"Txt Like 'a*'", "- (\"Txt\" LIKE 'a*')"},
              {"Txt Like '*b'", "- (\"Txt\" LIKE '*b')"},
          },
          QStringLiteral(" From T"), QStringLiteral(" FROM \"T\""));
}

TEST_F(ServerFunctions, Aggregates) {
    using namespace dao;
    // The table has the same three columns on both engines; C holds four exact decimals.
    addTable(*file_, QStringLiteral("R"), {field(QStringLiteral("A"), dbLong), field(QStringLiteral("C"), dbCurrency),
                                          field(QStringLiteral("S"), dbText, 10)});
    exec(conn_, QStringLiteral("CREATE TABLE \"R\" (\"A\" integer, \"C\" numeric(19,4), \"S\" jet_text)"));
    // The Nulls stand where they tell: A is Null in the first row, so a First that skips Nulls
    // would give 2. The exact sum of C is 300000000000.3, a large amount beside two small ones.
    const char* rows[] = {"(Null, 0.1, 'x')", "(2, 0.2, Null)", "(3, 300000000000, 'z')"};
    // Both sides get the rows one at a time in the same order, because First and Last depend on it
    // and the queries below do not sort.
    for (const char* r : rows) {
        file_->Execute(QStringLiteral("Insert Into R (A, C, S) Values %1").arg(QString::fromUtf8(r)), dbFailOnError);
        exec(conn_, QStringLiteral("INSERT INTO \"R\" VALUES %1").arg(QString::fromUtf8(r).replace(QLatin1String("Null"), QLatin1String("NULL"))));
    }
    check({
              {"First(A)", "jet_first(\"A\")"},
              {"Last(A)", "jet_last(\"A\")"},
              {"First(S)", "jet_first(\"S\")"},
              {"Last(S)", "jet_last(\"S\")"},
              {"Sum(C)", "jet_cursum(\"C\")"},
          },
          QStringLiteral(" From R"), QStringLiteral(" FROM \"R\""));
    // Without rows: Null.
    check({{"Sum(C)", "jet_cursum(\"C\")"}, {"First(A)", "jet_first(\"A\")"}},
          QStringLiteral(" From R Where A > 10"), QStringLiteral(" FROM \"R\" WHERE \"A\" > 10"));
}

}  // namespace
