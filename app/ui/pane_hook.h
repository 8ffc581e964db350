#pragma once
// What every docked pane gets from the main window besides its dock: its whole free area acts as
// its title bar (a press there and a drag moves the pane, as a drag on its title does), and the
// reader's keyboard messages sent to it reach the reader's key handler. Also the small window
// routines around it: the pointer position, typing text into the focused control, and the two
// switches of the reader's keyboard hook.

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

class QDockWidget;
class QWidget;

namespace biz {

class DocumentSession;

// The message the reader's keyboard mode sends to a pane: a virtual key code and a count.
class ReaderKeyEvent : public QEvent {
public:
    ReaderKeyEvent(qint32 virtualKey, qint32 count);
    static QEvent::Type eventType();

    qint32 virtualKey;
    qint32 count;
};

// Where the reader messages arrive: the reader of the session it was built for hears them
// (OnReaderKey), or nobody while that session has no reader.
class ReaderKeySource : public QObject {
    Q_OBJECT
public:
    explicit ReaderKeySource(DocumentSession& session);
Q_SIGNALS:
    void OnReaderKey(qint32 virtualKey, qint32 count);
};
// The session's own source.
ReaderKeySource& readerKeySource(DocumentSession& session);

// Puts the docked-pane behaviour on `pane`, the content of `dock` (DockedWindowProc). Installing
// it twice on one pane keeps one. The pane answers its own events first: only presses that no
// control of the pane took (its free area, labels and other passive children) move the dock.
void InstallDockedWindowProc(DocumentSession& session, QWidget* pane, QDockWidget* dock);
// Takes the behaviour off again; a pane that never had it is left alone.
void RemoveDockedWindowProc(QWidget* pane);
bool HasDockedWindowProc(const QWidget* pane);

// One key press and release for a character, as the focused control receives it.
struct TypedKey {
    int key = 0;           // Qt key code; 0 when the character has no key of its own
    QString text;          // the character the key types
    bool operator==(const TypedKey&) const = default;
};
// The key that types the first character of `ch`, without modifiers: a character that needs
// Shift is typed as its bare key ("A" as "a", "!" as "1", on the usual keyboard layout). A
// character beyond that keyboard (Chinese) is sent as typed text with no key code. Empty text
// gives no key.
QList<TypedKey> keysForCharacter(const QString& ch);
// Types the first character of `ch` into the focused control.
void TypeCharacter(const QString& ch);
// Types every character of `text` in order.
void TypeText(const QString& text);

// The reader's keyboard hook: an application event filter that, while the reader is in keyboard
// mode for a reader kind, sends each typed key to the property bar pane as a reader message.
// Each session has its own, which reads that session's reader and goes with it. Starting it twice
// keeps one; stopping removes it.
void StartKeyboardHook(DocumentSession& session);
void StopKeyboardHook(DocumentSession& session);

}  // namespace biz
