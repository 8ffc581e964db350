#include "data/loop_near.h"
#include "data/loop_far.h"
