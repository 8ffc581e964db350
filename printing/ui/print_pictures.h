#pragma once
// The small pictures of the print preview's buttons and the print dialog, drawn rather than
// shipped: they stay sharp at any screen scale.

#include <QIcon>

namespace biz {

enum class PrintPicture {
    Refresh,
    ZoomIn,
    ZoomOut,
    Print,
    PrinterSetup,
    FirstPage,
    PreviousPage,
    NextPage,
    LastPage,
    Help,
    Close,
};

QIcon printPicture(PrintPicture picture);

}  // namespace biz
