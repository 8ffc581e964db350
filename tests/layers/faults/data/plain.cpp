#include <QString>
#include "data/plain.h"

// A part handed over and asked through its members is no shorthand.
bool editing(biz::WorkspacePart& workspace) { return workspace.propertyBar().editing; }
