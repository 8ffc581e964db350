#include "queries/queries_session.h"

#include "data/not_built.h"

#include <QDesktopServices>
#include <QHash>
#include <QUrl>
#include <QtGlobal>

namespace biz {

namespace {

class NoDisplayPaneRoutines : public DisplayPaneRoutines {
public:
    void pressFunction(int, const QString&) override {}
    void openExternal(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

// Without the pane the data controls are their record sources and tags, and the summary its text:
// a run is followed through them.
class KeptQueryView : public QueryPaneView {
public:
    void prepareQueryView() override { summary_ = QStringLiteral("需要您在属性栏填写查询条件"); }
    void setSource(int data, const QString&, const QString& recordSource) override { sources_[data] = recordSource; }
    // The tag changes only with `setTag`; otherwise the earlier tag stays, and source and tag may
    // differ from then on.
    void bind(int data, const QString&, const QString& recordSource, bool setTag) override {
        sources_[data] = recordSource;
        if (setTag) tags_[data] = recordSource;
    }
    void requery(int) override {}
    // An index that was never set gives an empty string, because QHash::value returns a default
    // for a missing key.
    QString recordSource(int data) const override { return sources_.value(data); }
    QString tag(int data) const override { return tags_.value(data); }
    void moveLast(int) override {}
    QString summary() const override { return summary_; }
    void setSummary(const QString& text) override { summary_ = text; }
    // No grid or master row exists here, so these questions get "not shown", "no rows" and "no
    // text".
    bool gridShown(int) const override { return false; }
    bool masterHasRows() const override { return false; }
    std::optional<QString> masterText(const QString&) const override { return std::nullopt; }
    void clearMasterRowMemory() override {}
    void layout() override {}

private:
    QHash<int, QString> sources_;
    QHash<int, QString> tags_;
    QString summary_;
};

class NoQueryNeighbours : public QueryNeighbours {
public:
    void buildSettlementList() override { sayNotAvailable(QStringLiteral("生成结算清单")); }
    void showCumulativeSalesReport() override { sayNotAvailable(QStringLiteral("累计销售日报表")); }
    void exportPaperStockPriceList() override { sayNotAvailable(QStringLiteral("纸张库存报价单")); }
    void exportTraderNetBalance() override { sayNotAvailable(QStringLiteral("往来单位中和余额表")); }
};

}  // namespace

QueriesSession::QueriesSession(const Refs& lower)
    : LowerParts(lower),
      displayPaneRoutines_(std::in_place_type<NoDisplayPaneRoutines>),
      queryPaneView_(std::in_place_type<KeptQueryView>),
      queryNeighbours_(std::in_place_type<NoQueryNeighbours>) {}

QueriesSession::~QueriesSession() = default;

}  // namespace biz
