#pragma once
// The text layer of a printed PDF file: what a reader copies or finds is what the page shows.
//
// Qt's PDF writer labels each glyph of an embedded font (its ToUnicode map) with the first code
// point, counting up from U+0000, that the font's character map gives that glyph. The CJK faces
// draw many ideographs with the very glyph of a look-alike character further down: 日 with the
// Kangxi radical ⽇ (U+2F47), 页 with the radical ⻚ (U+2EDA), 胶 with the extension-A character
// 㬵 (U+3B35). Those ideographs are written to the file under the look-alike's code, so "页码" or
// "日期" cannot be found or copied from the saved file although the page shows them. The printer
// knows which characters it drew; the labels are put right afterwards from that.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace biz {

// For each code point that one of the faces (installed families) draws with the glyph of a drawn
// character but which was not drawn itself: that drawn character.
QHash<char32_t, char32_t> drawnLookAlikes(const QSet<char32_t>& drawn, const QStringList& families);

// The PDF document with each code point of its fonts' ToUnicode maps replaced by `readAs` of it
// (a code point that stays is returned as it is). Empty when the document is not one this can
// rewrite (a cross-reference stream, an incremental update, an unreadable map); the caller then
// keeps the document as it was.
QByteArray withTextReadAs(const QByteArray& pdf, const std::function<char32_t(char32_t)>& readAs);

// Rewrites the PDF file in place so that the characters of `drawn` read back as drawn from the
// glyphs the faces gave them. False when the file was left as it was (nothing to put right, or
// a file this cannot rewrite).
bool mendPdfTextLayer(const QString& path, const QSet<char32_t>& drawn, const QStringList& families);

}  // namespace biz
