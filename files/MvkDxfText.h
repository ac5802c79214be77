#pragma once
// Texts of DXF files and how they become the drawing's CP932 bytes.
//
// Which bytes a DXF text holds depends on the file: from AutoCAD 2007
// (AC1021) on, texts are UTF-8; before that they are in the code page that
// the header names in $DWGCODEPAGE ("ANSI_932" and the older "dos932" are
// CP932 itself, which passes through untouched). Japanese files very often
// name no code page at all: those are taken as CP932. Any version may
// carry characters outside its code page as "\U+XXXX" escapes, or as
// "\M+nXXXX" double-byte escapes, which are decoded as well.

#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TDxfTextDecoder {
 public:
  TDxfTextDecoder();
  ~TDxfTextDecoder();
  TDxfTextDecoder(const TDxfTextDecoder&) = delete;
  TDxfTextDecoder& operator=(const TDxfTextDecoder&) = delete;

  // $ACADVER, e.g. "AC1009"; AC1021 and later hold UTF-8.
  void SetVersion(std::string_view AcadVer);
  // $DWGCODEPAGE, e.g. "ANSI_932", "dos932", "ANSI_1252".
  void SetCodePage(std::string_view CodePage);

  // The CP932 bytes of a raw value (as DxfUnicodeToCp932 gives them).
  std::string ToCp932(std::string_view Raw);
  // The CP932 bytes of a text already decoded.
  std::string UnicodeToCp932(const QString& S);
  // The characters that CP932 lacks and that became "?" so far.
  const std::set<char32_t>& MissingCharacters() const { return Missing; }
  // The same text as Unicode, for work that must see characters rather than
  // bytes (a CP932 trail byte can look like a backslash).
  QString ToUnicode(std::string_view Raw);

  // The CP932 bytes of the character of code Code of the file's code page
  // (a text's "%%nnn"); empty when the code is no character there.
  std::string CodeCharacter(int Code);

  bool IsUtf8() const { return Utf8; }
  bool IsCp932() const { return !Utf8 && !CodePageDecoder; }

 private:
  bool Utf8 = false;
  // The decoder of a code page other than 932; null when texts are CP932.
  std::unique_ptr<QStringDecoder> CodePageDecoder;
  std::set<char32_t> Missing;

  QString FromCodePage(std::string_view Raw);
};

// The ICU / Qt name of a DXF code page ("ANSI_1252" -> "windows-1252"),
// "CP932" for the Japanese code page, empty when the name is unknown.
std::string DxfCodePageCodec(std::string_view CodePage);

// The CP932 bytes of a text, with the drafting characters that CP932
// lacks ("⌀" of "\U+2300", "²", "≈") as the nearest it holds ("φ", "2",
// "≒"); other characters it lacks become "?" and go into Missing when it
// is given.
std::string DxfUnicodeToCp932(const QString& S, std::set<char32_t>* Missing = nullptr);

// Replaces "\U+XXXX" (and "\U+000XXXXX" beyond the basic plane) and
// "\M+nXXXX" escapes by the characters they stand for.
QString DecodeDxfEscapes(const QString& S);

// Undoes the caret notation of control characters that DXF writers use in
// string values: "^ " is a caret, "^I" a tab, "^@".."^_" (a caret and
// '@'..'_') the other control characters, which a one-line value reads as
// blanks; any other caret stays as written. (The writers' side is
// FieldText's DXF rule.)
QString DecodeDxfCarets(const QString& S);

// What a TEXT's control codes give: "%%d", "%%c", "%%p" become "°", "φ",
// "±", "%%%" a "%", "%%nnn" (one to three digits) the character of code
// nnn of the file's code page; "%%u", "%%o", "%%k" switch underline,
// overline and strike-through on and off for the characters after them.
struct TDxfTextCodes {
  std::string Bytes;       // CP932
  bool Underline = false;  // every character underlined
  // A look the drawing's texts cannot show: overline, strike-through, an
  // underline of some of the characters only.
  bool LookLost = false;
  // A "%%nnn" of no character of the code page, which stays as written.
  bool UnknownCode = false;
};
TDxfTextCodes DxfTextCodes(const std::string& Cp932, TDxfTextDecoder& Decoder);
// The same, taking the bytes over when they hold no code.
TDxfTextCodes DxfTextCodes(std::string&& Cp932, TDxfTextDecoder& Decoder);
// The bytes alone, codes of the CP932 code page.
std::string DxfControlCodes(const std::string& Cp932);

// The look that an MTEXT's inline codes give a run of its characters.
struct TDxfMTextLook {
  double Height = 0;       // drawing units (\H, absolute or "x" times)
  double WidthFactor = 1;  // \W
  double Oblique = 0;      // \Q, degrees
  bool Bold = false;       // \f…|b1
  bool Italic = false;     // \f…|i1
  bool Underline = false;  // \L … \l
  bool Overline = false;   // \O … \o
  bool Strike = false;     // \K … \k
  int32_t Colour = -1;     // \C (indexed), \c (true, as the nearest indexed); -1 the entity's
  bool ColourApproximate = false;
  friend bool operator==(const TDxfMTextLook&, const TDxfMTextLook&) = default;
};
struct TDxfMTextRun {
  QString Text;
  TDxfMTextLook Look;
};
struct TDxfMTextRuns {
  std::vector<std::vector<TDxfMTextRun>> Lines;  // an empty line keeps its place
  // Codes of a layout the drawing's texts cannot hold: character
  // tracking (\T), alignment within a line (\A), paragraph indents and
  // alignment (\p).
  bool LayoutLost = false;
};

// The lines of an MTEXT string of height Height (drawing units), each in
// runs of one look: "{" and "}" keep and give back the look, "\S" stacks
// become "a/b", "\P" and "\N" end a line, and "\\", "\{", "\}", "\~" stand
// for "\", "{", "}" and a space; a code without its ";" is dropped alone,
// an unknown sequence stays as written.
TDxfMTextRuns DxfMTextRuns(const QString& S, double Height);
// The plain lines of an MTEXT string, without their looks.
QStringList DxfMTextLines(const QString& S);
