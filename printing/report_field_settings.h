#pragma once
// The printed-field choice of the report settings: for a document kind's header block or lines,
// or a query's grids, which of the offered fields print and in which order. The choice is kept in
// the kind's (or query's) settings row: Shape the default list, Shape1 the fields offered and not
// chosen, Shape2 the chosen ones in print order, a single blank meaning no choice. The model shows
// fields by their dictionary captions and stores codes; a code the dictionary does not know is
// shown and stored as it stands.

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

class ReportFieldSettings {
public:
    explicit ReportFieldSettings(const DataSession& data) : data_(data) {}

    enum Mode { Header = 0, Lines = 1 };

    struct Entry {
        QString text;          // the caption, or the item as it stood in the row
        bool byCaption = false;
        bool operator==(const Entry&) const = default;
    };

    // The names offered for the header block: the kinds of "打印的表头字段" rows and the queries
    // that have a detail-grid row ("(1)"), named without it. For the lines: the kinds of
    // "打印的明细字段" rows and every other query row's name. In the table's order.
    static QStringList headerNames(const DataSession& data);
    static QStringList lineNames(const DataSession& data);

    // Saves what is shown, then shows the row of the mode and name (two empty lists when there is
    // none). A row without any choice shows every default field as chosen.
    void load(Mode mode, const QString& name);
    // Writes the two lists into the loaded row (nothing before the first load, or for a name
    // without a row) and empties them.
    void save();
    // Forgets what is shown without saving (the dialog cancelled); a save then writes nothing.
    void discard();

    const QList<Entry>& available() const { return available_; }
    const QList<Entry>& chosen() const { return chosen_; }
    // The highlighted entry of each list; -1 in an empty list.
    int availableCurrent() const { return availableCurrent_; }
    int chosenCurrent() const { return chosenCurrent_; }
    void setAvailableCurrent(int index);
    void setChosenCurrent(int index);

    void moveRight();     // ">": the highlighted offered field becomes chosen, last
    void moveAllRight();  // ">>"
    void moveLeft();      // "<"
    void moveAllLeft();   // "<<"
    void moveUp();
    void moveDown();

private:
    const DataSession& data_;
    Mode mode_ = Header;
    QString name_;
    bool loaded_ = false;
    QList<Entry> available_;
    QList<Entry> chosen_;
    int availableCurrent_ = -1;
    int chosenCurrent_ = -1;
};

}  // namespace biz
