#pragma once
// Items 3 ("ピクチャ") and 4 ("オブジェクト") of category 4: the picture
// mode, in which pictures are selected with a click and inserted from
// files, fitted onto a nearly horizontal line, or corrected by angle, by
// rectangle or by four marks on the picture and on the drawing; and the
// object mode, which this system offers only to say that OLE objects
// cannot be inserted or edited here. Every other step of the category goes
// to the paint and hatch handler this one stands in front of.
//
// Menu levels: 3 picture, 31 picture mode, 314 / 315 / 317 the picture to
// correct, 3141 / 3151 / 3171 the marks, 31411 / 31511 / 31711 execute; 4
// object mode.

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"
#include "operations/PictureCorrection.h"

class TMvkImage;

// What inserting pictures needs of the window.
class TPictureHost {
 public:
  virtual ~TPictureHost() = default;
  // The picture files the user chose, in order; empty when cancelled.
  virtual QStringList ChoosePictureFiles() { return {}; }
  // The canvas's width in pixels.
  virtual int CanvasWidth() const { return 0; }
};

// The frame, in pixels, of a picture of Picture's pixels inserted at Zoom
// (pixels of the frame per pixel of the picture). A picture whose shorter
// side would come out smaller than a frame that can be seen and picked is
// enlarged as a whole, so that its frame keeps the picture's proportions.
// Either way the longer side stays within Widest pixels: a picture larger
// than that is shrunk whole, and only a sliver gets the smallest frame
// across.
QSize NewPictureFrame(QSize Picture, Extended Zoom, int Widest);

class TCmdPicture : public TCommandHandler {
 public:
  static constexpr int Category = 4;
  // Pixels between the corners of pictures inserted together.
  static constexpr int InsertStep = 15;
  static constexpr int32_t PictureMode = 44;
  static constexpr int32_t ObjectMode = 45;

  // Paint: the category's paint and hatch handler (owned by the dispatcher).
  TCmdPicture(TCommandHandler* Paint, std::unique_ptr<TPictureHost> Host);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  // The aspect option of picture sizing as last shown: 0 fixed, 1 free (the
  // state's CmdOption, shared with the paint kind).
  int AspectOption = 0;

 private:
  bool PictureStep(TCommandContext& Context, int32_t Index);
  bool CorrectionStep(TCommandContext& Context, int32_t Index);
  bool ObjectStep(TCommandContext& Context, int32_t Index);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void EnterPictureMode(TCommandContext& Context);
  void LeavePictureMode(TCommandContext& Context);
  void InsertPictures(TCommandContext& Context);
  void SelectPicture(TCommandContext& Context);
  void FitToLine(TCommandContext& Context);
  TMvkImage* PictureAt(TCommandContext& Context) const;
  TMvkImage* SelectedPicture(TCommandContext& Context) const;
  void HideGrips(TCommandContext& Context);

  // ---- corrections (CmdPictureCorrection.cpp) ----
  enum TKind { kAngle = 1, kRectangle = 11, kFourPoints = 21 };
  void StartCorrection(TCommandContext& Context, int32_t Item);
  void TakePicture(TCommandContext& Context);
  void Mark(TCommandContext& Context, bool Read);
  void TakeBackMark(TCommandContext& Context);
  void Execute(TCommandContext& Context);
  void EndCorrection(TCommandContext& Context);
  void ShowMarkLevel(TCommandContext& Context);
  int32_t KindLevel() const;
  // Each mark shows as a cross kept with the main window's collected
  // points, so that every repaint draws it again; the newest first.
  void AddCross(TCommandContext& Context, TFPoint P);
  // Takes the COUNT newest crosses (OLDEST: the oldest) off the screen.
  void DropCrosses(TCommandContext& Context, int Count, bool Oldest = false);
  bool ChangePicture(TCommandContext& Context, const std::function<void(TMvkImage&)>& Change);

  TCommandHandler* Paint;
  std::unique_ptr<TPictureHost> Host;
  TKind Kind = kAngle;
  bool AngleThenRectangle = false;
  TMvkImage* Corrected = nullptr;
  TCorrectionMarks Before{};
  TCorrectionMarks After{};
  int Marks = 0;  // marks given: 0..4 before, 5..8 after
};
