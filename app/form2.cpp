/*
 * Keeps one file-level pointer to the Form2 built last, cleared when that same one is destroyed.
 */
#include "app/form2.h"

namespace biz {

namespace {
Form2* g_instance = nullptr;
}

Form2::Form2(QWidget* parent) : QWidget(parent) { g_instance = this; }

Form2::~Form2() {
    if (g_instance == this) g_instance = nullptr;
}

Form2* form2() { return g_instance; }

}  // namespace biz
