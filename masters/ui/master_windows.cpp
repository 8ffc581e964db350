/*
 * Connects the record lists to the windows their commands open. RecordWindows answers the calls of
 * RecordNeighbours: it opens the book dialog and the quotation plan dialog itself and hands the
 * other requests to the workspace, the property bar's neighbours or the settlement builder.
 * BookListHost carries the book dialog's reports back to the lists. The quotation plan dialog
 * moves one header between its boxes and the business database, with dates converted from and to
 * day serials on the way.
 */
#include "masters/ui/master_windows.h"

#include "accounts/settlement_build.h"
#include "accounts/ui/book_dialog.h"
#include "data/databases.h"
#include "documents/document_session.h"
#include "documents/property_bar_neighbours.h"
#include "masters/quotation_plan.h"
#include "runtime/clock.h"
#include "workspace/task_kinds.h"

#include <QApplication>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace biz::masters {

namespace {

// The book dialog's task-bar part, done by the lists that opened it.
class BookListHost : public accounts::BookDialogHost {
public:
    // Keeps only a reference, so the lists must outlive this host.
    explicit BookListHost(RecordLists& lists) : lists_(lists) {}
    void bookAdded(const QString& name) override { lists_.bookAdded(name); }
    void showCurrentBook() override { lists_.showRecord(); }

private:
    RecordLists& lists_;
};

class RecordWindows : public RecordNeighbours {
public:
    explicit RecordWindows(DocumentSession& session) : session_(session) {}
    // One book dialog at a time, not modal; it goes when it closes.
    void openBookDialog(bool newBook, RecordLists& lists) override {
        // The QPointer turns null by itself once the dialog is destroyed, which lets the next call
        // through. Until then a further call does nothing, whichever mode it asks for.
        if (bookDialog_) return;
        // Kept as a member because the dialog is not modal and is still open when this method
        // returns. Replacing the former host is possible here only because the guard above has
        // shown that its dialog no longer exists.
        host_ = std::make_unique<BookListHost>(lists);
        // A new book starts with an empty name, while a change takes the text selected in the task
        // bar.
        const QString name = newBook ? QString() : session_.workspace().taskBarList().selectedText();
        bookDialog_ = new accounts::BookDialog(session_.data(), *session_.data().businessDatabase(), *host_,
                                               newBook ? accounts::kNewBookMode : accounts::kChangeBookMode,
                                               name, QApplication::activeWindow());
        bookDialog_->show();
    }
    // Tests visibility as well as existence, since a hidden dialog may still be there.
    bool bookDialogShown() const override { return bookDialog_ && bookDialog_->isVisible(); }
    void editQuotationPlan() override {
        QuotationPlanDialog dialog(session_, QApplication::activeWindow());
        // The boxes must be filled before exec(), which returns only when the dialog has closed.
        dialog.Form8_1();
        dialog.exec();
    }
    // The staff manager is the main window's, which says so while it is not in this build.
    void showStaffManager() override { session_.workspace().mainWindowRoutines().showWindow(MenuWindow::StaffManager); }
    // The settlement is the account books': its dialog over the listing the line grid shows, the
    // work list built on the business database; the chart of accounts is the tree pane's.
    void showSettlementDialog() override { session_.propertyBarNeighbours().showSettlementDialog(); }
    void buildSettlementList() override { accounts::BuildSettlementList(session_.data(), *session_.data().businessDatabase()); }
    void loadAccountTree() override { session_.workspace().treePaneView().loadAccountTree(); }

private:
    DocumentSession& session_;
    QPointer<accounts::BookDialog> bookDialog_;
    std::unique_ptr<BookListHost> host_;
};

QDate dateOf(double serial) { return QDate(1899, 12, 30).addDays(qint64(serial)); }
// Counts whole days from the same day 0, so 1 January 2024 gives 45292.0 and the result never has
// a fraction.
double serialOf(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

}  // namespace

RecordNeighbours& recordWindows(DocumentSession& session) { return session.runtime().own<RecordWindows>(session); }

QuotationPlanDialog::QuotationPlanDialog(DocumentSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(kindName(TaskKindId::QuotationPlans));
    setObjectName(QStringLiteral("Form8"));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(kindName(TaskKindId::QuotationPlans), this);
    QFont big = heading->font();
    big.setPointSizeF(26.25);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 2);
    const char* captions[] = {"日期：", "名称：", "制作人：", "备注："};
    // Row 0 holds the heading, so caption i lands in row i + 1. The captions must keep the order
    // in which the boxes are added to rows 1 to 4 below.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        grid->addWidget(label, i + 1, 0, Qt::AlignTop);
    }
    date_ = new QDateEdit(this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Today is the starting value, and it remains when Form8_1 finds no plan to show.
    date_->setDate(runtime::currentDateTime().date());
    name_ = new QLineEdit(this);
    maker_ = new QLineEdit(this);
    remark_ = new QPlainTextEdit(this);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(name_, 2, 1);
    grid->addWidget(maker_, 3, 1);
    grid->addWidget(remark_, 4, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // The number passed on tells the buttons apart in Command1_Click: 0 stores before closing, 1
    // only closes.
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    resize(300, 360);
}

void QuotationPlanDialog::Form8_1() {
    const QuotationPlanHeader header =
        loadQuotationPlan(*session_.data().businessDatabase(), session_.workspace().taskBarList().selectedKey());
    if (!header.found) return;
    date_->setDate(dateOf(header.date));
    name_->setText(header.name);
    maker_->setText(header.maker);
    remark_->setPlainText(header.remark);
}

void QuotationPlanDialog::Form8_2() {
    QuotationPlanHeader header;
    // Only the four boxes are copied; the header's found flag keeps its default, as it matters to
    // loading alone.
    header.date = serialOf(date_->date());
    header.name = name_->text();
    header.maker = maker_->text();
    header.remark = remark_->toPlainText();
    TaskBarList& list = session_.workspace().taskBarList();
    // The key is read anew here and not remembered from Form8_1, so the plan stored is the one
    // selected at this moment. The selection must stay the same while the dialog is open, and its
    // being modal keeps the user from changing it.
    saveQuotationPlan(*session_.data().businessDatabase(), list, list.selectedKey(), header);
}

void QuotationPlanDialog::Command1_Click(int index) {
    // The dialog closes after 确定 also when the name was refused.
    if (index == 0) Form8_2();
    // Both buttons end here, so the result of exec() does not tell whether anything was stored;
    // editQuotationPlan does not look at it.
    accept();
}

}  // namespace biz::masters
