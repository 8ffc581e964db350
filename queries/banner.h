#pragma once
// The start banner of the display pane: a grey panel with a picture strip at the bottom and a
// text that scrolls upwards from that strip. Its text is the row ("简介", "系统启动") of the table
// 系统表述 in Only.mdb; its picture comes with the pane.

#include "data/app_state.h"

#include <QPixmap>
#include <QRect>
#include <QString>

namespace biz {

// Places of the banner's parts, in twips, for a banner frame of `width` × `height` (DisplayPane.BianHua_2).
struct BannerLayout {
    QRect picture2;  // the panel, filling the frame
    QRect picture3;  // the bottom strip, in the panel
    QRect image2;    // the picture, in the strip
    int textLeft = 300;
    int textTop = 0;  // where the text starts: the upper edge of the strip
};
BannerLayout bannerLayout(int width, int height);

// One scroll step (DisplayPane.Timer1 tick): the text moves up by 40 twips; once it has left the
// panel at the top completely it starts again at `restartTop`.
int bannerScrollStep(int top, int textHeight, int restartTop);

// The banner text: the Caption of the row ("简介", "系统启动") of 系统表述 in Only.mdb. Without
// that row (or without Only.mdb open) the product name stands in. Errors of the lock database
// pass to the caller.
QString StartBannerText(const AppState& state);

// The picture of the bottom strip. Drawn here rather than read from 系统表述.PictureField: that
// field is where the staff manager stages a newly chosen staff photo.
QPixmap startBannerPicture();

}  // namespace biz
