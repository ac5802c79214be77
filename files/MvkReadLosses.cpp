#include "files/MvkReadLosses.h"

#include "core/MvkText.h"

const char* const SkippedKindsReadText = "読み込めなかった図形: %1";
// The line names the bound a text holds.
static_assert(TMvkText::MaxTextBytes == 255);
const char* const LongTextsReadText = "255バイトを超える文字 %1 個は255バイトまでの文字で読み込みました";
const char* const MissingCharactersReadText = "Shift-JISにない文字は「?」で読み込みました: %1";
