#pragma once
// The look of the docked panes: their background colour and the caption strip across their top
// (the pane's title in bold white on a coloured band, the title again as its tool tip).

#include <QLabel>
#include <QString>

namespace platform {

// Fills the widget's background with `oleColour` (&HBBGGRR&, or a system colour, as the forms
// write it).
void setBackColor(QWidget* w, quint32 oleColour);

// A new strip in `parent` showing "  <title>" on the colour `oleColour`. The pane places it.
QLabel* paneCaption(QWidget* parent, const QString& title, quint32 oleColour);

}  // namespace platform
