#pragma once
// The text report window (打印预览): a report written as plain text, shown in a text box the user
// may edit, copy from and print. Undo is one level deep: it swaps the text with the one before the
// latest change, so a second undo brings the undone text back. Printing goes through the printer
// dialog: with text selected only the selection prints (the dialog opens on its selection choice),
// otherwise the whole text; a cancelled dialog prints nothing. A text wider than the paper prints
// smaller, never cut off at the paper's edge. 刷新 builds the report again from
// the date shown, through the report the window is handed.

#include <QDate>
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

    // What tests read and press of the controls.
    struct Probe {
        QDateEdit* startDate;  // first day of the cumulative period
        QPushButton* refresh;  // 刷新
        QTextEdit* text;
        QMenuBar* menuBar;
        QAction* undoItem;  // 撤销(&U)
        QAction* copyItem;
        QAction* cutItem;
        QAction* pasteItem;
        QAction* printItem;  // 打印(&P)...
        QAction* closeItem;
    };
    Probe probe() const {
        return {startDate_, refresh_, text_, menuBar_, undoItem_, copyItem_, cutItem_, pasteItem_, printItem_, closeItem_};
    }

    // The first day of the cumulative period.
    QDate startDate() const;
    void setStartDate(const QDate& date);
    // The window shown in front with the text focused.
    void bringToFront();
    // The report's text in the box, replacing what it holds.
    void setText(const QString& text);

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
    QDateEdit* startDate_ = nullptr;  // first day of the cumulative period
    QPushButton* refresh_ = nullptr;  // 刷新
    QTextEdit* text_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QAction* undoItem_ = nullptr;  // 撤销(&U)
    QAction* copyItem_ = nullptr;
    QAction* cutItem_ = nullptr;
    QAction* pasteItem_ = nullptr;
    QAction* printItem_ = nullptr;  // 打印(&P)...
    QAction* closeItem_ = nullptr;

    void textChanged();
    // The text on the printer, every line whole on the paper's width.
    void printWhole(const QString& text);
    QPrinter printer_;
    QString tag_;       // the text after the latest change
    QString previous_;  // the text before it
};

}  // namespace biz
