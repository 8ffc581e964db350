/*
 * Draws the three pages of the import and export wizard and keeps them in step with one
 * ExchangeWizard, which holds the state. User input is forwarded to the wizard; its changed signal
 * runs refresh(), which copies the whole state back into the controls. Since refresh() sets the
 * same controls that report input, it blocks their signals or relies on signals that only user
 * input raises. Closing goes through closeEvent(), which informs the wizard before the window is
 * deleted.
 */
#include "tools/ui/exchange_wizard_window.h"

#include "workspace/workspace_session.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace biz::tools {

namespace {

// The layout is given in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// Text sits at the top left of its rectangle. Texts meant for one line pass wrap = false; the
// longer ones break within the given width.
QLabel* label(QWidget* parent, const QString& text, const QRect& place, bool wrap = true) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QFont bold(int points) {
    QFont f;
    f.setBold(true);
    f.setPointSize(points);
    return f;
}

}  // namespace

// The window must come from the heap, as it deletes itself on closing; the returned pointer is
// valid only until then. changeStep() comes before show(), so the wizard's state is set up by the
// time the window appears.
ExchangeWizardWindow* ExchangeWizardWindow::open(WorkspaceSession& session, std::function<void()> enableOpener) {
    auto* window = new ExchangeWizardWindow(session, std::move(enableOpener));
    window->wizard_.changeStep();
    window->QDialog::show();
    window->wizard_.setStepValue(QStringLiteral("0"));
    return window;
}

// build() ends with a refresh() of its own, so the controls match the wizard before its changed
// signal is connected.
ExchangeWizardWindow::ExchangeWizardWindow(WorkspaceSession& session, std::function<void()> enableOpener)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      wizard_(session, std::move(enableOpener)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ExchangeWizardWindow"));
    // The opener stays disabled while the wizard is up; nothing else takes input meanwhile.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kWizardCaption);
    build();
    connect(&wizard_, &ExchangeWizard::changed, this, &ExchangeWizardWindow::refresh);
    // A close asked for by the wizard takes the same path as the title bar's close box, through
    // closeEvent().
    connect(&wizard_, &ExchangeWizard::closeRequested, this, &QDialog::close);
    connect(&wizard_, &ExchangeWizard::pathFocusWanted, this, [this] { path_->setFocus(Qt::OtherFocusReason); });
}

// Puts a coloured strip with two lines of text at the top of a page and a sunken rule under it.
// The two label pointers are optional outputs: the set-up page takes them because refresh()
// changes its headings, the operation page passes null for its fixed texts.
QFrame* ExchangeWizardWindow::banner(QWidget* page, const QString& heading, const QString& subheading,
                                     QLabel** headingLabel, QLabel** subheadingLabel) {
    auto* b = new QFrame(page);
    b->setGeometry(twips(0, 0, 7530, 930));
    // Without this a child widget does not paint the window colour of its palette, and the strip
    // would stay the colour of the page.
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFC));
    b->setPalette(p);
    QLabel* h = label(b, heading, twips(300, 150, 6015, 255), false);
    h->setFont(bold(9));
    QLabel* s = label(b, subheading, twips(660, 420, 5505, 285), false);
    if (headingLabel) *headingLabel = h;
    if (subheadingLabel) *subheadingLabel = s;
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // 945 / 15 puts the rule at pixel 63, one below the strip, which is 930 / 15 = 62 high.
    line->setGeometry(twips(0, 945, 7620, 30));
    return b;
}

// Creates the controls of all pages once, the pages stacked on the same spot; refresh() later
// shows one of them. Positions are fixed, which the fixed window size allows. twips() drops
// fractions, so a width of 4555 becomes 303 pixels.
void ExchangeWizardWindow::build() {
    // Gives 509 - 8 = 501 by 370 - 30 = 340 pixels. The pages end at pixel 297 and the buttons at
    // 304 + 23 = 327, so both fit.
    setFixedSize(7635 / 15 - 8, 5550 / 15 - 30);

    // Welcome page: a picture band on the left and the greeting.
    welcomePage_ = new QFrame(this);
    welcomePage_->setObjectName(QStringLiteral("Picture1"));
    welcomePage_->setGeometry(twips(0, 0, 7515, 4455));
    auto* art = new QFrame(welcomePage_);
    art->setGeometry(twips(0, 0, 2400, 4455));
    art->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f4e8c, stop:1 #6fa3d8);"));
    QLabel* l1 = label(welcomePage_, QStringLiteral("欢迎使用导入/导出向导"), twips(2640, 270, 4555, 495), false);
    l1->setFont(bold(12));
    label(welcomePage_, QStringLiteral("单击“下一步”继续，或单击“取消”退出该向导。"), twips(2670, 760, 4655, 405));
    label(welcomePage_, QStringLiteral("导入/导出向导可以使您方便地将信息从资料数据库中导入或导出到文件或计算机上的其他应用程序。"),
          twips(2670, 1220, 4655, 905));

    // Operation page.
    operationPage_ = new QFrame(this);
    operationPage_->setObjectName(QStringLiteral("Frame1"));
    operationPage_->setGeometry(twips(0, 0, 7485, 4455));
    banner(operationPage_, QStringLiteral("导入/导出选择"), QStringLiteral("可以选择导入或导出的内容"), nullptr, nullptr);
    label(operationPage_, QStringLiteral("请选择要执行的操作。"), twips(210, 1050, 3115, 345), false);
    operations_ = new QListWidget(operationPage_);
    operations_->setObjectName(QStringLiteral("List1"));
    operations_->setGeometry(twips(180, 1380, 3405, 2940));
    operations_->addItems(ExchangeWizard::operationItems());
    explanationFrame_ = new QGroupBox(QStringLiteral("说明"), operationPage_);
    explanationFrame_->setGeometry(twips(3780, 1320, 3585, 2985));
    explanation_ = label(explanationFrame_, QString(), twips(180, 300, 3245, 2535));
    connect(operations_, &QListWidget::currentRowChanged, this, [this](int row) { wizard_.chooseOperation(row); });

    // Set-up page.
    setupPage_ = new QFrame(this);
    setupPage_->setObjectName(QStringLiteral("Frame3"));
    setupPage_->setGeometry(twips(0, 0, 7485, 4455));
    banner(setupPage_, QString(), QString(), &setupHeading_, &setupSubheading_);
    books_ = new QListWidget(setupPage_);
    books_->setObjectName(QStringLiteral("List2"));
    books_->setSelectionMode(QAbstractItemView::MultiSelection);
    books_->setGeometry(twips(150, 1110, 3825, 3120));
    pathCaption_ = label(setupPage_, QString(), twips(4080, 1110, 3005, 285), false);
    path_ = new QLineEdit(setupPage_);
    path_->setObjectName(QStringLiteral("Text1"));
    path_->setGeometry(twips(4140, 1530, 3225, 345));
    // A shortcut letter in the caption would lead to the path box, as a label cannot take input
    // itself.
    pathCaption_->setBuddy(path_);
    browse_ = new QPushButton(QStringLiteral("浏览"), setupPage_);
    browse_->setObjectName(QStringLiteral("Command2"));
    browse_->setGeometry(twips(6510, 2040, 855, 345));
    rulesFrame_ = new QGroupBox(setupPage_);
    rulesFrame_->setGeometry(twips(4170, 2520, 3165, 1255));
    // Option i stands for rules[i] here, while refresh() checks option i when the rule's enum
    // value is i. Both hold only as long as the enum counts from 0 in this order.
    const DuplicateRule rules[3] = {DuplicateRule::Rename, DuplicateRule::Overwrite, DuplicateRule::Skip};
    for (int i = 0; i < 3; ++i) {
        rules_[i] = new QRadioButton(rulesFrame_);
        rules_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        rules_[i]->setGeometry(twips(150, 300 + i * 300, 2800, 285));
        const DuplicateRule rule = rules[i];
        // Switching options toggles two buttons, one off and one on; only the one going on sets
        // the rule.
        connect(rules_[i], &QRadioButton::toggled, this, [this, rule](bool on) {
            if (on) wizard_.setRule(rule);
        });
    }
    // Sends the state of each row, not just the changed one. The row number is the index of the
    // book, so the list has to keep the order of the wizard's books().
    connect(books_, &QListWidget::itemSelectionChanged, this, [this] {
        for (int i = 0; i < books_->count(); ++i) wizard_.setBookSelected(i, books_->item(i)->isSelected());
    });
    // textEdited comes only from the user's typing, so the setText() in refresh() does not return
    // to the wizard as input.
    connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) { wizard_.setPathText(text); });
    connect(browse_, &QPushButton::clicked, this, [this] { wizard_.browse(); });

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twips(0, 4470, 7515, 30));
    const QString captions[3] = {QStringLiteral("《 上一步"), QStringLiteral("下一步 》"), QStringLiteral("取消")};
    for (int i = 0; i < 3; ++i) {
        steps_[i] = new QPushButton(captions[i], this);
        steps_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        steps_[i]->setGeometry(twips(3210 + i * 1320, 4560, 1155, 345));
        // Push buttons in a dialog otherwise offer themselves for the Enter key; with this off,
        // Enter presses none of these three.
        steps_[i]->setAutoDefault(false);
    }
    connect(steps_[0], &QPushButton::clicked, this, [this] { wizard_.back(); });
    connect(steps_[1], &QPushButton::clicked, this, [this] { wizard_.next(); });
    connect(steps_[2], &QPushButton::clicked, this, [this] { wizard_.cancel(); });
    refresh();
}

// Copies the wizard's whole state into the controls. It may run at any time and any number of
// times: what is already right is left alone where a rewrite would disturb the user.
void ExchangeWizardWindow::refresh() {
    const ExchangeWizard& w = wizard_;
    const int page = w.page();
    // shownPage_ starts at -1, so the first call counts as entering a page too. Later calls on the
    // same page must not move the focus, or it would jump while the user is typing.
    const bool entered = page != shownPage_;
    shownPage_ = page;
    welcomePage_->setVisible(page == 0);
    operationPage_->setVisible(page == 1);
    setupPage_->setVisible(page == 2);
    steps_[0]->setEnabled(page != 0);

    {
        const QSignalBlocker block(operations_);
        // A negative number means that no operation is chosen; the list then keeps its row. The
        // blocker keeps the new row from coming back as chooseOperation().
        if (w.operation() >= 0) operations_->setCurrentRow(w.operation());
    }
    explanation_->setText(w.explanation());

    setupHeading_->setText(w.heading());
    setupSubheading_->setText(w.subheading());
    pathCaption_->setText(w.pathLabel());
    // Setting an equal text would still move the cursor to the end, in the middle of the user's
    // typing.
    if (path_->text() != w.pathText()) path_->setText(w.pathText());
    books_->setVisible(w.bookListShown());
    rulesFrame_->setVisible(w.ruleFrameShown());
    rulesFrame_->setTitle(w.ruleFrameCaption());
    const QString ruleCaptions[3] = {QStringLiteral("重新命名"), QStringLiteral("覆盖"), QStringLiteral("跳过")};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(rules_[i]);
        rules_[i]->setText(ruleCaptions[i]);
        rules_[i]->setChecked(int(w.rule()) == i);
    }
    {
        const QSignalBlocker block(books_);
        const QStringList books = w.books();
        // The items are rebuilt only if the count or a name differs, so that an ordinary change of
        // selection keeps the list's scroll position and current row.
        bool same = books_->count() == books.size();
        for (int i = 0; same && i < books.size(); ++i) same = books_->item(i)->text() == books[i];
        if (!same) {
            books_->clear();
            books_->addItems(books);
        }
        const QList<bool> selected = w.bookSelection();
        // value() gives false for a row beyond the end of the selection list, so a shorter list
        // simply leaves the remaining books unselected.
        for (int i = 0; i < books_->count(); ++i) books_->item(i)->setSelected(selected.value(i));
    }
    if (entered) {
        if (page == 1) operations_->setFocus(Qt::OtherFocusReason);
        if (page == 2 && w.bookListShown()) books_->setFocus(Qt::OtherFocusReason);
    }
}

// The wizard is told while the window still exists; deletion follows once the event has been
// accepted.
void ExchangeWizardWindow::closeEvent(QCloseEvent* event) {
    wizard_.closing();
    event->accept();
}

// Key releases that reach the window end here and are not passed to the base class.
void ExchangeWizardWindow::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

}  // namespace biz::tools
