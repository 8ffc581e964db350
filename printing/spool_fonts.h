#pragma once
// Fonts of the print spool and the one service that measures text in them. The spool names the
// faces of the original desktop ("宋体", "Arial"); they are mapped once, here, to faces this
// platform ships, so that what is measured while a spool is written is what the preview and the
// printer draw.

#include <QFont>
#include <QString>
#include <memory>

class QPaintDevice;

namespace biz {

// The installed families that stand for a spool font name, in the order they are asked for a
// character. "宋体" is a face whose digits, letters and blanks are all half an em wide and whose
// Chinese is a whole em: the table layout pads its cells with blanks measured on "0" and "A", which
// lines the columns up only in such a face. Its stand-in is the monospaced CJK face, for every
// character. "Arial" keeps a face of Arial's widths for its letters and takes the Chinese from the
// "宋体" face, as the desktop of the original linked them; any other name stays as it is, before
// the "宋体" face. (A proportional CJK face gives the shaped forms of its Latin glyphs, which PDF
// files cannot map back to text: copied or searched, "SP0001" would read "SP".)
QStringList spoolFontFamilies(const QString& spoolName);

// The font of a spool text for a device of `deviceDpi` logical dots per inch: its height is the
// size in points on the page, whatever the device (size × 20 twips of the page).
QFont spoolFont(const QString& name, double size, bool bold, int deviceDpi);

// How far below the top of a spool text its baseline stands, in the device's units for `font`
// (spoolFont of `name` for that device). The spool places a text by the top of the original
// face's character cell, which for "宋体" is its em box. The CJK stand-in's own ascent is taller
// by a quarter em (room above the em box for accents), which would set the text that much lower,
// onto the rule under a table row; its baseline is put where its ideographic em box starts, by the
// typographic ascender of its OS/2 table. The Arial stand-in has Arial's ascent already.
double spoolTextAscent(const QString& name, const QFont& font, const QPaintDevice* device);

// Measures texts of the spool in page twips.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of `text` in the font (name, size in points, bold), in twips of the page.
    virtual double width(const QString& fontName, double size, bool bold, const QString& text) = 0;
};

// The font metrics on a 1440-dpi device (no window needed): what the session measures with
// unless it was given another (PrintingSession::setTextMeasure).
std::unique_ptr<TextMeasure> fontMetricsMeasure();

}  // namespace biz
