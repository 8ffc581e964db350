set(WIDGETS_NOT_YET_MOVED data/waiting.h data/waiting.cpp)
