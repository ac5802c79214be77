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
#include <memory>
#include <set>
#include <string>
#include <string_view>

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

// A text's control codes in CP932 bytes: "%%d", "%%c", "%%p" become "°",
// "φ", "±", "%%%" a "%", "%%nnn" the ASCII character nnn; the underline and
// overline toggles "%%u", "%%o" are dropped.
std::string DxfControlCodes(const std::string& Cp932);

// The plain lines of an MTEXT string: formatting codes (\A..; \C..; \F..;
// \H..; \Q..; \T..; \W..; \p..;, \L \O \K toggles, grouping braces) are
// removed, "\S" stacks become "a/b", "\P" and "\N" end a line, and "\\",
// "\{", "\}", "\~" stand for "\", "{", "}" and a space.
QStringList DxfMTextLines(const QString& S);
