#pragma once
// The text report window (打印预览): a report written as plain text, shown in a text box the user
// may edit, copy from and print. Undo is one level deep: it swaps the text with the one before the
// latest change, so a second undo brings the undone text back. Printing goes through the printer
// dialog: with text selected only the selection prints (the dialog opens on its selection choice),
// otherwise the whole text; a cancelled dialog prints nothing. 刷新 builds the report again from
// the date shown, through the report the window is handed.

#include <QDialog>
#include <QPrinter>

#include <functional>

class QAction;
class QDateEdit;
class QMenuBar;
class QPushButton;
class QTextEdit;

namespace biz {

class TextReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit TextReportWindow(QWidget* parent = nullptr);

    QDateEdit* DTPicker1 = nullptr;   // first day of the cumulative period
    QPushButton* Command1 = nullptr;  // 刷新
    QTextEdit* txtText = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuUndo = nullptr;       // 撤销(&U)
    QAction* mnuCopy = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuPrint = nullptr;      // 打印(&P)...
    QAction* mnuClose = nullptr;

    // The report that writes into the window (the cumulative daily sales report); 刷新 empties the
    // text and runs it. Empty: 刷新 only empties the text.
    std::function<void(TextReportWindow&)> report;

    void undo();
    void copy();
    void cut();
    void paste();
    // The printer dialog, then the selection or the whole text on the printer chosen. True when
    // something was printed.
    bool print();
    void refresh();

    // The printer the dialog sets up (tests point it at a PDF file).
    QPrinter& printer() { return printer_; }

private:
    void textChanged();
    QPrinter printer_;
    QString tag_;       // the text after the latest change
    QString previous_;  // the text before it
};

}  // namespace biz
