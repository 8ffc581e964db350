#pragma once
// A scripted stand-in for the platform services: answers come from queues filled by the test,
// everything shown is recorded, and the end of the program is recorded and thrown as
// ProgramEnded so that the test can expect it without dying.

#include "platform/platform.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

class QPdfWriter;

namespace platform {

// Thrown when the script does not fit what the program asks: an answer that the box's buttons
// cannot give, or any prompt while unscripted prompts are refused.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ShownMessage {
    QString text;
    QString title;
    int buttons = 0;  // the whole style: button set, icon, default button, modality
    int answer = 0;
};

struct ShownInput {
    QString prompt;
    QString title;
    QString defaultText;
    QString answer;
    bool ok = false;
};

struct ShownFileDialog {
    bool save = false;
    QString title;
    QString dir;
    QString filter;
    QString answer;  // empty when cancelled
};

struct ShownPrintSetup {
    bool accepted = false;
    QString pdfFile;  // the file the printer prints to after the dialog; empty when none
};

class ScriptedServices : public Services {
public:
    ScriptedServices();
    ~ScriptedServices() override;

    // What a prompt gets when its queue is empty.
    enum class WhenUnscripted {
        FirstButton,    // message box: its first button (OK, Yes, Abort, Retry); input box: OK
                        // with the default text; file dialog: cancelled
        DefaultButton,  // as FirstButton, but the message box answers its default button
        Refuse,         // ScriptError
    };

    // Queue answers, taken in order by the prompts of their kind.
    void answer(int msgBoxResult);
    void answers(std::initializer_list<int> msgBoxResults);
    void answerInput(const QString& text);
    void cancelInput();
    void answerFile(const QString& path);  // open and save dialogs share one queue
    void cancelFile();
    // Answers of the printer set-up dialog. The scripted machine has no printer installed: until a
    // set-up chooses a PDF file there is nothing to print on, and the paper is A4.
    void acceptPrintSetup();  // OK, the printer as it was
    void answerPrintSetupToPdf(const QString& path, QPageSize::PageSizeId paper = QPageSize::A4);
    void cancelPrintSetup();
    void setWhenUnscripted(WhenUnscripted mode) { whenUnscripted_ = mode; }
    // Whether endProgram runs the registered end handlers before it throws (default: no; the
    // fixture's teardown closes what the program left open).
    void setRunEndHandlers(bool run) { runEndHandlers_ = run; }

    // Records.
    const QList<ShownMessage>& messages() const { return messages_; }
    QStringList messageTexts() const;
    // The last message; a default one when none was shown.
    ShownMessage lastMessage() const;
    const QList<ShownInput>& inputs() const { return inputs_; }
    const QList<ShownFileDialog>& fileDialogs() const { return fileDialogs_; }
    const QList<ShownPrintSetup>& printSetups() const { return printSetups_; }
    int beeps() const { return beeps_; }
    int doEventsCalls() const { return doEventsCalls_; }
    bool ended() const { return !endCodes_.isEmpty(); }
    const QList<int>& endCodes() const { return endCodes_; }
    Pointer pointer() const { return pointer_; }
    const QList<Pointer>& pointerHistory() const { return pointerHistory_; }
    // Answers still queued and not asked for.
    int pendingAnswers() const;
    // Forgets queues and records.
    void clear();

    // Services.
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* ok) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    void beep() override { ++beeps_; }
    void doEvents() override;
    [[noreturn]] void endProgram(int code) override;
    void setPointer(Pointer p) override;
    QPagedPaintDevice* pagePrinter() override;
    QString pagePrinterFile() override;
    bool printSetup() override;

private:
    struct PrintSetupAnswer {
        bool accept = true;
        QString pdfFile;
        QPageSize::PageSizeId paper = QPageSize::A4;
    };

    QString fileDialog(bool save, const QString& title, const QString& dir, const QString& filter);

    std::deque<int> msgAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<QString> fileAnswers_;
    std::deque<PrintSetupAnswer> printSetupAnswers_;
    // The PDF file of the last set-up answered with one; none before, so nothing prints.
    std::unique_ptr<QPdfWriter> printer_;
    QString printerFile_;
    WhenUnscripted whenUnscripted_ = WhenUnscripted::FirstButton;
    bool runEndHandlers_ = false;

    QList<ShownMessage> messages_;
    QList<ShownInput> inputs_;
    QList<ShownFileDialog> fileDialogs_;
    QList<ShownPrintSetup> printSetups_;
    int beeps_ = 0;
    int doEventsCalls_ = 0;
    QList<int> endCodes_;
    Pointer pointer_ = Pointer::Default;
    QList<Pointer> pointerHistory_;
};

}  // namespace platform
