#pragma once
// The print spool and its writers. Everything printed on a page printer through the preview is
// first composed into the spool file, page after page; nothing is drawn while it is written. A
// job starts an empty spool (TempInit), opens each page with PrintHeader, fills it with the text,
// box and picture writers and closes it with PrintFooter. Positions are centimetres from the
// paper's top-left corner; the writers turn them into twips (567 per centimetre).
//
// The spool lives in a folder private to this process, removed when the program ends, so that
// starting a spool never reaches another process's spool or a user's files.

#include "runtime/variant.h"

#include <QImage>
#include <QString>

#include <functional>

namespace biz {

class PrintingSession;
struct SpoolState;

// A spool that could not be written (its folder gone or read-only, the disk full). The spool is
// then useless: nothing of it is listed, previewed or printed until the next TempInit.
class SpoolWriteError : public runtime::RuntimeError {
public:
    explicit SpoolWriteError(const QString& path);
    QString path() const { return path_; }

private:
    QString path_;
};

// The spool's folder, ending with "/": a temporary folder of this process (made on first use),
// unless a test has set another (PrintingSession::setSpoolFolder); empty when no folder can be
// made.
QString SpoolFolder(SpoolState& spool);
// SpoolFolder followed by "_$$_TEMP.TMP"; empty without a folder.
QString spoolFilePath(SpoolState& spool);

// Starts a new, empty spool: deletes every "_$$_*.TMP" file of the spool folder (the spool and
// the picture side files; the match ignores case), re-seeds the picture names, creates the spool
// empty and closes the preview window when one is open. Raises SpoolWriteError when the spool
// cannot be created.
void TempInit(PrintingSession& printing);

// Writers. Each appends its records at once; SpoolWriteError when the spool cannot be written
// (and from then on until TempInit).
void SpoolWriteLine(PrintingSession& printing, const QString& text);
// "#startpage", the header rule from 2 to 18 cm at 0.9 cm, the left and right texts at 0.55 cm
// (Arial 8).
void PrintHeader(PrintingSession& printing, const QString& leftText, const QString& rightText);
// The footer rule at 26 cm, the texts at 26.1 cm, "#endpage"; then the page list is rebuilt.
void PrintFooter(PrintingSession& printing, const QString& leftText, const QString& rightText);
// A text with its left edge at x.
void PrintInLef(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold);
// A text with its right edge at x.
void PrintInRig(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold);
// A text centred on x. A text that would start left of the paper shows "Error in coords!!!!"
// and writes nothing.
void PrintInCen(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold);
// A text wrapped at blanks into lines no wider than `width` centimetres, 0.4 cm apart; a word
// wider than the block stands alone on its line.
void PrintJust(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
               int bold, float width);
// The outline of a rectangle (transparent inside); a box 0.01 cm high is a rule.
void PrintBox(PrintingSession& printing, float x1, float y1, float x2, float y2);
// The picture, saved beside the spool, stretched into the rectangle at (x, y). A null picture
// writes nothing.
void PrintImg(PrintingSession& printing, const QImage& picture, float x, float y, float width, float height);

// Writes one print job into a new spool: TempInit, then the pages `writePages` writes. A spool
// that cannot be written is no printout: the job ends with spoolWriteFailedMessage, the spool is
// started anew (empty, as far as its folder allows), and false comes back, so that nothing of it
// is previewed or printed. Any other error of `writePages` passes through.
bool WriteSpoolJob(PrintingSession& printing, const std::function<void()>& writePages);
// The message of a job whose spool could not be written.
QString spoolWriteFailedMessage();

// True from a failed write until the next successful TempInit.
bool spoolIsBroken(const SpoolState& spool);

// Forgets the engine's state (tests): the spool folder goes back to the private one, nothing is
// broken, the page list is emptied. Files are left alone.
void resetSpoolEngine(PrintingSession& printing);

}  // namespace biz
