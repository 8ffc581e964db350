#pragma once
// The field checks of the stock documents: loss and gain (损益单), stock-taking (盘点) and
// assembly (拆装). They share the head of one chain (the date without a decision, staff,
// department, the storage place that narrows the goods lists and is refused without a message,
// the remark, listed goods only and no beep) and differ in what follows an accepted goods item
// and in the rows an edit derives: one table of formulas per kind, written by one routine.

#include "documents/field_check_protocol.h"
#include "schema/field_codes.h"

#include <QList>
#include <functional>

namespace biz {

// What a formula reads: the edited row's number (Val of its rewritten text) and the number of
// any row, by the field code whose caption it has: Val of the row the find operation gives, whose
// value, column and row it leaves in the scratch (CheckValue1, CheckCol, CheckRow).
struct DerivationInput {
    FieldCheckCall& call;
    double edited = 0;
    double row(const char* code) const;
    double cost() const { return row(field::costPrice); }
    double book() const { return row(field::stockQuantity); }
};
using DerivationFormula = std::function<double(const DerivationInput&)>;

// How a derived figure is written: NumberText, or without the 0 before the point (".5").
enum class DerivedForm { Plain, WithoutLeadingZero };

struct DerivedRow {
    const char* code;
    DerivationFormula formula;
    DerivedForm form = DerivedForm::Plain;
};

// Writes the rows an accepted edit derives, in order. Every figure is formed before any row is
// written: a formula that divides by a cost or price of 0 (or an empty one) empties every row of
// the list instead, so no row keeps the figure of an earlier value and adding the line asks for
// them; the edit itself stands.
void deriveRows(FieldCheckCall& call, const QList<DerivedRow>& rows);

// The stock-taking book rows: the book quantity T55 is the place's own stock of the goods (the
// place row T22, trimmed, looked up in Huo4Wei4; the goods code of T5 as it stands), the book
// amount T56 that quantity times the cost T54; both "0" when the place or its row of the goods is
// missing. The four counted rows T165, T166, T169 and T170 are emptied.
void RefreshBookStock(FieldCheckCall& call);

CheckChain lossGainChain();
CheckChain stocktakingChain();
CheckChain disassemblyChain();

}  // namespace biz
