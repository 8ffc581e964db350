#pragma once
// The saved-query editor "查询" (tools/saved_queries.h) and its result windows: the rows in a grid
// over the lazy table model of a bound data source, or, for a pass-through query, the rows the
// driver manager returned. No menu opens the editor; a caller shows it on a database of its choice.

#include "tools/saved_queries.h"

#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace biz::tools {

class SavedQueryWindow : public QWidget {
    Q_OBJECT
public:
    SavedQueryWindow(const QString& path, const QString& connect, OdbcDriverManager& odbc, QWidget* parent = nullptr);
    SavedQueryEditor& editor() { return *editor_; }

    // Runs the statement; a result window opens for rows.
    void execute();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showNames();
    SavedQueryEditor* editor_;
    QListWidget* names_ = nullptr;
    QPlainTextEdit* statement_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace biz::tools
