#include "app/ui/pane_hook.h"

#include "documents/ui/property_bar_pane.h"
#include "documents/document_session.h"
#include "documents/reader.h"
#include "workspace/shell_routines.h"

#include <QApplication>
#include <QDockWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

namespace biz {

ReaderKeyEvent::ReaderKeyEvent(qint32 key, qint32 n) : QEvent(eventType()), virtualKey(key), count(n) {}

QEvent::Type ReaderKeyEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

ReaderKeySource::ReaderKeySource(DocumentSession& session) {
    connect(this, &ReaderKeySource::OnReaderKey, this, [&session](qint32 keyCode, qint32 count) {
        if (Reader* r = session.reader()) r->OnReaderKey(keyCode, count);
    });
}

ReaderKeySource& readerKeySource(DocumentSession& session) { return session.runtime().own<ReaderKeySource>(session); }

namespace {

// The behaviour of one pane. It watches the pane for the reader's messages and the dock for the
// presses the pane left unanswered, which it turns into presses on the dock's title.
const QString kFilterName = QStringLiteral("dockedPaneFilter");

class DockedPaneFilter : public QObject {
public:
    DockedPaneFilter(DocumentSession& session, QWidget* pane, QDockWidget* dock)
        : QObject(pane), session_(session), pane_(pane), dock_(dock) {
        setObjectName(kFilterName);
        pane->installEventFilter(this);
        if (dock) dock->installEventFilter(this);
    }

    void remove() {
        if (pane_) pane_->removeEventFilter(this);
        if (dock_) dock_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == ReaderKeyEvent::eventType() && watched == pane_) {
            // The pane answers first; its answer stands, the reader only hears of the key.
            static_cast<QObject*>(pane_.data())->event(event);
            auto* key = static_cast<ReaderKeyEvent*>(event);
            Q_EMIT readerKeySource(session_).OnReaderKey(key->virtualKey, key->count);
            return true;
        }
        if (watched != dock_ || !dock_) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return pressed(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return forward(static_cast<QMouseEvent*>(event), QEvent::MouseMove);
        case QEvent::MouseButtonRelease: {
            const bool handled = forward(static_cast<QMouseEvent*>(event), QEvent::MouseButtonRelease);
            dragging_ = false;
            return handled;
        }
        default:
            return false;
        }
    }

private:
    QRect titleArea() const {
        QWidget* title = dock_->titleBarWidget();
        return title && title->isVisible() ? title->geometry() : QRect(0, 0, dock_->width(), 0);
    }

    // A press on the title is the dock's own; one on the free area becomes a press on the title.
    bool pressed(QMouseEvent* e) {
        if (e->button() != Qt::LeftButton || sending_) return false;
        const QRect title = titleArea();
        const QPoint at = e->position().toPoint();
        if (title.isEmpty() || title.contains(at)) return false;
        const QPoint onTitle(qBound(title.left(), at.x(), title.right()), title.center().y());
        offset_ = at - onTitle;
        dragging_ = true;
        send(QEvent::MouseButtonPress, onTitle, e->globalPosition() - offset_, e);
        return true;
    }

    bool forward(QMouseEvent* e, QEvent::Type type) {
        if (!dragging_ || sending_) return false;
        const QPointF global = e->globalPosition() - offset_;
        send(type, dock_->mapFromGlobal(global.toPoint()), global, e);
        return true;
    }

    // The event as if it had happened on the title: the point on the title, and the pointer's
    // screen position shifted by as much, so the pane follows the pointer where it was taken.
    void send(QEvent::Type type, const QPoint& local, const QPointF& global, QMouseEvent* original) {
        QMouseEvent copy(type, QPointF(local), QPointF(local), global,
                         original->button(), original->buttons(), original->modifiers());
        const QScopedValueRollback<bool> sending(sending_, true);
        QCoreApplication::sendEvent(dock_, &copy);
    }

    DocumentSession& session_;
    QPointer<QWidget> pane_;
    QPointer<QDockWidget> dock_;
    QPoint offset_;
    bool dragging_ = false;
    bool sending_ = false;
};

// A pane's filter is its child: it goes with the pane, and the pane finds it again by its name.
DockedPaneFilter* filterOf(const QWidget* pane) {
    if (!pane) return nullptr;
    return dynamic_cast<DockedPaneFilter*>(pane->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void InstallDockedWindowProc(DocumentSession& session, QWidget* pane, QDockWidget* dock) {
    if (!pane) return;
    RemoveDockedWindowProc(pane);
    new DockedPaneFilter(session, pane, dock);
}

void RemoveDockedWindowProc(QWidget* pane) {
    DockedPaneFilter* filter = filterOf(pane);
    if (!filter) return;
    filter->remove();
    delete filter;
}

bool HasDockedWindowProc(const QWidget* pane) { return filterOf(pane) != nullptr; }

QList<TypedKey> keysForCharacter(const QString& ch) {
    if (ch.isEmpty()) return {};
    const QString first = ch.at(0).isHighSurrogate() && ch.size() > 1 ? ch.left(2) : ch.left(1);
    const char16_t c = first.at(0).unicode();
    if (c >= u'a' && c <= u'z') return {{Qt::Key_A + (c - u'a'), first}};
    if (c >= u'A' && c <= u'Z') return {{Qt::Key_A + (c - u'A'), QString(QChar(c - u'A' + u'a'))}};
    switch (c) {
    case u'\r':
    case u'\n':
        return {{Qt::Key_Return, QStringLiteral("\r")}};
    case u'\t':
        return {{Qt::Key_Tab, QStringLiteral("\t")}};
    case u'\b':
        return {{Qt::Key_Backspace, QStringLiteral("\b")}};
    case u' ':
        return {{Qt::Key_Space, QStringLiteral(" ")}};
    default:
        break;
    }
    // The shifted characters of the usual layout and the bare keys that carry them.
    static const QString shifted = QStringLiteral(")!@#$%^&*(_+{}|:\"<>?~");
    static const QString bare = QStringLiteral("0123456789-=[]\\;',./`");
    const int s = shifted.indexOf(QChar(c));
    const QChar key = s >= 0 ? bare.at(s) : QChar(c);
    if (bare.contains(key)) return {{int(key.unicode()), QString(key)}};
    return {{0, first}};
}

void TypeCharacter(const QString& ch) {
    for (const TypedKey& k : keysForCharacter(ch)) {
        QObject* target = QApplication::focusObject();
        if (!target) return;
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void TypeText(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            TypeCharacter(text.mid(i, 2));
            ++i;
        } else {
            TypeCharacter(text.mid(i, 1));
        }
    }
}

namespace {

// The keyboard mode's key source: while the reader asks for it, each key press becomes the key
// code the reader's key handler expects and goes to the property bar pane as a reader message.
// The key goes on to the focused control unless it became part of a card code that the bar is
// taking, so a card read types nothing into the bar.
class ReaderKeyboardFilter : public QObject {
public:
    explicit ReaderKeyboardFilter(DocumentSession& session) : session_(session) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // A key press travels from the focused control up its parents; it is taken once, where
        // it starts.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? watched != focus : !(watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()))
            return false;
        Reader* r = session_.reader();
        PropertyBarPane* pane = session_.propertyBarPane();
        if (!r || !pane || !r->keyboardModeActive()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        const int code = text.isEmpty() ? 0 : readerKeyCodeForCharacter(text.at(0));
        if (code == 0) return false;
        ReaderKeyEvent message(code, 1);
        QCoreApplication::sendEvent(pane, &message);
        return r->lastKeyInCode();
    }

private:
    DocumentSession& session_;
};

// A session's hook: the filter while it is on, taken off the application when the session goes.
class KeyboardHook {
public:
    KeyboardHook() = default;
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;
    ~KeyboardHook() { stop(); }

    void start(DocumentSession& session) {
        if (filter_ || !qApp) return;
        filter_ = new ReaderKeyboardFilter(session);
        filter_->setParent(qApp);
        qApp->installEventFilter(filter_);
    }
    void stop() {
        if (!filter_) return;
        if (qApp) qApp->removeEventFilter(filter_);
        delete filter_;
    }

private:
    QPointer<ReaderKeyboardFilter> filter_;
};

}  // namespace

void StartKeyboardHook(DocumentSession& session) { session.runtime().own<KeyboardHook>().start(session); }

void StopKeyboardHook(DocumentSession& session) { session.runtime().own<KeyboardHook>().stop(); }

}  // namespace biz
