#include "documents/ui/line_import_binding.h"

#include "data/unhandled_error.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/line_import.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace biz {

namespace {

class Panel : public ImportPanel {
public:
    explicit Panel(PropertyBarPane& bar) : bar_(bar) {}
    QString selectorText(int index) const override { return bar_.Combo3(index)->currentText(); }
    void setSelectorText(int index, const QString& text) override {
        const QSignalBlocker block(bar_.Combo3(index));
        bar_.Combo3(index)->setEditText(text);
    }
    void setSelectorItems(int index, const QStringList& items) override {
        const QSignalBlocker block(bar_.Combo3(index));
        bar_.Combo3(index)->clear();
        bar_.Combo3(index)->addItems(items);
        bar_.Combo3(index)->setEditText(QString());
    }

private:
    PropertyBarPane& bar_;
};

}  // namespace

LineImportBinding::LineImportBinding(PropertyBarPane* bar) : QObject(bar), bar_(bar) {
    for (int i = 0; i < 3; ++i) {
        QComboBox* selector = bar->Combo3(i);
        selector->installEventFilter(this);
        // Also emitted when code sets the text: an error here ends the program even when the
        // code that set it would have passed over its own errors.
        connect(selector, &QComboBox::editTextChanged, this, endingOnError([this, i] {
            Panel panel(*bar_);
            Combo3_Change(panel, i);
        }));
    }
    connect(bar->Command3(), &QPushButton::clicked, this, [this] {
        Panel panel(*bar_);
        Command3_Click(panel);
    });
}

bool LineImportBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i)
            if (watched == bar_->Combo3(i)) {
                Panel panel(*bar_);
                Combo3_GotFocus(panel, i);
            }
    }
    return false;
}

}  // namespace biz
