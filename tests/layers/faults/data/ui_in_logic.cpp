#include "platform/ui/flexgrid.h"
