#pragma once
// A stand-in for the subsystems the property bar hands over to: each request is recorded by
// name, and the settlement list has rows when the test says so. Set on the case's session for
// its lifetime.

#include "documents/property_bar_neighbours.h"
#include "tests/support/fresh_session.h"

#include <QString>
#include <QStringList>

class RecordingPropertyBarNeighbours : public biz::PropertyBarNeighbours {
public:
    RecordingPropertyBarNeighbours() { testsupport::session().documents().setPropertyBarNeighbours(this); }
    ~RecordingPropertyBarNeighbours() override {
        biz::Session& session = testsupport::session();
        if (&session.documents().propertyBarNeighbours() == this) session.documents().setPropertyBarNeighbours(nullptr);
    }

    bool settlementListHasRows() const override { return listHasRows; }
    void showSettlementDialog() override { calls << QStringLiteral("settlement dialog"); }
    void showAccountTree() override { calls << QStringLiteral("account tree"); }
    void showGoodsUnitsDialog() override { calls << QStringLiteral("goods units dialog"); }
    void showReportSettings() override { calls << QStringLiteral("report settings"); }

    // How often one request was made.
    int count(const char* name) const { return int(calls.count(QString::fromLatin1(name))); }

    QStringList calls;
    bool listHasRows = false;
};
