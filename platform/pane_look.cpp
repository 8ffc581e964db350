/*
 * Builds a pane's caption as a plain label restyled through its palette and font, leaving size and
 * position to the caller.
 */
#include "platform/pane_caption.h"

#include "platform/grid_common.h"

#include <QFont>
#include <QPalette>

namespace platform {

QLabel* paneCaption(QWidget* parent, const QString& title, quint32 oleColour) {
    auto* strip = new QLabel(QStringLiteral("  ") + title, parent);
    strip->setToolTip(title);
    // Without this the label would not paint its Window colour.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, colorFromOle(oleColour));
    pal.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(pal);
    QFont bold = strip->font();
    bold.setBold(true);
    strip->setFont(bold);
    return strip;
}

}  // namespace platform
