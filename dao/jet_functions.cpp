// What each connection gets so that SQLite compares and computes as Jet: the text collation,
// Like with Jet's patterns, the conversions used when writing typed columns, and the Jet
// functions that SQL text may call, all with the runtime's semantics.
#include "dao/dao_internal.h"

#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace dao::detail {

// ---------------------------------------------------------------- writing typed columns
// Whether writing an engine value of `engineType` (a whole number: `whole`, a fraction: `real`)
// into a column of `type` keeps it as it is: jet_to hands such a value back unchanged, and
// gives any other value as a field of the type takes it on assignment
// (convertForField), so that a value goes in one way whichever way it is written.
bool conversionKeeps(int engineType, qint64 whole, double real, int type) {
    if (engineType == SQLITE_NULL) return true;
    if (type == dbGUID) return false;  // a text is a GUID only once it is read as one
    if (isTextType(type)) return engineType == SQLITE_TEXT || engineType == SQLITE_INTEGER;
    if (storageOf(type) == Storage::Blob) return engineType == SQLITE_BLOB;
    if (engineType == SQLITE_INTEGER) return isIntegralType(type) && type != dbBoolean && fitsIntegral(type, double(whole));
    if (engineType != SQLITE_FLOAT || storageOf(type) != Storage::Real) return false;
    switch (type) {
    case dbCurrency:  // four decimals at most, within the type's range
        return std::fabs(real * 10000.0) < 9.2e18 && runtime::Currency::fromDouble(real).toDouble() == real;
    case dbSingle: return double(float(real)) == real;
    case dbDate: case dbTime: case dbTimeStamp: return runtime::serialInRange(real);
    default: return true;
    }
}

// ---------------------------------------------------------------- values in and out
namespace {

Variant fromValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Variant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                         sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return Variant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return Variant::null();
    }
}

void setResult(sqlite3_context* ctx, const Variant& v) {
    using runtime::VarType;
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: sqlite3_result_null(ctx); break;
    case VarType::String: {
        const QByteArray u = v.rawString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Binary: {
        const QByteArray b = v.toBinary();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: sqlite3_result_int64(ctx, qint64(v.rawNumber())); break;
    case VarType::Currency: sqlite3_result_double(ctx, v.toDouble()); break;
    default: sqlite3_result_double(ctx, v.rawNumber()); break;
    }
}

// Errors raised inside a function reach the caller as Jet errors: the message carries the number.
void setError(sqlite3_context* ctx, int number) {
    const QByteArray m = QByteArray("JET") + QByteArray::number(number);
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

using Fn = std::function<Variant(const std::vector<Variant>&)>;

void callFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const Fn* fn = static_cast<const Fn*>(sqlite3_user_data(ctx));
    std::vector<Variant> args;
    args.reserve(size_t(argc));
    for (int i = 0; i < argc; ++i) args.push_back(fromValue(argv[i]));
    try {
        setResult(ctx, (*fn)(args));
    } catch (const runtime::NumberedError& e) {
        setError(ctx, e.number());
    } catch (const std::exception&) {
        setError(ctx, 5);
    }
}

// ---------------------------------------------------------------- collation
// Text compares without regard to letter case and to trailing blanks, as Jet compares text.
// Consequence: ' ' (the one-blank marker) equals '' but never Null.
inline char32_t decodeUtf8(const unsigned char* s, int n, int* i) {
    unsigned c = s[*i];
    if (c < 0x80) {
        ++*i;
        return c;
    }
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t cp = len == 4 ? (c & 0x07) : len == 3 ? (c & 0x0F) : len == 2 ? (c & 0x1F) : c;
    for (int k = 1; k < len && *i + k < n; ++k) cp = (cp << 6) | (s[*i + k] & 0x3F);
    *i += len;
    return cp;
}

inline char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

int jetCollate(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const unsigned ca = a[i], cb = b[j];
        if (ca < 0x80 && cb < 0x80) {
            const unsigned fa = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const unsigned fb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (fa != fb) return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const char32_t ua = fold(decodeUtf8(a, n1, &i));
        const char32_t ub = fold(decodeUtf8(b, n2, &j));
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (i < n1) return 1;
    if (j < n2) return -1;
    return 0;
}

// ---------------------------------------------------------------- Like
// Jet's Like: '*', '?', '#', '[...]', without regard to case. Replaces SQLite's like().
void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new QString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                                sqlite3_value_bytes(argv[0])));
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<QString*>(p); });
        pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {  // SQLite may drop auxdata at once; read the pattern again
            const QString pat = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                                  sqlite3_value_bytes(argv[0]));
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                                   sqlite3_value_bytes(argv[1]));
            try {
                sqlite3_result_int(ctx, runtime::Like(text, pat, runtime::vbTextCompare) ? 1 : 0);
            } catch (const runtime::RuntimeError&) {
                setError(ctx, 3075);
            }
            return;
        }
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                           sqlite3_value_bytes(argv[1]));
    try {
        sqlite3_result_int(ctx, runtime::Like(text, *pattern, runtime::vbTextCompare) ? 1 : 0);
    } catch (const runtime::RuntimeError&) {
        setError(ctx, 3075);
    }
}

// ---------------------------------------------------------------- writing typed columns
// Whether a value of the Jet type `source` reads as the engine's value alone reads it, as far as
// a field of `target` is concerned: a Yes/No, a Single, a Currency or a date is a number to the
// engine, and written into a text it is written as what it is ("True", "197.316", "2004-2-29").
bool readsAsStored(int source, int target) {
    if (source == dbBoolean || source == dbSingle || source == dbCurrency || isDateType(source)) return !isTextType(target);
    return true;
}

// jet_to(value, daoType, size, failOnError, sourceType): `value`, of the Jet type `sourceType`
// (0 when only its values tell), written into a field of `daoType` and `size`: as the field
// takes it on assignment (writtenValue). A value the field refuses is Null (Execute without
// fail-on-error) or error 3464; a text too long is left to the table's size check.
// The form of three arguments (value, daoType, failOnError) is the same of an unknown type.
void jetTo(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const bool full = argc == 5;
    const int type = sqlite3_value_int(argv[1]);
    const int size = full ? sqlite3_value_int(argv[2]) : 0;
    const bool fail = sqlite3_value_int(argv[full ? 3 : 2]) != 0;
    const int source = full ? sqlite3_value_int(argv[4]) : 0;
    sqlite3_value* v = argv[0];
    const int vt = sqlite3_value_type(v);
    if (readsAsStored(source, type) &&
        conversionKeeps(vt, vt == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0, vt == SQLITE_FLOAT ? sqlite3_value_double(v) : 0,
                        type) &&
        // A text within the size in bytes is within it in characters.
        !(vt == SQLITE_TEXT && size > 0 && sqlite3_value_bytes(v) > size)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    FieldDef f;
    f.Type = type;
    f.Size = size;
    bool refused = false;
    Variant written;
    try {
        switch (vt) {
        case SQLITE_INTEGER: written = storedValue(vt, sqlite3_value_int64(v), 0, nullptr, 0, source); break;
        case SQLITE_FLOAT: written = storedValue(vt, 0, sqlite3_value_double(v), nullptr, 0, source); break;
        case SQLITE_TEXT:
            written = storedValue(vt, 0, 0, reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), source);
            break;
        case SQLITE_BLOB:
            written = storedValue(vt, 0, 0, static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v), source);
            break;
        default: break;
        }
        written = writtenValue(written, f, &refused);
    } catch (const DaoError&) {
        refused = true;  // a stored value its own type cannot hold
    }
    if (!refused) setResult(ctx, written);
    else if (fail) setError(ctx, 3464);
    else sqlite3_result_null(ctx);
}

// jet_text(value): a value of an unknown type as a text, the way a crosstab's heading of text
// meets it: a number as CStr writes it ("1", not "1.0"), bytes as the text they hold.
void jetText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int vt = sqlite3_value_type(argv[0]);
    if (conversionKeeps(vt, 0, 0, dbText)) {
        sqlite3_result_value(ctx, argv[0]);
    } else if (vt == SQLITE_BLOB) {
        sqlite3_result_text(ctx, static_cast<const char*>(sqlite3_value_blob(argv[0])), sqlite3_value_bytes(argv[0]),
                            SQLITE_TRANSIENT);
    } else {
        const QByteArray s = runtime::CStr(Variant(sqlite3_value_double(argv[0]))).toUtf8();
        sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
}

// ---------------------------------------------------------------- aggregates First/Last
struct FirstLast {
    sqlite3_value* v = nullptr;
    bool seen = false;
};
void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (s && !s->seen) {
        s->v = sqlite3_value_dup(argv[0]);
        s->seen = true;
    }
}
void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (!s) return;
    sqlite3_value_free(s->v);
    s->v = sqlite3_value_dup(argv[0]);
    s->seen = true;
}
void firstLastFinal(sqlite3_context* ctx) {
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->v) {
        sqlite3_result_value(ctx, s->v);
        sqlite3_value_free(s->v);
        s->v = nullptr;
    } else {
        sqlite3_result_null(ctx);
    }
}

// ---------------------------------------------------------------- Sum of Currency values
// Each value taken as the Currency it is (four decimals) and added as a whole number of ten
// thousandths, so that the sum is exact; Null without values, 6 beyond the Currency range.
struct CurrencySum {
    qint64 scaled;
    bool seen;
    bool overflow;
};
void currencySumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, sizeof(CurrencySum)));
    if (!s || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    s->seen = true;
    const double d = sqlite3_value_double(argv[0]);
    if (!(std::fabs(d * 10000.0) < 9.2e18) || __builtin_add_overflow(s->scaled, runtime::Currency::fromDouble(d).scaled, &s->scaled))
        s->overflow = true;
}
void currencySumFinal(sqlite3_context* ctx) {
    auto* s = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->overflow) setError(ctx, 6);
    else if (s && s->seen) sqlite3_result_double(ctx, runtime::Currency{s->scaled}.toDouble());
    else sqlite3_result_null(ctx);
}

// ---------------------------------------------------------------- the Jet function library
struct FnDef {
    const char* name;
    int nArg;  // -1: any
    bool deterministic;
    Fn fn;
};

QString str(const Variant& v) { return runtime::CStr(v); }
int num(const Variant& v) { return runtime::CInt(v); }
bool nullIn(const std::vector<Variant>& a) {
    for (const auto& v : a)
        if (v.isNull()) return true;
    return false;
}

const std::vector<FnDef>& library() {
    using namespace runtime;
    static const std::vector<FnDef> defs = {
        {"iif", 3, true, [](const auto& a) { return IIf(a[0], a[1], a[2]); }},
        {"nz", 1, true, [](const auto& a) { return a[0].isNull() ? Variant(QString()) : a[0]; }},
        {"nz", 2, true, [](const auto& a) { return Nz(a[0], a[1]); }},
        {"isnull", 1, true, [](const auto& a) { return Variant(IsNull(a[0])); }},
        {"isnumeric", 1, true, [](const auto& a) { return Variant(IsNumeric(a[0])); }},
        {"isdate", 1, true, [](const auto& a) { return Variant(IsDate(a[0])); }},
        {"val", 1, true, [](const auto& a) { return a[0].isNull() ? Variant::null() : Variant(Val(a[0])); }},
        {"str", 1, true, [](const auto& a) { return a[0].isNull() ? Variant::null() : Variant(Str(a[0])); }},
        {"cstr", 1, true, [](const auto& a) { return Variant(CStr(a[0])); }},
        {"cint", 1, true, [](const auto& a) { return Variant::integer(CInt(a[0])); }},
        {"clng", 1, true, [](const auto& a) { return Variant::longValue(CLng(a[0])); }},
        {"cdbl", 1, true, [](const auto& a) { return Variant(CDbl(a[0])); }},
        {"csng", 1, true, [](const auto& a) { return Variant::single(CSng(a[0])); }},
        {"cbool", 1, true, [](const auto& a) { return Variant(CBool(a[0])); }},
        {"ccur", 1, true, [](const auto& a) { return Variant(CCur(a[0])); }},
        {"cdate", 1, true, [](const auto& a) { return CDate(a[0]); }},
        {"cvdate", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : CDate(a[0]); }},
        {"int", 1, true, [](const auto& a) { return Int(a[0]); }},
        {"fix", 1, true, [](const auto& a) { return Fix(a[0]); }},
        {"abs", 1, true, [](const auto& a) { return Abs(a[0]); }},
        {"sgn", 1, true, [](const auto& a) { return Sgn(a[0]); }},
        {"round", 1, true, [](const auto& a) { return Round(a[0]); }},
        {"round", 2, true, [](const auto& a) { return Round(a[0], num(a[1])); }},
        {"sqr", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(std::sqrt(CDbl(a[0]))); }},
        {"len", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Len(str(a[0]))); }},
        {"left", 2, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Left(str(a[0]), num(a[1]))); }},
        {"right", 2, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Right(str(a[0]), num(a[1]))); }},
        {"mid", 2, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Mid(str(a[0]), num(a[1]))); }},
        {"mid", 3, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Mid(str(a[0]), num(a[1]), num(a[2]))); }},
        {"trim", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Trim(str(a[0]))); }},
        {"ltrim", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(LTrim(str(a[0]))); }},
        {"rtrim", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(RTrim(str(a[0]))); }},
        {"ucase", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(UCase(str(a[0]))); }},
        {"lcase", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(LCase(str(a[0]))); }},
        {"space", 1, true, [](const auto& a) { return Variant(Space(num(a[0]))); }},
        {"instr", 2, true, [](const auto& a) {
             return nullIn(a) ? Variant::null() : Variant(InStr(1, str(a[0]), str(a[1]), vbTextCompare));
         }},
        {"instr", 3, true, [](const auto& a) {
             return nullIn(a) ? Variant::null() : Variant(InStr(num(a[0]), str(a[1]), str(a[2]), vbTextCompare));
         }},
        {"replace", 3, true, [](const auto& a) {
             return a[0].isNull() ? a[0] : Variant(Replace(str(a[0]), str(a[1]), str(a[2])));
         }},
        {"chr", 1, true, [](const auto& a) { return Variant(Chr(num(a[0]))); }},
        {"asc", 1, true, [](const auto& a) { return Variant(Asc(str(a[0]))); }},
        {"format", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Format(a[0])); }},
        {"format", 2, true, [](const auto& a) {
             return a[0].isNull() ? a[0] : Variant(Format(a[0], a[1].isNull() ? QString() : str(a[1])));
         }},
        {"year", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Year(a[0])); }},
        {"month", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Month(a[0])); }},
        {"day", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Day(a[0])); }},
        {"hour", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Hour(a[0])); }},
        {"minute", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Minute(a[0])); }},
        {"second", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Second(a[0])); }},
        {"weekday", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Weekday(a[0])); }},
        {"weekday", 2, true, [](const auto& a) { return a[0].isNull() ? a[0] : Variant(Weekday(a[0], num(a[1]))); }},
        {"dateserial", 3, true, [](const auto& a) { return DateSerial(num(a[0]), num(a[1]), num(a[2])); }},
        {"timeserial", 3, true, [](const auto& a) { return TimeSerial(num(a[0]), num(a[1]), num(a[2])); }},
        {"datevalue", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : DateValue(a[0]); }},
        {"timevalue", 1, true, [](const auto& a) { return a[0].isNull() ? a[0] : TimeValue(a[0]); }},
        {"dateadd", 3, true, [](const auto& a) {
             return a[2].isNull() ? a[2] : DateAdd(str(a[0]), CDbl(a[1]), a[2]);
         }},
        {"datediff", 3, true, [](const auto& a) {
             return (a[1].isNull() || a[2].isNull()) ? Variant::null() : Variant(DateDiff(str(a[0]), a[1], a[2]));
         }},
        {"datepart", 2, true, [](const auto& a) { return a[1].isNull() ? a[1] : Variant(DatePart(str(a[0]), a[1])); }},
        {"now", 0, false, [](const auto&) { return Now(); }},
        {"date", 0, false, [](const auto&) { return runtime::Date(); }},
        {"time", 0, false, [](const auto&) { return Time(); }},
    };
    return defs;
}

}  // namespace

const QSet<QString>& jetFunctionNames() {
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const auto& d : library()) s.insert(QString::fromLatin1(d.name));
        s.insert(QStringLiteral("first"));
        s.insert(QStringLiteral("last"));
        return s;
    }();
    return names;
}

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, jetCollate);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, det, nullptr, jetLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, det, nullptr, jetLike, nullptr, nullptr);
    sqlite3_create_function(db, "jet_to", 3, det, nullptr, jetTo, nullptr, nullptr);
    sqlite3_create_function(db, "jet_to", 5, det, nullptr, jetTo, nullptr, nullptr);
    sqlite3_create_function(db, "jet_text", 1, det, nullptr, jetText, nullptr, nullptr);
    sqlite3_create_function(db, "jet_first", 1, det, nullptr, nullptr, firstStep, firstLastFinal);
    sqlite3_create_function(db, "jet_cursum", 1, det, nullptr, nullptr, currencySumStep, currencySumFinal);
    sqlite3_create_function(db, "jet_last", 1, det, nullptr, nullptr, lastStep, firstLastFinal);
    for (const auto& d : library()) {
        const QByteArray name = QByteArray("jet_") + d.name;
        sqlite3_create_function_v2(db, name.constData(), d.nArg,
                                   SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   const_cast<Fn*>(&d.fn), callFn, nullptr, nullptr, nullptr);
    }
}

// ---------------------------------------------------------------- columns <-> Variant
Variant columnValue(const Stmt& st, int col, int daoType) {
    qint64 whole = 0;
    double real = 0;
    const char* p = nullptr;
    int n = 0;
    const int kind = st.column(col, &whole, &real, &p, &n);
    return storedValue(kind, whole, real, p, n, daoType);
}

void bindValue(Stmt& st, int idx, const Variant& v) {
    using runtime::VarType;
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: st.bindNull(idx); break;
    case VarType::String: {
        const QByteArray u = v.rawString().toUtf8();
        st.bindText(idx, u.constData(), int(u.size()));
        break;
    }
    case VarType::Binary: {
        const QByteArray b = v.toBinary();
        st.bindBlob(idx, b.constData(), int(b.size()));
        break;
    }
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: st.bindInt64(idx, qint64(v.rawNumber())); break;
    case VarType::Currency: st.bindDouble(idx, v.toDouble()); break;
    default: st.bindDouble(idx, v.rawNumber()); break;
    }
}

bool keptByConversion(const Variant& v, int type, int size) {
    using runtime::VarType;
    // The engine's type of the value as bindValue binds it. A Boolean is bound as a number, which
    // a text column would keep as its digits: it is written "True" or "False".
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: return conversionKeeps(SQLITE_NULL, 0, 0, type);
    case VarType::String: return conversionKeeps(SQLITE_TEXT, 0, 0, type) && !(size > 0 && v.rawString().size() > size);
    case VarType::Binary: return conversionKeeps(SQLITE_BLOB, 0, 0, type);
    case VarType::Boolean: return !isTextType(type) && conversionKeeps(SQLITE_INTEGER, qint64(v.rawNumber()), 0, type);
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: return conversionKeeps(SQLITE_INTEGER, qint64(v.rawNumber()), 0, type);
    case VarType::Currency:
    case VarType::Single:
    case VarType::Date: return !isTextType(type) && conversionKeeps(SQLITE_FLOAT, 0, v.toDouble(), type);
    default: return conversionKeeps(SQLITE_FLOAT, 0, v.rawNumber(), type);
    }
}

QString sqlLiteral(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("NULL");
    if (v.isString()) return SqlQuote(v.rawString());
    if (v.type() == runtime::VarType::Binary) return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toBinary().toHex()));
    return QString::number(v.toDouble(), 'g', 17);
}

Variant writtenValue(const Variant& v, const FieldDef& f, bool* refused) {
    *refused = false;
    try {
        return convertForField(v, f);
    } catch (const DaoError& e) {
        if (e.number() != 3163) throw;
        // Given as the table's check counts it: a NUL would end the text there.
        QString s = v.type() == runtime::VarType::String ? v.rawString() : runtime::CStr(v);
        s.replace(QChar(0), QLatin1Char(' '));
        return Variant(s);
    } catch (const runtime::RuntimeError&) {
        *refused = true;
        return Variant::null();
    }
}

namespace {

// The text of a GUID as Jet shows it ("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), from that
// text with or without its braces; a null text when `s` is no GUID.
QString guidText(const QString& s) {
    QStringView g = QStringView(s).trimmed();
    if (g.size() == 38 && g.front() == QLatin1Char('{') && g.back() == QLatin1Char('}')) g = g.mid(1, 36);
    if (g.size() != 36) return QString();
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = g[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.unicode() < 128 ? c.unicode() : 0)) return QString();
    }
    return QLatin1Char('{') + g.toString().toUpper() + QLatin1Char('}');
}

}  // namespace

void bindParameters(Stmt& st, const QList<Variant>& parameters) {
    const int held = st.parameterCount();
    for (int i = 0; i < parameters.size() && i < held; ++i) bindValue(st, i + 1, parameters[i]);
}

Variant convertForField(const Variant& v, const FieldDef& f) {
    using runtime::VarType;
    if (v.isNull() || v.isEmpty()) return Variant::null();
    const int t = f.Type;
    if (t == dbGUID) {
        const QString g = v.type() == VarType::String ? guidText(v.rawString()) : QString();
        if (g.isNull()) runtime::raise(13);
        return Variant(g);
    }
    if (isTextType(t)) {
        QString s = v.type() == VarType::String ? v.rawString() : runtime::CStr(v);
        // A text field's size counts characters, as the table's own check counts them (a
        // character beyond the 16-bit plane is one); a GUID's size is that of its 16 bytes.
        if ((t == dbText || t == dbChar) && f.Size > 0 && s.size() > f.Size &&
            QStringView(s).toUcs4().size() > f.Size)
            raiseDao(3163);
        return Variant(s);
    }
    if (storageOf(t) == Storage::Blob) return Variant(v.toBinary());
    if (v.type() == VarType::Binary) runtime::raise(13);
    switch (t) {
    case dbBoolean: return Variant(runtime::CBool(v));
    case dbByte: return Variant::byteValue(runtime::CByte(v));
    case dbInteger: return Variant::integer(runtime::CInt(v));
    case dbLong: return Variant::longValue(runtime::CLng(v));
    case dbBigInt: {
        const double d = std::nearbyint(runtime::CDbl(v));
        if (!(std::fabs(d) < 9.2e18)) runtime::raise(6);
        return Variant(qint64(d));
    }
    case dbCurrency: return Variant(runtime::CCur(v));
    case dbSingle: return Variant::single(runtime::CSng(v));
    case dbDate: case dbTime: case dbTimeStamp: {
        // A date outside the years 100 to 9999 is refused as the same serial given as a number.
        const Variant date = runtime::CDate(v);
        if (!runtime::serialInRange(date.rawNumber())) runtime::raise(6);
        return date;
    }
    default: return Variant(runtime::CDbl(v));
    }
}

}  // namespace dao::detail

namespace dao {

QString TextKey(const QString& text) {
    // The collation's own rule: trailing blanks dropped, each character folded as it folds them.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    // Keys are made once a row by the lookups kept outside the database: a text of characters
    // that fold within their plane, as nearly every one does, is folded in place.
    QString key(n, Qt::Uninitialized);
    QChar* out = key.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const char32_t f = QChar::isSurrogate(c) ? 0x10000 : detail::fold(c);
        if (f > 0xFFFF) break;
        out[i] = QChar(char16_t(f));
    }
    if (i == n) return key;
    QList<uint> folded = text.left(n).toUcs4();
    for (uint& c : folded) c = detail::fold(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(folded.constData()), folded.size());
}

}  // namespace dao
