/*
 * Keeps one file-level pointer to the Form3 built last, cleared when that same one is destroyed.
 */
#include "app/form3.h"

namespace biz {

namespace {
Form3* g_instance = nullptr;
}

Form3::Form3(QWidget* parent) : QWidget(parent) { g_instance = this; }

Form3::~Form3() {
    if (g_instance == this) g_instance = nullptr;
}

Form3* form3() { return g_instance; }

}  // namespace biz
