#pragma once
// A picture chosen by the user from a file: the open-file dialog for pictures, and the file's
// bytes once Qt has decoded them as a picture (BMP, RLE-compressed BMP, ICO, GIF, JPG, PNG, ...),
// so that nothing is stored for a file that cannot be shown.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The filter of the picture dialogs: the picture files first, then all files.
inline const QString kPictureFileFilter =
    QStringLiteral("Picture Files|*.BMP;*.ICO;*.RLE;*.WMF;*.GIF;*.JPG|All Files|*.*");

// Asks for an existing picture file with the title "打开"; empty when cancelled.
QString choosePictureFile();

// The bytes of the file when it is a picture Qt decodes; nullopt when it cannot be read or is no
// picture.
std::optional<QByteArray> pictureFileBytes(const QString& path);

}  // namespace platform
