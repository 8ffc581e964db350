#pragma once
// The program session: the one object that owns the run's state and services, each layer's part
// declared in its own folder (data, workspace, documents, printing, queries). Start-up builds it
// for the run (main.cpp); a test builds a fresh one for each case.

#include "queries/queries_session.h"

namespace biz {

class Session : public QueriesSession {};

}  // namespace biz
