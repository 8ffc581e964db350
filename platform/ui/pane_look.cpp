/*
 * Paints widget backgrounds through the palette and builds caption labels on top of that.
 */
#include "platform/ui/pane_look.h"

#include "platform/ui/grid_common.h"

#include <QFont>
#include <QPalette>

namespace platform {

void setBackColor(QWidget* w, quint32 oleColour) {
    // A child widget does not paint its Window colour by default.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colorFromOle(oleColour));
    w->setPalette(pal);
}

QLabel* paneCaption(QWidget* parent, const QString& title, quint32 oleColour) {
    auto* strip = new QLabel(QStringLiteral("  ") + title, parent);
    strip->setToolTip(title);
    setBackColor(strip, oleColour);
    // Taken after setBackColor so that the band colour survives the second setPalette.
    QPalette pal = strip->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(pal);
    QFont bold = strip->font();
    bold.setBold(true);
    strip->setFont(bold);
    return strip;
}

}  // namespace platform
