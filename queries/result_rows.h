#pragma once
// The rows of a run's result, written in the order they come, several to a statement: a statement
// per row costs more than the row itself. The rows, their values and a failure are those a
// statement per row gives (see Database::ExecuteForRows).

#include "dao/dao.h"
#include "queries/query_run.h"

#include <QList>
#include <QStringList>

namespace biz {

class ResultRows {
public:
    ResultRows(const QueryRun& run, const QStringList& columns, int options = 0)
        : db_(run.db()),
          options_(options),
          insert_(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                  QStringLiteral(") Values %1")) {}

    void add(QList<runtime::Variant> values) {
        rows_ << std::move(values);
        if (rows_.size() >= kHeld) flush();
    }
    // Writes what is held; the run calls it after its last row.
    void flush() {
        db_.ExecuteForRows(insert_, rows_, options_);
        rows_.clear();
    }

private:
    static constexpr qsizetype kHeld = 1024;
    dao::Database& db_;
    int options_;
    QString insert_;
    QList<QList<runtime::Variant>> rows_;
};

}  // namespace biz
