/*
 * Deletes any supervision overview still open; a cleared QPointer deletes nothing.
 */
#include "masters/masters_session.h"

namespace biz {

MastersSession::MastersSession(const Refs& lower) : LowerParts(lower) {}

MastersSession::~MastersSession() { delete supervisionOverview_.data(); }

}  // namespace biz
