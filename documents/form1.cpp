/*
 * Remembers the newest pane, which form1() returns until that pane is destroyed.
 */
#include "documents/form1.h"

namespace biz {

namespace {
Form1* g_instance = nullptr;
}

Form1::Form1(QWidget* parent) : QWidget(parent) { g_instance = this; }

Form1::~Form1() {
    if (g_instance == this) g_instance = nullptr;
}

Form1* form1() { return g_instance; }

}  // namespace biz
