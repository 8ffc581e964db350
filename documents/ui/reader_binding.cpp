#include "documents/ui/reader_binding.h"

#include "data/unhandled_error.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/property_editors.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "platform/reader_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace biz {

class ReaderBinding::Panel : public ReaderPanel {
public:
    explicit Panel(PropertyBarPane& bar) : bar_(bar) {}
    QString port() const override { return bar_.Combo2()->currentText(); }
    void setPort(const QString& text) override {
        const QSignalBlocker block(bar_.Combo2());
        bar_.Combo2()->setEditText(text);
    }
    QString prefix() const override { return bar_.Text3(0)->text(); }
    void setPrefix(const QString& text) override { setText(0, text); }
    QString suffix() const override { return bar_.Text3(1)->text(); }
    void setSuffix(const QString& text) override { setText(1, text); }
    QString shownCode() const override { return bar_.Text3(2)->text(); }
    void setShownCode(const QString& text) override { setText(2, text); }
    bool started() const override { return bar_.Check1()->isChecked(); }
    void setStarted(bool on) override {
        const QSignalBlocker block(bar_.Check1());
        bar_.Check1()->setChecked(on);
    }
    void setShownCodeIncomplete(bool incomplete) override {
        QLineEdit* box = bar_.Text3(2);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, platform::colorFromOle(incomplete ? 0x000000FFu : 0x80000001u));
        box->setPalette(pal);
        box->setProperty("incomplete", incomplete);
    }
    bool polling() const override { return bar_.Timer1()->isActive(); }
    void setPolling(bool on) override {
        if (on) bar_.Timer1()->start();
        else bar_.Timer1()->stop();
    }

private:
    void setText(int index, const QString& text) {
        const QSignalBlocker block(bar_.Text3(index));
        bar_.Text3(index)->setText(text);
    }
    PropertyBarPane& bar_;
};

class ReaderBinding::Actions : public ReaderBarActions {
public:
    explicit Actions(PropertyBarPane& bar) : bar_(bar) {}
    void commitEditor() override { bar_.FanHui(); }
    CheckResult runFieldCheck(CheckVerdict preset, const QString& oldValue) override { return bar_.Jiao4Yan4(preset, oldValue); }
    // The press of "加入", through the bar's button handling (the document commands behind it).
    void pressAdd() override { bar_.Command1_Click(0); }
    bool propertiesComplete() override { return CheckPropertiesComplete(); }
    void focusGrid() override { bar_.MSFlexGrid1()->setFocus(Qt::OtherFocusReason); }
    void hideEditors() override {
        bar_.Combo1()->hide();
        bar_.txtEdit()->hide();
    }

private:
    PropertyBarPane& bar_;
};

ReaderBinding::ReaderBinding(PropertyBarPane* bar)
    : QObject(bar),
      panel_(std::make_unique<Panel>(*bar)),
      actions_(std::make_unique<Actions>(*bar)),
      port_(std::make_unique<platform::SerialReaderPort>(&readerSerialLine)),
      reader_(std::make_unique<Reader>(*panel_, *actions_, *port_)),
      session_(currentDocumentSession()) {
    session_.attachReader(reader_.get());
    Reader* r = reader_.get();
    // A change of the box by the user or by code raises its event; the reader's own changes are
    // made with the box's signals blocked and raise it themselves. Raised by code, an error of the
    // event ends the program even when that code would have passed over its own errors.
    connect(bar->Check1(), &QCheckBox::toggled, this, endingOnError([r] { r->Check1_Click(); }));
    connect(bar->Combo2(), &QComboBox::editTextChanged, this, endingOnError([r] { r->Combo2_Change(); }));
    for (int i = 0; i < 3; ++i)
        connect(bar->Text3(i), &QLineEdit::textChanged, this, endingOnError([r, i] { r->Text3_Change(i); }));
    connect(bar->Timer1(), &QTimer::timeout, this, [r] { r->Timer1_Timer(); });
}

ReaderBinding::~ReaderBinding() {
    session_.detachReader(reader_.get());
    port_->close();
}

}  // namespace biz
