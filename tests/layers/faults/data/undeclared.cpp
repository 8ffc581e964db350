#include "schema/tables.h"
