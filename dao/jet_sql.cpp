// Jet SQL to SQLite. The statements the system writes are plain; what differs from SQLite is
// handled here: reserved words used as column names (Index), #m-d-yyyy# literals, True/False,
// "Insert Into X Select K.*" matched by name, "Select *" in field order, qualified names in
// "Update ... Set T.col", long Or chains, DISTINCT and GROUP BY returning sorted rows, the
// conversion of values written into typed columns, and the make-table (Select ... Into) and
// crosstab (Transform ... Pivot) queries, which SQLite does not have.
#include "dao/dao_internal.h"

#include "runtime/datetime.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace dao::detail {

namespace {

struct Tok {
    // Sub: a saved query read by the statement, as the subquery it stands for.
    enum Kind { Word, Ident, Str, Num, Date, Op, LP, RP, Comma, Dot, Semi, Raw, Param, Sub };
    Kind k;
    QString t;
    bool is(const char* kw) const { return k == Word && t.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0; }
    bool op(const char* o) const { return k == Op && t == QLatin1String(o); }
    bool name() const { return k == Word || k == Ident; }
};
using Toks = std::vector<Tok>;

[[noreturn]] void syntaxError(int number, const QString& text) {
    QString d = jetErrorDescription(number);
    d.replace(QLatin1Char('|'), text);
    throw DaoError(number, d, text);
}

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127; }
bool isWordChar(QChar c) {
    return isWordStart(c) || c.isDigit() || c == QLatin1Char('$');
}

// With `parameters`, each "?" outside quotes is a value bound to the statement, numbered from 1
// in the order of the text; elsewhere it stays an operator Jet has no use for.
Toks tokenize(const QString& s, int errorNumber, int* parameters = nullptr) {
    Toks out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace() || c == QChar(0x3000)) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar q = c;
            QString v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) {
                        v += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) syntaxError(errorNumber, s);
            out.push_back({Tok::Str, v});
            continue;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const int j = s.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`'), i + 1);
            if (j < 0) syntaxError(errorNumber, s);
            out.push_back({Tok::Ident, s.mid(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const int j = s.indexOf(QLatin1Char('#'), i + 1);
            double serial = 0;
            if (j < 0 || !runtime::parseDateLiteral(s.mid(i + 1, j - i - 1), &serial)) syntaxError(errorNumber, s);
            out.push_back({Tok::Date, QString::number(serial, 'g', 17)});
            i = j + 1;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit()) ++k;
                    j = k;
                }
            }
            out.push_back({Tok::Num, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({Tok::Word, s.mid(i, j - i)});
            i = j;
            continue;
        }
        const QString two = s.mid(i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
            two == QLatin1String("!=")) {
            out.push_back({Tok::Op, two});
            i += 2;
            continue;
        }
        if (c == QLatin1Char('?') && parameters) {
            out.push_back({Tok::Param, QString::number(++*parameters)});
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '=': case '<': case '>': case '+': case '-': case '*': case '/': case '\\': case '&':
        case '^': case '?':
            out.push_back({Tok::Op, QString(c)});
            break;
        case '(': out.push_back({Tok::LP, QStringLiteral("(")}); break;
        case ')': out.push_back({Tok::RP, QStringLiteral(")")}); break;
        case ',': out.push_back({Tok::Comma, QStringLiteral(",")}); break;
        case '.': case '!': out.push_back({Tok::Dot, QStringLiteral(".")}); break;
        case ';': out.push_back({Tok::Semi, QStringLiteral(";")}); break;
        default: syntaxError(errorNumber, s);
        }
        ++i;
    }
    while (!out.empty() && out.back().k == Tok::Semi) out.pop_back();
    return out;
}

const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"),
        QStringLiteral("ALL"),    QStringLiteral("FROM"),     QStringLiteral("WHERE"),
        QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("NOT"),
        QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"),  QStringLiteral("IN"),
        QStringLiteral("IS"),     QStringLiteral("NULL"),     QStringLiteral("ORDER"),
        QStringLiteral("BY"),     QStringLiteral("GROUP"),    QStringLiteral("HAVING"),
        QStringLiteral("AS"),     QStringLiteral("ASC"),      QStringLiteral("DESC"),
        QStringLiteral("INSERT"), QStringLiteral("INTO"),     QStringLiteral("VALUES"),
        QStringLiteral("UPDATE"), QStringLiteral("SET"),      QStringLiteral("DELETE"),
        QStringLiteral("INNER"),  QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),
        QStringLiteral("OUTER"),  QStringLiteral("JOIN"),     QStringLiteral("ON"),
        QStringLiteral("UNION"),  QStringLiteral("EXISTS"),   QStringLiteral("TRUE"),
        QStringLiteral("FALSE"),  QStringLiteral("MOD"),
    };
    return k;
}

bool isKeyword(const Tok& t) { return t.k == Tok::Word && keywords().contains(t.t.toUpper()); }

bool isAggregate(const Tok& t) {
    return t.is("SUM") || t.is("COUNT") || t.is("AVG") || t.is("MIN") || t.is("MAX") || t.is("FIRST") || t.is("LAST");
}

}  // namespace

// Names of the Jet functions registered by registerFunctions() (as "jet_<name>").
const QSet<QString>& jetFunctionNames();

QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

namespace {

QString functionName(const QString& word) {
    QString n = word.toLower();
    if (n.endsWith(QLatin1Char('$'))) n.chop(1);
    if (n == QLatin1String("sum") || n == QLatin1String("count") || n == QLatin1String("avg") ||
        n == QLatin1String("min") || n == QLatin1String("max"))
        return n;
    if (jetFunctionNames().contains(n)) return QStringLiteral("jet_") + n;
    syntaxError(3085, word);
}

QString renderTok(const Toks& t, size_t i) {
    const Tok& k = t[i];
    const bool callFollows = i + 1 < t.size() && t[i + 1].k == Tok::LP;
    switch (k.k) {
    case Tok::Word: {
        const QString u = k.t.toUpper();
        if (callFollows && (u == QLatin1String("LEFT") || u == QLatin1String("RIGHT"))) return functionName(k.t);
        if (keywords().contains(u)) {
            if (u == QLatin1String("TRUE")) return QStringLiteral("(-1)");
            if (u == QLatin1String("FALSE")) return QStringLiteral("0");
            if (u == QLatin1String("MOD")) return QStringLiteral("%");
            if (u == QLatin1String("DISTINCTROW")) return QStringLiteral("DISTINCT");
            return u;
        }
        if (callFollows) return functionName(k.t);
        return quoteIdent(k.t);
    }
    case Tok::Ident: return quoteIdent(k.t);
    case Tok::Str: return SqlQuote(k.t);
    case Tok::Num: case Tok::Date: case Tok::Raw: case Tok::Sub: return k.t;
    // Numbered, so that a value the translation repeats is still the one bound.
    case Tok::Param: return QLatin1Char('?') + k.t;
    case Tok::Op:
        if (k.t == QLatin1String("&")) return QStringLiteral("||");
        if (k.t == QLatin1String("!=")) return QStringLiteral("<>");
        if (k.t == QLatin1String("\\") || k.t == QLatin1String("^") || k.t == QLatin1String("?"))
            syntaxError(3075, k.t);
        return k.t;
    case Tok::LP: return QStringLiteral("(");
    case Tok::RP: return QStringLiteral(")");
    case Tok::Comma: return QStringLiteral(",");
    case Tok::Dot: return QStringLiteral(".");
    case Tok::Semi: return QString();
    }
    return QString();
}

QString render(const Toks& t, size_t a, size_t b) {
    QString out;
    for (size_t i = a; i < b && i < t.size(); ++i) {
        const QString piece = renderTok(t, i);
        if (piece.isEmpty()) continue;
        const bool glue = t[i].k == Tok::Dot || t[i].k == Tok::Comma || t[i].k == Tok::RP ||
                          (i > a && (t[i - 1].k == Tok::Dot || t[i - 1].k == Tok::LP)) ||
                          (t[i].k == Tok::LP && i > a && t[i - 1].k == Tok::Word && !isKeyword(t[i - 1]));
        if (!out.isEmpty() && !glue) out += QLatin1Char(' ');
        out += piece;
    }
    return out;
}

// Index of the matching ")" for the "(" at i, or t.size().
size_t matchParen(const Toks& t, size_t i) {
    int depth = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j].k == Tok::LP) ++depth;
        else if (t[j].k == Tok::RP && --depth == 0) return j;
    }
    return t.size();
}

// Depth-0 index of the first token in [a,b) that is one of the words, or b.
size_t findWord(const Toks& t, size_t a, size_t b, std::initializer_list<const char*> words) {
    int depth = 0;
    for (size_t i = a; i < b; ++i) {
        if (t[i].k == Tok::LP) ++depth;
        else if (t[i].k == Tok::RP) --depth;
        else if (depth == 0 && t[i].k == Tok::Word)
            for (const char* w : words)
                if (t[i].is(w)) return i;
    }
    return b;
}

// Splits [a,b) at depth-0 commas.
std::vector<std::pair<size_t, size_t>> splitCommas(const Toks& t, size_t a, size_t b) {
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = a;
    for (size_t i = a; i < b; ++i) {
        if (t[i].k == Tok::LP) ++depth;
        else if (t[i].k == Tok::RP) --depth;
        else if (depth == 0 && t[i].k == Tok::Comma) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < b || !parts.empty()) parts.emplace_back(start, b);
    return parts;
}

// ---------------------------------------------------------------- long Or chains
// "c = v1 Or c = v2 Or ..." becomes "c IN (v1, v2, ...)": SQLite refuses expression trees
// deeper than 1000, and the voucher lists the queries build are longer than that.
bool literalAt(const Toks& t, size_t i, size_t* end) {
    if (i < t.size() && (t[i].k == Tok::Str || t[i].k == Tok::Num || t[i].k == Tok::Date)) {
        *end = i + 1;
        return true;
    }
    if (i + 1 < t.size() && t[i].op("-") && t[i + 1].k == Tok::Num) {
        *end = i + 2;
        return true;
    }
    return false;
}

// Matches "[q .] col = literal" at i; returns the operand text (case-folded) and the range.
bool equalityAt(const Toks& t, size_t i, QString* operand, size_t* opEnd, size_t* litStart, size_t* end) {
    size_t j = i;
    if (j >= t.size() || !t[j].name() || isKeyword(t[j])) return false;
    QString key = t[j].t.toCaseFolded();
    ++j;
    if (j + 1 < t.size() && t[j].k == Tok::Dot && t[j + 1].name()) {
        key += QLatin1Char('.') + t[j + 1].t.toCaseFolded();
        j += 2;
    }
    if (j >= t.size() || !t[j].op("=")) return false;
    *opEnd = j;
    if (!literalAt(t, j + 1, end)) return false;
    *litStart = j + 1;
    *operand = key;
    return true;
}

void rewriteOrChains(Toks& t) {
    const size_t kMinTerms = 8;
    Toks out;
    out.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        const bool canStart = i == 0 || t[i - 1].k == Tok::LP || t[i - 1].is("WHERE") ||
                              t[i - 1].is("OR") || t[i - 1].is("ON") || t[i - 1].is("HAVING");
        QString operand;
        size_t opEnd, litStart, end;
        if (canStart && equalityAt(t, i, &operand, &opEnd, &litStart, &end)) {
            std::vector<std::pair<size_t, size_t>> lits{{litStart, end}};
            size_t j = end;
            while (j < t.size() && t[j].is("OR")) {
                QString op2;
                size_t oe2, ls2, e2;
                if (!equalityAt(t, j + 1, &op2, &oe2, &ls2, &e2) || op2 != operand) break;
                lits.emplace_back(ls2, e2);
                j = e2;
            }
            // A following And binds to the last term, so that term stays outside.
            if (j < t.size() && t[j].is("AND") && lits.size() > 1) {
                lits.pop_back();
                size_t k = lits.back().second;
                j = k;
            }
            if (lits.size() >= kMinTerms) {
                for (size_t k = i; k < opEnd; ++k) out.push_back(t[k]);
                out.push_back({Tok::Word, QStringLiteral("IN")});
                out.push_back({Tok::LP, QStringLiteral("(")});
                for (size_t k = 0; k < lits.size(); ++k) {
                    if (k) out.push_back({Tok::Comma, QStringLiteral(",")});
                    for (size_t m = lits[k].first; m < lits[k].second; ++m) out.push_back(t[m]);
                }
                out.push_back({Tok::RP, QStringLiteral(")")});
                i = j;
                continue;
            }
        }
        out.push_back(t[i]);
        ++i;
    }
    t.swap(out);
}

struct Translator {
    SchemaLookup& schema;
    TranslateOptions opt;
    Toks t;
    Translation out;
    int exprCounter = 1000;

    Translator(SchemaLookup& s, const TranslateOptions& o) : schema(s), opt(o) {}

    // `plainSql`: each conversion of a lone value replaced by the value itself. A call's text
    // names its parameter's number, so it stands once in the statement; should the text also
    // stand elsewhere (inside a quoted text), the statement keeps its conversions.
    // The value then stands for its parameter alone: a statement that names the parameter again
    // elsewhere keeps its conversions too.
    void plainWithoutConversions() {
        if (out.converted.empty()) return;
        // How often the text names each parameter ("?12"), read in one pass.
        std::vector<int> named(size_t(out.parameters) + 1, 0);
        const QString& sql = out.sql;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            if (sql[i] != QLatin1Char('?')) continue;
            int n = 0;
            while (i + 1 < sql.size() && sql[i + 1].isDigit()) n = n * 10 + sql[++i].digitValue();
            if (n > 0 && size_t(n) < named.size()) ++named[size_t(n)];
        }
        QString plain = sql;
        for (const auto& c : out.converted) {
            if (plain.count(c.call) != 1 || named[size_t(c.parameter) + 1] != 1) {
                out.converted.clear();
                return;
            }
            plain.replace(c.call, QLatin1Char('?') + QString::number(c.parameter + 1));
        }
        out.plainSql = plain;
    }

    // ------------------------------------------------------------ SELECT
    struct FromItem {
        QString table, alias;
        const TableInfo* info = nullptr;
        bool query = false;  // a saved query: no rowid, no keyset
    };

    // The saved queries the statement reads, each as the subquery of its translated text: its
    // columns are those of a table to the statement, of the types its translation knows.
    struct SavedSource {
        QString text;  // the Sub token's text
        QString name;
        std::shared_ptr<TableInfo> info;  // null when its columns are not all known
    };
    std::vector<SavedSource> savedSources;

    const SavedSource* savedSource(const QString& text) const {
        for (const auto& q : savedSources)
            if (q.text == text) return &q;
        return nullptr;
    }

    // Each name of a FROM list or a join, at any depth, that no table has and a saved query
    // has, made the subquery of that query. The table a Delete deletes from stays a name.
    void readSavedQueries() {
        int depth = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].k == Tok::LP) ++depth;
            else if (t[i].k == Tok::RP) --depth;
            else if (t[i].is("FROM") && !(depth == 0 && t[0].is("DELETE"))) {
                for (size_t k = i + 1; k < t.size();) {
                    k = savedQueryItem(k);
                    if (k >= t.size() || t[k].k != Tok::Comma) break;
                    ++k;
                }
            } else if (t[i].is("JOIN")) {
                savedQueryItem(i + 1);
            }
        }
    }

    // The FROM item at i: read as a saved query when it is one. Where the item ends.
    size_t savedQueryItem(size_t i) {
        if (i >= t.size() || !t[i].name() || isKeyword(t[i])) return i;
        if (!(i + 1 < t.size() && t[i + 1].k == Tok::Dot) && !schema.table(t[i].t)) readSavedQuery(i, t.size());
        ++i;
        if (i < t.size() && t[i].is("AS")) ++i;
        if (i < t.size() && t[i].name() && !isKeyword(t[i]) && !t[i].is("PIVOT")) ++i;
        return i;
    }

    // The name at i, when no table has it, as the saved query of that name (Tok::Sub); false
    // when there is none, or it is not a query that selects rows.
    bool readSavedQuery(size_t i, size_t b) {
        const QString name = t[i].t;
        const QString stored = schema.savedQuery(name);
        if (stored.isNull()) return false;
        QString jet = stored;
        if (opt.nesting >= kNestedQueriesAtMost) {
            QString d = jetErrorDescription(3103);
            d.replace(QLatin1Char('|'), name);
            throw DaoError(3103, d, name);
        }
        // A saved query's parameters are names the statement leaves unbound (3061 when it runs).
        static const QRegularExpression parametersClause(QStringLiteral("^\\s*PARAMETERS\\s[^;]*;"),
                                                         QRegularExpression::CaseInsensitiveOption);
        jet.remove(parametersClause);
        TranslateOptions inner = opt;
        inner.nesting = opt.nesting + 1;
        Translation q = translate(jet, schema, inner);
        if (q.kind == StatementKind::Crosstab && q.parameters == 0) {
            // A crosstab is read as the select of its rows under the headings it has now.
            QList<Variant> headings;
            if (!schema.crosstabHeadings(q, &headings)) return false;
            Translation rows = *crosstabSelect(q, headings, true);
            rows.sources = std::move(q.sources);
            q = std::move(rows);
            out.readsHeadings = true;
        }
        if (q.kind != StatementKind::Select || q.parameters > 0) return false;
        out.readsHeadings = out.readsHeadings || q.readsHeadings;
        SavedSource src;
        src.name = name;
        if (q.columnsKnown) {
            src.info = std::make_shared<TableInfo>();
            src.info->name = name;
            for (const OutColumn& oc : q.columns) {
                FieldDef f;
                f.Name = oc.name;
                f.Type = oc.type;
                f.Size = oc.size;
                src.info->index.insert(f.Name.toCaseFolded(), int(src.info->fields.size()));
                src.info->fields.push_back(f);
            }
        }
        const bool aliased =
            i + 1 < b && (t[i + 1].is("AS") || (t[i + 1].name() && !isKeyword(t[i + 1]) && !t[i + 1].is("PIVOT")));
        src.text = QLatin1Char('(') + q.sql + QLatin1Char(')') + (aliased ? QString() : QStringLiteral(" AS ") + quoteIdent(name));
        out.sources.emplace_back(name, stored);
        out.sources.insert(out.sources.end(), q.sources.begin(), q.sources.end());
        t[i] = {Tok::Sub, src.text};
        savedSources.push_back(std::move(src));
        return true;
    }

    struct SelectParts {
        QString head;                     // "SELECT [DISTINCT]"
        std::vector<QString> items;       // SQLite text per output column
        std::vector<OutColumn> cols;      // per output column
        std::vector<bool> plainColumn;    // item is a bare column of the single table
        QString tail;                     // "FROM ..." to the end
        bool ok = true;
    };

    bool parseFrom(size_t a, size_t b, std::vector<FromItem>* items, bool* joined) {
        *joined = false;
        size_t i = a;
        while (i < b) {
            if (t[i].k == Tok::Comma) {
                *joined = true;
                ++i;
                continue;
            }
            if (t[i].is("INNER") || t[i].is("LEFT") || t[i].is("RIGHT") || t[i].is("OUTER") || t[i].is("JOIN")) {
                *joined = true;
                ++i;
                continue;
            }
            if (t[i].is("ON")) {  // skip the join condition up to the next JOIN keyword or comma
                ++i;
                int depth = 0;
                while (i < b) {
                    if (t[i].k == Tok::LP) ++depth;
                    else if (t[i].k == Tok::RP) --depth;
                    else if (depth == 0 && (t[i].k == Tok::Comma || t[i].is("INNER") || t[i].is("LEFT") ||
                                            t[i].is("RIGHT") || t[i].is("JOIN")))
                        break;
                    ++i;
                }
                continue;
            }
            if (t[i].k != Tok::Sub && (!t[i].name() || isKeyword(t[i]))) return false;
            FromItem f;
            if (t[i].k == Tok::Sub) {
                const SavedSource* q = savedSource(t[i].t);
                f.table = q->name;
                f.info = q->info.get();
                f.query = true;
            } else {
                f.table = t[i].t;
                f.info = schema.table(f.table);
                t[i].k = Tok::Ident;
            }
            ++i;
            if (i < b && t[i].is("AS")) ++i;
            if (i < b && t[i].name() && !isKeyword(t[i])) {
                f.alias = t[i].t;
                t[i].k = Tok::Ident;
                ++i;
            }
            items->push_back(f);
        }
        return !items->empty();
    }

    // The clauses of one SELECT: token positions (b when absent) and what the FROM list holds.
    struct Clauses {
        size_t from, where, group, having, order, unionAt, fromEnd;
        std::vector<FromItem> fromItems;
        bool joined = false;
        bool fromOk = false;
        bool allKnown = false;  // every FROM item is a table of the database

        const FromItem* find(const QString& q) const {
            for (const auto& f : fromItems)
                if ((!f.alias.isEmpty() && f.alias.compare(q, Qt::CaseInsensitive) == 0) ||
                    f.table.compare(q, Qt::CaseInsensitive) == 0)
                    return &f;
            return nullptr;
        }
        // The base column that a (qualified) name reads, into oc; false when none of the tables has it.
        bool column(const QString& q, const QString& c, OutColumn* oc) const {
            for (const auto& f : fromItems) {
                if (!q.isEmpty() && find(q) != &f) continue;
                if (!f.info) continue;
                const int k = f.info->find(c);
                if (k < 0) continue;
                const FieldDef& fd = f.info->fields[size_t(k)];
                oc->table = f.info->name;
                oc->column = fd.Name;
                oc->type = fd.Type;
                oc->size = fd.Size;
                return true;
            }
            return false;
        }
    };

    Clauses clauses(size_t i, size_t b) {
        Clauses c;
        c.from = findWord(t, i, b, {"FROM"});
        c.where = findWord(t, c.from, b, {"WHERE"});
        c.group = findWord(t, c.from, b, {"GROUP"});
        c.having = findWord(t, c.from, b, {"HAVING"});
        c.order = findWord(t, c.from, b, {"ORDER"});
        c.unionAt = findWord(t, c.from, b, {"UNION"});
        c.fromEnd = std::min({c.where, c.group, c.having, c.order, c.unionAt});
        c.fromOk = c.from < b && parseFrom(c.from + 1, c.fromEnd, &c.fromItems, &c.joined);
        c.allKnown = c.fromOk;
        for (const auto& f : c.fromItems) c.allKnown = c.allKnown && f.info;
        return c;
    }

    // Star columns, for naming those that several tables share.
    using StarColumns = std::vector<std::pair<const FromItem*, int>>;

    // Every field of one table as an item of its own, in the table's order; "*" and "T.*" both
    // come here.
    static void expandStar(const FromItem& f, SelectParts& p, StarColumns& starCols) {
        const QString q = f.alias.isEmpty() ? f.table : f.alias;
        for (size_t k = 0; k < f.info->fields.size(); ++k) {
            const FieldDef& fd = f.info->fields[k];
            p.items.push_back(quoteIdent(q) + QLatin1Char('.') + quoteIdent(fd.Name));
            p.cols.push_back({fd.Name, f.info->name, fd.Name, fd.Type, fd.Size});
            p.plainColumn.push_back(true);
            starCols.emplace_back(&f, int(k));
        }
    }

    // A star whose tables are not all known is passed through as written; its columns are not known.
    static void unknownStar(SelectParts& p, const QString& text) {
        p.items.push_back(text);
        p.cols.push_back({});
        p.plainColumn.push_back(true);
        p.ok = false;
    }

    // A comparison, or a truth value made of them, at the top of [a,b).
    bool comparisonAt(size_t a, size_t b) const {
        int depth = 0;
        for (size_t i = a; i < b; ++i) {
            if (t[i].k == Tok::LP) ++depth;
            else if (t[i].k == Tok::RP) --depth;
            else if (depth == 0 && (t[i].op("=") || t[i].op("<>") || t[i].op("<") || t[i].op(">") || t[i].op("<=") ||
                                    t[i].op(">=") || t[i].op("!=") || t[i].is("LIKE") || t[i].is("BETWEEN") ||
                                    t[i].is("IS") || t[i].is("IN") || t[i].is("EXISTS") || t[i].is("NOT") ||
                                    t[i].is("AND") || t[i].is("OR")))
                return true;
        }
        return false;
    }

    // Jet's type of an expression whatever its values: a column its field's, a date literal and
    // the date functions a Date, CCur a Currency, a comparison and CBool a Boolean, a date plus or
    // minus a number a Date; the aggregates as Jet types them (Count a Long, Min, Max, First and
    // Last their operand's, Sum of dates a Date). 0 when the values decide.
    int typeOf(size_t a, size_t b, const Clauses& c, int* size) const {
        while (b > a + 1 && t[a].k == Tok::LP && matchParen(t, a) == b - 1) {
            ++a;
            --b;
        }
        *size = 0;
        if (a >= b || t[a].is("SELECT")) return 0;  // a subquery's value: its rows decide
        if (comparisonAt(a, b)) return dbBoolean;
        OutColumn col;
        if (b == a + 1) {
            if (t[a].k == Tok::Date) return dbDate;
            if (t[a].name() && !isKeyword(t[a]) && c.column(QString(), t[a].t, &col)) {
                *size = col.size;
                return col.type;
            }
            return 0;
        }
        if (b == a + 3 && t[a].name() && t[a + 1].k == Tok::Dot && t[a + 2].name()) {
            if (!c.column(t[a].t, t[a + 2].t, &col)) return 0;
            *size = col.size;
            return col.type;
        }
        if (t[a].k == Tok::Word && t[a + 1].k == Tok::LP && matchParen(t, a + 1) == b - 1) {
            QString fn = t[a].t.toLower();
            if (fn.endsWith(QLatin1Char('$'))) fn.chop(1);
            static const QSet<QString> dates = {
                QStringLiteral("dateadd"),   QStringLiteral("dateserial"), QStringLiteral("timeserial"),
                QStringLiteral("datevalue"), QStringLiteral("timevalue"),  QStringLiteral("cdate"),
                QStringLiteral("cvdate"),    QStringLiteral("now"),        QStringLiteral("date"),
                QStringLiteral("time"),
            };
            if (dates.contains(fn)) return dbDate;
            if (fn == QLatin1String("ccur")) return dbCurrency;
            if (fn == QLatin1String("cbool")) return dbBoolean;
            if (fn == QLatin1String("count")) return dbLong;
            if (fn == QLatin1String("min") || fn == QLatin1String("max") || fn == QLatin1String("first") ||
                fn == QLatin1String("last"))
                return typeOf(a + 2, b - 1, c, size);
            if (fn == QLatin1String("sum")) {
                int inner = 0;
                const int summed = typeOf(a + 2, b - 1, c, &inner);
                return isDateType(summed) ? dbDate : summed == dbCurrency ? dbCurrency : 0;
            }
            return 0;
        }
        if (const int date = dateArithmeticType(a, b, c)) return date;
        return currencyArithmeticType(a, b, c);
    }

    // A Currency for terms added, taken away and multiplied of which one is a Currency and each
    // other a Currency or a whole number (a field of a whole-number type, a Yes/No, a literal
    // without a fraction), as Jet types them; 0 otherwise (a Double among them makes a Double).
    int currencyArithmeticType(size_t a, size_t b, const Clauses& c) const {
        bool currency = false;
        const auto term = [&](size_t x, size_t y) {
            if (x < y && t[x].op("-")) ++x;  // a sign
            if (x >= y) return false;
            if (y == x + 1 && t[x].k == Tok::Num)
                return !t[x].t.contains(QLatin1Char('.')) && !t[x].t.contains(QLatin1Char('e'), Qt::CaseInsensitive);
            int size = 0;
            const int type = typeOf(x, y, c, &size);
            if (type == dbCurrency) currency = true;
            return type == dbCurrency || (isIntegralType(type) && type != dbBigInt);
        };
        int depth = 0;
        size_t start = a;
        for (size_t i = a; i < b; ++i) {
            if (t[i].k == Tok::LP) ++depth;
            else if (t[i].k == Tok::RP) --depth;
            else if (depth == 0 && (t[i].k == Tok::Op || isKeyword(t[i]))) {
                if (i == start && t[i].op("-")) continue;  // a sign
                if (!(t[i].op("+") || t[i].op("-") || t[i].op("*"))) return 0;
                if (!term(start, i)) return 0;
                start = i + 1;
            }
        }
        if (start == a || !term(start, b)) return 0;
        return currency ? dbCurrency : 0;
    }

    // Each Sum of Currency values in [a,b) adds them as Currency, exactly (jet_cursum), not as
    // fractions that drift at the fourth decimal.
    void exactCurrencySums(size_t a, size_t b, const Clauses& c) {
        for (size_t k = a; k + 1 < b; ++k) {
            if (!t[k].is("SUM") || t[k + 1].k != Tok::LP) continue;
            const size_t close = matchParen(t, k + 1);
            int size = 0;
            if (close < b && typeOf(k + 2, close, c, &size) == dbCurrency) t[k] = {Tok::Raw, QStringLiteral("jet_cursum")};
        }
    }

    // A Date for terms added and taken away of which one, added, is a date; 0 otherwise.
    int dateArithmeticType(size_t a, size_t b, const Clauses& c) const {
        int depth = 0;
        int dates = 0;
        bool negative = false;
        size_t start = a;
        auto term = [&](size_t x, size_t y) {
            int size = 0;
            if (x < y && isDateType(typeOf(x, y, c, &size))) {
                ++dates;
                if (negative) dates += 2;  // a date taken away: a difference, not a date
            }
        };
        for (size_t i = a; i < b; ++i) {
            if (t[i].k == Tok::LP) ++depth;
            else if (t[i].k == Tok::RP) --depth;
            else if (depth == 0 && (t[i].k == Tok::Op || isKeyword(t[i]))) {
                const bool binary = i > start && (t[i].op("+") || t[i].op("-"));
                if (!binary) {
                    if (i == start && t[i].op("-")) continue;  // a sign
                    return 0;
                }
                term(start, i);
                negative = t[i].op("-");
                start = i + 1;
            }
        }
        if (start == a) return 0;
        term(start, b);
        return dates == 1 ? dbDate : 0;
    }

    // The type of an item that is an expression; `aggregate` when it begins with an aggregate.
    void expressionType(size_t ia, size_t exprEnd, const Clauses& c, OutColumn* oc, bool* aggregate) {
        if (exprEnd >= ia + 3 && t[ia].k == Tok::Word && t[ia + 1].k == Tok::LP && isAggregate(t[ia])) *aggregate = true;
        oc->type = typeOf(ia, exprEnd, c, &oc->size);
    }

    // [a,b) with each comparison giving Jet's True, -1, where SQLite gives 1: the whole range, a
    // group in parentheses and an argument of a function, when a comparison is at its top. A
    // subquery and an In list are left as they are.
    void jetTruth(size_t a, size_t b, Toks& o) const {
        const bool wrap = comparisonAt(a, b);
        if (wrap) {
            o.push_back({Tok::Op, QStringLiteral("-")});
            o.push_back({Tok::LP, QStringLiteral("(")});
        }
        for (size_t i = a; i < b;) {
            const size_t close = t[i].k == Tok::LP ? matchParen(t, i) : b;
            if (close >= b) {
                o.push_back(t[i++]);
                continue;
            }
            const bool list = (i + 1 < close && t[i + 1].is("SELECT")) || (i > a && t[i - 1].is("IN"));
            const bool call = i > a && t[i - 1].k == Tok::Word && !isKeyword(t[i - 1]);
            o.push_back(t[i]);
            if (list) {
                for (size_t k = i + 1; k < close; ++k) o.push_back(t[k]);
            } else if (call) {
                bool first = true;
                for (auto [x, y] : splitCommas(t, i + 1, close)) {
                    if (!first) o.push_back({Tok::Comma, QStringLiteral(",")});
                    first = false;
                    jetTruth(x, y, o);
                }
            } else {
                jetTruth(i + 1, close, o);
            }
            o.push_back(t[close]);
            i = close + 1;
        }
        if (wrap) o.push_back({Tok::RP, QStringLiteral(")")});
    }

    // An ordinary item: [expr] [AS alias]. A bare (qualified) column is plain and keeps its base
    // column; an expression without an alias is called ExprNNNN, as Jet calls it.
    void ordinaryItem(size_t ia, size_t ib, const Clauses& c, SelectParts& p, bool* plainOnly, bool* aggregate) {
        size_t exprEnd = ib;
        QString alias;
        if (ib >= ia + 2 && t[ib - 2].is("AS") && t[ib - 1].name()) {
            alias = t[ib - 1].t;
            t[ib - 1].k = Tok::Ident;
            exprEnd = ib - 2;
        }
        OutColumn oc;
        bool plain = false;
        if (exprEnd == ia + 1 && t[ia].name() && !isKeyword(t[ia])) {
            plain = c.column(QString(), t[ia].t, &oc);
            oc.name = oc.column.isEmpty() ? t[ia].t : oc.column;
            t[ia].k = Tok::Ident;
        } else if (exprEnd == ia + 3 && t[ia].name() && t[ia + 1].k == Tok::Dot && t[ia + 2].name()) {
            plain = c.column(t[ia].t, t[ia + 2].t, &oc);
            oc.name = oc.column.isEmpty() ? t[ia + 2].t : oc.column;
            t[ia].k = Tok::Ident;
            t[ia + 2].k = Tok::Ident;
        } else {
            expressionType(ia, exprEnd, c, &oc, aggregate);
            exactCurrencySums(ia, exprEnd, c);
            if (alias.isEmpty()) alias = QStringLiteral("Expr%1").arg(exprCounter++);
        }
        if (!alias.isEmpty()) oc.name = alias;
        QString sql;
        if (plain) {
            sql = render(t, ia, exprEnd);
        } else {
            Toks jet;
            jetTruth(ia, exprEnd, jet);
            sql = render(jet, 0, jet.size());
        }
        if (!alias.isEmpty()) sql += QStringLiteral(" AS ") + quoteIdent(alias);
        p.items.push_back(sql);
        p.cols.push_back(oc);
        p.plainColumn.push_back(plain);
        *plainOnly = *plainOnly && plain;
    }

    // Star columns of several tables that share a name are called "Table.Field", as Jet does.
    static void nameSharedStarColumns(const Clauses& c, const StarColumns& starCols, SelectParts& p) {
        if (c.fromItems.size() <= 1 || starCols.empty()) return;
        QHash<QString, int> counts;
        for (const auto& col : p.cols) counts[col.name.toCaseFolded()]++;
        size_t s = 0;
        for (size_t k = 0; k < p.cols.size(); ++k) {
            if (s >= starCols.size()) break;
            const auto& sc = starCols[s];
            const FieldDef& fd = sc.first->info->fields[size_t(sc.second)];
            if (p.cols[k].column != fd.Name || p.cols[k].table != sc.first->info->name) continue;
            ++s;
            if (counts.value(p.cols[k].name.toCaseFolded()) > 1) {
                const QString q = sc.first->alias.isEmpty() ? sc.first->table : sc.first->alias;
                p.cols[k].name = q + QLatin1Char('.') + fd.Name;
                p.items[k] += QStringLiteral(" AS ") + quoteIdent(p.cols[k].name);
            }
        }
    }

    // The order Jet gives rows that the statement does not order: DISTINCT and GROUP BY rows sorted
    // (callers, and "Insert ... Select Distinct", rely on it), and the rows of one table in the
    // order they were stored, so that an index the engine picks for the search never changes the
    // order of a result. Empty when the statement orders its rows itself.
    QString implicitOrder(const Clauses& c, size_t b, bool distinct, size_t itemCount, bool aggregate) {
        const bool hasOrder = c.order < b && c.order < c.unionAt;
        if (hasOrder || c.unionAt != b) return QString();
        if (distinct) {
            QStringList n;
            for (size_t k = 1; k <= itemCount; ++k) n << QString::number(k);
            return QStringLiteral(" ORDER BY ") + n.join(QStringLiteral(", "));
        }
        if (c.group < b) {
            const size_t gEnd = std::min(c.having, c.order);
            if (c.group + 1 < gEnd && t[c.group + 1].is("BY")) return QStringLiteral(" ORDER BY ") + render(t, c.group + 2, gEnd);
            return QString();
        }
        if (c.having == b && !aggregate && c.fromOk && !c.joined && c.fromItems.size() == 1 && c.fromItems[0].info &&
            !c.fromItems[0].query)
            return QStringLiteral(" ORDER BY rowid");
        return QString();
    }

    SelectParts select(size_t a, size_t b, bool top) {
        SelectParts p;
        size_t i = a + 1;  // after SELECT
        bool distinct = false;
        QString limit;
        if (i < b && (t[i].is("DISTINCT") || t[i].is("DISTINCTROW"))) {
            distinct = true;
            ++i;
        } else if (i < b && t[i].is("ALL")) {
            ++i;
        }
        if (i + 1 < b && t[i].is("TOP") && t[i + 1].k == Tok::Num) {
            limit = t[i + 1].t;
            i += 2;
            if (i < b && t[i].is("PERCENT")) syntaxError(3075, QStringLiteral("PERCENT"));
        }
        p.head = distinct ? QStringLiteral("SELECT DISTINCT") : QStringLiteral("SELECT");
        const Clauses c = clauses(i, b);

        bool plainOnly = true;
        bool hasAggregate = false;
        StarColumns starCols;
        for (auto [ia, ib] : splitCommas(t, i, c.from)) {
            if (ib == ia + 1 && t[ia].op("*")) {
                if (!c.allKnown) unknownStar(p, QStringLiteral("*"));
                else
                    for (const auto& f : c.fromItems) expandStar(f, p, starCols);
            } else if (ib == ia + 3 && t[ia].name() && t[ia + 1].k == Tok::Dot && t[ia + 2].op("*")) {
                const FromItem* f = c.find(t[ia].t);
                if (!f || !f->info) unknownStar(p, render(t, ia, ib));
                else expandStar(*f, p, starCols);
            } else {
                ordinaryItem(ia, ib, c, p, &plainOnly, &hasAggregate);
            }
        }
        nameSharedStarColumns(c, starCols, p);

        QString tail;
        if (c.from < b) tail = QStringLiteral("FROM ") + render(t, c.from + 1, b);
        tail += implicitOrder(c, b, distinct, p.items.size(), hasAggregate);
        if (!limit.isEmpty()) tail += QStringLiteral(" LIMIT ") + limit;
        p.tail = tail;

        if (top) {
            const bool hasOrder = c.order < b && c.order < c.unionAt;
            out.columns = p.cols;
            out.columnsKnown = p.ok;
            out.hasOrderBy = hasOrder;
            out.singleTable = c.fromOk && !c.joined && c.fromItems.size() == 1 && c.fromItems[0].info &&
                              !c.fromItems[0].query && !distinct &&
                              c.group == b && c.having == b && c.unionAt == b && limit.isEmpty() && plainOnly &&
                              !hasAggregate && p.ok;
            if (out.singleTable) {
                out.fromTable = c.fromItems[0].info->name;
                if (c.where < b) out.whereSql = render(t, c.where + 1, std::min({c.group, c.having, c.order, c.unionAt}));
                if (hasOrder && c.order + 1 < b && t[c.order + 1].is("BY")) out.orderSql = render(t, c.order + 2, c.unionAt);
            }
        }
        return p;
    }

    QString joinSelect(const SelectParts& p) {
        QStringList items;
        for (const auto& s : p.items) items << s;
        return p.head + QLatin1Char(' ') + items.join(QStringLiteral(", ")) +
               (p.tail.isEmpty() ? QString() : QLatin1Char(' ') + p.tail);
    }

    // ------------------------------------------------------------ values written
    // The value of the literal [a,b): a text, a number (with its sign), a date, True or False,
    // Null. False when [a,b) is no literal.
    bool literalValue(size_t a, size_t b, Variant* v) const {
        if (b == a + 2 && t[a].op("-") && t[a + 1].k == Tok::Num) {
            *v = Variant(-t[a + 1].t.toDouble());
            return true;
        }
        if (b != a + 1) return false;
        switch (t[a].k) {
        case Tok::Str: *v = Variant(t[a].t); return true;
        case Tok::Num: *v = Variant(t[a].t.toDouble()); return true;
        case Tok::Date: *v = Variant::date(t[a].t.toDouble()); return true;
        default: break;
        }
        if (t[a].is("NULL")) *v = Variant::null();
        else if (t[a].is("TRUE") || t[a].is("FALSE")) *v = Variant(t[a].is("TRUE"));
        else return false;
        return true;
    }

    // Whether every value of the Jet type `source` (of `sourceSize`) goes into field f as it is:
    // a text into a text it fits, bytes into bytes, a whole number into one as wide or wider,
    // a number into its own type, any number into a Double, a date into a date.
    static bool keptAsItIs(int source, int sourceSize, const FieldDef& f) {
        const int type = f.Type;
        if (!source) return false;
        if (type == dbGUID) return source == dbGUID;
        if (isTextType(type)) {
            if (!isTextType(source)) return false;
            const int size = checkedSize(f);
            return size == 0 || ((source == dbText || source == dbChar) && sourceSize > 0 && sourceSize <= size);
        }
        if (storageOf(type) == Storage::Blob) return storageOf(source) == Storage::Blob;
        if (isTextType(source) || storageOf(source) == Storage::Blob || type == dbBoolean) return false;
        if (isIntegralType(type) != isIntegralType(source)) return false;
        if (isIntegralType(type)) return integralWidens(source, type);
        return source == type || type == dbDouble || (isDateType(type) && isDateType(source));
    }

    // The SQLite text `sql`, an expression of the Jet type `source` (0 when its values tell),
    // written into field f: through the one conversion of a value written (jet_to), unless it
    // would keep every value as it is.
    QString written(const QString& sql, const FieldDef& f, int source, int sourceSize) const {
        if (keptAsItIs(source, sourceSize, f)) return sql;
        return QStringLiteral("jet_to(%1, %2, %3, %4, %5)")
            .arg(sql)
            .arg(f.Type)
            .arg(checkedSize(f))
            .arg(opt.failOnError ? 1 : 0)
            .arg(source);
    }

    // The clauses of a statement that reads the one table `info` (an Update's): what the types
    // of its expressions are worked out over.
    static Clauses tableClauses(const TableInfo* info) {
        Clauses c{};
        if (info) c.fromItems.push_back({info->name, QString(), info, false});
        c.fromOk = c.allKnown = info != nullptr;
        return c;
    }

    // The SQLite text of the value [a,b) written into column f; `c`: what its names read. A
    // literal is converted here, once, as the field takes it on assignment; a lone "?" where the
    // statement runs (Translation::converted); any other expression by its type.
    QString valueFor(size_t a, size_t b, const FieldDef* f, const Clauses& c) {
        QString plain;
        if (b > a + 1) {
            Toks jet;
            jetTruth(a, b, jet);
            plain = render(jet, 0, jet.size());
        } else {
            plain = render(t, a, b);
        }
        if (!f || a >= b) return plain;
        Variant literal;
        if (literalValue(a, b, &literal)) {
            if (literal.isNull()) return plain;
            bool refused = false;
            const Variant v = writtenValue(literal, *f, &refused);
            if (!refused) return sqlLiteral(v);
            if (opt.failOnError) syntaxError(3464, render(t, a, b));
            return QStringLiteral("NULL");
        }
        if (b == a + 1 && t[a].k == Tok::Param) {
            const QString call = written(plain, *f, 0, 0);
            out.converted.push_back({t[a].t.toInt() - 1, f->Type, checkedSize(*f), call});
            return call;
        }
        int size = 0;
        const int source = typeOf(a, b, c, &size);
        return written(plain, *f, source, size);
    }

    // ------------------------------------------------------------ SELECT ... INTO
    // A make-table query: the table named after INTO is made from the rows the rest selects (the
    // database does that when it runs, see makeTable). Only a table of this file is made: a
    // target in another file ("Into T In 'other.mdb'") is refused. False when there is no INTO.
    bool makeTable(const QString& sql) {
        size_t into = t.size();
        int depth = 0;
        for (size_t i = 1; i < t.size() && !(depth == 0 && t[i].is("FROM")); ++i) {
            if (t[i].k == Tok::LP) ++depth;
            else if (t[i].k == Tok::RP) --depth;
            else if (depth == 0 && t[i].is("INTO")) {
                into = i;
                break;
            }
        }
        if (into == t.size()) return false;
        const size_t end = into + 2;
        if (end > t.size() || !t[into + 1].name() || isKeyword(t[into + 1]) || (end < t.size() && !t[end].is("FROM")))
            syntaxError(3075, sql);
        out.kind = StatementKind::MakeTable;
        out.target = t[into + 1].t;
        t.erase(t.begin() + long(into), t.begin() + long(end));
        out.sql = joinSelect(select(0, t.size(), true));
        return true;
    }

    // ------------------------------------------------------------ TRANSFORM ... PIVOT
    // A value of a Pivot's In list, as its literal gives it.
    Variant headingLiteral(size_t a, size_t b, const QString& sql) const {
        if (b == a + 1) {
            switch (t[a].k) {
            case Tok::Str: return Variant(t[a].t);
            case Tok::Num: return Variant(t[a].t.toDouble());
            case Tok::Date: return Variant::date(t[a].t.toDouble());
            default:
                if (t[a].is("NULL")) return Variant::null();
                if (t[a].is("TRUE") || t[a].is("FALSE")) return Variant(t[a].is("TRUE"));
            }
        } else if (b == a + 2 && t[a].op("-") && t[a + 1].k == Tok::Num) {
            return Variant(-t[a + 1].t.toDouble());
        }
        syntaxError(3143, sql);
    }

    // Transform <aggregate> Select <row headings> From ... [Where ...] [Group By ...] [Having ...]
    // [Order By ...] Pivot <expr> [In (v1, v2, ...)]. What can be made before the headings are
    // known goes into a Crosstab; crosstabSelect finishes the statement once they are.
    void crosstab(const QString& sql) {
        const size_t n = t.size();
        const size_t sel = findWord(t, 1, n, {"SELECT"});
        const size_t pivot = findWord(t, sel, n, {"PIVOT"});
        if (sel <= 1 || sel >= n || pivot + 1 >= n) syntaxError(3143, sql);
        auto x = std::make_shared<Crosstab>();
        // The Transform expression may carry a name; its columns are named by their headings.
        size_t valueEnd = sel;
        if (valueEnd >= 4 && t[valueEnd - 2].is("AS") && t[valueEnd - 1].name()) valueEnd -= 2;
        const size_t pivotEnd = findWord(t, pivot + 1, n, {"IN"});
        if (pivotEnd == pivot + 1) syntaxError(3143, sql);
        if (pivotEnd < n) {
            if (pivotEnd + 2 >= n || t[pivotEnd + 1].k != Tok::LP || matchParen(t, pivotEnd + 1) != n - 1)
                syntaxError(3143, sql);
            for (auto [a, b] : splitCommas(t, pivotEnd + 2, n - 1)) x->fixedHeadings.push_back(headingLiteral(a, b, sql));
            if (x->fixedHeadings.empty()) syntaxError(3143, sql);
        }

        const SelectParts p = select(sel, pivot, false);
        size_t i = sel + 1;
        if (t[i].is("DISTINCT") || t[i].is("DISTINCTROW") || t[i].is("ALL")) ++i;
        const Clauses c = clauses(i, pivot);
        if (c.from >= pivot) syntaxError(3143, sql);

        // A pivot that is a column has its type: its headings read as that type, and the values
        // of an In list are taken as that type, as they would be written into the column.
        OutColumn pc;
        if (pivotEnd == pivot + 2 && t[pivot + 1].name() && !isKeyword(t[pivot + 1])) {
            if (c.column(QString(), t[pivot + 1].t, &pc)) x->pivotType = pc.type;
            t[pivot + 1].k = Tok::Ident;
        } else if (pivotEnd == pivot + 4 && t[pivot + 1].name() && t[pivot + 2].k == Tok::Dot && t[pivot + 3].name()) {
            if (c.column(t[pivot + 1].t, t[pivot + 3].t, &pc)) x->pivotType = pc.type;
            t[pivot + 1].k = Tok::Ident;
            t[pivot + 3].k = Tok::Ident;
        }
        x->pivotSql = QLatin1Char('(') + render(t, pivot + 1, pivotEnd) + QLatin1Char(')');
        if (x->pivotType)
            for (Variant& v : x->fixedHeadings) {
                FieldDef f;
                f.Type = x->pivotType;
                try {
                    v = convertForField(v, f);
                } catch (const std::exception&) {
                    // A value the column cannot hold: its column stays empty.
                }
            }
        if (x->fixedHeadings.empty()) {
            // Headings come from the rows the Where clause keeps, each once under the engine's
            // text comparison, in its order; Null sorts first.
            const size_t fromEnd = std::min({c.group, c.having, c.order, c.unionAt});
            x->headingsSql = QStringLiteral("SELECT DISTINCT %1 COLLATE JETTEXT FROM %2 ORDER BY 1")
                                 .arg(x->pivotSql, render(t, c.from + 1, fromEnd));
        }

        size_t from = 1;
        for (size_t k = 1; k + 1 < valueEnd; ++k) {
            if (!isAggregate(t[k]) || t[k + 1].k != Tok::LP) continue;
            const size_t close = matchParen(t, k + 1);
            if (close >= valueEnd) syntaxError(3143, sql);
            x->valueParts << render(t, from, k) << render(t, k, close + 1);
            x->countParts.push_back(t[k].is("COUNT"));
            from = close + 1;
            k = close;
        }
        if (x->countParts.empty()) {
            QString d = jetErrorDescription(3122);
            d.replace(QLatin1Char('|'), render(t, 1, valueEnd));
            throw DaoError(3122, d, sql);
        }
        x->valueParts << render(t, from, valueEnd);
        bool aggregate = false;
        expressionType(1, valueEnd, c, &x->valueColumn, &aggregate);

        QStringList items;
        for (const auto& item : p.items) items << item;
        x->head = p.head + QLatin1Char(' ') + items.join(QStringLiteral(", "));
        x->tail = p.tail;
        x->columns = p.cols;
        x->columnsKnown = p.ok;
        out.kind = StatementKind::Crosstab;
        out.crosstab = x;
    }

    // ------------------------------------------------------------ INSERT
    QString insert() {
        if (t.size() < 4 || !t[1].is("INTO") || !t[2].name()) syntaxError(3134, render(t, 0, t.size()));
        const QString target = t[2].t;
        t[2].k = Tok::Ident;
        out.target = target;
        const TableInfo* info = schema.table(target);
        size_t i = 3;
        std::vector<QString> cols;
        if (t[i].k == Tok::LP) {
            const size_t close = matchParen(t, i);
            if (close >= t.size()) syntaxError(3134, render(t, 0, t.size()));
            for (auto [a, b] : splitCommas(t, i + 1, close)) {
                if (b != a + 1 || !t[a].name()) syntaxError(3134, render(t, 0, t.size()));
                cols.push_back(t[a].t);
            }
            i = close + 1;
        }
        const QString verb = opt.failOnError ? QStringLiteral("INSERT INTO ") : QStringLiteral("INSERT OR IGNORE INTO ");
        auto fieldFor = [&](const QString& c) -> const FieldDef* {
            if (!info) return nullptr;
            const int k = info->find(c);
            return k < 0 ? nullptr : &info->fields[size_t(k)];
        };
        auto colList = [&](const std::vector<QString>& cs) {
            QStringList q;
            for (const auto& c : cs) {
                const FieldDef* f = fieldFor(c);
                q << quoteIdent(f ? f->Name : c);
            }
            return QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
        };
        if (i < t.size() && t[i].is("VALUES")) {
            if (cols.empty() && info)
                for (const auto& f : info->fields) cols.push_back(f.Name);
            // Lists of values after a comma are further rows, each converted as a row of its own.
            QStringList rows;
            for (size_t open = i + 1;;) {
                if (open >= t.size() || t[open].k != Tok::LP) syntaxError(3134, render(t, 0, t.size()));
                const size_t close = matchParen(t, open);
                if (close >= t.size()) syntaxError(3134, render(t, 0, t.size()));
                auto vals = splitCommas(t, open + 1, close);
                if (!cols.empty() && cols.size() != vals.size()) syntaxError(3134, render(t, 0, t.size()));
                QStringList v;
                const Clauses none = tableClauses(nullptr);
                for (size_t k = 0; k < vals.size(); ++k)
                    v << valueFor(vals[k].first, vals[k].second, cols.empty() ? nullptr : fieldFor(cols[k]), none);
                rows << QLatin1Char('(') + v.join(QStringLiteral(", ")) + QLatin1Char(')');
                if (close + 1 >= t.size() || t[close + 1].k != Tok::Comma) break;
                open = close + 2;
            }
            return verb + quoteIdent(info ? info->name : target) + (cols.empty() ? QString() : colList(cols)) +
                   QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        }
        size_t s = i;
        if (s < t.size() && t[s].k == Tok::LP && s + 1 < t.size() && t[s + 1].is("SELECT")) {
            // "Insert Into X (Select ...)": drop the parentheses
            const size_t close = matchParen(t, s);
            t.erase(t.begin() + long(close));
            t.erase(t.begin() + long(s));
        }
        if (s >= t.size() || !t[s].is("SELECT")) syntaxError(3134, render(t, 0, t.size()));
        SelectParts p = select(s, t.size(), false);
        if (cols.empty()) {
            // Jet matches the selected fields to the target's fields by name.
            for (size_t k = 0; k < p.cols.size(); ++k) {
                const QString& n = p.cols[k].name;
                if (n.isEmpty() || (info && info->find(n) < 0)) {
                    QString d = jetErrorDescription(3127);
                    d.replace(QLatin1Char('|'), n.isEmpty() ? p.items[k] : n);
                    throw DaoError(3127, d, render(t, 0, t.size()));
                }
                cols.push_back(n);
            }
        }
        if (cols.size() == p.items.size() && info) {
            // Each selected value goes in as a value of its type written into the field, the
            // same way as an Update's.
            for (size_t k = 0; k < p.items.size(); ++k) {
                const FieldDef* f = fieldFor(cols[k]);
                if (!f || keptAsItIs(p.cols[k].type, p.cols[k].size, *f)) continue;
                p.items[k] = written(stripAlias(p.items[k]), *f, p.cols[k].type, p.cols[k].size);
            }
        }
        return verb + quoteIdent(info ? info->name : target) + (cols.empty() ? QString() : colList(cols)) +
               QLatin1Char(' ') + joinSelect(p);
    }

    static QString stripAlias(const QString& item) {
        const int k = item.lastIndexOf(QLatin1String(" AS \""));
        return k < 0 ? item : item.left(k);
    }

    // ------------------------------------------------------------ UPDATE
    QString update() {
        if (t.size() < 4 || !t[1].name()) syntaxError(3144, render(t, 0, t.size()));
        const QString target = t[1].t;
        out.target = target;
        const TableInfo* info = schema.table(target);
        const size_t set = findWord(t, 2, t.size(), {"SET"});
        if (set != 2) syntaxError(3144, render(t, 0, t.size()));
        const size_t where = findWord(t, set, t.size(), {"WHERE"});
        const Clauses c = tableClauses(info);
        QStringList assigns;
        for (auto [a, b] : splitCommas(t, set + 1, where)) {
            size_t eq = a;
            while (eq < b && !t[eq].op("=")) ++eq;
            if (eq >= b || eq == a || !t[eq - 1].name()) syntaxError(3144, render(t, 0, t.size()));
            const QString col = t[eq - 1].t;  // "T.col" keeps only the column
            const FieldDef* f = nullptr;
            if (info) {
                const int k = info->find(col);
                if (k >= 0) f = &info->fields[size_t(k)];
            }
            assigns << quoteIdent(f ? f->Name : col) + QStringLiteral(" = ") + valueFor(eq + 1, b, f, c);
        }
        QString sql = (opt.failOnError ? QStringLiteral("UPDATE ") : QStringLiteral("UPDATE OR IGNORE ")) +
                      quoteIdent(info ? info->name : target) + QStringLiteral(" SET ") +
                      assigns.join(QStringLiteral(", "));
        if (where < t.size()) sql += QStringLiteral(" WHERE ") + render(t, where + 1, t.size());
        return sql;
    }

    // ------------------------------------------------------------ DELETE
    QString remove() {
        const size_t from = findWord(t, 1, t.size(), {"FROM"});
        if (from + 1 >= t.size() || !t[from + 1].name()) syntaxError(3075, render(t, 0, t.size()));
        const QString target = t[from + 1].t;
        out.target = target;
        const TableInfo* info = schema.table(target);
        QString sql = QStringLiteral("DELETE FROM ") + quoteIdent(info ? info->name : target);
        size_t i = from + 2;
        if (i < t.size()) {
            if (!t[i].is("WHERE")) syntaxError(3075, render(t, 0, t.size()));
            sql += QStringLiteral(" WHERE ") + render(t, i + 1, t.size());
        }
        return sql;
    }

    // ------------------------------------------------------------ DDL
    FieldDef parseColumnDef(size_t& i, size_t end, int err) {
        if (i >= end || !t[i].name()) syntaxError(err, render(t, 0, t.size()));
        FieldDef f;
        f.Name = t[i].t;
        ++i;
        if (i >= end || t[i].k != Tok::Word) syntaxError(err, render(t, 0, t.size()));
        const QString ty = t[i].t.toUpper();
        ++i;
        int size = -1;
        if (i < end && t[i].k == Tok::LP) {
            const size_t close = matchParen(t, i);
            if (close > end || close != i + 2 || t[i + 1].k != Tok::Num) syntaxError(err, render(t, 0, t.size()));
            size = t[i + 1].t.toInt();
            i = close + 1;
        }
        static const QHash<QString, int> types = {
            {QStringLiteral("TEXT"), dbText},          {QStringLiteral("CHAR"), dbText},
            {QStringLiteral("VARCHAR"), dbText},       {QStringLiteral("CHARACTER"), dbText},
            {QStringLiteral("STRING"), dbText},        {QStringLiteral("ALPHANUMERIC"), dbText},
            {QStringLiteral("NCHAR"), dbText},         {QStringLiteral("NVARCHAR"), dbText},
            {QStringLiteral("MEMO"), dbMemo},          {QStringLiteral("LONGTEXT"), dbMemo},
            {QStringLiteral("LONGCHAR"), dbMemo},      {QStringLiteral("NOTE"), dbMemo},
            {QStringLiteral("NTEXT"), dbMemo},         {QStringLiteral("BYTE"), dbByte},
            {QStringLiteral("TINYINT"), dbByte},       {QStringLiteral("SHORT"), dbInteger},
            {QStringLiteral("SMALLINT"), dbInteger},   {QStringLiteral("INTEGER2"), dbInteger},
            {QStringLiteral("LONG"), dbLong},          {QStringLiteral("INT"), dbLong},
            {QStringLiteral("INTEGER"), dbLong},       {QStringLiteral("INTEGER4"), dbLong},
            {QStringLiteral("COUNTER"), -dbLong},      {QStringLiteral("AUTOINCREMENT"), -dbLong},
            {QStringLiteral("SINGLE"), dbSingle},      {QStringLiteral("REAL"), dbSingle},
            {QStringLiteral("FLOAT4"), dbSingle},      {QStringLiteral("DOUBLE"), dbDouble},
            {QStringLiteral("FLOAT"), dbDouble},       {QStringLiteral("FLOAT8"), dbDouble},
            {QStringLiteral("NUMBER"), dbDouble},      {QStringLiteral("NUMERIC"), dbDouble},
            {QStringLiteral("CURRENCY"), dbCurrency},  {QStringLiteral("MONEY"), dbCurrency},
            {QStringLiteral("DATETIME"), dbDate},      {QStringLiteral("DATE"), dbDate},
            {QStringLiteral("TIME"), dbDate},          {QStringLiteral("TIMESTAMP"), dbDate},
            {QStringLiteral("BIT"), dbBoolean},        {QStringLiteral("LOGICAL"), dbBoolean},
            {QStringLiteral("YESNO"), dbBoolean},      {QStringLiteral("BOOLEAN"), dbBoolean},
            {QStringLiteral("BINARY"), dbBinary},      {QStringLiteral("VARBINARY"), dbBinary},
            {QStringLiteral("LONGBINARY"), dbLongBinary}, {QStringLiteral("OLEOBJECT"), dbLongBinary},
            {QStringLiteral("GENERAL"), dbLongBinary}, {QStringLiteral("IMAGE"), dbLongBinary},
        };
        auto it = types.constFind(ty);
        if (it == types.constEnd()) syntaxError(err, render(t, 0, t.size()));
        int type = it.value();
        if (type < 0) {
            f.Type = -type;
            f.Attributes = dbFixedField | dbAutoIncrField;
        } else {
            f.Type = type;
            f.Attributes = isTextType(type) || storageOf(type) == Storage::Blob ? dbVariableField : dbFixedField;
        }
        f.Size = size >= 0 ? size : (f.Type == dbText ? 255 : defaultSize(f.Type));
        // Column constraints: NOT NULL is kept as Required; keys and the rest are not ours to add.
        while (i < end && t[i].k != Tok::Comma) {
            if (t[i].is("NOT") && i + 1 < end && t[i + 1].is("NULL")) {
                f.Required = true;
                i += 2;
                continue;
            }
            if (t[i].k == Tok::LP) i = matchParen(t, i);
            ++i;
        }
        return f;
    }

    void ddl() {
        const size_t n = t.size();
        if (t[0].is("ALTER")) {
            if (n < 5 || !t[1].is("TABLE") || !t[2].name()) syntaxError(3293, render(t, 0, n));
            out.target = t[2].t;
            size_t i = 4;
            if (i < n && t[i].is("COLUMN")) ++i;
            if (t[3].is("ADD")) {
                out.kind = StatementKind::AlterAdd;
                out.ddlFields.push_back(parseColumnDef(i, n, 3293));
                return;
            }
            if (t[3].is("DROP") && i < n && t[i].name()) {
                out.kind = StatementKind::AlterDrop;
                out.ddlColumn = t[i].t;
                return;
            }
            syntaxError(3293, render(t, 0, n));
        }
        if (t[0].is("DROP")) {
            if (n == 3 && t[1].is("TABLE") && t[2].name()) {
                out.kind = StatementKind::DropTable;
                out.target = t[2].t;
                return;
            }
            if (n >= 3 && t[1].is("INDEX") && t[2].name()) {
                out.kind = StatementKind::DropIndex;
                out.sql = QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdent(t[2].t);
                return;
            }
            syntaxError(3075, render(t, 0, n));
        }
        // CREATE
        if (n >= 4 && t[1].is("TABLE") && t[2].name() && t[3].k == Tok::LP) {
            out.kind = StatementKind::CreateTable;
            out.target = t[2].t;
            const size_t close = matchParen(t, 3);
            if (close >= n) syntaxError(3290, render(t, 0, n));
            for (auto [a, b] : splitCommas(t, 4, close)) {
                if (a < b && (t[a].is("CONSTRAINT") || t[a].is("PRIMARY"))) continue;
                size_t i = a;
                out.ddlFields.push_back(parseColumnDef(i, b, 3290));
            }
            return;
        }
        size_t i = 1;
        if (i < n && t[i].is("UNIQUE")) ++i;  // no unique indexes: Jet callers rely on none
        if (i + 4 < n && t[i].is("INDEX") && t[i + 1].name() && t[i + 2].is("ON") && t[i + 3].name() &&
            t[i + 4].k == Tok::LP) {
            out.kind = StatementKind::CreateIndex;
            out.target = t[i + 3].t;
            const size_t close = matchParen(t, i + 4);
            QStringList cols;
            for (auto [a, b] : splitCommas(t, i + 5, close)) {
                if (a >= b || !t[a].name()) syntaxError(3075, render(t, 0, n));
                QString c = quoteIdent(t[a].t);
                if (b == a + 2 && t[a + 1].is("DESC")) c += QStringLiteral(" DESC");
                cols << c;
            }
            out.sql = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + quoteIdent(t[i + 1].t) + QStringLiteral(" ON ") +
                      quoteIdent(t[i + 3].t) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
            return;
        }
        syntaxError(3290, render(t, 0, n));
    }

    Translation run(const QString& sql) {
        t = tokenize(sql, 3075, &out.parameters);
        if (t.empty()) syntaxError(3129, sql);
        rewriteOrChains(t);
        if (!t[0].is("ALTER") && !t[0].is("DROP") && !t[0].is("CREATE")) readSavedQueries();
        if (t[0].is("SELECT")) {
            if (makeTable(sql)) return out;
            out.kind = StatementKind::Select;
            out.sql = joinSelect(select(0, t.size(), true));
        } else if (t[0].is("TRANSFORM")) {
            crosstab(sql);
        } else if (t[0].is("INSERT")) {
            out.kind = StatementKind::Insert;
            out.sql = insert();
            plainWithoutConversions();
        } else if (t[0].is("UPDATE")) {
            out.kind = StatementKind::Update;
            out.sql = update();
            plainWithoutConversions();
        } else if (t[0].is("DELETE")) {
            out.kind = StatementKind::Delete;
            out.sql = remove();
        } else if (t[0].is("ALTER") || t[0].is("DROP") || t[0].is("CREATE")) {
            // A definition is made once, from its text alone.
            if (out.parameters) syntaxError(3075, sql);
            ddl();
        } else if (t[0].k == Tok::LP) {
            out.kind = StatementKind::Select;
            out.sql = render(t, 0, t.size());
        } else {
            syntaxError(3129, sql);
        }
        return out;
    }
};

}  // namespace

QString headingName(const Variant& heading) {
    return heading.isNull() ? QStringLiteral("<>") : heading.toString();
}

std::shared_ptr<const Translation> crosstabSelect(const Translation& crosstab, const QList<Variant>& headings, bool literal) {
    const Crosstab& x = *crosstab.crosstab;
    // The engine's limit of fields in a set.
    if (x.columns.size() + size_t(headings.size()) > 255) raiseDao(3190);
    auto out = std::make_shared<Translation>();
    out->kind = StatementKind::Select;
    out->parameters = crosstab.parameters + (literal ? 0 : int(headings.size()));
    out->columns = x.columns;
    out->columnsKnown = x.columnsKnown;
    QString sql = x.head;
    for (qsizetype k = 0; k < headings.size(); ++k) {
        const Variant& heading = headings[k];
        const QString value = literal ? sqlLiteral(heading) : QLatin1Char('?') + QString::number(crosstab.parameters + k + 1);
        QString rows;
        if (heading.isNull()) rows = x.pivotSql + QStringLiteral(" IS NULL");
        // A text heading of a pivot whose type is not known (an expression) meets the pivot's
        // values as texts: Pivot Year(T49) In ('2024').
        else if (heading.isString() && !x.pivotType)
            rows = QStringLiteral("CAST(jet_text(%1) AS TEXT) = %2 COLLATE JETTEXT").arg(x.pivotSql, value);
        else rows = QStringLiteral("%1 = %2 COLLATE JETTEXT").arg(x.pivotSql, value);
        const QString filter = QStringLiteral(" FILTER (WHERE %1)").arg(rows);
        QString cell;
        for (qsizetype part = 0; part < x.valueParts.size(); ++part) {
            if (part % 2 == 0) {
                cell += x.valueParts[part];
                continue;
            }
            // A row heading without rows of this column has no value there, counted or not.
            const QString aggregate = x.valueParts[part] + filter;
            cell += x.countParts[size_t(part / 2)]
                        ? QStringLiteral("CASE WHEN count(*)%1 > 0 THEN %2 END").arg(filter, aggregate)
                        : aggregate;
        }
        OutColumn column = x.valueColumn;
        column.name = headingName(heading);
        sql += QStringLiteral(", ") + cell + QStringLiteral(" AS ") + quoteIdent(column.name);
        out->columns.push_back(column);
    }
    if (!x.tail.isEmpty()) sql += QLatin1Char(' ') + x.tail;
    out->sql = sql;
    return out;
}

Translation translate(const QString& jetSql, SchemaLookup& schema, const TranslateOptions& opt) {
    Translator tr(schema, opt);
    return tr.run(jetSql);
}

QString translateExpression(const QString& jetExpr, SchemaLookup& schema) {
    Q_UNUSED(schema);
    Toks t = tokenize(jetExpr, 3075);
    if (t.empty()) syntaxError(3075, jetExpr);
    rewriteOrChains(t);
    return render(t, 0, t.size());
}

QString translateValidationRule(const QString& rule, const QString& column, SchemaLookup& schema) {
    Q_UNUSED(schema);
    Toks t = tokenize(rule, 3075);
    Toks out;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool start = out.empty() || out.back().k == Tok::LP || out.back().is("AND") ||
                           out.back().is("OR") || out.back().is("NOT");
        const bool needsOperand = t[i].op("=") || t[i].op("<>") || t[i].op("<") || t[i].op(">") ||
                                  t[i].op("<=") || t[i].op(">=") || t[i].op("!=") || t[i].is("LIKE") ||
                                  t[i].is("BETWEEN") || t[i].is("IN") || t[i].is("IS");
        if (start && needsOperand) out.push_back({Tok::Ident, column});
        // "Not Like", "Not In", "Not Between" at the start of a term
        if (start && t[i].is("NOT") && i + 1 < t.size() &&
            (t[i + 1].is("LIKE") || t[i + 1].is("IN") || t[i + 1].is("BETWEEN")))
            out.push_back({Tok::Ident, column});
        out.push_back(t[i]);
    }
    if (out.empty()) return QString();
    return QLatin1Char('(') + render(out, 0, out.size()) + QLatin1Char(')');
}

Variant evaluateDefault(const QString& expr, int daoType, bool* isConstant, QString* sqlExpr,
                        SchemaLookup& schema) {
    Q_UNUSED(schema);
    *isConstant = true;
    sqlExpr->clear();
    if (expr.trimmed().isEmpty()) return Variant::null();
    Toks t;
    bool tokensOk = true;
    try {
        t = tokenize(expr, 3075);
    } catch (const DaoError&) {
        tokensOk = false;
    }
    Variant v = Variant::null();
    bool constant = false;
    if (tokensOk && t.size() == 1 && t[0].k == Tok::Str) {
        v = Variant(t[0].t);
        constant = true;
    } else if (tokensOk && t.size() == 1 && t[0].k == Tok::Num) {
        v = Variant(t[0].t.toDouble());
        constant = true;
    } else if (tokensOk && t.size() == 2 && t[0].op("-") && t[1].k == Tok::Num) {
        v = Variant(-t[1].t.toDouble());
        constant = true;
    } else if (tokensOk && t.size() == 1 && t[0].k == Tok::Date) {
        v = Variant::date(t[0].t.toDouble());
        constant = true;
    } else if (tokensOk && t.size() == 1 && (t[0].is("TRUE") || t[0].is("FALSE"))) {
        v = Variant(t[0].is("TRUE"));
        constant = true;
    } else if (tokensOk && t.size() == 1 && t[0].is("NULL")) {
        constant = true;
    } else {
        bool bare = tokensOk && !t.empty();
        for (size_t i = 0; bare && i < t.size(); ++i)
            bare = t[i].k == Tok::Word && !isKeyword(t[i]) && !(i + 1 < t.size() && t[i + 1].k == Tok::LP);
        if (bare || !tokensOk) {
            // A bare word (空, 增值税) is taken as the text it spells.
            v = Variant(expr.trimmed());
            constant = true;
        }
    }
    if (!constant) {
        *isConstant = false;
        *sqlExpr = QLatin1Char('(') + render(t, 0, t.size()) + QLatin1Char(')');
        return Variant::null();
    }
    if (v.isNull()) return v;
    // The constant as the column holds it.
    try {
        FieldDef f;
        f.Type = daoType;
        f.Size = 0;
        return convertForField(v, f);
    } catch (const std::exception&) {
        return Variant::null();
    }
}

}  // namespace dao::detail
