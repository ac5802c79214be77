// The exports of the library: each creates its dialog, fills it from the
// arguments, runs it modally, copies the results back into the caller's
// memory and frees the dialog. Nothing is kept between calls and nothing is
// thrown to the caller.

#include "dialoglib/Mvk32.h"

#include <QPoint>
#include <algorithm>
#include <cstring>

#include "dialoglib/BrushStyleDlg.h"
#include "dialoglib/GNameDlg.h"
#include "dialoglib/Mvk32Support.h"
#include "dialoglib/SmallDialogs.h"
#include "platform/Cp932.h"
#include "platform/ui/WindowPlacement.h"

namespace {

constexpr int kBottomGap = 57;

// The name list stands above the point it is opened from, its bottom
// kBottomGap above it; where that would leave the screen (a group dialog
// near the screen's top) it opens below the point, and it stays inside the
// screen either way.
QPoint NameListPlace(QPoint Anchor, QSize Size) {
  const QRect Area = mvk::ScreenAreaAt(Anchor);
  QRect Frame(QPoint(Anchor.x() + 2, Anchor.y() - Size.height() - kBottomGap), Size);
  if (Area.isValid() && Frame.top() < Area.top()) Frame.moveTop(Anchor.y());
  return mvk::InsideArea(Frame, Area).topLeft();
}

}  // namespace

extern "C" {

// The list always holds 16 names, whatever high bound the caller passes:
// callers built against the export hand over 16 slots and a bound they
// may have left at 0.
unsigned char GNameDlgExec(int32_t X, int32_t Y, int32_t IsGroup, TMvkShortString* Names, int32_t /*NamesHigh*/) {
  if (Names == nullptr) return 0;
  mvk32::EnsureApplication();
  constexpr int Count = TGNameDlg::NameCount;
  TGNameDlg Dialog;
  Dialog.SetKind(IsGroup != 0);
  for (int r = 0; r < Count; ++r) Dialog.SetName(r, mvk32::ReadShortString(Names[r]));
  Dialog.move(NameListPlace(QPoint(X, Y), Dialog.frameGeometry().size()));
  mvk32::ExecDialog(Dialog, &Dialog);
  for (int r = 0; r < Count; ++r) mvk32::WriteShortString(Names[r], Dialog.Name(r));
  return Dialog.Edited() ? 1 : 0;
}

void AboutBoxExec(const TMvkShortString* Version) {
  mvk32::EnsureApplication();
  const std::string Text = Version != nullptr ? mvk32::ReadShortString(*Version) : std::string();
  TAboutBox Dialog(mvk::Cp932ToQString(Text));
  mvk32::ExecDialog(Dialog, nullptr);
}

unsigned char BrushStyleDlgExec(int32_t Color, uint8_t* Style) {
  if (Style == nullptr) return 0;
  mvk32::EnsureApplication();
  TBrushStyleDlg Dialog(static_cast<uint32_t>(Color), *Style);
  if (mvk32::ExecDialog(Dialog, &Dialog) != QDialog::Accepted) return 0;
  *Style = Dialog.ChosenStyle();
  return 1;
}

unsigned char DirDlgExec(const TMvkShortString* Caption, int32_t Mode, TMvkShortString* Dir, int32_t MaxLen) {
  if (Dir == nullptr) return 0;
  mvk32::EnsureApplication();
  const QString Title = Caption != nullptr ? mvk::Cp932ToQString(mvk32::ReadShortString(*Caption)) : QString();
  TDirDlg Dialog(Title, Mode);
  if (mvk32::ExecDialog(Dialog, &Dialog) != QDialog::Accepted) return 0;
  const std::string Path = mvk::QStringToCp932(Dialog.Folder());
  mvk32::WriteShortString(*Dir, Path, static_cast<std::size_t>(std::clamp<int32_t>(MaxLen, 0, 255)));
  return 1;
}

unsigned char PrtColorDlgExec(uint8_t* Widths, int32_t WidthsHigh, uint8_t* DotSizes, int32_t DotSizesHigh,
                              int32_t* LineColors, int32_t LineColorsHigh, int32_t* TextColors, int32_t TextColorsHigh,
                              const int32_t* Colors, int32_t ColorsHigh) {
  constexpr int kTextColorCount = TPrtColorDlg::TableSize - TPrtColorDlg::LineColorCount;
  if (Widths == nullptr || DotSizes == nullptr || LineColors == nullptr || TextColors == nullptr || Colors == nullptr ||
      WidthsHigh < TPrtColorDlg::Pens - 1 || DotSizesHigh < TPrtColorDlg::Pens - 1 ||
      LineColorsHigh < TPrtColorDlg::LineColorCount - 1 || TextColorsHigh < kTextColorCount - 1 || ColorsHigh < 6) {
    return 0;
  }
  mvk32::EnsureApplication();
  TPrtColorDlg Dialog(Widths, DotSizes, LineColors, TextColors, Colors);
  if (mvk32::ExecDialog(Dialog, &Dialog) != QDialog::Accepted) return 0;
  Dialog.ReadBack(Widths, DotSizes, LineColors, TextColors);
  return Dialog.SaveTicked() ? 1 : 0;
}

}  // extern "C"
