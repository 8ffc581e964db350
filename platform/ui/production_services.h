#pragma once
// The services of the running program: real dialogs, the real pointer, the real end.

#include "platform/platform.h"

#include <memory>

class QPrinter;

namespace platform {

class ProductionServices : public Services {
public:
    ProductionServices();
    ~ProductionServices() override;

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* ok) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    void beep() override;
    void doEvents() override;
    [[noreturn]] void endProgram(int code) override;
    void setPointer(Pointer p) override;
    QPagedPaintDevice* pagePrinter() override;
    QString pagePrinterFile() override;
    bool printSetup() override;

private:
    QPrinter& printer();

    std::unique_ptr<QPrinter> printer_;
};

// The caption of the button that gives `answer` ("确定", "是(&Y)", ...).
QString msgBoxButtonText(int answer);

}  // namespace platform
