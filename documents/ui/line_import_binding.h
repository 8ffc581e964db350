#pragma once
// The import panel of the property bar pane: its three selectors offered to the import, their
// focus and change events and the button "确 定" wired to it.

#include <QObject>

namespace biz {

class PropertyBarPane;

class LineImportBinding : public QObject {
    Q_OBJECT
public:
    explicit LineImportBinding(PropertyBarPane* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PropertyBarPane* bar_;
};

}  // namespace biz
