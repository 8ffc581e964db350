#include "platform/ui/production_services.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(int buttons) {
    switch (buttons & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

Qt::CursorShape shapeOf(Pointer p) {
    switch (p) {
    case Pointer::Busy: return Qt::WaitCursor;
    case Pointer::ArrowBusy: return Qt::BusyCursor;
    case Pointer::IBeam: return Qt::IBeamCursor;
    case Pointer::Cross: return Qt::CrossCursor;
    case Pointer::Arrow:
    case Pointer::Default: break;
    }
    return Qt::ArrowCursor;
}

// The printer outlives no application: it is let go when the application ends, before the
// static services object is destroyed.
std::unique_ptr<QPrinter>* livePrinter = nullptr;
void releasePrinter() {
    if (livePrinter) livePrinter->reset();
}

}  // namespace

ProductionServices::ProductionServices() = default;
ProductionServices::~ProductionServices() {
    if (livePrinter == &printer_) livePrinter = nullptr;
}

QString msgBoxButtonText(int answer) {
    switch (answer) {
    case vbOK: return QStringLiteral("确定");
    case vbCancel: return QStringLiteral("取消");
    case vbAbort: return QStringLiteral("终止(&A)");
    case vbRetry: return QStringLiteral("重试(&R)");
    case vbIgnore: return QStringLiteral("忽略(&I)");
    case vbYes: return QStringLiteral("是(&Y)");
    case vbNo: return QStringLiteral("否(&N)");
    default: return QString();
    }
}

int ProductionServices::msgBox(const QString& prompt, int buttons, const QString& title) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);  // prompts carry user data; never read them as markup
    box.setText(prompt);
    box.setIcon(iconOf(buttons));

    // One role for all buttons keeps the original order (是 否 取消) on every desktop style, and
    // leaves Qt no button to guess as the escape button: Esc and the close box do nothing on
    // 是/否 and 终止/重试/忽略, as in the original.
    const QList<int> answers = msgBoxAnswers(buttons);
    QList<QPushButton*> pushButtons;
    for (int answer : answers)
        pushButtons << box.addButton(msgBoxButtonText(answer), QMessageBox::ActionRole);
    box.setDefaultButton(pushButtons[answers.indexOf(msgBoxDefaultAnswer(buttons))]);
    const int escapeAnswer = msgBoxEscapeAnswer(buttons);
    if (escapeAnswer) box.setEscapeButton(pushButtons[answers.indexOf(escapeAnswer)]);

    // No window system here can hold every other program; topmost is the nearest thing.
    if (buttons & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    const int index = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (index >= 0) return answers[index];
    return escapeAnswer ? escapeAnswer : answers.first();
}

QString ProductionServices::inputBox(const QString& prompt, const QString& title,
                                     const QString& defaultText, bool* ok) {
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok) *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString ProductionServices::openFileName(const QString& title, const QString& dir,
                                         const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), title, dir, filter);
}

QString ProductionServices::saveFileName(const QString& title, const QString& dir,
                                         const QString& filter) {
    return QFileDialog::getSaveFileName(dialogParent(), title, dir, filter);
}

void ProductionServices::beep() { QApplication::beep(); }

void ProductionServices::doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProductionServices::endProgram(int code) {
    // Windows unloaded on the way out (the main window by the exit) wait for the event loop to
    // delete them, and it does not run again: they go now, while the databases are still open.
    // Nothing returns into their handlers afterwards, the process ends below.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runEndHandlers();
    // The caller sits deep inside an event handler and must not go on, so leaving the event
    // loop with QCoreApplication::exit (which returns to the caller) cannot end the program
    // here. The handlers have closed the databases; std::exit flushes the files and runs the
    // static destructors, which release the single-instance lock.
    std::fflush(nullptr);
    std::exit(code);
}

void ProductionServices::setPointer(Pointer p) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (p == Pointer::Default) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        return;
    }
    // One override at a time: the program sets and resets the pointer, it does not nest it.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(p)));
    else
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(p)));
}

QPrinter& ProductionServices::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!livePrinter) {
            livePrinter = &printer_;
            qAddPostRoutine(releasePrinter);
        }
    }
    return *printer_;
}

QPagedPaintDevice* ProductionServices::pagePrinter() {
    QPrinter& p = printer();
    // Without an installed printer Qt falls back to PDF output, which needs a file name first.
    if (p.outputFormat() == QPrinter::PdfFormat) return p.outputFileName().isEmpty() ? nullptr : &p;
    return p.isValid() ? &p : nullptr;
}

QString ProductionServices::pagePrinterFile() {
    QPrinter& p = printer();
    return p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
}

bool ProductionServices::printSetup() {
    QPrintDialog dialog(&printer(), dialogParent());
    // The set-up form: printer, paper and orientation, or a PDF file; the pages are chosen by the
    // program's own print dialog, so no range, copies or selection here.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    // Nothing is printed from here: the button that takes the choice must not say "Print".
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(msgBoxButtonText(vbOK));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
