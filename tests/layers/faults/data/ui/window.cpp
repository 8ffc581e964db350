#include "data/plain.h"
#include <QLabel>
