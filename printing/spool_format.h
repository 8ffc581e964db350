#pragma once
// The print spool's file format, shared by its writers and readers: one table of tokens with the
// number of value lines each takes, one parser that turns lines into records, and the two number
// forms (written and read).
//
// A spool is a text file (UTF-8, lines ended by CR LF) of records: a token line followed by the
// token's fixed number of value lines. Pages run from "#startpage" to "#endpage".

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <functional>

namespace biz {

enum class SpoolOp {
    StartPage,   // the next page begins
    EndPage,     // the current page ends
    FontName,    // font face of the following text
    FontSize,    // size in points
    FontBold,    // "0" regular, anything else bold
    Y,           // current position, twips from the top edge
    X,           // current position, twips from the left edge
    TextLeft,    // text with its top-left corner at the current position
    TextCentre,  // drawn as TextLeft: the writer has already moved x to the text's left edge
    TextRight,   // text with its right edge at the current x
    Fill,        // fill style of the following rectangles ("1" transparent)
    Color,       // fill colour of the following rectangles, an RGB number
    Line,        // x1, y1, x2, y2, colour, style: a line, an outlined or a filled rectangle
    Image,       // picture file, x, y, width, height: the picture stretched into the rectangle
};

struct SpoolToken {
    QLatin1StringView text;
    SpoolOp op;
    int valueLines;
};

// The tokens, in the order of SpoolOp.
extern const SpoolToken kSpoolTokens[14];

// The token text of an operation ("#txt_l").
QLatin1StringView spoolTokenText(SpoolOp op);
// The token a line names; nullptr when the line is no token.
const SpoolToken* spoolTokenOf(QStringView line);

struct SpoolRecord {
    SpoolOp op = SpoolOp::StartPage;
    QStringList values;
};

// Turns lines into records. A line found where a token is expected that is no token is skipped;
// the value lines of a record are taken with it whatever they read, so a text "#endpage" inside
// a record is text.
class SpoolParser {
public:
    // Takes one line (without its line end). True when the line completed a record, which
    // record() then holds until the next call.
    bool feed(const QString& line);
    const SpoolRecord& record() const { return record_; }

private:
    SpoolRecord record_;
    int pending_ = 0;
};

// Reads the spool file at `path` from byte `offset`, feeding its complete lines (ended by LF, a
// CR before it dropped) to `parser` and calling `onRecord` for each record completed, until it
// returns false. Returns the offset after the last line read (where reading stopped), or -1 when
// the file cannot be opened. A last line without its line end is left for a later read: the
// writers append whole lines only.
qint64 readSpoolRecords(const QString& path, qint64 offset, SpoolParser& parser,
                        const std::function<bool(const SpoolRecord&)>& onRecord);

// Lines of the spool text: each line followed by CR LF, UTF-8.
QByteArray spoolLines(const QStringList& lines);

// A number as the writers write it: single precision in the general format, at most seven
// significant digits, no grouping, no trailing zeros, "." as the decimal point whatever the
// locale (2 cm is 1134, 0.9 cm 510.3, 0.91 cm 515.97, 26.01 cm 14747.67).
QString spoolNumber(float value);
// Centimetres in twips as the writers compute them: single precision, 567 twips per centimetre.
float twipsOfCm(float cm);

// A number line as the readers read it: "," and "." both serve as the decimal point, blanks are
// ignored, reading stops at the first character that cannot continue the number, no number is 0.
float ParseSpoolNumber(const QString& text);
// A whole-number line ("#fill", "#color"): read as a number without the comma step and taken to
// the nearest integer.
qint32 parseSpoolWholeNumber(const QString& text);

}  // namespace biz
