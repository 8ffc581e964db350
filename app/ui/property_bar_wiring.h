#pragma once
// The property bar's neighbours in this program: the report settings dialog of the printing, the
// goods units editor of the master data, and the settlement work list and dialog and the account
// tree, which this build does not have yet.

namespace biz {

class Session;

class PropertyBarNeighbours;

// The implementation the main window hands over.
PropertyBarNeighbours& propertyBarNeighboursOfProgram(Session& session);

}  // namespace biz
