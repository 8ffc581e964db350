// Errors with Jet's numbers and texts, the SQL text helpers, type names and date serials.
#include "dao/dao_internal.h"

#include "runtime/datetime.h"

#include <cmath>

namespace dao {

// The base class gets the number, the bare description and both joined as UTF-8 text, so 3021
// reads "3021 No current record." there. The statement is kept apart in its own member and does
// not appear in that text.
DaoError::DaoError(int number, const QString& description, const QString& statement)
    : runtime::NumberedError(number, description, QStringLiteral("%1 %2").arg(number).arg(description).toStdString()),
      statement_(statement) {}

// A "|" marks the place of a name or value and is returned as it stands; the caller fills it in.
// Some texts have several marks for different values, such as 3260 with a user and a machine, so
// replacing every mark with one value, as SqlName does, suits only the texts with a single mark.
QString jetErrorDescription(int number) {
    switch (number) {
    case 6: return QStringLiteral("Overflow");
    case 13: return QStringLiteral("Type mismatch");
    case 3001: return QStringLiteral("Invalid argument.");
    case 3008:
        return QStringLiteral("The table '|' is already opened exclusively by another user, or it is already "
                              "open through the user interface and cannot be manipulated programmatically.");
    case 3010: return QStringLiteral("Table '|' already exists.");
    case 3012: return QStringLiteral("Object '|' already exists.");
    case 3020: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case 3021: return QStringLiteral("No current record.");
    case 3022:
        return QStringLiteral("The changes you requested to the table were not successful because they would "
                              "create duplicate values in the index, primary key, or relationship.");
    case 3024: return QStringLiteral("Couldn't find file '|'.");
    case 3027: return QStringLiteral("Cannot update. Database or object is read-only.");
    case 3031: return QStringLiteral("Not a valid password.");
    case 3034: return QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.");
    case 3043: return QStringLiteral("Disk or network error.");
    case 3044: return QStringLiteral("'|' isn't a valid path. Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides.");
    case 3045: return QStringLiteral("Couldn't use '|'; file already in use.");
    case 3049: return QStringLiteral("Couldn't open database '|'. It may not be a database that your application recognizes, or the file may be corrupt.");
    case 3051:
        return QStringLiteral("The Microsoft Jet database engine cannot open the file '|'. It is already opened "
                              "exclusively by another user, or you need permission to view its data.");
    case 3061: return QStringLiteral("Too few parameters. Expected 1.");
    case 3065: return QStringLiteral("Cannot execute a select query.");
    case 3075: return QStringLiteral("Syntax error (missing operator) in query expression '|'.");
    case 3078:
        return QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '|'. "
                              "Make sure it exists and that its name is spelled correctly.");
    case 3085: return QStringLiteral("Undefined function '|' in expression.");
    case 3103: return QStringLiteral("Circular reference caused by '|'.");
    case 3122:
        return QStringLiteral("You tried to execute a query that does not include the specified expression '|' as "
                              "part of an aggregate function.");
    case 3125:
        return QStringLiteral("'|' isn't a valid name. Make sure that it doesn't include invalid characters or "
                              "punctuation and that it isn't too long.");
    case 3127:
        return QStringLiteral("The INSERT INTO statement contains the following unknown field name: '|'. "
                              "Make sure you have typed the name correctly, and try the operation again.");
    case 3129: return QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    case 3131: return QStringLiteral("Syntax error in FROM clause.");
    case 3134: return QStringLiteral("Syntax error in INSERT INTO statement.");
    case 3143: return QStringLiteral("Syntax error in TRANSFORM statement.");
    case 3144: return QStringLiteral("Syntax error in UPDATE statement.");
    case 3146: return QStringLiteral("ODBC--call failed.");
    case 3159: return QStringLiteral("Not a valid bookmark.");
    case 3163: return QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.");
    case 3164: return QStringLiteral("Field can't be updated.");
    case 3167: return QStringLiteral("Record is deleted.");
    case 3190: return QStringLiteral("Too many fields defined.");
    case 3191: return QStringLiteral("Can't define field more than once.");
    case 3197: return QStringLiteral("The database engine stopped the process because you and another user are attempting to change the same data at the same time.");
    case 3204: return QStringLiteral("Database already exists.");
    case 3211: return QStringLiteral("The database engine couldn't lock table '|' because it's already in use by another person or process.");
    case 3219: return QStringLiteral("Invalid operation.");
    case 3251: return QStringLiteral("Operation is not supported for this type of object.");
    case 3259: return QStringLiteral("Invalid field data type.");
    case 3260: return QStringLiteral("Couldn't update; currently locked by user '|' on machine '|'.");
    case 3262: return QStringLiteral("Couldn't lock table '|'; currently in use by user '|' on machine '|'.");
    case 3264: return QStringLiteral("No field defined--cannot append TableDef or Index.");
    case 3265: return QStringLiteral("Item not found in this collection.");
    case 3290: return QStringLiteral("Syntax error in CREATE TABLE statement.");
    case 3293: return QStringLiteral("Syntax error in ALTER TABLE statement.");
    case 3314:
        return QStringLiteral("The field '|' cannot contain a Null value because the Required property for this "
                              "field is set to True. Enter a value in this field.");
    case 3317:
        return QStringLiteral("One or more values are prohibited by the validation rule '|' set for '|'. "
                              "Enter a value that the expression for this field can accept.");
    case 3343: return QStringLiteral("Unrecognized database format '|'.");
    case 3349: return QStringLiteral("Numeric field overflow.");
    case 3356:
        return QStringLiteral("You attempted to open a database that is already opened exclusively by user '|' "
                              "on machine '|'. Try again when the database is available.");
    case 3360: return QStringLiteral("Query is too complex.");
    case 3420: return QStringLiteral("Object invalid or no longer set.");
    case 3464: return QStringLiteral("Data type mismatch in criteria expression.");
    // Any number without a case of its own ends here, so an error never carries an empty
    // description.
    default: return QStringLiteral("Reserved error (|); there is no message for this error.");
    }
}

// Just these three numbers count as busy. Other texts that also speak of something in use, such as
// 3045, 3211 and 3356, give false.
bool isBusyError(int number) { return number == 3008 || number == 3262 || number == 3260; }

// Never returns. The description is thrown with its "|" marks unfilled, so this suits numbers
// whose text has none, such as 3349 or 3420.
void raiseDao(int number, const QString& statement) {
    throw DaoError(number, jetErrorDescription(number), statement);
}

// ---------------------------------------------------------------- SQL text helpers
QString SqlQuote(const QString& value) {
    QString s = value;
    // A quote inside the value would end the literal early, so it is doubled: O'Brien becomes
    // 'O''Brien'. An empty or null string gives '' and not the word Null.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The whole name goes into one pair of brackets, so "a.b" becomes [a.b], a single name and not a
// table with its field. Callers must bracket each part separately and be ready for the 3125 thrown
// here.
QString SqlName(const QString& name) {
    // A bracket cannot be doubled inside [ ] as a quote can inside ' ', so a name with one would
    // close the bracket early and let the rest of it run as SQL; such a name is no valid name.
    if (name.contains(QLatin1Char(']')))
        throw DaoError(3125, jetErrorDescription(3125).replace(QLatin1Char('|'), name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Makes text match itself inside a Like pattern by putting each pattern character in a class of
// its own: "50#" becomes "50[#]". Quotes are left alone, so the finished pattern still has to go
// through SqlQuote.
QString SqlLikeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "[" has to be among these, or "a[b]" would be read as "a" followed by a character class.
        // A "]" needs no wrapping, because with every "[" wrapped it closes nothing.
        if (c == QLatin1Char('[') || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString SqlNumber(double value) {
    // NaN and the infinities have no SQL number; printed as "nan" or "inf" they would read as
    // names. Testing them first also keeps them away from the integer cast below.
    if (!std::isfinite(value)) return QStringLiteral("Null");
    // The bound keeps the cast well inside the 64-bit range, where a double still holds whole
    // numbers exactly. Going through an integer also turns -0.0 into "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // Fifteen significant digits drop the binary rounding tail, so 0.1 + 0.2 is written 0.3; two
    // values that differ only beyond that digit come out alike. Whole numbers from 1e15 up also
    // arrive here and get an exponent, as in "1e+15".
    QString s = QString::number(value, 'g', 15);  // C locale: "." and no grouping
    return s;
}

QString SqlDate(double serial) {
    // The runtime writes "#m/d/yyyy#"; the system's statements use "-", which Jet reads the same.
    QString s = runtime::dateLiteral(serial);
    // Only the separators change, the month stays first: "#3/15/1998#" becomes "#3-15-1998#".
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    return s;
}

// ---------------------------------------------------------------- type names
namespace {
struct TypeName {
    const char* name;
    int type;
};
// Both lookups below scan this one table, so a type missing here has neither a number by name nor
// a name by number. The scan stops at the first match, so order would decide between two names of
// the same number.
const TypeName kTypeNames[] = {
    {"dbBoolean", dbBoolean}, {"dbByte", dbByte},       {"dbInteger", dbInteger},
    {"dbLong", dbLong},       {"dbCurrency", dbCurrency}, {"dbSingle", dbSingle},
    {"dbDouble", dbDouble},   {"dbDate", dbDate},       {"dbBinary", dbBinary},
    {"dbText", dbText},       {"dbLongBinary", dbLongBinary}, {"dbMemo", dbMemo},
    {"dbGUID", dbGUID},       {"dbBigInt", dbBigInt},   {"dbVarBinary", dbVarBinary},
    {"dbChar", dbChar},       {"dbNumeric", dbNumeric}, {"dbDecimal", dbDecimal},
    {"dbFloat", dbFloat},     {"dbTime", dbTime},       {"dbTimeStamp", dbTimeStamp},
};
}  // namespace

// Surrounding spaces and case do not matter: " DBTEXT " finds dbText. An empty or unknown name
// gives 0, which the layer also uses for a type that is not known.
int dataTypeFromName(const QString& name) {
    const QString n = name.trimmed();
    for (const auto& t : kTypeNames)
        if (n.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return t.type;
    return 0;
}

// Returns the spelling of the table, so the result can be given back to dataTypeFromName. An
// unknown number gives a null string and raises nothing.
QString dataTypeName(int type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return QLatin1String(t.name);
    return QString();
}

namespace detail {

Storage storageOf(int t) {
    switch (t) {
    case dbBoolean: case dbByte: case dbInteger: case dbLong: case dbBigInt:
        return Storage::Integer;
    // Currency and the decimal types are kept as floating point as well; storedValue makes a
    // Currency of the number again when it is read. Dates are stored as their serial number.
    case dbCurrency: case dbSingle: case dbDouble: case dbDate: case dbNumeric: case dbDecimal:
    case dbFloat: case dbTime: case dbTimeStamp:
        return Storage::Real;
    case dbBinary: case dbLongBinary: case dbVarBinary:
        return Storage::Blob;
    // Takes in text, memo, char and GUID fields, and also any number that is no known type, 0
    // included.
    default:
        return Storage::Text;
    }
}

bool isDateType(int t) { return t == dbDate || t == dbTime || t == dbTimeStamp; }
// The same five types appear in storageOf, fitsIntegral and the ranks of integralWidens; a further
// whole-number type has to be added to each of them.
bool isIntegralType(int t) {
    return t == dbBoolean || t == dbByte || t == dbInteger || t == dbLong || t == dbBigInt;
}

bool fitsIntegral(int t, double v) {
    // Refuses fractions and also NaN, which is unequal even to itself. An infinity passes this
    // test and fails the ranges below.
    if (v != std::floor(v)) return false;
    switch (t) {
    // True is stored as -1, so a plain 1 does not fit as it is and has to go through the
    // conversion.
    case dbBoolean: return v == 0 || v == -1;
    case dbByte: return v >= 0 && v <= 255;
    case dbInteger: return v >= -32768 && v <= 32767;
    case dbLong: return v >= -2147483648.0 && v <= 2147483647.0;
    // The upper bound is exclusive because a double cannot hold 2^63 - 1: it rounds to 2^63, and
    // "<=" would let in that value, one past the largest 64-bit integer.
    case dbBigInt: return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
    default: return false;
    }
}

bool integralWidens(int from, int to) {
    // Orders the types by the range they hold; -1 marks a type that is not a whole number.
    auto rank = [](int t) {
        switch (t) {
        case dbBoolean: return 0;
        case dbByte: return 1;
        case dbInteger: return 2;
        case dbLong: return 3;
        case dbBigInt: return 4;
        default: return -1;
        }
    };
    // Comes before the ranks are looked at, so equal types give true even when they are not
    // whole-number types, such as text to text.
    if (from == to) return true;
    // Yes/No to Byte is refused although its rank is lower, since True is -1. No other type fits
    // Yes/No, which holds just 0 and -1.
    if (to == dbByte || to == dbBoolean || rank(from) < 0) return false;  // Byte is unsigned
    // Byte (1) to Integer (2) is true, Long (3) to Integer (2) is false. A target that is no
    // whole-number type ranks -1, below every source that gets this far, so it gives false.
    return rank(to) > rank(from);
}

int defaultSize(int t) {
    switch (t) {
    case dbBoolean: case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: case dbSingle: return 4;
    case dbCurrency: case dbDouble: case dbDate: case dbBigInt: case dbFloat: case dbTime:
    case dbTimeStamp: return 8;
    // Text sizes count characters, while the numeric types above give their width in bytes.
    case dbText: case dbChar: return 50;
    case dbGUID: return 16;
    case dbBinary: case dbVarBinary: return 255;
    case dbDecimal: case dbNumeric: return 16;
    // Memo and long binary fields have no fixed size and give 0, as does an unknown type;
    // checkedSize likewise uses 0 for no size to check.
    default: return 0;
    }
}

}  // namespace detail
}  // namespace dao
