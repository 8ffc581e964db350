#include "data/waiting.h"
