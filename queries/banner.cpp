/*
 * Supplies the start banner's geometry, scroll step, text and drawn picture. The functions keep no
 * state between calls: the caller holds the text's position and passes it to each scroll step.
 */
#include "queries/banner.h"

#include "data/app_state.h"
#include "platform/identity.h"

#include <QLinearGradient>
#include <QPainter>

namespace biz {

BannerLayout bannerLayout(int width, int height) {
    BannerLayout l;
    l.picture2 = QRect(0, 0, width, height);
    // The picture is as high as a tenth-and-a-bit of the width; the strip holds it with 400 twips
    // to spare below.
    const int imageHeight = width / 11;
    // For 11000 by 5000 the picture is 1000 high, the strip starts at 3600 and is 1400 high, and
    // the text starts at 3600 too.
    const int stripTop = height - imageHeight - 400;
    l.picture3 = QRect(0, stripTop, width, height - stripTop);
    l.image2 = QRect(100, 0, width - 300, imageHeight);
    l.textLeft = 300;
    l.textTop = height - l.picture3.height();
    return l;
}

int bannerScrollStep(int top, int textHeight, int restartTop) {
    top -= 40;
    // With a text 600 high, -560 moves to -600 and stays; the next step reaches -640 and restarts.
    if (top < -textHeight) top = restartTop;
    return top;
}

QString StartBannerText(const AppState& state) {
    dao::DatabasePtr only = state.onlyDb;
    if (!only || !only->IsOpen()) return platform::identity::productName();
    auto rs = only->OpenRecordset(
        QStringLiteral("Select * From 系统表述 Where Index = '简介' And Name = '系统启动' "));
    // Only a missing row falls back to the product name; a row with an empty Caption is shown as
    // it is.
    if (rs->Eof()) return platform::identity::productName();
    return rs->Value(QStringLiteral("Caption")).displayText();
}

QPixmap startBannerPicture() {
    QPixmap picture(1100, 100);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 1100, 0);
    sky.setColorAt(0.0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(0.6, QColor(0x2f, 0x6f, 0xa8));
    sky.setColorAt(1.0, QColor(0xd8, 0xe4, 0xf0));
    p.fillRect(picture.rect(), sky);
    // A row of shelves: the trade the program serves.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const int x = 640 + i * 48;
        // Heights run from 30 to 74 in a fixed, uneven pattern (30, 67, 59 and so on), all
        // standing on the line y = 92.
        const int h = 30 + (i * 37) % 45;
        p.setBrush(QColor(255, 255, 255, 60 + i * 12));
        p.drawRoundedRect(QRectF(x, 92 - h, 34, h), 3, 3);
    }
    QFont title(QStringLiteral("黑体"));
    title.setPixelSize(38);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(30, 8, 620, 52), Qt::AlignLeft | Qt::AlignVCenter, platform::identity::productName());
    QFont line(QStringLiteral("黑体"));
    line.setPixelSize(18);
    p.setFont(line);
    p.setPen(QColor(0xe8, 0xf0, 0xf8));
    p.drawText(QRect(32, 60, 620, 30), Qt::AlignLeft | Qt::AlignVCenter, platform::identity::comments());
    return picture;
}

}  // namespace biz
