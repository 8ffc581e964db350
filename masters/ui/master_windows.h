#pragma once
// The windows of the master-data lists as the record commands reach them: the quotation plan's
// properties dialog, the supervision overview; the dialogs of subsystems not in this build say
// that they are not available.

#include "masters/record_lists.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace biz {

class DocumentSession;

namespace masters {

// The session's record windows, made at the first call and kept with the session.
RecordNeighbours& recordWindows(DocumentSession& session);

// The quotation plan's properties: date, name, maker, remark of the plan selected in the task
// bar. 确定 stores them (a name another plan bears is refused) and closes; 取消 and the close box
// close without storing. The dialog is modal, so the main window takes input again whichever way
// it closes.
class QuotationPlanDialog : public QDialog {
    Q_OBJECT
public:
    QuotationPlanDialog(DocumentSession& session, QWidget* parent = nullptr);

    // Form8_1: the selected plan's header in the boxes (left as they are without a row).
    void Form8_1();
    // Form8_2: the boxes stored into the plan and its list item.
    void Form8_2();
    void Command1_Click(int index);

    // What tests read and set of the dialog's controls.
    struct Probe {
        QDateEdit* date;
        QLineEdit* name;
        QLineEdit* maker;
        QPlainTextEdit* remark;
    };
    Probe probe() const { return {date_, name_, maker_, remark_}; }

private:
    DocumentSession& session_;
    QDateEdit* date_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* maker_ = nullptr;
    QPlainTextEdit* remark_ = nullptr;
};

}  // namespace masters
}  // namespace biz
