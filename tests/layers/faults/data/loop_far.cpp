#include "data/loop_far.h"
#include "data/loop_near.h"
