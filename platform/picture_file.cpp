#include "platform/picture_file.h"

#include "platform/platform.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace platform {

QString choosePictureFile() {
    return OpenFileName(QStringLiteral("打开"), QString(), qtFileFilter(kPictureFileFilter));
}

std::optional<QByteArray> pictureFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The content decides the format: an ".RLE" file is a BMP with compressed rows.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return bytes;
}

}  // namespace platform
