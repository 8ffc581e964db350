#pragma once
// What a spool page is drawn on. One replay of the spool's records drives every canvas: the
// preview's page picture, the printer (or a PDF file), and a recording canvas in tests. All
// coordinates are twips of the page from its top-left corner.

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>

class QPainter;
class QPagedPaintDevice;

namespace biz {

class SpoolCanvas {
public:
    virtual ~SpoolCanvas() = default;
    // A page of the range begins (the first included); false when the device refuses it.
    virtual bool beginPage() = 0;
    virtual void setFont(const QString& name, double size, bool bold) = 0;
    // The text with its top-left corner at `topLeft`.
    virtual void drawText(QPointF topLeft, const QString& text) = 0;
    // A straight line in the drawing colour (black).
    virtual void drawLine(QPointF from, QPointF to) = 0;
    // A rectangle's outline in the drawing colour, its inside by the fill style (the original
    // numbers: 0 solid, 1 transparent, 2 to 7 hatches) and fill colour (an RGB number).
    virtual void drawBox(const QRectF& box, int fillStyle, int fillColor) = 0;
    // A rectangle filled with a colour (an RGB number).
    virtual void fillBox(const QRectF& box, int color) = 0;
    // The picture of an existing file stretched into the rectangle.
    virtual void drawPicture(const QString& path, const QRectF& box) = 0;
};

// The one mapping from page twips to device pixels, for the preview, the printer and PDF: a
// device of `deviceDpi` dots per inch at `zoom` (1 at 100 %), the page's corner at `origin`
// (device pixels). Text, lines and pictures keep their proportions at every zoom.
QTransform pageToDevice(double deviceDpi, double zoom, QPointF origin = QPointF());

// A colour of the original RGB numbers (red in the low byte).
QColor colorOfRgbNumber(int rgb);

// Draws on a painter whose transform maps page twips to the device (pageToDevice).
class PainterCanvas : public SpoolCanvas {
public:
    explicit PainterCanvas(QPainter* painter);
    bool beginPage() override { return true; }
    void setFont(const QString& name, double size, bool bold) override;
    void drawText(QPointF topLeft, const QString& text) override;
    void drawLine(QPointF from, QPointF to) override;
    void drawBox(const QRectF& box, int fillStyle, int fillColor) override;
    void fillBox(const QRectF& box, int color) override;
    void drawPicture(const QString& path, const QRectF& box) override;

protected:
    void setPainter(QPainter* painter);
    // Pen and font state for a painter that has just begun.
    void preparePainter();

private:
    QPainter* painter_ = nullptr;
    QString fontName_;
    double fontSize_ = 8;
    bool fontBold_ = false;
    bool fontDirty_ = true;
    double ascent_ = 0;
};

// Prints on a paged device (a printer, a PDF writer): the job begins with the first page that is
// drawn, so a range without pages prints nothing; each further page starts a new sheet. Spool
// positions are measured from the paper's corner, whatever margins the device keeps. When the
// device writes the PDF file `pdfFile`, the file's text layer is put right once the job has ended
// (pdf_text_layer.h): copied or searched, it says what the page shows.
class PagedDeviceCanvas : public PainterCanvas {
public:
    explicit PagedDeviceCanvas(QPagedPaintDevice* device, const QString& pdfFile = QString());
    ~PagedDeviceCanvas() override;
    bool beginPage() override;
    void setFont(const QString& name, double size, bool bold) override;
    void drawText(QPointF topLeft, const QString& text) override;
    // Ends the job; false when the device reports an error.
    bool finish();
    bool started() const { return started_; }

private:
    QPagedPaintDevice* device_;
    QPainter* painter_;
    QString pdfFile_;
    bool started_ = false;
    QSet<QString> fontNames_;
    QSet<char32_t> drawn_;
};

}  // namespace biz
