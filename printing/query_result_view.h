#pragma once
// What printing reads of the query result the display pane shows.

#include <QString>

namespace runtime {
class Variant;
}

namespace biz {

// What the display pane shows of the current query result, as printing reads it. The pane
// implements it and the application sets it on the printing's session; without one a query
// printout holds no lines. (The query's name and the values of its conditions are read from the
// property bar.)
class QueryResultView {
public:
    virtual ~QueryResultView() = default;
    // Whether there is a query result to print from at all.
    virtual bool resultShown() const = 0;
    // The summary label: shown or not, and its text (lines separated by CR LF).
    virtual bool summaryShown() const = 0;
    virtual QString summaryText() const = 0;
    // The master grid and the result (or detail) grid: shown or not, and the SELECT statement
    // each shows.
    virtual bool masterGridShown() const = 0;
    virtual bool detailGridShown() const = 0;
    virtual QString masterStatement() const = 0;
    virtual QString detailStatement() const = 0;
    // The record selected in the master grid: whether there is one, and a field of it by code
    // (a field the result lacks is an error of the printout, runtime error 3265).
    virtual bool hasMasterRecord() const = 0;
    virtual runtime::Variant masterValue(const QString& code) const = 0;
};

}  // namespace biz
