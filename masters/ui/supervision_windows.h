#pragma once
// The supervision windows of decoration projects: the overview of the contracts, which tells how
// far each contract's supervision has come, and the record sheet of a contract's next
// inspection, which is printed as it shows on screen.

#include "masters/supervision.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <array>

namespace biz {

class DocumentSession;
class MastersSession;

namespace masters {

class SupervisionSheetWindow;

class SupervisionOverview : public QWidget {
    Q_OBJECT
public:
    explicit SupervisionOverview(DocumentSession& session, QWidget* parent = nullptr);

    // The contracts listed, the maker and the moment of opening shown, the first contract's
    // summary.
    void Form_Load();
    // The summary of the contract in the grid's current row.
    void MSFlexGrid1_RowColChange();
    // The contract's details in a message box.
    void MSFlexGrid1_DblClick();
    // 0 创建监理单 (a sheet already open comes to the front as it is), 1 退出.
    void Command1_Click(int index);

    // The contract of the grid's current row; empty without contracts.
    QString currentContract() const;

    // What tests read and set of the overview's controls.
    struct Probe {
        QTableWidget* contracts;
        QLineEdit* nextNumber;  // the number of the contract's next sheet
        QLineEdit* maker;
        QLabel* summary;
        SupervisionSheetWindow* sheet;  // the sheet window the overview opened last, while it is open
    };
    Probe probe() const { return {grid_, next_, maker_, summary_, sheet_.data()}; }

private:
    DocumentSession& session_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* next_ = nullptr;
    QLineEdit* maker_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* create_ = nullptr;
    QPointer<SupervisionSheetWindow> sheet_;
};

class SupervisionSheetWindow : public QWidget {
    Q_OBJECT
public:
    SupervisionSheetWindow(const SupervisionSheet& sheet, QWidget* parent = nullptr);

    // 0 打印: the sheet without its two action labels on the page printer, then closed (a
    // failing print says so first); 1 关闭.
    void Label2_Click(int index);

    // What tests read of the sheet's labels.
    struct Probe {
        QLabel* title;
        std::array<QLabel*, 3> sections;
        QLabel* signOff;
    };
    Probe probe() const { return {title_, sections_, signOff_}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool print();

    QLabel* title_ = nullptr;
    QLabel* contract_ = nullptr;
    std::array<QLabel*, 3> sections_{};
    QLabel* recheck_[2] = {};
    QLabel* signOff_ = nullptr;
    QLabel* actions_[2] = {};
    int shownSections_ = 1;
};

// The overview of the session: made and shown at the first call, brought to the front later.
SupervisionOverview& showSupervisionOverview(MastersSession& session);

}  // namespace masters
}  // namespace biz
