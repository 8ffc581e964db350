#pragma once
// The barcode and card reader: its four settings (SysInIs section "条码阅读仪设置"), the panel's
// events, starting and stopping the serial port, the 100 ms poll that enters serial codes and
// the key handler of the keyboard mode. Both modes cut a code out of ReaderBuffer with the same
// framing, and both enter it through one table of reader entries.
//
// The logic holds no widget: it reads and writes the panel through ReaderPanel, the bar's rows
// and message through the workspace's PropertyBar, the bar's editor and buttons through ReaderBarActions and
// the port through platform::ReaderPort. The property bar pane implements the first two.

#include "documents/check_result.h"
#include "workspace/task_kinds.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class ReaderPort;
struct SerialLine;
}

namespace biz {

struct AppState;
class PropertyBar;
class WorkspaceSession;

// ------------------------------------------------------------------ framing

// One code framed in a reader buffer. Positions count from 0.
struct ReaderFrame {
    int prefixAt = -1;   // first prefix; -1 when none
    int suffixAt = -1;   // first suffix after that prefix; -1 when none
    bool complete = false;
    QString code;        // between prefix and suffix
    QString framed;      // prefix, code and suffix
    // Characters the code takes from the buffer: everything up to the suffix's end, and a line
    // end (CR, LF or CR LF) right after it. 0 when incomplete.
    int consumed = 0;
};
// The suffix is searched after the whole prefix, so a suffix can never overlap the prefix; a
// buffer without a prefix, or without a suffix after it, is incomplete.
ReaderFrame frameReaderCode(const QString& buffer, const QString& prefix, const QString& suffix);

// The character a keyboard-mode key code stands for; a null QChar for codes the reader ignores.
// 33 to 90 are their own character; 186 to 192 and 219 to 221 the punctuation of the reader's
// key map (188 an apostrophe, 190 a grave accent).
QChar readerKeyCharacter(int keyCode);
// The key code a keyboard-mode reader sends for a typed character: 33 to 90 as their own code
// (small letters as their capitals), "[", "\\", "]", "~" and "`" as 219, 220, 221, 192 and 190;
// 0 for any other character.
int readerKeyCodeForCharacter(QChar ch);

// ------------------------------------------------------------------ entries

// How a code is entered into the bar of a kind. One row per kind that takes codes.
struct ReaderEntry {
    TaskKindId kind = TaskKindId::None;
    QString codeField;          // the row the code goes into: T16 barcode, T20 staff number
    bool byPoll = false;        // the serial poll enters codes of this kind
    bool byKeys = false;        // the keyboard mode enters codes of this kind
    bool addFirst = false;      // a complete bar is added as a line before the code goes in
    bool stampsDateTime = false;  // today's date into T211 and the time into T212, on every tab
    QString afterField;         // after an accepted code: this row gets `afterValue`...
    QString afterValue;         // ...(empty for the clock kind: 上班 or 下班 by the schedule)
    bool addAfter = false;      // ...and the code's line is added
};
const QList<ReaderEntry>& readerEntries();
// The entry of a kind, nullptr when the kind takes no code.
const ReaderEntry* findReaderEntry(TaskKindId kind);
// The kinds StartStopReader serves: every kind with an entry.
bool isReaderKind(TaskKindId kind);

// ------------------------------------------------------------------ seams

// The reader panel of the property bar. Setters change the controls without raising their
// events; the controller raises what has to follow.
class ReaderPanel {
public:
    virtual ~ReaderPanel() = default;
    virtual QString port() const = 0;
    virtual void setPort(const QString& text) = 0;
    virtual QString prefix() const = 0;
    virtual void setPrefix(const QString& text) = 0;
    virtual QString suffix() const = 0;
    virtual void setSuffix(const QString& text) = 0;
    virtual QString shownCode() const = 0;
    virtual void setShownCode(const QString& text) = 0;
    virtual bool started() const = 0;
    virtual void setStarted(bool on) = 0;
    // The shown code's background: red while the buffer cannot be framed.
    virtual void setShownCodeIncomplete(bool incomplete) = 0;
    // The poll timer (100 ms).
    virtual bool polling() const = 0;
    virtual void setPolling(bool on) = 0;
};

// What the reader does with the property bar window.
class ReaderBarActions {
public:
    virtual ~ReaderBarActions() = default;
    virtual void commitEditor() = 0;                                  // FanHui
    virtual CheckResult runFieldCheck(CheckVerdict preset, const QString& oldValue) = 0;  // Jiao4Yan4
    virtual void pressAdd() = 0;                                      // Command1_Click(0)
    virtual bool propertiesComplete() = 0;                            // CheckPropertiesComplete
    virtual void focusGrid() = 0;
    virtual void hideEditors() = 0;                                   // Combo1, txtEdit
};

// ------------------------------------------------------------------ the reader

// What Reader::ReaderSettings does with the stored reader settings.
enum class ReaderSettingsMode {
    Read,   // the stored settings loaded into the panel
    Write,  // the panel's settings stored
};

class Reader {
public:
    // The codes go into the workspace's property bar; the current kind says which reader it is.
    Reader(WorkspaceSession& workspace, ReaderPanel& panel, ReaderBarActions& bar, platform::ReaderPort& port);

    // Read loads the stored settings into the panel, Write stores the panel's; both first
    // create the four rows with their defaults when the section has none. Nothing while the
    // settings are being loaded.
    void ReaderSettings(ReaderSettingsMode mode);
    // Opens or closes the port and starts or stops the poll by the stored settings, for the
    // reader kinds only.
    void StartStopReader();
    // The keyboard mode's key handler.
    void OnReaderKey(qint32 keyCode, qint32 count);
    // The poll: at most one code per call.
    void Timer1_Timer();

    // The panel's events.
    void Check1_Click();
    void Combo2_Change();
    void Text3_Change(int index);

    // Timer1's tag: "1" while ReaderSettings(Read) loads the panel.
    void setLoadGuard(const QString& tag) { loadGuard_ = tag; }

    // The keyboard mode is asked for: port "Keyboard", device started, a reader kind current.
    bool keyboardModeActive() const;
    // Whether the last key OnReaderKey took became part of a code being entered into the bar (a
    // clock kind on its entry tab): the key is kept from the focused control.
    bool lastKeyInCode() const { return lastKeyInCode_; }

private:
    void applyPortError(int number, bool& stop);
    void enterCode(const ReaderEntry& entry, const QString& code);
    void clockCode(const ReaderEntry& entry, const QString& code);

    WorkspaceSession& workspace_;
    PropertyBar& state_;
    ReaderPanel& panel_;
    ReaderBarActions& bar_;
    platform::ReaderPort& port_;
    QString loadGuard_ = QStringLiteral("0");
    bool polling_ = false;          // a poll is running
    bool droppedCarriageReturn_ = false;
    bool lastKeyInCode_ = false;  // the last code ended at a CR whose LF may follow
};

// The reader of this run is the documents' session's (DocumentSession::reader), once the property
// bar made it.

// The serial line of COM<n>: the device the settings file's key Ports/COM<n> names (default
// /dev/ttyS<n-1>), parity Ports/COM<n>Parity (none) and stop bits Ports/COM<n>StopBits (1).
platform::SerialLine readerSerialLine(const AppState& state, int number);

// The texts of the reader.
inline const QString kReaderSection = QStringLiteral("条码阅读仪设置");
inline const QString kReaderFrameError = QStringLiteral("设备设置不正确。");
inline const QString kDetailTab = QStringLiteral("单据明细");

}  // namespace biz
