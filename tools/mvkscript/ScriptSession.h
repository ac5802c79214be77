#pragma once
// One run of mvkscript: the real main window started offscreen as the
// program starts it (its services installed, settings from MORVEK_REGISTRY),
// the drawing opened, the whole sheet shown at a whole number of pixels per
// millimetre, and the script's steps delivered as user input.
//
// The view puts the sheet's origin on a pixel with a margin of kMargin
// millimetres around the sheet, so at the default 4 pixels per millimetre
// every world point in quarter millimetres is one exact pixel.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "mainwindow/MorvekMain.h"
#include "tools/mvkscript/ScriptInput.h"
#include "tools/mvkscript/ScriptLine.h"
#include "tools/mvkscript/ScriptUi.h"

// How a file that Morvek opens from its file menu is opened (ScriptSession.cpp).
struct TMenuOpened;

class TScriptSession {
 public:
  static constexpr int kMargin = 10;  // millimetres of view around the sheet

  // ZOOM pixels per millimetre; PROGRAMFOLDER the folder with the program's
  // read-only data (標準環境.mvi).
  TScriptSession(int Zoom, QString ProgramFolder);
  ~TScriptSession();
  TScriptSession(const TScriptSession&) = delete;
  TScriptSession& operator=(const TScriptSession&) = delete;

  // Starts the window, opening OPENFILE when it is not empty: a drawing
  // (.mvk, .jwc) or work group (.mvg) from the command line, a DXF or SXF
  // file (.dxf; .sfc, .p21) through its open item of the file menu, a
  // backup (.$vk) through the file menu's "開く(R)"; false with ERROR when
  // the window did not start or the file was not opened.
  bool Start(const QString& OpenFile, QString& Error);
  // Runs the script's lines until one fails; NAME prefixes the line numbers
  // of the failures, which go to Failures(). False when a line failed or a
  // box came unexpected.
  bool Run(const QString& Script, const QString& Name);
  // Runs one step of line LINE; false with ERROR when it could not be
  // delivered or its expectation did not hold.
  bool RunStep(const TScriptStep& Step, int Line, QString& Error);

  // The current drawing as mvkdump prints it (with the window's state of
  // it, as a save would store it), then "status: ", "prompt: ", "undo: "
  // and "counters: " lines (the counter panel's captions, each with its
  // figure), and while the measurement panel shows a "measure: " line as
  // `expect-measure` reads it. Once a `tab` line has run, every open drawing is dumped, each
  // headed "tab N of M", the current one first and marked "(current)", the
  // others in tab order. After the script ended the program the window is
  // gone: "window closed" and what was left open, "no drawing open" when
  // every drawing was closed.
  QString Report();
  // The window was closed (the file category's "終了"), as the program ends.
  bool ProgramEnded() const;
  // "NAME:LINE: what went wrong", in order.
  const QStringList& Failures() const { return FailureList; }
  // Boxes answered while the window started.
  const QStringList& StartupNotes() const { return Ui.StartupNotes(); }

  // After each line the canvas is compared with a full repaint of the same
  // view (on unless the script or the caller turns it off).
  void SetRepaintCheck(bool On) { RepaintCheck = On; }

  TMainForm& Form() { return *FormValue; }
  mvk::TScriptUi& ScriptUi() { return Ui; }

 private:
  bool ShowWholeSheet(QString& Error);
  bool OpenFromMenu(const QString& Path, const TMenuOpened& Route, QString& Error);
  // Dialog lines the tool queues itself: PATH typed over what the field
  // NAME holds, a click on the button reading TEXT, KEYS typed.
  void QueueNameTyped(const QString& Name, const QString& Path);
  void QueueButton(const QString& Text);
  void QueueKeys(const QString& Keys);
  bool OpenFileMenu(QString& Error);
  bool ClickPopupItem(const QString& Text, QString& Error);
  bool OpenedFromCommandLine(const QString& Path) const;
  bool CanvasPoint(float X, float Y, QPoint& Pixel, QString& Error) const;
  bool RunMouse(const TScriptStep& Step, QString& Error);
  bool RunCategory(int Button, Qt::MouseButton Mouse, QString& Error);
  bool RunItem(int Tag, QString& Error);
  bool RunUndoButton(bool Redo, QString& Error);
  bool RunType(const QString& Text, QString& Error);
  bool RunSave(const QString& FileName, QString& Error);
  bool RunNewDrawing(QString& Error);
  bool RunTab(int Tab, QString& Error);
  bool RunAxisAngle(QString& Error);
  bool RunPanelButton(const QString& Text, QString& Error);
  bool RunWidgetClick(const QString& Name, bool Double, QString& Error);
  bool Expect(const TScriptStep& Step, QString& Error) const;
  int ListCount(const QString& List) const;
  bool ExpectCounter(const TScriptStep& Step, QString& Error) const;
  QString CountersLine() const;
  QString MeasureShown() const;
  QString DrawingsReport();
  // False with ERROR when the canvas, once its pending paints are done,
  // differs from a full repaint of it; the canvas shows the repaint then.
  bool MatchesRepaint(QString& Error);
  // The pixels in which the two screens differ (0 for screens of another
  // size), the first of them described in Error.
  int CountDifferences(const QImage& Shown, const QImage& Repainted, QString& Error);

  int Zoom;
  QString ProgramFolder;
  mvk::TScriptUi Ui;
  mvk::TUiHandlerGuard UiGuard{Ui};
  std::unique_ptr<TMainForm> FormValue;
  std::unique_ptr<TScriptInput> Input;
  QStringList FailureList;
  bool AllDrawings = false;  // a `tab` line ran
  bool RepaintCheck = true;
  // The canvas as shown before the check's repaint: kept from line to line,
  // since a fresh image of the canvas's size at every line costs more than
  // the repaint itself.
  QImage ShownBeforeRepaint;
  // Where the pointer last was on the canvas.
  std::optional<QPoint> CanvasPointer;
};
