#pragma once
// An external transform in progress: the batch file's definition, the
// reference points entered so far and the option answers; asking for the
// next point, the options and their confirmation; and the exchange itself
// (write the exchange file, run the batch file, read the result back into
// the drawing).
//
// The batch file is started as a program with an argument list (the option
// answers, one argument per blank-separated word), never through a shell;
// its folder is the working folder.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "macros/BatchFile.h"
#include "macros/ExchangeFile.h"

struct TPointPrompt {
  QString Text;     // the whole prompt, title first
  int Kind = 0;     // 0 free point, 1 line, 2 circle or arc, 3 text
  bool Band = false;  // a rubber band from BandStart
  TFPoint BandStart;
};

enum class TExchangeOutcome {
  Asking,     // a point is to be given (the prompt is ready)
  Cancelled,  // an option or the confirmation was cancelled
  Done,       // the exchange ran and the drawing holds its result
  Ended,      // ended without a change to the drawing (message shown)
};

class TExternalTransform {
 public:
  TBatchDefinition Def;
  int RefPointNo = 1;                    // the point being asked, from 1
  int OriginPoint = -1;                  // the number of the origin point, -1 none
  std::vector<TFPoint> RefPoints;        // point n at index n - 1
  std::array<uint8_t, 11> RefPointKinds{};  // item 0: band from the last point
  std::array<QString, 11> OptionAnswers;
  int OptionCount = 0;
  // How long the outside program may run (ms); -1 waits as long as it runs.
  int ProgramTimeout = -1;
  // The layers the last exchange renamed, in order, with their old names.
  std::vector<TLayerRename> LayerRenames;

  void Reset(const TBatchDefinition& NewDef);
  int PointLineCount() const;
  // The prompt of point RefPointNo; false when every point was given.
  bool PointPrompt(TPointPrompt& Prompt);
  // Takes the point of RefPointNo and steps on.
  void AddPoint(TFPoint P);
  // Forgets the last point (Esc at a point prompt); false when none.
  bool DropPoint();
  // The options and their confirmation; false when cancelled.
  bool AskOptions(QString& Parameters);
  // The command line's words after the program.
  static QStringList ArgumentsOf(const QString& Parameters);
  // The layer-name section the batch file asks for.
  TLayerSection LayerSection() const;

  // Steps 2 to 7 once every point is known. Counts receives the change per
  // list kind; the caller closes the undo step when Done.
  TExchangeOutcome Run(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings, int (&Counts)[10]);

 private:
  TFPoint Origin() const;
  std::vector<TExchangePoint> SentPoints() const;
};
