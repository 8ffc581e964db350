/*
 * Each prompt fills in a record of what it was asked, takes the front answer of its kind's queue,
 * or goes by the unscripted mode when that queue is empty. The record is kept before the prompt
 * returns or throws ScriptError, so a test can still look up the prompt that failed. The queues
 * are independent: only the order within one kind matters. A printer set-up answered with a PDF
 * file replaces the page printer held here, which pagePrinter then hands out.
 */
#include "platform/scripted_services.h"

#include <QCoreApplication>
#include <QPdfWriter>

namespace platform {

ScriptedServices::ScriptedServices() = default;
ScriptedServices::~ScriptedServices() = default;

// Not checked here: whether the box has such a button is known only when msgBox takes the answer.
void ScriptedServices::answer(int msgBoxResult) { msgAnswers_.push_back(msgBoxResult); }

void ScriptedServices::answers(std::initializer_list<int> msgBoxResults) {
    for (int a : msgBoxResults) answer(a);
}

void ScriptedServices::answerInput(const QString& text) { inputAnswers_.push_back(text); }
// No value at all is the cancel, so that answerInput("") can still stand for OK on an empty box.
void ScriptedServices::cancelInput() { inputAnswers_.push_back(std::nullopt); }
void ScriptedServices::answerFile(const QString& path) { fileAnswers_.push_back(path); }
// The empty path is the cancel itself; answerFile("") queues the same thing.
void ScriptedServices::cancelFile() { fileAnswers_.push_back(QString()); }
void ScriptedServices::acceptPrintSetup() { printSetupAnswers_.push_back(PrintSetupAnswer()); }
void ScriptedServices::answerPrintSetupToPdf(const QString& path, QPageSize::PageSizeId paper) {
    printSetupAnswers_.push_back(PrintSetupAnswer{true, path, paper});
}
void ScriptedServices::cancelPrintSetup() { printSetupAnswers_.push_back(PrintSetupAnswer{false, {}, {}}); }

QStringList ScriptedServices::messageTexts() const {
    QStringList texts;
    for (const ShownMessage& m : messages_) texts << m.text;
    return texts;
}

ShownMessage ScriptedServices::lastMessage() const {
    return messages_.isEmpty() ? ShownMessage() : messages_.last();
}

// A queued cancel counts too: two message answers and one cancelInput give 3.
int ScriptedServices::pendingAnswers() const {
    return int(msgAnswers_.size() + inputAnswers_.size() + fileAnswers_.size() +
               printSetupAnswers_.size());
}

void ScriptedServices::clear() {
    // The unscripted mode and the end-handler switch are settings, not script, and stay as they
    // were.
    msgAnswers_.clear();
    inputAnswers_.clear();
    fileAnswers_.clear();
    printSetupAnswers_.clear();
    // Destroys the writer: a pointer taken from pagePrinter earlier must not be used after this.
    printer_.reset();
    printerFile_.clear();
    messages_.clear();
    inputs_.clear();
    fileDialogs_.clear();
    printSetups_.clear();
    beeps_ = 0;
    doEventsCalls_ = 0;
    endCodes_.clear();
    pointer_ = Pointer::Default;
    pointerHistory_.clear();
}

int ScriptedServices::msgBox(const QString& prompt, int buttons, const QString& title) {
    ShownMessage shown{prompt, title, buttons, 0};
    const QList<int> possible = msgBoxAnswers(buttons);
    if (!msgAnswers_.empty()) {
        shown.answer = msgAnswers_.front();
        msgAnswers_.pop_front();
        // The wrong answer has already left the queue and stands in the record, so the next box
        // takes the answer after it.
        if (!possible.contains(shown.answer)) {
            messages_ << shown;
            throw ScriptError("scripted answer " + std::to_string(shown.answer) +
                              " is not a button of the message box \"" + prompt.toStdString() + "\"");
        }
    } else {
        switch (whenUnscripted_) {
        case WhenUnscripted::FirstButton: shown.answer = possible.first(); break;
        case WhenUnscripted::DefaultButton: shown.answer = msgBoxDefaultAnswer(buttons); break;
        case WhenUnscripted::Refuse:
            messages_ << shown;
            throw ScriptError("unscripted message box \"" + prompt.toStdString() + "\"");
        }
    }
    messages_ << shown;
    return shown.answer;
}

QString ScriptedServices::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultText, bool* ok) {
    ShownInput shown{prompt, title, defaultText, QString(), false};
    if (!inputAnswers_.empty()) {
        const std::optional<QString> a = inputAnswers_.front();
        inputAnswers_.pop_front();
        shown.ok = a.has_value();
        shown.answer = a.value_or(QString());
    } else if (whenUnscripted_ == WhenUnscripted::Refuse) {
        inputs_ << shown;
        throw ScriptError("unscripted input box \"" + prompt.toStdString() + "\"");
    } else {
        shown.ok = true;
        shown.answer = defaultText;
    }
    inputs_ << shown;
    // A caller that passes no `ok` gets "" both for a cancel and for an empty entry; the record
    // keeps the two apart.
    if (ok) *ok = shown.ok;
    return shown.answer;
}

QString ScriptedServices::fileDialog(bool save, const QString& title, const QString& dir,
                                     const QString& filter) {
    ShownFileDialog shown{save, title, dir, filter, QString()};
    if (!fileAnswers_.empty()) {
        shown.answer = fileAnswers_.front();
        fileAnswers_.pop_front();
    } else if (whenUnscripted_ == WhenUnscripted::Refuse) {
        fileDialogs_ << shown;
        throw ScriptError("unscripted file dialog \"" + title.toStdString() + "\"");
    }
    fileDialogs_ << shown;
    return shown.answer;
}

QString ScriptedServices::openFileName(const QString& title, const QString& dir,
                                       const QString& filter) {
    return fileDialog(false, title, dir, filter);
}

QString ScriptedServices::saveFileName(const QString& title, const QString& dir,
                                       const QString& filter) {
    return fileDialog(true, title, dir, filter);
}

void ScriptedServices::doEvents() {
    ++doEventsCalls_;
    // Timers and posted events run as they would in the program.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ScriptedServices::endProgram(int code) {
    // Recorded before the handlers run, so the code is kept even if one of them throws.
    endCodes_ << code;
    if (runEndHandlers_) runEndHandlers();
    throw ProgramEnded(code);
}

void ScriptedServices::setPointer(Pointer p) {
    pointer_ = p;
    pointerHistory_ << p;
}

QPagedPaintDevice* ScriptedServices::pagePrinter() { return printer_.get(); }

QString ScriptedServices::pagePrinterFile() { return printerFile_; }

bool ScriptedServices::printSetup() {
    PrintSetupAnswer answer;
    if (!printSetupAnswers_.empty()) {
        answer = printSetupAnswers_.front();
        printSetupAnswers_.pop_front();
    } else if (whenUnscripted_ == WhenUnscripted::Refuse) {
        printSetups_ << ShownPrintSetup{false, printerFile_};
        throw ScriptError("unscripted printer set-up dialog");
    }
    // OK without a file and a cancel both pass this by, and the printer and its file stay those of
    // the last PDF set-up.
    if (answer.accept && !answer.pdfFile.isEmpty()) {
        // A PDF writer rather than a printer in PDF mode: the same page engine at the printer's
        // high resolution, without Qt's printing module and so without Qt Widgets.
        printer_ = std::make_unique<QPdfWriter>(answer.pdfFile);
        // In dots per inch: whoever paints on the page has 1200 units to the inch.
        printer_->setResolution(1200);
        printer_->setPageSize(QPageSize(answer.paper));
        printerFile_ = answer.pdfFile;
    }
    printSetups_ << ShownPrintSetup{answer.accept, printerFile_};
    return answer.accept;
}

}  // namespace platform
