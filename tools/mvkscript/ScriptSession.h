#pragma once
// One run of mvkscript: the real main window started offscreen as the
// program starts it (its services installed, settings from MORVEK_REGISTRY),
// the drawing opened, the whole sheet shown at a whole number of pixels per
// millimetre, and the script's steps delivered as user input.
//
// The view puts the sheet's origin on a pixel with a margin of kMargin
// millimetres around the sheet, so at the default 4 pixels per millimetre
// every world point in quarter millimetres is one exact pixel.

#include <QString>
#include <QStringList>
#include <memory>

#include "mainwindow/MorvekMain.h"
#include "tools/mvkscript/ScriptInput.h"
#include "tools/mvkscript/ScriptLine.h"
#include "tools/mvkscript/ScriptUi.h"

class TScriptSession {
 public:
  static constexpr int kMargin = 10;  // millimetres of view around the sheet

  // ZOOM pixels per millimetre; PROGRAMFOLDER the folder with the program's
  // read-only data (標準環境.mvi).
  TScriptSession(int Zoom, QString ProgramFolder);
  ~TScriptSession();
  TScriptSession(const TScriptSession&) = delete;
  TScriptSession& operator=(const TScriptSession&) = delete;

  // Starts the window, opening OPENFILE when it is not empty; false with
  // ERROR when the window did not start or the file was not opened.
  bool Start(const QString& OpenFile, QString& Error);
  // Runs the script's lines until one fails; NAME prefixes the line numbers
  // of the failures, which go to Failures(). False when a line failed or a
  // box came unexpected.
  bool Run(const QString& Script, const QString& Name);
  // Runs one step of line LINE; false with ERROR when it could not be
  // delivered or its expectation did not hold.
  bool RunStep(const TScriptStep& Step, int Line, QString& Error);

  // The current drawing as mvkdump prints it (with the window's state of
  // it, as a save would store it), then "status: ", "prompt: " and "undo: "
  // lines. Once a `tab` line has run, every open drawing is dumped, each
  // headed "tab N of M", the current one first and marked "(current)", the
  // others in tab order.
  QString Report();
  // "NAME:LINE: what went wrong", in order.
  const QStringList& Failures() const { return FailureList; }
  // Boxes answered while the window started.
  const QStringList& StartupNotes() const { return Ui.StartupNotes(); }

  TMainForm& Form() { return *FormValue; }
  mvk::TScriptUi& ScriptUi() { return Ui; }

 private:
  bool ShowWholeSheet(QString& Error);
  bool CanvasPoint(float X, float Y, QPoint& Pixel, QString& Error) const;
  bool RunMouse(const TScriptStep& Step, QString& Error);
  bool RunCategory(int Button, Qt::MouseButton Mouse, QString& Error);
  bool RunItem(int Tag, QString& Error);
  bool RunType(const QString& Text, QString& Error);
  bool RunSave(const QString& FileName, QString& Error);
  bool RunNewDrawing(QString& Error);
  bool RunTab(int Tab, QString& Error);
  bool RunAxisAngle(QString& Error);
  bool Expect(const TScriptStep& Step, QString& Error) const;
  int ListCount(const QString& List) const;

  int Zoom;
  QString ProgramFolder;
  mvk::TScriptUi Ui;
  mvk::TUiHandlerGuard UiGuard{Ui};
  std::unique_ptr<TMainForm> FormValue;
  std::unique_ptr<TScriptInput> Input;
  QStringList FailureList;
  bool AllDrawings = false;  // a `tab` line ran
};
