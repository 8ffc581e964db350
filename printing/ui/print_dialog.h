#pragma once
// The print dialog: the range of spool pages to print, the printer set-up, the question before
// printing, a progress bar and the cancel button. The preview opens it modally from its print
// button. While a job runs, its print, set-up and current-page buttons are off; cancel, Esc and
// the close box all cancel the job, which ends when the next page of the range would begin.

#include "printing/spool_readers.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace biz {

class PrintDialog : public QDialog, public PrintJobObserver {
    Q_OBJECT
public:
    explicit PrintDialog(PrintingSession& session, QWidget* parent = nullptr);

    // What tests read and press of the controls.
    struct Probe {
        QLineEdit* pageCount;  // number of pages (页总数:)
        QComboBox* firstPage;  // first page (打印起始页:)
        QComboBox* lastPage;  // last page (打印结束页:)
        QPushButton* print;  // 打印 (&P)
        QPushButton* cancel;  // 取消 (A&)
        QPushButton* printerSetup;  // 打印选项 (&n)
        QPushButton* currentPage;  // 选择为当前页
        QFrame* progressTrack;  // progress track
        QFrame* progressBar;  // progress bar over the track
    };
    Probe probe() const {
        return {pageCount_, firstPage_, lastPage_, print_, cancel_, printerSetup_, currentPage_, progressTrack_, progressBar_};
    }

    // Asks and prints the range chosen; the dialog stays open.
    void Command1_Click();
    // Cancels a running job and closes the dialog.
    void Command2_Click();
    // The printer set-up dialog on the program's printer.
    void Command3_Click();
    // First and last page become the page the preview shows.
    void Command4_Click();

    bool isPrinting() const { return printing_; }

    // The job's side (PrintJobObserver).
    void printStarted() override;
    void printProgress(int first, int last, int current) override;
    bool printCancelled() const override { return cancelled_; }
    void printEnded() override;

public Q_SLOTS:
    // Esc, the close box and the cancel button: a running job is cancelled.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PrintingSession& session_;
    QLineEdit* pageCount_ = nullptr;  // number of pages (页总数:)
    QComboBox* firstPage_ = nullptr;  // first page (打印起始页:)
    QComboBox* lastPage_ = nullptr;  // last page (打印结束页:)
    QPushButton* print_ = nullptr;  // 打印 (&P)
    QPushButton* cancel_ = nullptr;  // 取消 (A&)
    QPushButton* printerSetup_ = nullptr;  // 打印选项 (&n)
    QPushButton* currentPage_ = nullptr;  // 选择为当前页
    QFrame* progressTrack_ = nullptr;  // progress track
    QFrame* progressBar_ = nullptr;  // progress bar over the track

    void setProgress(double share);
    bool printing_ = false;
    bool cancelled_ = false;
    double share_ = 0;
};

}  // namespace biz
