// Reaches the session through free shorthands, bare and qualified, where it should be handed its part.
bool editing() { return biz::propertyBar().editing && !appState().closing; }
bool querying() { return currentKind().is(biz::TaskKindId::Query); }
