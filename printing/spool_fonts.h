#pragma once
// Fonts of the print spool and the one service that measures text in them. The spool names the
// faces of the original desktop ("宋体", "Arial"); they are mapped once, here, to faces this
// platform ships, so that what is measured while a spool is written is what the preview and the
// printer draw.

#include <QFont>
#include <QString>

namespace biz {

// The installed family that stands for a spool font name: "宋体" a CJK serif face, "Arial" a
// metric-compatible sans face; any other name stays as it is (the font system falls back).
QString spoolFontFamily(const QString& spoolName);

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
