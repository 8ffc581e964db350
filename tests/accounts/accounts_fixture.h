#pragma once
// Open databases as after start-up, with helpers that lay posted documents of the ten kinds into
// their header and line tables, as the postings leave them, and read the work list and the books.

#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "tests/support/database_fixture.h"

#include <QStringList>

namespace accountstest {

using runtime::Variant;

class AccountsTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());
        debit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T146"));
        credit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T147"));
    }

    // A row of a table from field/value pairs, values bound.
    void insert(const QString& table, const QList<std::pair<QString, Variant>>& fields) {
        QStringList names, marks;
        QList<Variant> values;
        for (const auto& [name, value] : fields) {
            names << QStringLiteral("[%1]").arg(name);
            marks << QStringLiteral("?");
            values << value;
        }
        data(QStringLiteral("Insert Into [%1] (%2) Values(%3)").arg(table, names.join(','), marks.join(',')), values);
    }

    // The work-list rows, in the order they were appended: the named columns as text.
    QList<QStringList> workList(const QString& columns) {
        return queryRows(dataDb(), QStringLiteral("Select %1 From Jie2Suan4_Menu Order By NoS").arg(columns));
    }
    QList<QStringList> entries(const QString& book, const QString& columns = QStringLiteral("T144,T146,T147,T149")) {
        return queryRows(dataDb(), QStringLiteral("Select %1 From Zhang4Bu2_All Where T148 = ? Order By T144, NoS").arg(columns), {book});
    }

    void unit(const QString& goods, const QString& unit, const QString& formula) {
        insert(QStringLiteral("Ji4Liang2Gui1Ge2"), {{"T5", goods}, {"T17", unit}, {"T318", formula}});
    }

    QString debit, credit;
};

}  // namespace accountstest
