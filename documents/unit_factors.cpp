#include "documents/unit_factors.h"

#include "dao/dao.h"
#include "documents/doc_db.h"
#include "documents/unit_factor_table.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

namespace biz {

namespace {

using runtime::Variant;

bool isOperator(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

// Characters copied from a formula into its expression: codes 40 to 57 but the comma.
bool isExpressionChar(QChar c) {
    const ushort u = c.unicode();
    return u >= 40 && u <= 57 && u != ',';
}

// A unit name runs up to one of these (digits and blanks belong to the name).
bool endsUnitName(QChar c) {
    switch (c.unicode()) {
    case '(': case ')': case '*': case '+': case ',': case '-': case '.': case '/': return true;
    default: return false;
    }
}

double round15(double v) { return QString::number(v, 'g', 15).toDouble(); }

// A referenced factor as it goes into the expression: decimal notation (never an exponent, which
// the evaluator would not read), at most 15 significant digits, a leading blank when not negative.
QString factorText(double v) {
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        const int exponent = int(std::floor(std::log10(std::fabs(v))));
        s = QString::number(round15(v), 'f', std::max(0, 14 - exponent));
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
    }
    return v < 0 ? s : QLatin1Char(' ') + s;
}

// An operand read from its start: blanks skipped wherever they stand, digits with one decimal
// point, up to the first other character; no digits read as 0.
double readOperand(const QString& text) {
    QString number;
    bool point = false, digits = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    return digits ? number.toDouble() : 0.0;
}

// The third check of EvaluateFormula: operands and operators from the left, groups evaluated
// (with all checks) on their own, products and quotients first.
Variant evaluate(const QString& e) {
    std::vector<double> operands;
    std::vector<QChar> operators;
    const int n = int(e.size());
    int pos = 0;
    for (;;) {
        if (pos >= n) return Variant(unitmsg::kInvalid);  // empty expression or missing last operand
        double value = 0;
        if (e[pos] == QLatin1Char('(')) {
            int depth = 0, close = -1;
            for (int i = pos; i < n; ++i) {
                if (e[i] == QLatin1Char('(')) ++depth;
                else if (e[i] == QLatin1Char(')') && --depth == 0) {
                    close = i;
                    break;
                }
            }
            if (close < 0) return Variant(unitmsg::kInvalid);
            const Variant inner = EvaluateFormula(e.mid(pos + 1, close - pos - 1));
            if (inner.isString()) return inner;
            value = round15(inner.rawNumber());
            pos = close + 1;
            // Whatever stands between the group and the next operator is not read.
            while (pos < n && !isOperator(e[pos])) ++pos;
        } else {
            // The operand's first character belongs to it even when it is an operator, so a
            // leading sign reads as an operand of 0.
            int end = pos + 1;
            while (end < n && !isOperator(e[end])) ++end;
            value = readOperand(e.mid(pos, end - pos));
            pos = end;
        }
        operands.push_back(value);
        if (pos >= n) break;
        operators.push_back(e[pos]);
        ++pos;
    }

    std::vector<double> terms;
    std::vector<QChar> signs;
    double current = operands[0];
    for (size_t i = 0; i < operators.size(); ++i) {
        const QChar op = operators[i];
        const double next = operands[i + 1];
        if (op == QLatin1Char('*') || op == QLatin1Char('/')) {
            if (op == QLatin1Char('/') && next == 0) return Variant(unitmsg::kInvalid);
            current = round15(op == QLatin1Char('*') ? current * next : current / next);
            if (!std::isfinite(current)) return Variant(unitmsg::kInvalid);
        } else {
            terms.push_back(current);
            signs.push_back(op);
            current = next;
        }
    }
    terms.push_back(current);
    double sum = terms[0];
    for (size_t i = 0; i < signs.size(); ++i) sum = signs[i] == QLatin1Char('+') ? sum + terms[i + 1] : sum - terms[i + 1];
    if (!std::isfinite(sum)) return Variant(unitmsg::kInvalid);
    return Variant(sum);
}

// A unit row of a goods item: its formula as stored and its name as stored; false when the goods
// item has no such unit.
using UnitRowLookup = std::function<bool(const QString& goodsCode, const QString& unitName, QString& formula, QString& storedName)>;

Variant factorOf(const UnitRowLookup& lookup, const QString& goodsCode, const QString& unitName, QStringList& chain) {
    QString formula;
    QString storedName;
    if (!lookup(goodsCode, unitName, formula, storedName)) return Variant(unitmsg::kUnknownUnit + unitName);
    formula = runtime::Trim(formula);
    if (formula == QStringLiteral("1")) return Variant(1.0);

    // A unit that is still being worked out further up refers to itself: its factor would need
    // itself, so the chain is refused instead of followed for ever.
    const QString key = docdb::textKey(storedName);
    if (chain.contains(key)) return Variant(unitmsg::kCycle + unitName);
    chain.append(key);
    struct Pop {
        QStringList& c;
        ~Pop() { c.removeLast(); }
    } pop{chain};

    QString expression;
    const int n = int(formula.size());
    for (int i = 0; i < n;) {
        const QChar c = formula[i];
        if (c == QLatin1Char(',')) return Variant(unitmsg::kComma);
        if (isExpressionChar(c)) {
            expression += c;
            ++i;
            continue;
        }
        int end = i;
        while (end < n && !endsUnitName(formula[end])) ++end;
        const Variant factor = factorOf(lookup, goodsCode, formula.mid(i, end - i), chain);
        if (factor.isString()) return factor;
        if (factor.rawNumber() == 0) return Variant(0.0);
        expression += factorText(factor.rawNumber());
        i = end;
    }
    return EvaluateFormula(expression);
}

}  // namespace

Variant EvaluateFormula(const QString& expression) {
    if (expression.count(QLatin1Char('(')) != expression.count(QLatin1Char(')'))) return Variant(unitmsg::kParentheses);
    for (int i = 0; i + 1 < int(expression.size()); ++i)
        if (isOperator(expression[i]) && isOperator(expression[i + 1])) return Variant(unitmsg::kAdjacentOperators);
    return evaluate(expression);
}

namespace {

// A unit's factor with a statement for each unit row it needs.
Variant lookedUpFactor(dao::Database& db, const QString& goodsCode, const QString& unitName) {
    const UnitRowLookup lookup = [&db](const QString& goods, const QString& unit, QString& formula, QString& storedName) {
        // Bound: the lookups of every unit of every goods item share one statement.
        auto rs = db.OpenRecordset(QStringLiteral("Select T17, T318 From Ji4Liang2Gui1Ge2 Where T5 = ? And T17 = ?"),
                                   dao::dbOpenSnapshot, 0, {Variant(goods), Variant(unit)});
        if (rs->Eof()) return false;
        formula = rs->Value(field::unitFormula).displayText();
        storedName = rs->Value(field::unit).displayText();
        return true;
    };
    QStringList chain;
    return factorOf(lookup, goodsCode, unitName, chain);
}

// The unit names a formula refers to, as factorOf reads them (and those after a comma too).
QStringList unitsNamedIn(const QString& storedFormula) {
    const QString formula = runtime::Trim(storedFormula);
    QStringList names;
    const int n = int(formula.size());
    for (int i = 0; i < n;) {
        if (formula[i] == QLatin1Char(',') || isExpressionChar(formula[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && !endsUnitName(formula[end])) ++end;
        names << formula.mid(i, end - i);
        i = end;
    }
    return names;
}

}  // namespace

Variant GetUnitFactor(dao::Database& business, const QString& goodsCode, const QString& unitName) {
    return lookedUpFactor(business, goodsCode, unitName);
}

UnitFactorTable::UnitFactorTable(dao::Database& db) : db_(db) {
    // Read once, front to back: a forward-only set holds one block of rows at a time.
    addRows(*db.OpenRecordset(QStringLiteral("Select T5, T17, T318 From Ji4Liang2Gui1Ge2"), dao::dbOpenForwardOnly));
}

UnitFactorTable::UnitFactorTable(dao::Database& db, const QStringList& units) : db_(db), onlyAsked_(true) {
    // The rows of the units asked, then of the units their formulas name, and so on: each unit
    // name (as lookups compare it) is read once.
    constexpr int kNamesPerStatement = 100;
    QStringList wanted = units;
    while (!wanted.isEmpty()) {
        QStringList round;
        for (const QString& name : std::as_const(wanted)) {
            const QString key = docdb::textKey(name);
            if (askedKeys_.contains(key)) continue;
            askedKeys_.insert(key);
            round << name;
        }
        wanted.clear();
        QSet<int> formulas;
        for (qsizetype from = 0; from < round.size(); from += kNamesPerStatement) {
            const QStringList names = round.mid(from, kNamesPerStatement);
            QStringList marks;
            QList<Variant> values;
            for (const QString& name : names) {
                marks << QStringLiteral("?");
                values << Variant(name);
            }
            addRows(*db.OpenRecordset(QStringLiteral("Select T5, T17, T318 From Ji4Liang2Gui1Ge2 Where T17 In (%1)")
                                          .arg(marks.join(QStringLiteral(", "))),
                                      dao::dbOpenForwardOnly, 0, values),
                    &formulas);
        }
        for (int formula : std::as_const(formulas)) wanted << unitsNamedIn(texts_[size_t(formula)]);
    }
}

void UnitFactorTable::addRows(dao::Recordset& rs, QSet<int>* formulas) {
    const auto textId = [this](const QString& text) {
        const auto found = textIds_.constFind(text);
        if (found != textIds_.constEnd()) return *found;
        texts_.push_back(text);
        return *textIds_.insert(text, int(texts_.size() - 1));
    };
    std::vector<int> keyOf;  // a stored unit name's text -> its key's text (-1: not yet known)
    // The rows of a goods item mostly follow one another: its entry is found once for them, and
    // they are gathered before they go into it, so that it is allocated once at its size.
    QString lastGoods;
    std::vector<UnitRow>* rows = nullptr;  // lastGoods' entry; only a new goods item inserts one
    std::vector<UnitRow> gathered;         // lastGoods' rows not yet in its entry
    const auto putGathered = [&] {
        if (!rows) return;
        rows->insert(rows->end(), gathered.begin(), gathered.end());
        gathered.clear();
    };
    const auto has = [](const std::vector<UnitRow>& in, int key) {
        return std::any_of(in.begin(), in.end(), [&](const UnitRow& r) { return r.key == key; });
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant goods = rs.Fields(0).Value();
        const Variant unit = rs.Fields(1).Value();
        if (goods.isNull() || unit.isNull()) continue;  // an equality never finds them
        const QString goodsText = goods.displayText();
        if (!rows || goodsText != lastGoods) {
            putGathered();
            lastGoods = goodsText;
            rows = &byGoods_[docdb::textKey(goodsText)];
        }
        const int storedName = textId(unit.displayText());
        if (size_t(storedName) >= keyOf.size()) keyOf.resize(size_t(storedName) + 1, -1);
        if (keyOf[size_t(storedName)] < 0) keyOf[size_t(storedName)] = textId(docdb::textKey(texts_[size_t(storedName)]));
        const int key = keyOf[size_t(storedName)];
        // The first row of a goods item and unit counts, as the lookup's first row does.
        if (has(*rows, key) || has(gathered, key)) continue;
        gathered.push_back(UnitRow{key, textId(rs.Fields(2).Value().displayText()), storedName});
        if (formulas) formulas->insert(gathered.back().formula);
    }
    putGathered();
}

Variant UnitFactorTable::factor(const QString& goodsCode, const QString& unitName) const {
    if (onlyAsked_ && !askedKeys_.contains(docdb::textKey(unitName))) return lookedUpFactor(db_, goodsCode, unitName);
    // A caller asks several units of a goods item in a row: its entry is found once for them.
    if (!lastGoods_.entry || goodsCode != lastGoods_.code) {
        lastGoods_.code = goodsCode;
        lastGoods_.entry = byGoods_.constFind(docdb::textKey(goodsCode));
    }
    const auto goods = *lastGoods_.entry;
    const auto rowOf = [&](const QString& unit) -> const UnitRow* {
        if (goods == byGoods_.constEnd()) return nullptr;
        const int key = textIds_.value(docdb::textKey(unit), -1);
        for (const UnitRow& r : *goods)
            if (r.key == key) return &r;
        return nullptr;
    };
    // A formula of numbers and operators alone has the same factor whichever goods item it is of.
    const UnitRow* row = rowOf(unitName);
    if (row) {
        if (const auto known = plainFactors_.constFind(row->formula); known != plainFactors_.constEnd()) return *known;
    }
    const QString formula = row ? runtime::Trim(texts_[size_t(row->formula)]) : QString();
    const bool plain = row && std::all_of(formula.cbegin(), formula.cend(), isExpressionChar);
    const UnitRowLookup lookup = [&](const QString&, const QString& unit, QString& formulaText, QString& storedName) {
        const UnitRow* r = rowOf(unit);
        if (!r) return false;
        formulaText = texts_[size_t(r->formula)];
        storedName = texts_[size_t(r->storedName)];
        return true;
    };
    QStringList chain;
    const Variant factor = factorOf(lookup, goodsCode, unitName, chain);
    if (plain) plainFactors_.insert(row->formula, factor);
    return factor;
}

namespace {

// Whether a row's stored count follows its formula (see StoreUnitCounts).
bool countFollowsFormula(const Variant& formula) { return runtime::Trim(formula.displayText()) != QStringLiteral("1"); }

// A unit row's count written when its factor is a count other than the one stored.
void storeCount(dao::Database& db, const Variant& goods, const Variant& unit, const Variant& stored, const Variant& factor) {
    if (factor.isString() || !(factor.rawNumber() > 0)) return;
    if (!stored.isNull() && !stored.isEmpty() && stored.toDouble() == factor.rawNumber()) return;
    db.Execute(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set T99 = ? Where T5 = ? And T17 = ?"), dao::dbFailOnError,
               {factor, goods, unit});
}

struct StoredCount {
    Variant goods, unit, count;
};

}  // namespace

void StoreUnitCounts(dao::Database& business, const QString& goodsCode, const QString& savedUnit) {
    QList<StoredCount> rows;
    {
        auto rs = business.OpenRecordset(QStringLiteral("Select T17, T99, T318 From Ji4Liang2Gui1Ge2 Where T5 = ?"),
                                         dao::dbOpenSnapshot, 0, {Variant(goodsCode)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant unit = rs->Value(field::unit);
            if (unit.isNull()) continue;
            const bool saved = docdb::textKey(unit.displayText()) == docdb::textKey(savedUnit);
            if (saved || countFollowsFormula(rs->Value(field::unitFormula)))
                rows << StoredCount{Variant(goodsCode), unit, rs->Value(field::quantity)};
        }
    }
    for (const StoredCount& r : std::as_const(rows))
        storeCount(business, r.goods, r.unit, r.count, GetUnitFactor(business, goodsCode, r.unit.displayText()));
}

void StoreAllUnitCounts(dao::Database& business) {
    QList<StoredCount> rows;
    {
        auto rs = business.OpenRecordset(QStringLiteral("Select T5, T17, T99, T318 From Ji4Liang2Gui1Ge2"), dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (!countFollowsFormula(rs->Fields(3).Value())) continue;
            const Variant goods = rs->Fields(0).Value(), unit = rs->Fields(1).Value();
            if (!goods.isNull() && !unit.isNull()) rows << StoredCount{goods, unit, rs->Fields(2).Value()};
        }
    }
    if (rows.isEmpty()) return;
    const UnitFactorTable factors(business);
    dao::Transaction transaction(business);
    for (const StoredCount& r : std::as_const(rows))
        storeCount(business, r.goods, r.unit, r.count, factors.factor(r.goods.displayText(), r.unit.displayText()));
    transaction.commit();
}

double GetUnitFactorValue(dao::Database& business, const QString& goodsCode, const QString& unitName) {
    const Variant factor = GetUnitFactor(business, goodsCode, unitName);
    if (factor.isString()) runtime::raise(13);
    return factor.rawNumber();
}

}  // namespace biz
