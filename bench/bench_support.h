#pragma once
// What the benchmark programs share: database files made in one call, plain tables, letting
// queued events run, and a main that runs the benchmarks inside a QApplication.

#include "dao/dao.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <utility>

namespace benchsupport {

// The password of the benches' protected database files.
inline const QString kPassword = QStringLiteral("bench");

// A new database file in the general sort order, protected by `password` when one is given.
inline dao::DatabasePtr createDatabase(const QString& path, const QString& password = QString()) {
    QString locale = QString::fromLatin1(dao::dbLangGeneral);
    if (!password.isEmpty()) locale += QStringLiteral(";pwd=") + password;
    return dao::DBEngine::CreateDatabase(path, locale);
}

// A table of plain columns; text columns are 50 characters wide.
inline void addTable(dao::Database& db, const QString& name, const QList<std::pair<QString, int>>& fields) {
    dao::TableDef td = db.CreateTableDef(name);
    for (const auto& [field, type] : fields) td.AppendField(td.CreateField(field, type, type == dao::dbText ? 50 : 0));
    db.TableDefs().Append(td);
}

// Lets the layouts and deferred repaints that the last step queued run.
inline void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The body of a benchmark program's main: the benchmarks run inside a QApplication (offscreen
// unless QT_QPA_PLATFORM names another platform); `cleanUp` runs after them, while the
// application still exists.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp) cleanUp();
    return 0;
}

}  // namespace benchsupport
