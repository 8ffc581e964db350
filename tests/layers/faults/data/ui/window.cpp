#include "data/waiting.h"
#include <QLabel>
