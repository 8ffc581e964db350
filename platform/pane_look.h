#pragma once
// The caption strip across the top of a docked pane: the pane's title in bold white on a
// coloured band, the title again as its tool tip.

#include <QLabel>
#include <QString>

namespace platform {

// A new strip in `parent` showing "  <title>" on the colour `oleColour` (&HBBGGRR&, as the forms
// write it). The pane places it.
QLabel* paneCaption(QWidget* parent, const QString& title, quint32 oleColour);

}  // namespace platform
