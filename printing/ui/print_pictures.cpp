/*
 * Draws the toolbar and dialog icons with QPainter on a transparent pixmap. printPicture sets up a
 * grid of 16 by 16 units on 32 by 32 pixels and picks the drawing by enum value. The magnifier,
 * printer and triangle helpers serve several pictures each and paint in the same grid, so their
 * coordinates must stay within 0 to 16.
 */
#include "printing/ui/print_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace biz {

namespace {

// The horizontal stroke is drawn for both signs and the vertical one only for plus. They cross at
// (6.5, 6.5), the centre of the lens.
void drawMagnifier(QPainter& p, bool plus) {
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(2, 2, 9, 9));
    p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(QPen(QColor(20, 20, 120), 1.4));
    p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    if (plus) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

// The order of painting makes the layers: the lower sheet starts at 10.5, inside the body that
// ends at 12.5, and has to come after it to lie on top. The half-unit edges let the pen, one unit
// wide, fill whole units: an edge at 1.5 covers 1 to 2.
void drawPrinter(QPainter& p, bool gear) {
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));        // paper in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));       // paper out
    if (gear) {
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QRectF(10, 9, 5.5, 5.5));
    }
}

// x is the left edge of a shape 5 units wide, whichever way it points; its tip is at height 8, the
// middle of the grid.
void drawTriangle(QPainter& p, bool left, double x) {
    QPainterPath path;
    if (left) {
        path.moveTo(x + 5, 3);
        path.lineTo(x, 8);
        path.lineTo(x + 5, 13);
    } else {
        path.moveTo(x, 3);
        path.lineTo(x + 5, 8);
        path.lineTo(x, 13);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(30, 90, 170));
}

}  // namespace

QIcon printPicture(PrintPicture picture) {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    switch (picture) {
    case PrintPicture::Refresh: {
        p.setPen(QPen(QColor(30, 120, 60), 2));
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc runs from 60 to 340 degrees and leaves a gap of 80, with the arrowhead at its
        // 60-degree end.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(10, 1);
        head.lineTo(14, 4.5);
        head.lineTo(9.5, 6.5);
        head.closeSubpath();
        p.fillPath(head, QColor(30, 120, 60));
        break;
    }
    case PrintPicture::ZoomIn: drawMagnifier(p, true); break;
    case PrintPicture::ZoomOut: drawMagnifier(p, false); break;
    case PrintPicture::Print: drawPrinter(p, false); break;
    case PrintPicture::PrinterSetup: drawPrinter(p, true); break;
    case PrintPicture::FirstPage:
        p.fillRect(QRectF(3, 3, 1.8, 10), QColor(30, 90, 170));
        drawTriangle(p, true, 6);
        break;
    case PrintPicture::PreviousPage: drawTriangle(p, true, 5); break;
    case PrintPicture::NextPage: drawTriangle(p, false, 6); break;
    case PrintPicture::LastPage:
        drawTriangle(p, false, 5);
        // Mirrors the first-page picture about x = 8: its bar from 3 to 4.8 becomes 11.2 to 13,
        // and its tip at 6 becomes 10.
        p.fillRect(QRectF(11.2, 3, 1.8, 10), QColor(30, 90, 170));
        break;
    case PrintPicture::Help: {
        p.setPen(QColor(30, 90, 170));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case PrintPicture::Close:
        p.setPen(QPen(QColor(170, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    p.end();
    // Set only after painting. A painter opened on a pixmap of ratio 2 would scale by 2 itself,
    // and together with scale(2, 2) the point (16, 16) would land on pixel 64 instead of 32.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

}  // namespace biz
