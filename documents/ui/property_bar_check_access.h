#pragma once
// The property bar pane's editors as the field checks see them: the editor that committed the
// edit, the list editor's items and the grid's focus.

#include "documents/field_check_bar.h"

namespace biz {

class PropertyBarPane;

class PropertyBarCheckAccess : public FieldCheckEditor {
public:
    explicit PropertyBarCheckAccess(PropertyBarPane& bar) : bar_(bar) {}

    QString editorText() const override;
    bool listHasItems() const override;
    bool listOffers(const QString& value) const override;
    void focusGrid() override;

private:
    PropertyBarPane& bar_;
};

}  // namespace biz
