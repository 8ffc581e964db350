/*
 * Keeps one file-level pointer to the frmMain built last, cleared when that same one is destroyed.
 */
#include "app/frm_main.h"

namespace biz {

namespace {
frmMain* g_main = nullptr;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) { g_main = this; }

frmMain::~frmMain() {
    if (g_main == this) g_main = nullptr;
}

frmMain* mainWindow() { return g_main; }

}  // namespace biz
