// Construction, document attachment and the simple properties of the canvas.

#include "core/MvkCanvasBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/MvkNumbers.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace {

// Indexed by the numeric value of TPaperSize, so the order must follow that enum. GetPaperSize
// searches the same table backwards from a length, which works only while the lengths stay
// distinct.
constexpr std::array<int, PaperSizeCount> PaperLongSides{1189, 841, 594, 420, 297,
                                                         1682, 2378, 3364, 4756, 100};
constexpr int InitialSize = 105;

}  // namespace

// A value at or past PaperSizeCount gets the A3 length, 420, the same fallback GetPaperSize uses
// for a length it can't find.
int PaperLongSide(TPaperSize Size) {
  const int i = static_cast<int>(Size);
  return i < PaperSizeCount ? PaperLongSides[i] : PaperLongSides[A3];
}

double PaperShortSide(int PaperLength) {
  // The A-series halve the sheet above along its long side: each short side
  // is the long side of the next smaller sheet, as the standard rounds it.
  static constexpr std::array<std::pair<int, int>, 9> Standard{
      {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}, {1682, 1189}, {2378, 1682}, {3364, 2378}, {4756, 3364}}};
  for (const auto& [Long, Short] : Standard) {
    if (Long == PaperLength) return Short;
  }
  // Any other length gets the ideal ratio: 100 gives about 70.7.
  return PaperLength / std::sqrt(2.0);
}

// Pen 3 of group 2 gives 3 + 2 * 6 = 15, and pen 6 of group 15 gives 96, the last pen slot. A
// group outside 0..15 is clamped to the nearest end.
int PrintColorSlot(int ColorNo, int Group) {
  // Pens 1..6 repeat per group; the others are the same for every group and
  // sit after the 96 pen slots, so they never read another group's pens.
  if (ColorNo >= 1 && ColorNo <= 6) return ColorNo + std::clamp(Group, 0, 15) * 6;
  // 7..10 land on slots 97..100; whatever is left shares slot 0.
  if (ColorNo >= 7 && ColorNo <= 10) return 96 + ColorNo - 6;
  return 0;
}

TMvkCanvasBase::TMvkCanvasBase() {
  for (uint8_t k = 0; k < OwnLists.size(); ++k) OwnLists[k] = std::make_unique<TMvkList>(ListKindOfIndex(k));
  for (uint8_t k = 0; k < CopyLists.size(); ++k) CopyLists[k] = std::make_unique<TMvkList>(k);
  // Needs OwnLists filled first: it takes their raw pointers and builds the undo log on them.
  PointAtOwnLists();
  // Start 0, end 2pi and flatness 1 make this a full circle, of radius 0 for now.
  ScratchArc = std::make_unique<TMvkArc>(TFPoint{}, 0, 0.0f, static_cast<float>(TwoPi), 0.0f, 1.0f,
                                         0.0f, 1, 1, stNormal, 0, 0);
  const std::string Gothic = mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック"));
  // Heights run from 20 for kind 1 to 40 for kind 11 in steps of 2; entry 0 is not set here.
  for (int i = 1; i <= 11; ++i) {
    TCharSet& Kind = CharSets[i];
    Kind.Color = 1;
    Kind.Height = static_cast<int16_t>(2 * i + 18);
    Kind.Width = Kind.Height;
    Kind.Spacing = 0;
    Kind.FontName = Gothic;
  }
  ControlWidth = ScreenWidth = InitialSize;
  ControlHeight = ScreenHeight = InitialSize;
  Screen = QImage(InitialSize, InitialSize, QImage::Format_RGB32);
  Screen.fill(Qt::black);
  Canvas.SetTarget(&Screen);
  DrawHeight = ControlHeight;
  SetPaperSize(A4);
}

TMvkCanvasBase::~TMvkCanvasBase() {
  // An attached document outlives the canvas: it must not call back here.
  if (UndoList != nullptr && UndoList != OwnUndoList.get()) UndoList->OnDrawData = nullptr;
}

// The undo log is created on the first call only, so returning from an attached document finds the
// canvas's own log with the history it had.
void TMvkCanvasBase::PointAtOwnLists() {
  TDocLists Own{};
  for (size_t k = 0; k < OwnLists.size(); ++k) Own[k] = OwnLists[k].get();
  if (!OwnUndoList) OwnUndoList = std::make_unique<TMvkUndoLog>(Own);
  DocLists = Own;
  SurveyPoints = &OwnSurveyPoints;
  Parcels = &OwnParcels;
  ErasedList = &OwnErasedList;
  UndoList = OwnUndoList.get();
  UndoList->OnDrawData = [this](TMvkData& Data, int Mode) { DrawData(Data, Mode); };
}

// The canvas keeps plain pointers into Doc and owns none of it, so Doc must stay alive until
// DetachDocument or another attachment replaces them.
void TMvkCanvasBase::AttachDocument(TMvkWorkData& Doc) {
  // Has to run before UndoList is redirected, while it still points at the previously attached
  // document's log.
  if (UndoList != OwnUndoList.get()) UndoList->OnDrawData = nullptr;
  for (size_t k = 0; k < DocLists.size(); ++k) DocLists[k] = Doc.Lists[k].get();
  SurveyPoints = &Doc.SurveyPoints;
  Parcels = &Doc.Parcels;
  ErasedList = &Doc.ErasedList;
  UndoList = &Doc.UndoList;
  UndoList->OnDrawData = [this](TMvkData& Data, int Mode) { DrawData(Data, Mode); };
}

void TMvkCanvasBase::DetachDocument() {
  if (UndoList != OwnUndoList.get()) UndoList->OnDrawData = nullptr;
  PointAtOwnLists();
  // The drawing's characters go with it: their records' memory goes back.
  Canvas.DropTextRecords();
}

void TMvkCanvasBase::DrawData(TMvkData&, int) {}

void TMvkCanvasBase::LogChange(TMvkData* Data, uint8_t Kind, uint8_t ListKind) {
  // A new entity is drawn on top by the tool that made it, where a paint
  // draws it under what follows it in its bucket; an entity taken out or
  // changed leaves its old look behind unless its command erased it.
  if (Data != nullptr) ShownChanged(*Data);
  UndoList->LogChange(Data, Kind, ListKind);
}

int32_t TMvkCanvasBase::UndoTop() const { return UndoList->UndoTop(); }
int32_t TMvkCanvasBase::UndoSteps() const { return UndoList->UndoSteps(); }
int32_t TMvkCanvasBase::UndoPending() const { return UndoList->UndoPending(); }

// ---- the screen ----

void TMvkCanvasBase::SetSize(int W, int H) {
  ScreenWidth = std::max(W, 0);
  ScreenHeight = std::max(H, 0);
  // While a painter from UsePainter is active, the control size is that painter's. Only the screen
  // size is recorded here, and UseScreen copies it over later.
  if (PrinterPainter == nullptr) {
    ControlWidth = ScreenWidth;
    ControlHeight = ScreenHeight;
  }
  if (Screen.width() != ScreenWidth || Screen.height() != ScreenHeight) {
    // At least one pixel each way, since a QImage with a zero side is null and can't be painted
    // on.
    Screen = QImage(std::max(ScreenWidth, 1), std::max(ScreenHeight, 1), QImage::Format_RGB32);
    Screen.fill(Qt::black);
    if (PrinterPainter == nullptr) Canvas.SetTarget(&Screen);
  }
  // A crosshair drawn on the old image is gone with it.
  CrossHidden = 1;
  FitPaper();
  if (OnResize) OnResize();
}

// Zero, negative, infinite and NaN ratios are ignored and the previous one stays.
void TMvkCanvasBase::SetPixelRatio(double Value) {
  if (std::isfinite(Value) && Value > 0) Ratio = Value;
}

int TMvkCanvasBase::ScaledPixels(int WidgetPixels) const {
  if (Ratio == 1.0) return WidgetPixels;
  // Halves round away from zero: 5 pixels at ratio 1.5 are 7.5 and become 8.
  return static_cast<int>(std::lround(WidgetPixels * Ratio));
}

// Redirects drawing to Painter at its own W by H. ScreenWidth and ScreenHeight are left alone so
// that UseScreen can restore them.
void TMvkCanvasBase::UsePainter(QPainter* Painter, int W, int H) {
  PrinterPainter = Painter;
  ControlWidth = W;
  ControlHeight = H;
  Canvas.SetTarget(Painter);
}

void TMvkCanvasBase::UseScreen() {
  PrinterPainter = nullptr;
  ControlWidth = ScreenWidth;
  ControlHeight = ScreenHeight;
  Canvas.SetTarget(&Screen);
}

void TMvkCanvasBase::Invalidate() { Paint(); }

// ---- properties ----

TPaperSize TMvkCanvasBase::GetPaperSize() const {
  for (int i = 0; i < PaperSizeCount; ++i) {
    if (PaperLongSides[i] == PaperLength) return static_cast<TPaperSize>(i);
  }
  return A3;
}

void TMvkCanvasBase::SetPaperSize(TPaperSize Value) {
  if (Value == GetPaperSize()) return;
  PaperLength = PaperLongSide(Value);
  FitPaper();
  // For A4 this is 297 * 2.4545, about 729.
  ScrollLength = static_cast<float>(PaperLength * 2.4545L);
}

void TMvkCanvasBase::SetRefSize(int32_t Value) {
  if (Value > 0) RefSize = Value;
}

void TMvkCanvasBase::SetVTextAlign(TVTextAlign Value) {
  VTextAlign = Value;
  Canvas.TextAlignV = Value == taTop ? TTextVAlign::Top : TTextVAlign::Bottom;
}

void TMvkCanvasBase::SetHTextAlign(THTextAlign Value) {
  HTextAlign = Value;
  switch (Value) {
    case taRight: Canvas.TextAlignH = TTextHAlign::Right; break;
    case taHCenter: Canvas.TextAlignH = TTextHAlign::Center; break;
    default: Canvas.TextAlignH = TTextHAlign::Left; break;
  }
}

void TMvkCanvasBase::SetFrameRect(bool Value) {
  FrameRect = Value;
  Invalidate();
}

void TMvkCanvasBase::SetFrameColor(TColor Value) {
  FrameColor = Value;
  Invalidate();
}

void TMvkCanvasBase::SetCaption(const QString& Value) {
  Caption = Value;
  Invalidate();
}

void TMvkCanvasBase::SetCaptionColor(TColor Value) {
  CaptionColor = Value;
  Invalidate();
}

void TMvkCanvasBase::SetCaptionBkColor(TColor Value) {
  CaptionBkColor = Value;
  Invalidate();
}

// Sets all three values with at most one repaint, where the separate setters would paint three
// times. A full paint is needed only when the caption changes between empty and not empty;
// otherwise the bar alone is redrawn, or nothing if there is none.
void TMvkCanvasBase::SetCaptionBar(const QString& NewCaption, TColor NewColor, TColor NewBkColor) {
  const bool BarComesOrGoes = Caption.isEmpty() != NewCaption.isEmpty();
  Caption = NewCaption;
  CaptionColor = NewColor;
  CaptionBkColor = NewBkColor;
  if (BarComesOrGoes) {
    Invalidate();
  } else if (!Caption.isEmpty()) {
    DrawCaptionBar();
    ScreenChanged();
  }
  // Puts the brush back to the control's own background on every path.
  Canvas.Brush.Color = Color;
  Canvas.Brush.Style = Transparent ? bsClear : bsSolid;
}

void TMvkCanvasBase::SetShowAuxiliary(uint8_t Value) {
  ShowAuxiliary = Value;
  Invalidate();
}

void TMvkCanvasBase::SetCurLineType(uint8_t Value) { CurLineType = Value; }

void TMvkCanvasBase::SetDrawingScale(bool ScaleCopies, TFPoint& P, Extended Scale) {
  if (Scale == 0) return;
  // Going from scale 100 to 50 gives f = 2, so coordinates double. It must be computed before
  // DrawScale is overwritten; a zero Scale was turned away above because of this division.
  const Extended f = DrawScale / Scale;
  for (int k = 0; k <= 8; ++k) DocLists[k]->ScaleGroup(CurGroup, f, f, 0);
  // The lists are scaled for CurGroup only, but the survey points all scale, apart from empty
  // slots, and the caller's P follows them.
  if (ScaleCopies) {
    for (auto& Point : *SurveyPoints) {
      if (Point) Point->Scale(f, f);
    }
    P.X = static_cast<float>(P.X * f);
    P.Y = static_cast<float>(P.Y * f);
  }
  DrawScale = Scale;
  Invalidate();
}

void TMvkCanvasBase::SetFixView(bool Value) {
  FixView = Value;
  if (Value) {
    FixedView = View;
  } else {
    // On release the zoom comes from BackView but the origin from SwapView.
    FitCheckView.Zoom = BackView.Zoom;
    FitCheckView.Origin = SwapView.Origin;
  }
}

void TMvkCanvasBase::SetToolCursor(int32_t Value) {
  CursorMode = Value;
  ControlCursor = Value == CrosshairCursorMode ? crNone : Value;
  DefaultCursor = ControlCursor;
  ApplyCursor();
  // CrossHidden 0 means a crosshair is still on the image; it is drawn once more at its last pixel
  // and then marked hidden.
  if (Value != CrosshairCursorMode && CrossHidden == 0) {
    DrawCrosshair(CrossPixel);
    CrossHidden = 1;
    ScreenChanged();
  }
}

void TMvkCanvasBase::SetCursorOrDefault(TCursor Cursor) {
  // crDefault here means the cursor last chosen by SetToolCursor, not the system's arrow.
  ControlCursor = Cursor == crDefault ? DefaultCursor : Cursor;
  ApplyCursor();
}

// ---- print colours and pen widths ----

void TMvkCanvasBase::SetPrintColorMode(bool On, const TPrintColorTable& Settings, uint8_t Divisor) {
  // Acts only on the change of mode. Repeating it while on would save the white as KeptBackground
  // and lose the real colour; a repeated call therefore just refreshes the tables below, and its
  // Divisor is ignored.
  if (On && PrintColorMode == 0) {
    KeptBackground = Colors[0];
    Colors[0] = clWhite;
    PrintWidthDivisor = std::clamp<uint8_t>(Divisor, 1, 10);
  } else if (!On && PrintColorMode != 0) {
    PrintWidthDivisor = 1;
    Canvas.Pen.Width = 1;
    Colors[0] = KeptBackground;
  }
  PrintColorMode = On ? 1 : 0;
  PrintWidths = Settings.Widths;
  PrintColors = Settings.Colors;
}

TColor TMvkCanvasBase::PrintColorOf(int ColorNo, int Group) const {
  return PrintColors[PrintColorSlot(ColorNo, Group)];
}

void TMvkCanvasBase::RecomputePenWidths() {
  // A divisor of 11 or more would divide by zero or turn the widths
  // negative; 10 is the widest setting there is.
  const int k = std::clamp<int>(PrintWidthDivisor, 1, 10);
  for (int n = 1; n <= 7; ++n) {
    if (k == 1) {
      PenWidths[n - 1] = 1;
      continue;
    }
    // A larger divisor widens the pens, because 11 - k shrinks. With relative scale 2, divisor 6,
    // width 10 and ratio 1.5: 2 / 5 * 10 * 1.5 = 6 pixels.
    const long double w = PrintWidths[n - 1];
    // A width of the printed sheet: as wide on every screen.
    const long double r = std::nearbyint(GetRelativeScale() / (11 - k) * w * Ratio);
    // Clamped before the cast, so a thin pen keeps one pixel and a width of 300 becomes 255
    // instead of wrapping.
    PenWidths[n - 1] = static_cast<uint8_t>(std::clamp<long double>(r, 1, 255));
  }
}

void TMvkCanvasBase::RecomputeDotRadius() {
  // Grows with the square root of the scale: 16 gives 4, or 6 pixels at ratio 1.5. The minimum of
  // 2 applies before the ratio, and a negative scale counts as 0 to keep the root defined.
  DotRadius = ScaledPixels(std::max(2, RoundHalfAway(std::sqrt(std::max<Extended>(GetRelativeScale(), 0)))));
}
