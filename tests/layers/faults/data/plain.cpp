#include <QString>
#include "data/plain.h"
