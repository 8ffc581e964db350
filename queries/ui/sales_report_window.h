#pragma once
// The text window of the cumulative daily sales report: a tool strip with "刷新", the start date
// of the cumulative figures and its label, and the report's text, which the user may read, edit,
// copy and select. One window, made on first use; closing it forgets the start date chosen.

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTextEdit;

namespace biz {

class QueriesSession;

class SalesReportWindow : public QWidget {
public:
    explicit SalesReportWindow(QueriesSession& session, QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr;  // "刷新"
    QLabel* Label1 = nullptr;         // "累计日期："
    QDateEdit* DTPicker1 = nullptr;   // the start date, today when the window loads
    QTextEdit* txtText = nullptr;

    // Menu.LJXSRBB_Click: the window shown and focused, the report written into it anew.
    void runReport();

private:
    QueriesSession& session_;
};

// The window of the session, made and shown on first use, then the report run in it.
void ShowCumulativeSalesReport(QueriesSession& session);

}  // namespace biz
