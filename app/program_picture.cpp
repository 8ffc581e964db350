/*
 * Paints a vertical gradient and up to three rounded boxes into a new pixmap, in pixel coordinates
 * from its top left corner.
 */
#include "app/program_picture.h"

#include <QLinearGradient>
#include <QPainter>

namespace biz {

QPixmap programPicture(const QSize& size, const QList<QRect>& boxes, int cornerRadius) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    ground.setColorAt(1, QColor(0x0b, 0x24, 0x4a));
    p.fillRect(pm.rect(), ground);
    const QColor shades[] = {QColor(0xf2, 0xb1, 0x34), QColor(0xe8, 0x8a, 0x1a), QColor(0xf5, 0xcd, 0x6b)};
    // Drawn in list order, so a later box covers an earlier one where they overlap; boxes past the
    // third are ignored.
    for (int i = 0; i < boxes.size() && i < 3; ++i) {
        const QRect& r = boxes[i];
        p.setPen(QPen(QColor(0x5a, 0x36, 0x08), 2));
        p.setBrush(shades[i]);
        p.drawRoundedRect(r, cornerRadius, cornerRadius);
        p.drawLine(r.center().x(), r.top(), r.center().x(), r.top() + r.width() / 3);
    }
    return pm;
}

}  // namespace biz
