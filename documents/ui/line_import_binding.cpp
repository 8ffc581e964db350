/*
 * Joins three import selectors and a confirm button to the import functions. A text change in a
 * selector runs Combo3_Change, focus entering it runs Combo3_GotFocus, and the button runs
 * Command3_Click. Each of these handlers wraps the selectors in a short-lived Panel, through which
 * the import reads and fills them without knowing the widgets.
 */
#include "documents/ui/line_import_binding.h"

#include "data/unhandled_error.h"
#include "documents/line_import.h"
#include "workspace/workspace_session.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace biz {

namespace {

class Panel : public ImportPanel {
public:
    explicit Panel(const std::array<QComboBox*, 3>& selectors) : selectors_(selectors) {}
    QString selectorText(int index) const override { return selectors_[index]->currentText(); }
    void setSelectorText(int index, const QString& text) override {
        const QSignalBlocker block(selectors_[index]);
        selectors_[index]->setEditText(text);
    }
    void setSelectorItems(int index, const QStringList& items) override {
        // With signals blocked, emptying and refilling the list does not raise editTextChanged,
        // which would run Combo3_Change in the middle of the filling.
        const QSignalBlocker block(selectors_[index]);
        selectors_[index]->clear();
        selectors_[index]->addItems(items);
        selectors_[index]->setEditText(QString());
    }

private:
    // A reference to the binding's own array: a Panel must not outlive the binding, so the
    // handlers make one on the stack per event.
    const std::array<QComboBox*, 3>& selectors_;
};

}  // namespace

LineImportBinding::LineImportBinding(WorkspaceSession& workspace, QObject* parent,
                                     const std::array<QComboBox*, 3>& selectors, QPushButton* confirm)
    : QObject(parent), workspace_(workspace), selectors_(selectors) {
    for (int i = 0; i < 3; ++i) {
        QComboBox* selector = selectors_[i];
        selector->installEventFilter(this);
        // Also emitted when code sets the text: an error here ends the program even when the
        // code that set it would have passed over its own errors.
        connect(selector, &QComboBox::editTextChanged, this, endingOnError([this, i] {
            Panel panel(selectors_);
            Combo3_Change(panel, i);
        }));
    }
    connect(confirm, &QPushButton::clicked, this, [this] {
        Panel panel(selectors_);
        Command3_Click(workspace_, panel);
    });
}

bool LineImportBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i)
            if (watched == selectors_[i]) {
                Panel panel(selectors_);
                Combo3_GotFocus(workspace_.data(), panel, i);
            }
    }
    // False lets the selector handle its focus event as usual.
    return false;
}

}  // namespace biz
