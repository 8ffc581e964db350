#pragma once
// Fonts of the print spool and the one service that measures text in them. The spool names the
// faces of the original desktop ("宋体", "Arial"); they are mapped once, here, to faces this
// platform ships, so that what is measured while a spool is written is what the preview and the
// printer draw.

#include <QFont>
#include <QString>

namespace biz {

// The installed families that stand for a spool font name, in the order they are asked for a
// character: "宋体" a Latin serif face for its letters and digits, then a CJK serif face for the
// Chinese; "Arial" a face of Arial's widths, then the CJK serif face for Chinese, as the desktop
// of the original linked them; any other name stays as it is, before the CJK serif face.
// (The CJK face's own Latin glyphs lose their text in PDF files: copied or searched, "SP0001"
// reads "SP".)
QStringList spoolFontFamilies(const QString& spoolName);

// The font of a spool text for a device of `deviceDpi` logical dots per inch: its height is the
// size in points on the page, whatever the device (size × 20 twips of the page).
QFont spoolFont(const QString& name, double size, bool bold, int deviceDpi);

// Measures texts of the spool in page twips.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of `text` in the font (name, size in points, bold), in twips of the page.
    virtual double width(const QString& fontName, double size, bool bold, const QString& text) = 0;
};

// The service in use: the font metrics on a 1440-dpi device (no window needed) unless a test
// installed another.
TextMeasure& textMeasure();
// Installs another service (tests: fixed metrics); nullptr restores the font metrics. Not owned.
void setTextMeasure(TextMeasure* measure);

}  // namespace biz
