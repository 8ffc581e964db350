#pragma once
// The import panel of the property bar pane: its three selectors offered to the import, their
// focus and change events and the button "确 定" wired to it.

#include <QObject>

#include <array>

class QComboBox;
class QPushButton;

namespace biz {

class WorkspaceSession;

class LineImportBinding : public QObject {
    Q_OBJECT
public:
    // The binding goes with its parent (the pane that holds the controls); the import goes into
    // the workspace's line grid.
    LineImportBinding(WorkspaceSession& workspace, QObject* parent, const std::array<QComboBox*, 3>& selectors,
                      QPushButton* confirm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkspaceSession& workspace_;
    std::array<QComboBox*, 3> selectors_;
};

}  // namespace biz
