#include "documents/form5.h"

namespace biz {

namespace {
Form5* g_instance = nullptr;
}

Form5::Form5(QWidget* parent) : QWidget(parent) { g_instance = this; }

Form5::~Form5() {
    if (g_instance == this) g_instance = nullptr;
}

Form5* form5() { return g_instance; }

}  // namespace biz
