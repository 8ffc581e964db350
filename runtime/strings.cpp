// String functions on UTF-16 code units, and the Like operator.
#include "runtime/functions.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace runtime {

namespace {

Qt::CaseSensitivity cs(CompareMethod m) { return m == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive; }

// Only U+0020 counts, so the trim functions leave tabs and the full-width space in place.
bool isBlank(QChar c) { return c == QLatin1Char(' '); }

}  // namespace

int Len(const QString& s) { return int(s.size()); }

QString Left(const QString& s, int length) {
    if (length < 0) raise(5);
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) raise(5);
    return s.right(length);
}

// Positions count from 1. A start past the end gives an empty string, while a start below 1 raises
// 5.
QString Mid(const QString& s, int start) {
    if (start < 1) raise(5);
    if (start > s.size()) return QString();
    return s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1 || length < 0) raise(5);
    if (start > s.size()) return QString();
    return s.mid(start - 1, length);
}

int InStr(const QString& s1, const QString& s2) { return InStr(1, s1, s2); }

// The order of the checks settles the empty cases: an empty s1 gives 0 even when s2 is empty too,
// and an empty s2 is found at start only if start lies within s1. A miss needs no branch, as
// indexOf's -1 plus 1 is 0.
int InStr(int start, const QString& s1, const QString& s2, CompareMethod method) {
    if (start < 1) raise(5);
    if (s1.isEmpty()) return 0;
    if (start > s1.size()) return 0;
    if (s2.isEmpty()) return start;
    return int(s1.indexOf(s2, start - 1, cs(method))) + 1;
}

int InStrRev(const QString& s1, const QString& s2, int start, CompareMethod method) {
    if (start == 0 || start < -1) raise(5);
    if (s1.isEmpty()) return 0;
    if (start == -1) start = int(s1.size());
    if (start > s1.size()) return 0;
    if (s2.isEmpty()) return start;
    // The match must lie within the first `start` units.
    const qsizetype from = start - s2.size();
    // A negative index must not reach lastIndexOf, which would count it from the end of the
    // string. For "abcabc", "bc" and start 5, the index is 3, so the match at index 4 is passed
    // over and the one at index 1 gives 2.
    if (from < 0) return 0;
    return int(s1.lastIndexOf(s2, from, cs(method))) + 1;
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return s.left(n);
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start, int count,
                CompareMethod method) {
    if (start < 1 || count < -1) raise(5);
    // As the original, the result begins at `start`: the units before it are dropped.
    if (start > expression.size()) return QString();
    QString rest = expression.mid(start - 1);
    // An empty find has to leave here: it would match at pos without moving it, and with count -1
    // the loop below would not end.
    if (find.isEmpty() || count == 0) return rest;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype hit = rest.indexOf(find, pos, cs(method));
        if (hit < 0) break;
        out += QStringView(rest).mid(pos, hit - pos);
        out += replaceWith;
        // The search resumes behind the match in the source text, so inserted text is not searched
        // again. Replace("aXbXc", "X", "-", 2, 1) works on "XbXc" and returns "-bXc".
        pos = hit + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

QStringList Split(const QString& expression, const QString& delimiter, int limit, CompareMethod method) {
    if (limit < -1) raise(5);
    if (expression.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty()) return {expression};
    QStringList parts;
    qsizetype pos = 0;
    // Stops one part short of the limit so that the last part takes the undivided rest: "a,b,c"
    // with limit 2 gives "a" and "b,c". A delimiter at the very end leaves an empty last part.
    while (limit == -1 || parts.size() < limit - 1) {
        const qsizetype hit = expression.indexOf(delimiter, pos, cs(method));
        if (hit < 0) break;
        parts << expression.mid(pos, hit - pos);
        pos = hit + delimiter.size();
    }
    parts << expression.mid(pos);
    return parts;
}

QString Join(const QStringList& list, const QString& delimiter) { return list.join(delimiter); }

QString Space(int count) {
    if (count < 0) raise(5);
    return QString(count, QLatin1Char(' '));
}

QString String(int count, const QString& character) {
    if (count < 0 || character.isEmpty()) raise(5);
    return QString(count, character[0]);
}

// Builds the character through Chr, so codes above 0x7F go through the code page and Chr's range
// check applies even when count is 0.
QString String(int count, int charCode) {
    if (count < 0) raise(5);
    const QString c = Chr(charCode);
    QString out;
    out.reserve(count * c.size());
    for (int i = 0; i < count; ++i) out += c;
    return out;
}

QString StrReverse(const QString& s) {
    QString out(s);
    std::reverse(out.begin(), out.end());
    return out;
}

int StrComp(const QString& a, const QString& b, CompareMethod method) {
    // QString::compare promises only the sign of its result, so it is brought down to -1, 0 or 1.
    const int c = QString::compare(a, b, cs(method));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- code page -----------------------------------------------------------------------------

QByteArray toAnsi(const QString& s) {
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    return enc.encode(s);
}

QString fromAnsi(const QByteArray& bytes) {
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

int ansiLength(const QString& s) { return int(toAnsi(s).size()); }

int Asc(const QString& s) {
    if (s.isEmpty()) raise(5);
    const QChar c = s[0];
    if (c.unicode() < 0x80) return c.unicode();
    QString first(c);
    // A surrogate pair is encoded as a whole, since half of one has no encoding of its own.
    if (c.isHighSurrogate() && s.size() > 1) first += s[1];
    const QByteArray b = toAnsi(first);
    if (b.size() == 1) return quint8(b[0]);
    // Two bytes are joined with the lead byte on top and read as a signed 16-bit number: D6 D0 is
    // 54992, which comes back as -10544.
    if (b.size() >= 2) return qint16(quint16((quint8(b[0]) << 8) | quint8(b[1])));
    return '?';
}

int AscW(const QString& s) {
    if (s.isEmpty()) raise(5);
    return qint16(s[0].unicode());
}

// Takes the signed and the unsigned spelling of a code alike: -10544 and 54992 both become 0xD6D0
// and are decoded from the bytes D6 D0. That lets a negative result of Asc be passed straight
// back.
QString Chr(int code) {
    if (code < -32768 || code > 65535) raise(5);
    const quint16 u = quint16(code);
    if (u < 0x80) return QString(QChar(u));
    QByteArray b;
    if (u <= 0xFF) b.append(char(u));
    else {
        b.append(char(u >> 8));
        b.append(char(u & 0xFF));
    }
    return fromAnsi(b);
}

// The cast undoes the sign that AscW gives to units from 0x8000 up: -27 becomes 0xFFE5 again.
QString ChrW(int code) {
    if (code < -32768 || code > 65535) raise(5);
    return QString(QChar(quint16(code)));
}

QString StrConv(const QString& s, int mode) {
    QString out = s;
    if (mode & vbWide && mode & vbNarrow) raise(5);
    // The low two bits choose the case change; the width change is tested separately afterwards,
    // so one call can do both.
    switch (mode & 3) {
    case vbUpperCase: out = out.toUpper(); break;
    case vbLowerCase: out = out.toLower(); break;
    case vbProperCase: {
        out = out.toLower();
        bool atWordStart = true;
        for (QChar& c : out) {
            if (atWordStart && c.isLetter()) c = c.toUpper();
            // Only white space or a null character starts a new word, so "o'neil wORD" becomes
            // "O'neil Word".
            atWordStart = c.isSpace() || c.unicode() == 0;
        }
        break;
    }
    default: break;
    }
    if (mode & vbWide) {
        for (QChar& c : out) {
            // The space needs its own case because its wide form lies outside the block that the
            // fixed offset reaches. The other printable ASCII characters move by 0xFEE0, as "A"
            // goes from 0x41 to 0xFF21; the narrow branch reverses both steps.
            if (c == QLatin1Char(' ')) c = QChar(0x3000);
            else if (c.unicode() > 0x20 && c.unicode() < 0x7F) c = QChar(c.unicode() + 0xFEE0);
        }
    } else if (mode & vbNarrow) {
        for (QChar& c : out) {
            if (c.unicode() == 0x3000) c = QLatin1Char(' ');
            else if (c.unicode() > 0xFF00 && c.unicode() < 0xFF5F) c = QChar(c.unicode() - 0xFEE0);
        }
    }
    return out;
}

// ---- Like ----------------------------------------------------------------------------------

namespace {

bool sameChar(QChar a, QChar b, CompareMethod m) {
    if (a == b) return true;
    return m == vbTextCompare && a.toCaseFolded() == b.toCaseFolded();
}

// Matches one "[...]" list starting at pat[p] == '['; sets `end` past the ']'. A list that is
// not closed raises 93 (invalid pattern string).
bool matchList(const QString& pat, qsizetype p, QChar c, CompareMethod m, qsizetype* end) {
    qsizetype i = p + 1;
    bool negate = false;
    if (i < pat.size() && pat[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    while (i < pat.size() && (pat[i] != QLatin1Char(']') || first)) {
        if (pat[i] == QLatin1Char(']') && first) break;  // "[]" matches nothing
        first = false;
        QChar lo = pat[i];
        // A hyphen makes a range only with a character on both sides, so in "[a-]" it stands for
        // itself. Wildcards inside a list are plain characters too: "[*]" matches an asterisk.
        if (i + 2 < pat.size() && pat[i + 1] == QLatin1Char('-') && pat[i + 2] != QLatin1Char(']')) {
            QChar hi = pat[i + 2];
            QChar cc = c;
            if (m == vbTextCompare) {
                cc = c.toCaseFolded();
                lo = lo.toCaseFolded();
                hi = hi.toCaseFolded();
            }
            // The bounds are not put in order, so a range such as "[c-a]" matches nothing.
            if (cc >= lo && cc <= hi) hit = true;
            i += 3;
        } else {
            if (sameChar(c, lo, m)) hit = true;
            ++i;
        }
    }
    if (i >= pat.size()) raise(93);
    *end = i + 1;
    return hit != negate;
}

// Matches one pattern element (not '*') at pat[pi] against c; sets `next` past the element.
bool matchOne(const QString& pat, qsizetype pi, QChar c, CompareMethod m, qsizetype* next) {
    const QChar pc = pat[pi];
    *next = pi + 1;
    if (pc == QLatin1Char('?')) return true;
    // Only the ASCII digits match, not digits of other scripts.
    if (pc == QLatin1Char('#')) return c.unicode() >= '0' && c.unicode() <= '9';
    if (pc == QLatin1Char('[')) return matchList(pat, pi, c, m, next);
    return sameChar(c, pc, m);
}

}  // namespace

// Matches the whole text, not a part of it, walking text and pattern side by side and falling back
// to the latest '*' on a mismatch.
bool Like(const QString& text, const QString& pattern, CompareMethod method) {
    // A list left open is an error whether or not matching reaches it.
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (pattern[i] == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0 && !(i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char(']'))) raise(93);
            // Jumps to the closing bracket so that a '[' inside a list isn't taken for the start
            // of another, as in "[[]".
            i = close < 0 ? i + 1 : close;
        }
    // Every element but '*' takes exactly one character, so the last '*' is the only place to
    // back up to: linear in practice, never exponential.
    const qsizetype n = text.size(), m = pattern.size();
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < n) {
        if (pi < m && pattern[pi] == QLatin1Char('*')) {
            while (pi < m && pattern[pi] == QLatin1Char('*')) ++pi;
            starP = pi;
            starS = si;
            continue;
        }
        qsizetype next = pi;
        if (pi < m && matchOne(pattern, pi, text[si], method, &next)) {
            ++si;
            pi = next;
            continue;
        }
        if (starP < 0) return false;
        // Lets the latest '*' take one more character and retries the pattern behind it. With
        // "aab" and "*ab", the second "a" fails against "b", so starS moves from 0 to 1 and the
        // match then runs to the end.
        pi = starP;
        si = ++starS;
    }
    while (pi < m && pattern[pi] == QLatin1Char('*')) ++pi;
    // The text is used up here, so what remains of the pattern may only have been asterisks, which
    // match nothing at all.
    return pi == m;
}

}  // namespace runtime
