#pragma once
// Writing values into the active sheet of an existing .xlsx workbook, as the reports that fill a
// user's own template need: the cells get numbers or texts and keep their style, and everything
// else of the file (headings, borders, number formats, print settings, other sheets) stays as it
// was. A small layer of our own over libzip and Qt's XML stream classes:
//
// - the cells written are kept until the save, row by row; the sheet itself is never held whole:
//   the save streams it from the file, puts the new cells in their places and streams it out;
// - texts go in as inline strings, so the shared-strings part is not touched;
// - the save writes a new file beside the original and puts it in the original's place only when
//   it is complete: a save that fails leaves the file as it was.
//
// Failures are WorkbookError with a message for the user (an old binary .xls file, a file that is
// no workbook, a file marked read-only, a save the disk refuses).

#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

class Workbook {
public:
    // Opens the workbook and finds its active sheet; nothing is read of the sheet yet.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const QString& path() const { return path_; }
    // The active sheet's part in the package ("xl/worksheets/sheet1.xml").
    const QString& sheetPart() const { return sheetPart_; }

    // Row and column count from 1; a later write of a cell replaces an earlier one. Raises
    // WorkbookError for a cell outside the sheet (rows 1 to 1048576, columns 1 to 16384).
    void setNumber(int row, int column, double value);
    void setText(int row, int column, const QString& text);

    // Writes the workbook back to its file.
    void save();

    // "A1" for row 1, column 1.
    static QString cellName(int row, int column);

    struct Value {
        int column;
        bool isText;
        double number;
        QString text;
    };

private:
    void put(int row, Value value);

    QString path_;
    QString sheetPart_;
    // Per row, its cells ordered by column.
    std::map<int, std::vector<Value>> cells_;
    // The row written last: a report writes a row's cells one after another.
    int lastRow_ = 0;
    std::vector<Value>* lastLine_ = nullptr;
    size_t widestRow_ = 0;
    qsizetype pending_ = 0;
};

}  // namespace platform
