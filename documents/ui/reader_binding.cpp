#include "documents/ui/reader_binding.h"

#include "data/unhandled_error.h"
#include "documents/document_session.h"
#include "platform/ui/grid_common.h"
#include "platform/reader_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace biz {

namespace {

// The reader panel's controls, held by the pane.
struct ReaderControls {
    QComboBox* port = nullptr;
    std::array<QLineEdit*, 3> codeBoxes{};  // the prefix, the suffix and the code read
    QCheckBox* started = nullptr;
    QTimer* poll = nullptr;
};

}  // namespace

class ReaderBinding::Panel : public ReaderPanel {
public:
    explicit Panel(const ReaderControls& controls) : controls_(controls) {}
    QString port() const override { return controls_.port->currentText(); }
    void setPort(const QString& text) override {
        const QSignalBlocker block(controls_.port);
        controls_.port->setEditText(text);
    }
    QString prefix() const override { return controls_.codeBoxes[0]->text(); }
    void setPrefix(const QString& text) override { setText(0, text); }
    QString suffix() const override { return controls_.codeBoxes[1]->text(); }
    void setSuffix(const QString& text) override { setText(1, text); }
    QString shownCode() const override { return controls_.codeBoxes[2]->text(); }
    void setShownCode(const QString& text) override { setText(2, text); }
    bool started() const override { return controls_.started->isChecked(); }
    void setStarted(bool on) override {
        const QSignalBlocker block(controls_.started);
        controls_.started->setChecked(on);
    }
    void setShownCodeIncomplete(bool incomplete) override {
        QLineEdit* box = controls_.codeBoxes[2];
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, platform::colorFromOle(incomplete ? 0x000000FFu : 0x80000001u));
        box->setPalette(pal);
        box->setProperty("incomplete", incomplete);
    }
    bool polling() const override { return controls_.poll->isActive(); }
    void setPolling(bool on) override {
        if (on) controls_.poll->start();
        else controls_.poll->stop();
    }

private:
    void setText(int index, const QString& text) {
        const QSignalBlocker block(controls_.codeBoxes[index]);
        controls_.codeBoxes[index]->setText(text);
    }
    ReaderControls controls_;
};

ReaderBinding::ReaderBinding(DocumentSession& session, QObject* parent, QComboBox* port,
                             const std::array<QLineEdit*, 3>& codeBoxes, QCheckBox* started, QTimer* poll,
                             std::unique_ptr<ReaderBarActions> actions)
    : QObject(parent),
      panel_(std::make_unique<Panel>(ReaderControls{port, codeBoxes, started, poll})),
      actions_(std::move(actions)),
      port_(std::make_unique<platform::SerialReaderPort>(
          [&state = session.data().state()](int number) { return readerSerialLine(state, number); })),
      reader_(std::make_unique<Reader>(session.workspace(), *panel_, *actions_, *port_)),
      session_(session) {
    session_.attachReader(reader_.get());
    Reader* r = reader_.get();
    // A change of the box by the user or by code raises its event; the reader's own changes are
    // made with the box's signals blocked and raise it themselves. Raised by code, an error of the
    // event ends the program even when that code would have passed over its own errors.
    connect(started, &QCheckBox::toggled, this, endingOnError([r] { r->Check1_Click(); }));
    connect(port, &QComboBox::editTextChanged, this, endingOnError([r] { r->Combo2_Change(); }));
    for (int i = 0; i < 3; ++i)
        connect(codeBoxes[i], &QLineEdit::textChanged, this, endingOnError([r, i] { r->Text3_Change(i); }));
    connect(poll, &QTimer::timeout, this, [r] { r->Timer1_Timer(); });
}

ReaderBinding::~ReaderBinding() {
    session_.detachReader(reader_.get());
    port_->close();
}

}  // namespace biz
