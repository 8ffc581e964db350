/*
 * Passes the free shorthands on to the Services of the current session, looked up anew at each
 * call, so services swapped on a session take effect with the next one. The message-box answers
 * and the file filter are worked out here from their arguments alone and need no session.
 */
#include "platform/platform.h"
#include "runtime/session_handle.h"

#include "platform/identity.h"
#include "platform/platform_session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// qFatal does not return, so the dereference after it meets only an existing session.
PlatformSession& session() {
    PlatformSession* s = runtime::SessionHandle::part<PlatformSession>();
    if (!s) qFatal("platform::Services were asked for while no session was current");
    return *s;
}

QString orTitle(const QString& title) { return title.isEmpty() ? identity::title() : title; }

}  // namespace

Services& services() { return session().services(); }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return services().msgBox(prompt, buttons, orTitle(title));
}

// Cancel and an empty entry both return an empty string; only `ok` tells them apart. The local
// flag is there because `ok` may be null.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) {
    bool accepted = false;
    QString text = services().inputBox(prompt, orTitle(title), defaultText, &accepted);
    if (ok) *ok = accepted;
    return accepted ? text : QString();
}

QString OpenFileName(const QString& title, const QString& dir, const QString& filter) {
    return services().openFileName(title, dir, filter);
}

QString SaveFileName(const QString& title, const QString& dir, const QString& filter) {
    return services().saveFileName(title, dir, filter);
}

void Beep() { services().beep(); }
void DoEvents() { services().doEvents(); }
void EndProgram(int code) {
    // A ProgramEnded thrown by the service passes through here to the caller, before the abort is
    // reached.
    services().endProgram(code);
    std::abort();  // a service whose endProgram returns is broken; the caller must not go on
}
void SetPointer(Pointer p) { services().setPointer(p); }
QPagedPaintDevice* PagePrinter() { return services().pagePrinter(); }
QString PagePrinterFile() { return services().pagePrinterFile(); }
bool PrintSetup() { return services().printSetup(); }

void addEndHandler(std::function<void()> handler) { session().addEndHandler(std::move(handler)); }
void runEndHandlers() { session().runEndHandlers(); }

QList<int> msgBoxAnswers(int buttons) {
    // The low four bits hold the button set, the icon and default flags lie above them: vbYesNo +
    // vbQuestion + vbDefaultButton2 is 292, and 292 & 0x0F gives 4, vbYesNo.
    switch (buttons & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgBoxDefaultAnswer(int buttons) {
    const QList<int> answers = msgBoxAnswers(buttons);
    // Bits 8 and 9 count the default button from zero: 292 >> 8 is 1, the second answer, vbNo.
    // With vbDefaultButton3 the index 2 lies beyond the two answers, and vbYes is taken.
    const int index = (buttons >> 8) & 0x03;
    return index < answers.size() ? answers[index] : answers.first();
}

int msgBoxEscapeAnswer(int buttons) {
    const QList<int> answers = msgBoxAnswers(buttons);
    if (answers.contains(vbCancel)) return vbCancel;
    if (answers.size() == 1) return answers.first();
    return 0;
}

// Takes the parts in pairs: "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". A
// last description without patterns is dropped.
QString qtFileFilter(const QString& pipedFilter) {
    const QStringList parts = pipedFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; a description that already ends
        // with exactly them stays as it is.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    // A text without any "|" makes no pair and is handed to Qt whole.
    if (filters.isEmpty() && !pipedFilter.trimmed().isEmpty()) filters << pipedFilter.trimmed();
    return filters.join(QStringLiteral(";;"));
}

// The file path is known to Qt only once the application object exists, hence the fixed name
// before that.
QString identity::programFileName() {
    if (!QCoreApplication::instance()) return QStringLiteral("tradedesk");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace platform
