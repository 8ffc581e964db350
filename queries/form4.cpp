/*
 * The constructor records the newest pane for form4(); the destructor clears only its own record.
 */
#include "queries/form4.h"

namespace biz {

namespace {
Form4* g_instance = nullptr;
}

Form4::Form4(QWidget* parent) : QWidget(parent) { g_instance = this; }

Form4::~Form4() {
    if (g_instance == this) g_instance = nullptr;
}

Form4* form4() { return g_instance; }

}  // namespace biz
