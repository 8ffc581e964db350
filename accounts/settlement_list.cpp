/*
 * Lists the settlement journal rows that the property bar selects and remembers the statement that
 * listed them. ShowSettlementList marks and resets journal rows in one transaction, then turns the
 * bar's values into a statement with bound parameters. The grid takes plain SQL text, so it gets a
 * copy rendered by statementText, while SettlementListing keeps the bound form that openListing
 * runs later. The marks must be committed before the grid reads, because the list can filter on
 * them.
 */
#include "accounts/settlement_list.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/posting_kit.h"
#include "documents/settled_amounts.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QRegularExpression>

namespace biz::accounts {

namespace {

using runtime::Variant;

// An empty result means an unknown order, which settlementListStatement takes as the sign to list
// nothing. "按明细" and "按金额" both sort by the amount due.
QString orderField(const QString& order) {
    static const QList<std::pair<QString, QString>> orders = {
        {QStringLiteral("按单据"), field::documentNumber}, {QStringLiteral("按明细"), field::amountDue},
        {QStringLiteral("按商品"), field::goodsName}, {QStringLiteral("按部门"), field::department},
        {QStringLiteral("按职员"), field::staffName}, {QStringLiteral("按金额"), field::amountDue},
        {QStringLiteral("按日期"), field::documentDate},
    };
    for (const auto& [name, field] : orders) {
        if (name == order) return field;
    }
    return QString();
}

// Column names cannot be bound as parameters, so they must pass the pattern before they enter the
// SQL text. "T47, T118,1x" becomes "T47,T118".
QString selectList(const QString& displayedFields) {
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    QStringList fields;
    for (const QString& f : displayedFields.split(QLatin1Char(','))) {
        const QString name = f.trimmed();
        if (plainName.match(name).hasMatch()) fields << name;
    }
    return fields.join(QLatin1Char(','));
}

}  // namespace

BoundStatement settlementListStatement(const QString& displayedFields, const SettlementConditions& conditions,
                                       const QString& show, const QString& order) {
    BoundStatement s;
    const QString head = QStringLiteral("SELECT ") + selectList(displayedFields) + QStringLiteral(" FROM Jie2Suan4_Menu  Where ");
    const QString field = orderField(order);
    if (field.isEmpty()) {
        s.sql = head + QStringLiteral("NoS < 0 ");
        return s;
    }
    QString where;
    const QList<std::pair<QString, QString>> values = {
        {field::documentNumber, conditions.document}, {field::department, conditions.department},
        {field::staffName, conditions.staff},    {field::traderCode, conditions.trader},
        {field::goodsCode, conditions.goods},
    };
    // Text and parameters grow in the same pass, which keeps the nth "?" matched to the nth
    // parameter. Department "A" and goods "G1" give "T21 = ? and T5 = ? and " with the parameters
    // A and G1. The trailing "and" needs the NoS or VisibleS condition that follows the loop.
    for (const auto& [code, value] : values) {
        const QString trimmed = runtime::Trim(value);
        if (trimmed.isEmpty()) continue;
        where += code + QStringLiteral(" = ? and ");
        s.parameters << Variant(trimmed);
    }
    where += show == QStringLiteral("显示") ? QStringLiteral(" NoS >= 0 ") : QStringLiteral(" VisibleS = 0 ");
    s.sql = head + where + QStringLiteral(" Order by ") + field + QStringLiteral(" asc ");
    return s;
}

// Replaces the placeholders in one walk over the original text. Inserted values are not scanned
// again, so a "?" inside a value survives: "T47 = ? and T21 = ?" with A? and B gives "T47 = 'A?'
// and T21 = 'B'".
QString statementText(const BoundStatement& statement) {
    QString text;
    int next = 0;
    bool quoted = false;
    for (const QChar c : statement.sql) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted && next < statement.parameters.size()) {
            text += dao::SqlQuote(runtime::CStr(statement.parameters[next++]));
            continue;
        }
        text += c;
    }
    return text;
}

void ShowSettlementList(WorkspaceSession& session, dao::Database& db, SettlementListing& listing) {
    const PropertyValues& bar = session.propertyBar().values();
    const DataSession& data = session.data();
    const auto value = [&](const char* code) { return bar.lastValue(FieldCaption(data, QString::fromLatin1(code))); };
    QString fields;
    runDatabaseStep(posting::kFailureTag, [&] {
        dao::Transaction transaction(db);
        db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 1,T121 = '是' Where ") + fullySettledCondition(), dao::dbFailOnError);
        // The step can run again when the database is busy, so each try starts with an empty list.
        fields.clear();
        GetDisplayedFields(data, session.currentKind().name, fields);
        if (!runtime::Trim(fields).isEmpty()) {
            // Coming after the marking, this blanks the T121 just set but leaves VisibleS alone,
            // and VisibleS is what the list filters on.
            db.Execute(QStringLiteral("Update Jie2Suan4_Menu Set T120 = 0,T121= ' ' Where NoS >= 0 "), dao::dbFailOnError);
        }
        transaction.commit();
    });
    // The marking is already committed here; the grid and the kept listing stay as they were.
    if (runtime::Trim(fields).isEmpty()) return;
    SettlementConditions conditions{value(field::documentNumber), value(field::department), value(field::staffName), value(field::traderCode), value(field::goodsCode)};
    const BoundStatement statement = settlementListStatement(fields, conditions, value(field::showSettled), value(field::settlementListOrder));
    const QString text = statementText(statement);
    const QString connection = data.businessConnectionString();
    LineGridState& grid = session.lineGridState();
    grid.data().SetTag(text);
    runDatabaseStep(posting::kFailureTag, [&] {
        if (session.lineGridView().isPresent()) session.lineGridView().bind(connection, text);
        else grid.reopen(connection, text);
    });
    // set emits listed() at once, so it comes last, after the grid has been given the same
    // statement.
    listing.set(statement);
}

std::unique_ptr<dao::Recordset> openListing(dao::Database& db, const SettlementListing& listing) {
    if (!listing.statement()) return nullptr;
    return db.OpenRecordset(listing.statement()->sql, dao::dbOpenSnapshot, 0, listing.statement()->parameters);
}

}  // namespace biz::accounts
