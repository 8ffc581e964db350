#pragma once
// Page sizes of the print system: the width and height of the paper chosen on the program's
// printer, in centimetres, from the paper-size codes of the desktop printer model (1 Letter,
// 9 A4, 256 user-defined, ...). Only these two numbers follow the paper; every other measure of
// a printout is fixed.

namespace biz {

// The size of the paper of a paper-size code, in centimetres. Inch papers convert as
// inches × 1440 / 567 (whole twips of the inch size over the print system's 567 twips per
// centimetre), millimetre papers as mm / 10. Codes outside 1 to 41 (user-defined 256 included)
// and the C, D and E sheets (24 to 26) count as A4.
void paperSizeOfCode(int code, double& width, double& height);

// The paper-size code of the program's printer: the code of its paper in the desktop printer
// model, 256 when its paper has none; A4 (9) while there is nothing to print on.
int currentPaperCode();

// The width and height in centimetres of the paper of the program's printer; both are always set.
void PaperSizeOf(double& width, double& height);

}  // namespace biz
