#pragma once
// The attendance schemes dialog's state without its window: the scheme names, the scheme shown,
// its seven day bars (Sunday first) and fourteen time boxes, the mouse and box rules that keep
// them together, and adding, renaming, deleting and saving schemes. Positions are in twips inside
// the bars' picture: a day's strip starts at kSchemeLeft and spans 24 hours over kSchemeWidth.

#include "dao/dao.h"

#include <QObject>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace biz {

inline constexpr int kSchemeLeft = 870;
inline constexpr int kSchemeWidth = 3945;

// Where a time of day stands on a strip (seconds ignored).
double schemeX(const QTime& time);
// The time under a pointer x twips from the strip's left edge: whole minutes, 0 seconds; none
// outside the strip's 24 hours (x <= 0 or x >= the width).
std::optional<QTime> schemeTimeAt(double x);

struct SchemeBar {
    bool shown = false;
    double x1 = kSchemeLeft, x2 = kSchemeLeft;  // the start's end and the end's end
};

class AttendanceSchemes : public QObject {
    Q_OBJECT
public:
    explicit AttendanceSchemes(dao::Database& business, QObject* parent = nullptr);

    const QStringList& names() const { return names_; }
    int selected() const { return selected_; }
    QString shownName() const { return shownName_; }  // the scheme last loaded
    const std::array<SchemeBar, 7>& bars() const { return bars_; }
    const std::array<QTime, 14>& boxes() const { return boxes_; }

    // A click on a name: that scheme is loaded. Times that are missing load as a day without
    // working time (its bar hidden, start equal to end).
    void select(int row);

    // The mouse on strip d, x from the strip's left edge.
    void mouseDown(int day, double x);
    void mouseMove(int day, double x, bool leftHeld);
    // A box edited by the administrator (or set by the loading).
    void setBox(int box, const QTime& time);
    // A key pressed in a box whose bar is hidden shows the bar where it last was.
    void keyInBox(int box);

    // The commands; each writes at once and says why when it refuses.
    bool add(const QString& typed);
    bool rename(const QString& typed);
    bool removeSelected();
    bool save();

signals:
    void changed();

private:
    void boxRule(int box);
    void reload();

    dao::Database& business_;
    QStringList names_;
    int selected_ = -1;
    QString shownName_;
    std::array<SchemeBar, 7> bars_{};
    std::array<QTime, 14> boxes_{};
};

}  // namespace biz
