#pragma once
// The program's picture, drawn rather than shipped: boxes of goods on a blue ground. The about
// box shows them stacked in a tall strip, the splash window piled up.

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

namespace biz {

// A picture of `size`: the blue ground, then one box of goods in each of `boxes` (up to three,
// each its own shade), with corners rounded by `cornerRadius` pixels.
QPixmap programPicture(const QSize& size, const QList<QRect>& boxes, int cornerRadius);

}  // namespace biz
