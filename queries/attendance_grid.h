#pragma once
// The statistics grid of the attendance reports: a plain table of texts (a caption row, then the
// report's rows), how many leading rows and columns are fixed, and the column widths in twips.
// A report fills it and publishes it once; the display pane's grid shows what it announces.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace biz {

class AttendanceGrid : public QObject {
    Q_OBJECT
public:
    // Empties the grid to `columns` columns and no caption; nothing fixed.
    void reset(int columns);
    void setCaptions(const QStringList& captions) { captions_ = captions; }
    void addRow(const QStringList& cells) { rows_ << cells; }
    void setFixed(int rows, int columns) {
        fixedRows_ = rows;
        fixedColumns_ = columns;
    }
    void setWidths(const QList<int>& twips) { widths_ = twips; }
    // Tells the grid's observers the report is written.
    void publish() { Q_EMIT changed(); }

    int columnCount() const { return columns_; }
    const QStringList& captions() const { return captions_; }
    const QList<QStringList>& rows() const { return rows_; }
    int fixedRows() const { return fixedRows_; }
    int fixedColumns() const { return fixedColumns_; }
    const QList<int>& widths() const { return widths_; }
    // The caption row followed by the rows, as the printout's snapshot takes them.
    QList<QStringList> table() const;

Q_SIGNALS:
    void changed();

private:
    int columns_ = 0;
    QStringList captions_;
    QList<QStringList> rows_;
    int fixedRows_ = 0, fixedColumns_ = 0;
    QList<int> widths_;
};

}  // namespace biz
