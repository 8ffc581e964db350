#pragma once
// The program speaks Chinese whatever the workstation's locale: Qt's own dialogs and buttons (print,
// page set-up, file, calendar, the standard buttons) and the locale of every widget.

#include <QString>

namespace platform {

// Makes Chinese (China) the default locale of the widgets and loads Qt's Chinese translations
// from Qt's translations folder. Safe to call more than once. False when the translations are
// not installed: the program still runs, with Qt's own texts in English.
bool useChineseLocale();

// The folder Qt's translation catalogues are read from.
QString qtTranslationsFolder();

}  // namespace platform
