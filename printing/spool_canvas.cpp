/*
 * Draws page content, given in twips, through a QPainter. PainterCanvas works on a painter it is
 * handed and does nothing without one; the font is only noted by setFont and applied by the next
 * drawText. PagedDeviceCanvas brings its own painter, begun by the first beginPage and ended by
 * finish. For a PDF it also collects the characters and font names used, which finish needs to
 * mend the text layer of the closed file.
 */
#include "printing/spool_canvas.h"

#include "printing/pdf_text_layer.h"
#include "printing/spool_fonts.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace biz {

namespace {

// The original fill styles: 0 solid, 1 transparent, then the six hatches.
Qt::BrushStyle brushStyleOf(int fillStyle) {
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    // Takes in style 1 and any unknown number: the box then shows its outline only.
    default: return Qt::NoBrush;
    }
}

}  // namespace

// A twip is 1/1440 inch. At 600 dpi and zoom 1, 1440 twips become 600 dots. origin is in device
// dots and is added after the scaling.
QTransform pageToDevice(double deviceDpi, double zoom, QPointF origin) {
    const double scale = deviceDpi * zoom / 1440.0;
    return QTransform(scale, 0, 0, scale, origin.x(), origin.y());
}

// Red sits in the lowest byte: 255 is pure red and 0xFF0000 pure blue.
QColor colorOfRgbNumber(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A painter that is not active yet is only stored; preparePainter must then be called later.
PainterCanvas::PainterCanvas(QPainter* painter) : painter_(painter) {
    if (painter_ && painter_->isActive()) preparePainter();
}

// Swaps the pointer and nothing else. preparePainter has to follow once the painter is active and
// has its transform, as in beginPage.
void PainterCanvas::setPainter(QPainter* painter) { painter_ = painter; }

void PainterCanvas::preparePainter() {
    // One pixel of a 96-dpi screen (15 twips), but never thinner than one dot of the device.
    const double scale = std::abs(painter_->worldTransform().m22());
    // In twips, as the pen is scaled by the transform. At 96 dpi the scale is 1/15 and the width
    // 15; at 72 dpi it is 1/20, so 20 twips are needed for one dot.
    const double width = scale > 0 ? qMax(15.0, 1.0 / scale) : 15.0;
    QPen pen(Qt::black);
    pen.setWidthF(width);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The new painter does not have the noted font yet, so the next text must set it and take the
    // ascent again.
    fontDirty_ = true;
}

void PainterCanvas::setFont(const QString& name, double size, bool bold) {
    if (name == fontName_ && size == fontSize_ && bold == fontBold_ && !fontDirty_) return;
    fontName_ = name;
    fontSize_ = size;
    fontBold_ = bold;
    fontDirty_ = true;
}

void PainterCanvas::drawText(QPointF topLeft, const QString& text) {
    if (!painter_ || text.isEmpty()) return;
    if (fontDirty_) {
        const QFont font = spoolFont(fontName_, fontSize_, fontBold_, painter_->device()->logicalDpiY());
        painter_->setFont(font);
        ascent_ = spoolTextAscent(fontName_, painter_->font(), painter_->device());
        fontDirty_ = false;
    }
    // QPainter places text by its baseline, while callers give the top edge; the ascent makes up
    // the difference.
    painter_->drawText(QPointF(topLeft.x(), topLeft.y() + ascent_), text);
}

void PainterCanvas::drawLine(QPointF from, QPointF to) {
    if (!painter_) return;
    painter_->drawLine(from, to);
}

void PainterCanvas::drawBox(const QRectF& box, int fillStyle, int fillColor) {
    if (!painter_) return;
    const Qt::BrushStyle style = brushStyleOf(fillStyle);
    painter_->setBrush(style == Qt::NoBrush ? QBrush() : QBrush(colorOfRgbNumber(fillColor), style));
    painter_->drawRect(box);
    // Put back so that the painter leaves here without a brush, as preparePainter set it.
    painter_->setBrush(Qt::NoBrush);
}

// fillRect uses no pen, so unlike drawBox this leaves no outline.
void PainterCanvas::fillBox(const QRectF& box, int color) {
    if (!painter_) return;
    painter_->fillRect(box, colorOfRgbNumber(color));
}

void PainterCanvas::drawPicture(const QString& path, const QRectF& box) {
    if (!painter_) return;
    // A missing or unreadable file gives a null image and is skipped without an error.
    const QImage picture(path);
    if (!picture.isNull()) painter_->drawImage(box, picture);
}

// The base starts without a painter, so drawing before the first beginPage has no effect. An empty
// pdfFile switches the text layer work off.
PagedDeviceCanvas::PagedDeviceCanvas(QPagedPaintDevice* device, const QString& pdfFile)
    : PainterCanvas(nullptr), device_(device), painter_(new QPainter), pdfFile_(pdfFile) {}

// The painter must end before it is deleted. The device is not owned and has to outlive the
// canvas.
PagedDeviceCanvas::~PagedDeviceCanvas() {
    if (painter_->isActive()) painter_->end();
    delete painter_;
}

bool PagedDeviceCanvas::beginPage() {
    // Later pages keep the transform, pen and font already set on the painter.
    if (started_) return device_->newPage();
    // The job begins with its first page: a range without pages prints nothing, not a blank sheet.
    if (!painter_->begin(device_)) return false;
    started_ = true;
    const int dpi = device_->logicalDpiX();
    // The painter's origin is the corner of the printable area; the spool measures from the
    // paper's corner, so the margins are taken back.
    const QPointF paperCorner = -QPointF(device_->pageLayout().paintRectPixels(dpi).topLeft());
    painter_->setTransform(pageToDevice(dpi, 1.0, paperCorner));
    setPainter(painter_);
    // Has to follow setTransform, because the pen width is worked out from the scale.
    preparePainter();
    return true;
}

void PagedDeviceCanvas::setFont(const QString& name, double size, bool bold) {
    fontNames_.insert(name);
    PainterCanvas::setFont(name, size, bold);
}

void PagedDeviceCanvas::drawText(QPointF topLeft, const QString& text) {
    // Split into full code points, so a character outside the basic plane is noted as one and not
    // as two surrogates.
    if (!pdfFile_.isEmpty())
        for (char32_t c : text.toUcs4()) drawn_.insert(c);
    PainterCanvas::drawText(topLeft, text);
}

bool PagedDeviceCanvas::finish() {
    // Nothing was begun, or finish has already run; both count as success.
    if (!painter_->isActive()) return true;
    // Ending the painter completes the file, so mending has to wait for it.
    if (!painter_->end()) return false;
    if (!pdfFile_.isEmpty()) {
        QStringList families;
        for (const QString& name : std::as_const(fontNames_)) families += spoolFontFamilies(name);
        // A file that cannot be put right is still the printout: it keeps its pages as written.
        mendPdfTextLayer(pdfFile_, drawn_, families);
    }
    return true;
}

}  // namespace biz
