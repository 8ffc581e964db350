// Format: number, date and text patterns as the forms runtime reads them.
#include "runtime/format.h"

#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "runtime/runtime_internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// ---- sections ------------------------------------------------------------------------------

QStringList splitSections(const QString& pattern) {
    // Cuts only at semicolons outside quotes and escapes. Quote marks and backslashes are copied
    // into the pieces, because the tokenizers interpret them later. There is at least one piece:
    // an empty pattern gives one empty section, and "0;" gives "0" plus an empty second one, for
    // which formatNumber falls back to the first.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        // Copying the escaped character along with its backslash keeps "\;" from ending the
        // section and "\"" from opening a quote. Inside quotes a backslash is an ordinary
        // character.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Decides which conversion Format applies to the value: numberOf, serialOf or its display text.
enum class PatternKind { Number, Date, Text };

// A digit placeholder or a text placeholder settles the kind at once, while a date letter is only
// remembered. So "yyyy-m-d" is a date, but "d0" is a number pattern because the '0' outweighs the
// 'd'. A pattern with none of these is text.
PatternKind kindOf(const QString& pattern) {
    bool date = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            // The rest of the pattern belongs to an unclosed quote, so only what came before it
            // counts.
            if (close < 0) break;
            i = close;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return PatternKind::Number;
        if (c == QLatin1Char('@') || c == QLatin1Char('&')) return PatternKind::Text;
        if (QStringLiteral("dmyhnswqctDMYHNSWQCT").contains(c)) date = true;
        // "A/P" holds none of the date letters, so without this test a pattern made of that marker
        // alone would be taken for text.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0 ||
            pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
            date = true;
    }
    if (date) return PatternKind::Date;
    return PatternKind::Text;
}

// ---- decimal digits ------------------------------------------------------------------------

// value = 0.d1 d2 d3 ... x 10^point, i.e. `point` digits stand before the decimal point.
struct Decimal {
    // 1234.5 is held as "12345" with point 4, and 0.05 as "5" with point -1. The functions that
    // build or round a Decimal also strip trailing zeros.
    QByteArray digits;  // no leading zeros; empty for zero
    int point = 0;
    bool negative = false;
};

// The significant digits of a double (15, or 7 for a Single) as the runtime sees them.
Decimal decimalOf(double v, int digits = 15) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    // Prints one digit before the point and the rest after it, rounded to the wanted count. 1234.5
    // gives "1.23450000000000E+03", so the exponent 3 becomes point 4. The rounding also removes
    // binary noise: 0.1 + 0.2 comes out as the single digit "3" with point 0.
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(v));
    QByteArray s(buf);
    const int e = s.indexOf('E');
    d.point = std::atoi(s.constData() + e + 1) + 1;
    d.digits = s.left(e);
    d.digits.remove(1, 1);
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Works on the scaled integer directly, so no digit is lost through a double. The last four digits
// are the decimals: 12.5 is stored as 125000, which gives point 2 and, once the zeros are
// stripped, "125".
Decimal decimalOf(Currency c) {
    Decimal d;
    if (c.scaled == 0) return d;
    d.negative = c.scaled < 0;
    // Negating the smallest signed value would overflow, so 1 is added before the negation and
    // again afterwards in unsigned arithmetic.
    const quint64 a = d.negative ? quint64(-(c.scaled + 1)) + 1 : quint64(c.scaled);
    d.digits = QByteArray::number(a);
    d.point = int(d.digits.size()) - 4;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
void roundDecimal(Decimal& d, int decimals) {
    // The number of stored digits that survive. For 1234.567 at two decimals it is 4 + 2 = 6, so
    // the seventh digit, '7', decides the rounding and "123457" remains.
    const int keep = d.point + decimals;
    if (keep >= d.digits.size()) return;
    // The first digit lies beyond the one that decides the rounding, so the result is zero. 0.0004
    // at two decimals has point -3 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        // Carries through a run of nines. 9.996 at two decimals truncates to "999", turns into
        // "000", and gains a leading '1' while point moves from 1 to 2, giving 10.00. With keep 0
        // the loop does not run and the '1' becomes the only digit, as when 0.005 rounds to 0.01.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            d.digits.prepend('1');
            ++d.point;
        }
    }
    while (d.digits.endsWith('0')) d.digits.chop(1);
}

// Values below 1 give an empty string rather than "0". That lets "#.00" show 0.5 as ".50"; a '0'
// placeholder gets its zero from the padding in formatNumberSection.
QByteArray wholeDigits(const Decimal& d) {
    if (d.digits.isEmpty() || d.point <= 0) return {};
    QByteArray w = d.digits.left(d.point);
    // Trailing zeros are not stored, so those before the point are put back here: "12" with point
    // 4 is 1200.
    if (w.size() < d.point) w.append(QByteArray(d.point - w.size(), '0'));
    return w;
}

// The index may fall before the first digit or after the last, and both read as zero: 0.05 with
// point -1 yields "05" for two places. Digits beyond count are cut off, so the value must be
// rounded first.
QByteArray fractionDigits(const Decimal& d, int count) {
    QByteArray f;
    for (int i = 0; i < count; ++i) {
        const int idx = d.point + i;
        f.append(idx >= 0 && idx < d.digits.size() ? d.digits[idx] : '0');
    }
    return f;
}

// ---- number patterns -----------------------------------------------------------------------

struct Token {
    // Point, Comma and Percent only record the character. What a comma means depends on where it
    // stands among the digit places, which formatNumberSection works out.
    enum Type { Zero, Hash, Point, Comma, Percent, Exp, Literal } type;
    QString text;  // Literal text, or the exponent's "E+"/"E-"/"e+"/"e-"
};

// Cannot fail: a character without a special meaning becomes a literal, an unclosed quote runs to
// the end of the section, and a lone backslash at the end is dropped.
QList<Token> tokenizeNumber(const QString& section) {
    QList<Token> t;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        switch (c.unicode()) {
        case '0': t.append(Token{Token::Zero, {}}); break;
        case '#': t.append(Token{Token::Hash, {}}); break;
        case '.': t.append(Token{Token::Point, {}}); break;
        case ',': t.append(Token{Token::Comma, {}}); break;
        case '%': t.append(Token{Token::Percent, {}}); break;
        case '"': {
            qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) close = section.size();
            t.append(Token{Token::Literal, section.mid(i + 1, close - i - 1)});
            i = close;
            break;
        }
        case '\\':
            if (i + 1 < section.size()) t.append(Token{Token::Literal, QString(section[++i])});
            break;
        case 'E':
        case 'e':
            // Only an 'E' followed directly by a sign starts an exponent; otherwise the letter is
            // printed as it stands.
            if (i + 1 < section.size() && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
                t.append(Token{Token::Exp, section.mid(i, 2)});
                ++i;
                break;
            }
            t.append(Token{Token::Literal, QString(c)});
            break;
        default: t.append(Token{Token::Literal, QString(c)}); break;
        }
    }
    return t;
}

bool isDigitToken(const Token& t) { return t.type == Token::Zero || t.type == Token::Hash; }

// A comma goes before a digit when the number of digits left, that one included, is a multiple of
// three. The check on i keeps "123456" from starting with a comma.
QString groupThousands(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Formats the magnitude `d` (sign already dealt with) under one section.
QString formatNumberSection(Decimal d, const QString& section) {
    // Works in stages: find the point and exponent, count the places, shift the value for percent
    // and scaling, round it, then print token by token. The order matters because rounding must
    // see the shifted value. The parameter is a copy, so the shifts do not reach the caller.
    const QList<Token> tokens = tokenizeNumber(section);

    qsizetype pointAt = -1, expAt = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Only the first point ahead of the exponent is the decimal point. Later ones match no
        // branch of the output loop and print nothing.
        if (tokens[i].type == Token::Point && pointAt < 0 && expAt < 0) pointAt = i;
        if (tokens[i].type == Token::Exp && expAt < 0) expAt = i;
    }
    const qsizetype mantEnd = expAt >= 0 ? expAt : tokens.size();
    const qsizetype intEnd = pointAt >= 0 ? pointAt : mantEnd;

    int intPlaces = 0, fracPlaces = 0, firstZeroFromRight = 0;
    bool grouping = false, percent = false;
    int scaling = 0;
    qsizetype firstIntDigit = -1, lastIntDigit = -1;
    // The last whole-number place must be known before the commas are read, because a comma's
    // meaning depends on which side of it the comma stands; hence a separate pass.
    for (qsizetype i = 0; i < intEnd; ++i)
        if (isDigitToken(tokens[i])) {
            if (firstIntDigit < 0) firstIntDigit = i;
            lastIntDigit = i;
        }
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.type == Token::Percent) percent = true;
        if (i < intEnd && isDigitToken(t)) ++intPlaces;
        if (i > pointAt && pointAt >= 0 && i < mantEnd && isDigitToken(t)) ++fracPlaces;
        if (i < intEnd && t.type == Token::Comma) {
            // A comma between two digit places, as in "#,##0", asks for thousands separators. Each
            // comma after the last place divides by 1000 instead, so "0," shows 1234567 as "1235".
            // A comma ahead of the first place has no effect.
            if (firstIntDigit >= 0 && i > firstIntDigit && i < lastIntDigit) grouping = true;
            else if (lastIntDigit >= 0 && i > lastIntDigit) ++scaling;
        }
    }
    // Zero placeholders force digits from the leftmost '0' to the point.
    {
        // Counts places from the right and keeps the position of the leftmost '0': 1 for "#,##0",
        // 3 for "0##", and 0 when there are only '#' places.
        int pos = 0;
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            if (!isDigitToken(tokens[i])) continue;
            ++pos;
            if (tokens[i].type == Token::Zero) firstZeroFromRight = pos;
        }
    }

    // Multiplying by 100 or dividing by 1000 only moves the point, so no digits change. Several
    // '%' signs still multiply just once.
    if (percent) d.point += 2;
    d.point -= 3 * scaling;

    int exponent = 0;
    // Moves the point so that the mantissa fills the whole-number places and puts the difference
    // in the exponent. 12345 under "0.00E+00" has point 5 and lead 1, so the exponent is 4 and the
    // mantissa rounds to 1.23. Zero has no digits to shift and keeps exponent 0.
    if (expAt >= 0 && !d.digits.isEmpty()) {
        const int lead = qMax(intPlaces, 1);
        exponent = d.point - lead;
        d.point = lead;
        roundDecimal(d, fracPlaces);
        // 9.999 under "0.00E+00" rounds to 10.00, which has one digit too many before the point,
        // so it becomes 1.00 with the exponent raised by one.
        if (d.point > lead) {  // rounding carried into a new digit
            ++exponent;
            d.point = lead;
        }
        if (intPlaces == 0) {  // ".00E+00": all digits after the point
            exponent += 1;
            d.point = 0;
        }
    } else {
        roundDecimal(d, fracPlaces);
    }

    QString whole = QString::fromLatin1(wholeDigits(d));
    // Fills up to the leftmost '0' place: 5 under "000" becomes "005", and zero under "0", whose
    // whole part is empty, becomes "0".
    if (whole.size() < firstZeroFromRight) whole.prepend(QString(firstZeroFromRight - whole.size(), QLatin1Char('0')));
    const QByteArray frac = fractionDigits(d, fracPlaces);
    // '#' places at the end of the fraction drop their zeros.
    int fracShown = fracPlaces;
    {
        // Walks in from the right and stops at a '0' place or a non-zero digit. 1.5 under "0.0##"
        // has the digits "500", and the two '#' places drop out to leave "1.5". The point itself
        // is still printed, so 5 under "0.##" gives "5.".
        int place = fracPlaces;
        for (qsizetype i = mantEnd - 1; i > pointAt && pointAt >= 0; --i) {
            if (!isDigitToken(tokens[i])) continue;
            if (tokens[i].type == Token::Zero || frac[place - 1] != '0') break;
            --place;
            fracShown = place;
        }
    }

    QString out;
    // Whole part: digits fill the placeholders from the right; the leftmost one takes any excess.
    QStringList wholeSlots(tokens.size());
    // With separators the whole number goes into the first digit place and the other slots stay
    // empty, so a literal standing between the places prints after the complete number.
    if (grouping) {
        if (firstIntDigit >= 0) wholeSlots[firstIntDigit] = groupThousands(whole);
    } else {
        // Without separators each place takes one digit, which lets literals sit inside the
        // number: 5551234 under "000-0000" gives "555-1234". One digit more, 15551234, gives
        // "1555-1234".
        qsizetype next = whole.size();
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            if (!isDigitToken(tokens[i])) continue;
            if (i == firstIntDigit) {
                wholeSlots[i] = whole.left(next);
                next = 0;
            } else if (next > 0) {
                wholeSlots[i] = whole.mid(next - 1, 1);
                --next;
            }
        }
    }
    int fracIndex = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i < intEnd) {
            if (isDigitToken(t)) out += wholeSlots[i];
            else if (t.type == Token::Literal) out += t.text;
            else if (t.type == Token::Percent) out += QLatin1Char('%');
            continue;
        }
        if (i == pointAt) {
            out += QLatin1Char('.');
            continue;
        }
        if (i < mantEnd) {
            if (isDigitToken(t)) {
                if (fracIndex < fracShown) out += QLatin1Char(frac[fracIndex]);
                // Advances for hidden digits too, so that the index stays in step with the places
                // of the pattern.
                ++fracIndex;
            } else if (t.type == Token::Literal) {
                out += t.text;
            } else if (t.type == Token::Percent) {
                out += QLatin1Char('%');
            }
            continue;
        }
        if (i == expAt) {
            // The exponent: its digit places follow the sign.
            int places = 0;
            // The places set a minimum width, not a limit: exponent 4 under "E+00" prints "04",
            // while a longer exponent is printed in full. With "E-" only a negative exponent shows
            // its sign.
            qsizetype j = i + 1;
            while (j < tokens.size() && isDigitToken(tokens[j])) {
                ++places;
                ++j;
            }
            out += t.text[0];
            if (exponent < 0) out += QLatin1Char('-');
            else if (t.text[1] == QLatin1Char('+')) out += QLatin1Char('+');
            out += QStringLiteral("%1").arg(std::abs(exponent), places, 10, QLatin1Char('0'));
            i = j - 1;
            continue;
        }
        if (t.type == Token::Literal) out += t.text;
        else if (t.type == Token::Percent) out += QLatin1Char('%');
    }
    return out;
}

// The sections stand for positive, negative and zero values, and a missing or empty one falls back
// to the first. isZero describes the value before rounding, so 0.001 under "0.00;;none" still uses
// the first section and prints "0.00".
QString formatNumber(const Decimal& value, bool isZero, const QStringList& sections) {
    const QString first = sections.value(0);
    if (isZero && sections.size() >= 3 && !sections[2].isEmpty()) {
        Decimal zero;
        return formatNumberSection(zero, sections[2]);
    }
    Decimal mag = value;
    mag.negative = false;
    // A negative section has to carry its own sign, as the built-in currency pattern does. Under
    // the first section the minus is put ahead of everything, literals included.
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty()) return formatNumberSection(mag, sections[1]);
    QString text = formatNumberSection(mag, first);
    if (value.negative) text.prepend(QLatin1Char('-'));
    return text;
}

// ---- date patterns -------------------------------------------------------------------------

struct DateToken {
    enum Type { Literal, Day, Weekday, Month, Minute, Quarter, Year, Hour, Second, AmPm, ShortDate, LongDate,
                LongTime, General, WeekOfYear, DayOfYear } type;
    // For Day, Month, Minute, Hour and Second, 1 prints the plain number and 2 pads it to two
    // digits. For AmPm it is the length of the marker, which selects how that marker is printed.
    int width = 1;
    QString text;  // Literal text, or the AM/PM marker as written
};

// The first pass cuts the section into tokens, and the second turns some months into minutes,
// which needs the neighbouring tokens on both sides.
QList<DateToken> tokenizeDate(const QString& s) {
    QList<DateToken> t;
    // Counts how often a letter repeats from i, ignoring case in the pattern; c has to be lower
    // case already.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < s.size() && s[i + n].toLower() == c) ++n;
        return int(n);
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) close = s.size();
            t.append(DateToken{DateToken::Literal, 1, s.mid(i + 1, close - i - 1)});
            i = close;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size()) t.append(DateToken{DateToken::Literal, 1, QString(s[++i])});
            continue;
        }
        // The markers are tested before single letters, or the 'M' in them would be read as a
        // month. Their text is kept as written, so "am/pm" later prints "pm" in lower case.
        if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            t.append(DateToken{DateToken::AmPm, 5, s.mid(i, 5)});
            i += 4;
            continue;
        }
        if (s.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            t.append(DateToken{DateToken::AmPm, 4, s.mid(i, 4)});
            i += 3;
            continue;
        }
        if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            t.append(DateToken{DateToken::AmPm, 3, s.mid(i, 3)});
            i += 2;
            continue;
        }
        // Each case consumes no more than its longest form, less one for the loop's own step. The
        // rest of a longer run starts a new token, so "mmmmm" is the month name followed by the
        // month number.
        const int n = run(i, lc);
        switch (lc.unicode()) {
        case 'd':
            if (n >= 6) t.append(DateToken{DateToken::LongDate, 6, {}});
            else if (n == 5) t.append(DateToken{DateToken::ShortDate, 5, {}});
            else if (n >= 3) t.append(DateToken{DateToken::Weekday, n, {}});
            else t.append(DateToken{DateToken::Day, n, {}});
            i += qMin(n, 6) - 1;
            break;
        case 'w':
            // A single 'w' shares the Weekday type with "ddd" and "dddd"; its width of 1 is what
            // makes it print as a number instead of a name.
            t.append({n >= 2 ? DateToken::WeekOfYear : DateToken::Weekday, 1, {}});
            i += qMin(n, 2) - 1;
            break;
        case 'm':
            t.append(DateToken{DateToken::Month, qMin(n, 4), {}});
            i += qMin(n, 4) - 1;
            break;
        case 'n':
            t.append(DateToken{DateToken::Minute, qMin(n, 2), {}});
            i += qMin(n, 2) - 1;
            break;
        case 'q': t.append(DateToken{DateToken::Quarter, 1, {}}); break;
        case 'y':
            // Three letters count as a two-digit year, and the third is then read by itself as the
            // day of the year.
            if (n >= 4) t.append(DateToken{DateToken::Year, 4, {}});
            else if (n >= 2) t.append(DateToken{DateToken::Year, 2, {}});
            else t.append(DateToken{DateToken::DayOfYear, 1, {}});
            i += (n >= 4 ? 4 : n >= 2 ? 2 : 1) - 1;
            break;
        case 'h':
            t.append(DateToken{DateToken::Hour, qMin(n, 2), {}});
            i += qMin(n, 2) - 1;
            break;
        case 's':
            t.append(DateToken{DateToken::Second, qMin(n, 2), {}});
            i += qMin(n, 2) - 1;
            break;
        case 't':
            // Only five together mean the long time. Fewer are printed as plain letters.
            if (n >= 5) {
                t.append(DateToken{DateToken::LongTime, 5, {}});
                i += 4;
            } else {
                t.append(DateToken{DateToken::Literal, 1, QString(c)});
            }
            break;
        case 'c': t.append(DateToken{DateToken::General, 1, {}}); break;
        default: t.append(DateToken{DateToken::Literal, 1, QString(c)}); break;
        }
    }
    // 'm' right after an hour, or right before a second, is the minute.
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Names of three or four letters remain months. Literals between the tokens are skipped,
        // so in "yyyy-m-d h:m" the first 'm' has a year and a day as neighbours and stays a month,
        // while the second follows the hour and becomes the minute.
        if (t[i].type != DateToken::Month || t[i].width > 2) continue;
        qsizetype p = i - 1;
        while (p >= 0 && t[p].type == DateToken::Literal) --p;
        qsizetype q = i + 1;
        while (q < t.size() && t[q].type == DateToken::Literal) ++q;
        if ((p >= 0 && t[p].type == DateToken::Hour) || (q < t.size() && t[q].type == DateToken::Second))
            t[i].type = DateToken::Minute;
    }
    return t;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Declared ahead because the three helpers below call it and it calls them for its ShortDate,
// LongDate and LongTime tokens. The recursion ends after one level, since their patterns contain
// none of those tokens.
QString formatDateSection(double serial, const QString& section);

QString shortDate(double serial) { return formatDateSection(serial, QStringLiteral("yyyy-m-d")); }
QString longDate(double serial) { return formatDateSection(serial, QStringLiteral("yyyy年m月d日")); }
QString longTime(double serial) { return formatDateSection(serial, QStringLiteral("h:mm:ss")); }

QString formatDateSection(double serial, const QString& section) {
    const QList<DateToken> tokens = tokenizeDate(section);
    const QDate d = dateFromSerial(serial);
    const QTime tm = timeFromSerial(serial);
    // The marker usually follows the hour in the pattern, so the whole list is searched before any
    // hour is printed.
    bool twelve = false;
    for (const DateToken& t : tokens)
        if (t.type == DateToken::AmPm) twelve = true;
    QString out;
    for (const DateToken& t : tokens) {
        switch (t.type) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::Day: out += t.width == 2 ? two(d.day()) : QString::number(d.day()); break;
        case DateToken::Weekday:
            if (t.width == 1) out += QString::number(Weekday(Variant::date(serial)));
            else out += WeekdayName(Weekday(Variant::date(serial)), t.width == 3);
            break;
        case DateToken::WeekOfYear: out += QString::number(DatePart(QStringLiteral("ww"), Variant::date(serial))); break;
        case DateToken::Month:
            if (t.width >= 3) out += MonthName(d.month(), t.width == 3);
            else out += t.width == 2 ? two(d.month()) : QString::number(d.month());
            break;
        case DateToken::Minute: out += t.width == 2 ? two(tm.minute()) : QString::number(tm.minute()); break;
        case DateToken::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateToken::Year: out += t.width == 4 ? QString::number(d.year()) : two(d.year() % 100); break;
        case DateToken::DayOfYear: out += QString::number(d.dayOfYear()); break;
        case DateToken::Hour: {
            int h = tm.hour();
            if (twelve) {
                // Midnight and noon both leave 0 and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0) h = 12;
            }
            out += t.width == 2 ? two(h) : QString::number(h);
            break;
        }
        case DateToken::Second: out += t.width == 2 ? two(tm.second()) : QString::number(tm.second()); break;
        case DateToken::AmPm: {
            const bool pm = tm.hour() >= 12;
            // The width tells the markers apart: 4 prints the Chinese words, 5 takes the two
            // letters on one side of the slash in "AM/PM", and 3 takes one letter of "A/P".
            if (t.width == 4) out += QString::fromUtf8(pm ? "下午" : "上午");
            else if (t.width == 5) out += pm ? t.text.mid(3, 2) : t.text.left(2);
            else out += pm ? t.text.mid(2, 1) : t.text.left(1);
            break;
        }
        case DateToken::ShortDate: out += shortDate(serial); break;
        case DateToken::LongDate: out += longDate(serial); break;
        case DateToken::LongTime: out += longTime(serial); break;
        case DateToken::General: out += detail::generalDate(serial); break;
        }
    }
    return out;
}

// ---- text patterns ---------------------------------------------------------------------------

QString formatText(const QString& value, const QString& section) {
    // Items of the section: placeholders '@' (a blank when no character is left) and '&'
    // (nothing), or literal text; '<', '>' and '!' are flags.
    struct Item {
        QChar placeholder;  // '@', '&' or null for a literal
        QString text;
    };
    QList<Item> items;
    // The flags act on the whole value wherever they stand in the section, and '>' wins if both
    // case flags are present.
    bool upper = false, lower = false, leftToRight = false;
    int places = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) close = section.size();
            items.append(Item{QChar(), section.mid(i + 1, close - i - 1)});
            i = close;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) items.append(Item{QChar(), QString(section[++i])});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            items.append(Item{c, {}});
            ++places;
        } else if (c == QLatin1Char('>')) {
            upper = true;
        } else if (c == QLatin1Char('<')) {
            lower = true;
        } else if (c == QLatin1Char('!')) {
            leftToRight = true;
        } else {
            items.append(Item{QChar(), QString(c)});
        }
    }
    QString text = upper ? value.toUpper() : lower ? value.toLower() : value;
    QString out;
    // Without placeholders there is nowhere to insert the text, so it replaces the section, and
    // the literals show only when the text is empty. This is how the fourth section's wording
    // appears for a Null value.
    if (places == 0) {
        for (const Item& it : items) out += it.text;
        return text.isEmpty() ? out : text;
    }
    // Placeholders take the characters from the right (from the left with '!'); the outermost
    // placeholder takes any excess.
    qsizetype next = leftToRight ? 0 : text.size();
    int seen = 0;
    const qsizetype n = items.size();
    // Visits the items in filling order, so the last placeholder seen is the outermost. "abc"
    // under "@@@@@" becomes "  abc", and with '!' it becomes "abc  ". "abcdef" under "@@-@"
    // becomes "abcde-f": 'f' and 'e' fill the two right-hand places and the leftmost takes "abcd".
    for (qsizetype k = 0; k < n; ++k) {
        Item& it = items[leftToRight ? k : n - 1 - k];
        if (it.placeholder.isNull()) continue;
        ++seen;
        QString piece;
        if (leftToRight) {
            if (seen == places) {
                piece = text.mid(next);
                next = text.size();
            } else if (next < text.size()) {
                piece = text.mid(next++, 1);
            }
        } else {
            if (seen == places) {
                piece = text.left(next);
                next = 0;
            } else if (next > 0) {
                piece = text.mid(--next, 1);
            }
        }
        if (piece.isEmpty() && it.placeholder == QLatin1Char('@')) piece = QStringLiteral(" ");
        it.text = piece;
    }
    for (const Item& it : items) out += it.text;
    return out;
}

// ---- values --------------------------------------------------------------------------------

// The value as a number for a number pattern; false for a text that is no number.
bool numberOf(const Variant& v, Decimal* d, bool* isZero) {
    // Currency goes through its own overload to keep its exact digits. Null has no case here
    // because Format deals with it before calling.
    switch (v.type()) {
    case VarType::Currency:
        *d = decimalOf(v.toCurrency());
        *isZero = v.toCurrency().scaled == 0;
        return true;
    case VarType::String: {
        double x = 0;
        // A RuntimeError raised while parsing is turned into false, so that Format hands the text
        // back instead of passing the error on.
        try {
            if (!detail::parseNumber(v.rawString(), &x)) return false;
        } catch (const RuntimeError&) {
            return false;
        }
        *d = decimalOf(x);
        *isZero = x == 0;
        return true;
    }
    case VarType::Binary: return false;
    default: {
        // A Single is widened to double here, which exposes digits it never held: 0.1 would read
        // 0.100000001490116 at 15 digits. Asking for 7 gives 0.1 again.
        const double x = v.toDouble();
        *d = decimalOf(x, v.type() == VarType::Single ? 7 : 15);
        *isZero = x == 0;
        return true;
    }
    }
}

bool serialOf(const Variant& v, double* serial) {
    switch (v.type()) {
    case VarType::String:
        // Text is tried as a date first and only then as a number taken for a serial. Such a
        // number must also lie in the range of dates.
        if (detail::parseDateText(v.rawString(), serial)) return true;
        try {
            return detail::parseNumber(v.rawString(), serial) && detail::serialInRange(*serial);
        } catch (const RuntimeError&) {
            return false;
        }
    case VarType::Binary: return false;
    default:
        *serial = v.toDouble();
        return detail::serialInRange(*serial);
    }
}

QString namedFormat(const QString& name, bool* found) {
    // Names that need more than a pattern, such as "general date" and "yes/no", are handled by
    // Format before this lookup. The keys must be lower case, because the name is lowered before
    // it is compared.
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("currency"), QStringLiteral("¥#,##0.00;¥-#,##0.00")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("scientific"), QStringLiteral("0.00E+00")},
        {QStringLiteral("long date"), QStringLiteral("yyyy年m月d日")},
        {QStringLiteral("medium date"), QStringLiteral("yy-mm-dd")},
        {QStringLiteral("short date"), QStringLiteral("yyyy-m-d")},
        {QStringLiteral("long time"), QStringLiteral("h:mm:ss")},
        {QStringLiteral("medium time"), QStringLiteral("hh:mm AMPM")},
        {QStringLiteral("short time"), QStringLiteral("hh:mm")},
    };
    const QString key = name.trimmed().toLower();
    for (const auto& n : names)
        if (n.first == key) {
            *found = true;
            return n.second;
        }
    *found = false;
    // An unknown name is returned untrimmed, since it is an ordinary pattern whose outer spaces
    // are literals.
    return name;
}

}  // namespace

QString Format(const Variant& value, const QString& pattern) {
    const QString key = pattern.trimmed().toLower();
    if (pattern.isEmpty()) return value.displayText();
    // Tested before any conversion, so a Null reaches neither numberOf nor serialOf. It prints the
    // fourth section if there is one and otherwise an empty string, which is also what a named
    // format gives.
    if (value.isNull()) {
        const QStringList sections = splitSections(pattern);
        return sections.size() >= 4 ? formatText(QString(), sections[3]) : QString();
    }
    if (key == QLatin1String("general number")) {
        Decimal d;
        bool zero = false;
        // Here and in the branches below, a value that does not fit the kind of pattern comes back
        // as plain text instead of raising an error.
        if (!numberOf(value, &d, &zero)) return value.toString();
        if (value.type() == VarType::Currency) return value.toString();
        return detail::generalNumber(value.toDouble(), 15);
    }
    if (key == QLatin1String("yes/no") || key == QLatin1String("true/false") || key == QLatin1String("on/off")) {
        Decimal d;
        bool zero = false;
        if (!numberOf(value, &d, &zero)) return value.toString();
        // Any non-zero number counts as true, and a text is judged by the number it holds, so "0"
        // gives "No".
        if (key == QLatin1String("yes/no")) return zero ? QStringLiteral("No") : QStringLiteral("Yes");
        if (key == QLatin1String("true/false")) return zero ? QStringLiteral("False") : QStringLiteral("True");
        return zero ? QStringLiteral("Off") : QStringLiteral("On");
    }
    if (key == QLatin1String("general date")) {
        double serial = 0;
        if (!serialOf(value, &serial)) return value.toString();
        return detail::generalDate(serial);
    }
    bool named = false;
    // The name has to be resolved before the split, because a built-in pattern may itself have
    // several sections.
    const QString effective = namedFormat(pattern, &named);
    const QStringList sections = splitSections(effective);

    // The kind is judged on the whole pattern, not section by section: a '0' or '#' in a later
    // section makes "yyyy;0" a number pattern.
    switch (kindOf(effective)) {
    case PatternKind::Number: {
        Decimal d;
        bool zero = false;
        if (!numberOf(value, &d, &zero)) return value.toString();
        return formatNumber(d, zero, sections);
    }
    case PatternKind::Date: {
        double serial = 0;
        if (!serialOf(value, &serial)) return value.toString();
        return formatDateSection(serial, sections.value(0));
    }
    case PatternKind::Text: break;
    }
    // Text patterns use only the first section here, whatever the value; an empty string does not
    // select another one.
    return formatText(value.displayText(), sections.value(0));
}

}  // namespace runtime
