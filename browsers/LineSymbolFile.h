#pragma once
// Line-symbol files (.mvh): user-written text files defining up to 15
// blocks (doors, windows, ...) placed on one or two lines of the drawing.
//
//   mvh                        header (any case), first non-comment line that matters
//   begin "片開き戸"            a block and its name
//   scale(12,0,0)              size x, size y, real-size flag[, offset x, offset y]
//   select(1)                  what to do with the reference line (0 keep, 1 cut, 9 delete)
//   line(0,0,0,10,0,1,1,0)     ... commands of the macro instruction table
//   text(0,1,2,0,1,0,1,35,0,0,"W")
//   end
//
// Loading orders each block as the placement needs it: the scale command
// first (the default "scale(12,0,0)" when none is given), then at most two
// select commands, then the others in file order. Converting turns each
// command into an instruction line "code,arguments" (text strings on a line
// of their own) for the macro interpreter.
//
// A scale whose sizes are zero, negative, not numbers or out of range would
// divide by zero in the preview and the placement: it is replaced by the
// default scale and the block says so (ScaleRefused), which the preview
// caption shows.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/MvkCanvasModel.h"

inline constexpr int MaxSymbolBlocks = 15;
inline const QString kDefaultSymbolScale = QStringLiteral("scale(12,0,0)");

// Command codes of ParseSymbolCommand.
enum TSymbolCode : int {
  scUnknown = -1,
  scScale = 0,
  scSelect = 1,
  scLine = 2,
  scArc = 3,
  scDot = 4,
  scText = 5,
  scGetText = 6,
  scCorner = 7,
  scCall = 8,
  scLineCut = 9,
};

struct TSymbolBlock {
  QString Name;
  QStringList Lines;  // command lines, scale first, then the selects
  int SelectCount = 0;
  bool ScaleRefused = false;
};

struct TLineSymbolFile {
  bool HasHeader = false;
  std::vector<TSymbolBlock> Blocks;
  QString Error;  // why a file was refused unread
};

// The largest line-symbol file read: fifteen blocks of the longest symbol
// the interpreter runs, with room for comments, fit many times over. A
// larger one is refused whole, never read in part.
inline constexpr qint64 kMaxSymbolFileBytes = 64LL << 20;

// Parses the file's text (already decoded from CP932).
TLineSymbolFile ParseLineSymbolText(const QString& Text);
// Reads and parses a file; a file that cannot be read has no header, one
// larger than kMaxSymbolFileBytes none either, and says so in Error.
TLineSymbolFile LoadLineSymbolFile(const QString& Path);

// The code of a command line; Args receives the argument text and, for
// text commands, Text the quoted string.
int ParseSymbolCommand(const QString& Line, QString& Args, QString& Text);
// A block's lines as instruction lines.
QStringList ConvertSymbolBlock(const TSymbolBlock& Block);

// The numbers of an argument text ("1,2.5, 3" -> 1, 2.5, 3) as its row
// reads them (SymbolRow.h): up to the first field that is no number (a
// trailing comma's empty field among them); none when one of them is out of
// range.
std::vector<double> SymbolNumbers(const QString& Args);

// The preview's mapping from the scale command: a command point (x, y) is
// drawn at (50 + Px + x R, 30 + Py + y R) mm on the 100 mm figure paper.
struct TSymbolScale {
  double R = 95.0 / 24.0;
  double TextFactor = 3.8;
  double Px = 0.0;
  double Py = 0.0;
};
// False for sizes that cannot scale (zero, negative, not finite).
bool SymbolScaleOf(const std::vector<double>& Numbers, TSymbolScale& Scale);

// The caption of a block's preview: its name, and a note when its scale was
// refused.
QString SymbolPreviewCaption(const TSymbolBlock& Block);
// Empties the canvas's own lists and draws the block's preview into them.
void PreviewSymbolBlock(const TSymbolBlock& Block, TMvkCanvasModel& Canvas);
