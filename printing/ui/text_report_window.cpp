#include "printing/ui/text_report_window.h"

#include "printing/spool_fonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace biz {

TextReportWindow::TextReportWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    v->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("文件(&F)"));
    mnuClose = file->addAction(QStringLiteral("关闭(&Q)"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("编辑(&E)"));
    mnuUndo = edit->addAction(QStringLiteral("撤销(&U)"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    mnuCopy = edit->addAction(QStringLiteral("复制(&C)"));
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuCut = edit->addAction(QStringLiteral("剪切(&T)"));
    mnuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuPaste = edit->addAction(QStringLiteral("粘贴(&C)"));
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuPrint = menuBar->addAction(QStringLiteral("打印(&P)..."));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("累计日期："), this));
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setCalendarPopup(true);
    bar->addWidget(DTPicker1);
    Command1 = new QPushButton(QStringLiteral("刷新"), this);
    bar->addWidget(Command1);
    bar->addStretch();
    v->addLayout(bar);
    txtText = new QTextEdit(this);
    txtText->setAcceptRichText(false);
    // A box-drawn report keeps its lines whole, and its columns line up only in a face whose
    // Chinese and box-drawing characters are as wide as two blanks or two digits: 宋体's stand-in.
    txtText->setLineWrapMode(QTextEdit::NoWrap);
    QFont face = txtText->font();
    face.setFamilies(spoolFontFamilies(QStringLiteral("宋体")));
    txtText->setFont(face);
    // The box's own undo would be a second, deeper one beside the window's.
    txtText->setUndoRedoEnabled(false);
    v->addWidget(txtText);
    resize(485, 355);

    connect(txtText, &QTextEdit::textChanged, this, [this] { textChanged(); });
    connect(mnuUndo, &QAction::triggered, this, [this] { undo(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { copy(); });
    connect(mnuCut, &QAction::triggered, this, [this] { cut(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { paste(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { print(); });
    connect(mnuClose, &QAction::triggered, this, [this] { close(); });
    connect(Command1, &QPushButton::clicked, this, [this] { refresh(); });
}

void TextReportWindow::textChanged() {
    mnuUndo->setEnabled(true);
    previous_ = tag_;
    tag_ = txtText->toPlainText();
}

void TextReportWindow::undo() {
    mnuUndo->setEnabled(false);
    // The assignment is itself a change: the undone text becomes the one a second undo restores.
    txtText->setPlainText(previous_);
}

void TextReportWindow::copy() {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(txtText->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void TextReportWindow::cut() {
    copy();
    txtText->textCursor().removeSelectedText();
}

void TextReportWindow::paste() { txtText->textCursor().insertText(QApplication::clipboard()->text()); }

bool TextReportWindow::print() {
    const bool selection = txtText->textCursor().hasSelection();
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
    if (selection) dialog.setPrintRange(QAbstractPrintDialog::Selection);
    if (dialog.exec() != QDialog::Accepted) return false;
    // What prints follows the selection in the box, whatever range the dialog was left on.
    if (selection) {
        QTextDocument part;
        part.setDefaultFont(txtText->document()->defaultFont());
        part.setPlainText(txtText->textCursor().selection().toPlainText());
        part.print(&printer_);
    } else {
        txtText->document()->print(&printer_);
    }
    return true;
}

void TextReportWindow::refresh() {
    txtText->setPlainText(QString());
    if (report) report(*this);
}

}  // namespace biz
