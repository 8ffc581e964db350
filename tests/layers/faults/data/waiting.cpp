#include "data/waiting.h"
#include "platform/ui/grid_common.h"
#include <QLabel>
