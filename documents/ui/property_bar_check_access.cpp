/*
 * Answers the field checks from the property bar pane's own editors, taking the committed text
 * from the list editor for kind 2 and from the text box for any other kind.
 */
#include "documents/ui/property_bar_check_access.h"

#include "documents/ui/property_bar_pane.h"
#include "documents/ui/property_editors.h"
#include "platform/ui/flexgrid.h"

namespace biz {

QString PropertyBarCheckAccess::editorText() const {
    return bar_.OpenEditorKind == 2 ? bar_.Combo1()->Text() : bar_.txtEdit()->text();
}

bool PropertyBarCheckAccess::listHasItems() const { return bar_.Combo1()->ListCount() > 0; }
bool PropertyBarCheckAccess::listOffers(const QString& value) const { return bar_.Combo1()->offers(value); }
void PropertyBarCheckAccess::focusGrid() { bar_.MSFlexGrid1()->setFocus(Qt::OtherFocusReason); }

}  // namespace biz
