#include <QString>
#include <QStringList>

QString textIn(const QString& line, const QString& field);

// Field names spelt as literals: each is a fault.
QString amountWithTax(const QString& line) { return textIn(line, QStringLiteral("T73")); }
const char* const kAmount = "T71";
const QStringList kNames = {u"T10"_s};
QString traderCode(const QString& line) { return textIn(line, "T24"_L1); }

// Not field names: SQL texts and their pieces, a list of codes, a quote in a comment ("T5"), a
// literal after a "//" inside a string, a character literal holding a quote.
const QString kSelect = QStringLiteral("Select T5 From Shang1Pin3 Where T5 = ?");
const QString kList = QStringLiteral("T5,T22,T9");
const char* const kPath = "a//b"; /* "T22" */ const char kQuote = '"'; const char* const kMore = "T9 = 1";
