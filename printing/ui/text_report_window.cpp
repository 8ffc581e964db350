#include "printing/ui/text_report_window.h"

#include "printing/pdf_text_layer.h"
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
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace biz {

TextReportWindow::TextReportWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    v->setMenuBar(menuBar_);
    QMenu* file = menuBar_->addMenu(QStringLiteral("文件(&F)"));
    closeItem_ = file->addAction(QStringLiteral("关闭(&Q)"));
    QMenu* edit = menuBar_->addMenu(QStringLiteral("编辑(&E)"));
    undoItem_ = edit->addAction(QStringLiteral("撤销(&U)"));
    undoItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    copyItem_ = edit->addAction(QStringLiteral("复制(&C)"));
    copyItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    cutItem_ = edit->addAction(QStringLiteral("剪切(&T)"));
    cutItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    pasteItem_ = edit->addAction(QStringLiteral("粘贴(&C)"));
    pasteItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    printItem_ = menuBar_->addAction(QStringLiteral("打印(&P)..."));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("累计日期："), this));
    startDate_ = new QDateEdit(QDate::currentDate(), this);
    startDate_->setCalendarPopup(true);
    bar->addWidget(startDate_);
    refresh_ = new QPushButton(QStringLiteral("刷新"), this);
    bar->addWidget(refresh_);
    bar->addStretch();
    v->addLayout(bar);
    text_ = new QTextEdit(this);
    text_->setAcceptRichText(false);
    // A box-drawn report keeps its lines whole, and its columns line up only in a face whose
    // Chinese and box-drawing characters are as wide as two blanks or two digits: 宋体's stand-in.
    text_->setLineWrapMode(QTextEdit::NoWrap);
    QFont face = text_->font();
    face.setFamilies(spoolFontFamilies(QStringLiteral("宋体")));
    text_->setFont(face);
    // The box's own undo would be a second, deeper one beside the window's.
    text_->setUndoRedoEnabled(false);
    v->addWidget(text_);
    resize(485, 355);

    connect(text_, &QTextEdit::textChanged, this, [this] { textChanged(); });
    connect(undoItem_, &QAction::triggered, this, [this] { undo(); });
    connect(copyItem_, &QAction::triggered, this, [this] { copy(); });
    connect(cutItem_, &QAction::triggered, this, [this] { cut(); });
    connect(pasteItem_, &QAction::triggered, this, [this] { paste(); });
    connect(printItem_, &QAction::triggered, this, [this] { print(); });
    connect(closeItem_, &QAction::triggered, this, [this] { close(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
}

void TextReportWindow::textChanged() {
    undoItem_->setEnabled(true);
    previous_ = tag_;
    tag_ = text_->toPlainText();
}

void TextReportWindow::undo() {
    undoItem_->setEnabled(false);
    // The assignment is itself a change: the undone text becomes the one a second undo restores.
    text_->setPlainText(previous_);
}

void TextReportWindow::copy() {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void TextReportWindow::cut() {
    copy();
    text_->textCursor().removeSelectedText();
}

void TextReportWindow::paste() { text_->textCursor().insertText(QApplication::clipboard()->text()); }

bool TextReportWindow::print() {
    const bool selection = text_->textCursor().hasSelection();
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
    if (selection) dialog.setPrintRange(QAbstractPrintDialog::Selection);
    if (dialog.exec() != QDialog::Accepted) return false;
    // What prints follows the selection in the box, whatever range the dialog was left on.
    printWhole(selection ? text_->textCursor().selection().toPlainText() : text_->toPlainText());
    return true;
}

void TextReportWindow::printWhole(const QString& text) {
    QTextDocument page;
    page.setDefaultFont(text_->document()->defaultFont());
    // A report's lines are never broken: a box-drawn table would fall apart.
    QTextOption option = page.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    page.setDefaultTextOption(option);
    page.setPlainText(text);
    // Laid out as the printer draws it, with a margin of 2 cm around the text.
    page.documentLayout()->setPaintDevice(&printer_);
    page.setDocumentMargin(printer_.logicalDpiX() * 2 / 2.54);
    // A page as wide as the widest line, or as the paper where it is narrower, in the paper's
    // proportions: the printer scales it onto the paper, so a table wider than the paper comes out
    // smaller but whole, and a narrow one at its own size.
    const QRect paper(0, 0, printer_.width(), printer_.height());
    const qreal width = std::max<qreal>(paper.width(), page.idealWidth());
    page.setPageSize(QSizeF(width, width * paper.height() / paper.width()));
    page.print(&printer_);

    // A PDF file reads back the characters drawn, not the look-alikes whose glyphs the face shares.
    if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
        QSet<char32_t> drawn;
        for (const char32_t c : text.toUcs4()) drawn.insert(c);
        mendPdfTextLayer(printer_.outputFileName(), drawn, page.defaultFont().families());
    }
}

QDate TextReportWindow::startDate() const { return startDate_->date(); }

void TextReportWindow::setStartDate(const QDate& date) { startDate_->setDate(date); }

void TextReportWindow::bringToFront() {
    show();
    raise();
    activateWindow();
    text_->setFocus();
}

void TextReportWindow::setText(const QString& text) { text_->setPlainText(text); }

void TextReportWindow::refresh() {
    text_->setPlainText(QString());
    if (report) report(*this);
}

}  // namespace biz
