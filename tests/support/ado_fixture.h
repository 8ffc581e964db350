#pragma once
// A business-like database in a temporary folder with one lines table, for the bound data
// source and the data grid tests.

#include "dao/adodata.h"
#include "dao/dao_session.h"
#include "tests/support/fresh_session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace adotest {

inline const QString kPassword = QStringLiteral("p;w'd");

// "Provider=...;Data Source=<path>;Jet OLEDB:Database Password=<pw>" as the program builds it.
inline QString connectionFor(const QString& path, const QString& password = kPassword) {
    return dao::adoConnectionString(path, password);
}

struct AdoFixture : ::testing::Test {
    // The data sources' part of the case's session: its provider hands them the test's connection.
    dao::DaoSession& session = testsupport::session().dao();
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DataVOV.mdb"));
        db = dao::DBEngine::CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral) + QStringLiteral(";pwd=") +
                                                     kPassword);
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Lines"));
        dao::FieldDef id = td.CreateField(QStringLiteral("ID"), dao::dbLong);
        id.Attributes |= dao::dbAutoIncrField;
        td.AppendField(id);
        td.AppendField(td.CreateField(QStringLiteral("T5"), dao::dbText, 10));
        td.AppendField(td.CreateField(QStringLiteral("T10"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("T99"), dao::dbDouble));
        db->TableDefs().Append(td);
        dao::TableDef other = db->CreateTableDef(QStringLiteral("Goods"));
        other.AppendField(other.CreateField(QStringLiteral("T5"), dao::dbText, 10));
        other.AppendField(other.CreateField(QStringLiteral("T16"), dao::dbText, 20));
        db->TableDefs().Append(other);
        // The data sources share the test's connection, as the program shares its own.
        session.setAdoDatabaseProvider([this](const QString& p, const QString&) -> dao::DatabasePtr {
            return p == path ? db : nullptr;
        });
    }

    // Rows G001.. with names 品名1.. and quantities 1.5, 2.5, ...
    void addLines(int count, int from = 1) {
        dao::Transaction tr(*db);
        for (int i = from; i < from + count; ++i) {
            db->Execute(QStringLiteral("Insert Into Lines (T5, T10, T99) Values ('G%1', '品名%2', %3)")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(i)
                            .arg(i + 0.5));
        }
        tr.commit();
    }

    long count(const QString& where = QString()) {
        auto rs = db->OpenRecordset(QStringLiteral("Select Count(*) As N From Lines") +
                                    (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where));
        return rs->Value(QStringLiteral("N")).toLong();
    }

    QString valueOf(const QString& field, const QString& where) {
        auto rs = db->OpenRecordset(QStringLiteral("Select * From Lines Where ") + where);
        if (rs->Eof()) return QStringLiteral("<none>");
        return rs->Value(field).displayText();
    }

    void bind(dao::AdoData& data, const QString& source = QStringLiteral("Select * From Lines")) {
        data.SetConnectionString(connectionFor(path));
        data.SetRecordSource(source);
        data.Refresh();
    }
};

}  // namespace adotest
