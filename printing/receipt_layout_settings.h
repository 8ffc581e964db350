#pragma once
// The receipt layout of the document kinds, as the receipt settings edit it: per kind the header
// texts, three line columns and the footer fields (shown by caption, stored by field code in the
// row 微打设置/<kind>), and the one port of the receipt printer (微打设置/打印端口). What is shown
// is saved when another kind is loaded and when the settings close.

#include "workspace/task_kinds.h"

#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

class ReceiptLayoutSettings {
public:
    explicit ReceiptLayoutSettings(const DataSession& data) : data_(data) {}

    // The kinds offered: the names of the "打印的明细字段" rows, in the table's order.
    static QStringList kinds(const DataSession& data);
    // The port names offered: COM1 to COM16, then LPT1 to LPT3.
    static QStringList ports();

    // Saves what is shown, then shows the kind's layout (its row made when missing, and the port
    // row with "LPT1").
    void load(const TaskKind& kind);
    // Writes what is shown into the kind shown and empties the lists; nothing before a load. An
    // emptied header or footer list clears the stored one.
    void save();

    QString kind() const { return kind_; }
    // Captions offered for the columns (the kind's printed line fields) and for the footer (its
    // printed header fields).
    const QStringList& columnChoices() const { return columnChoices_; }
    const QStringList& footerChoices() const { return footerChoices_; }

    QStringList headerTexts;  // as typed; a text with a comma comes back as two
    QString columns[3];       // captions
    QStringList footer;       // captions
    QString port;

    // The list edits of both lists (0 the header texts, 1 the footer); false when nothing moved.
    bool moveUp(int list, int index);
    bool moveDown(int list, int index);
    // Moves an entry to another position of its list (a drop); a position past the end is the last.
    bool moveTo(int list, int from, int to);

private:
    QStringList* listOf(int list);
    const DataSession& data_;
    QString kind_;
    QStringList columnChoices_;
    QStringList footerChoices_;
};

}  // namespace biz
