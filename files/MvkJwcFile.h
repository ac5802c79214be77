#pragma once
// The Jw_cad drawing format as the file component (TMvkFileCtrl) takes it:
// ReadFile and WriteFile reach the reader and the writer of MvkJwcReader.h
// and MvkJwcWriter.h through the format table once RegisterJwcDrawingFormat
// has run.
//
// A refused file shows its reason in an error box ("Jw_cadファイルを読み込めません
// でした。" and the reason), except in a preview and for a file that is not
// a Jw_cad drawing at all. The file gets the dimension settings normalised
// as the format needs them; a saving command that wants the document to
// show them too calls NormaliseJwcSettings (MvkJwcWriter.h). The question
// about what the format cannot hold (ListJwcLosses, MvkJwcLosses.h) belongs
// to the saving command, before it calls WriteFile.

#include "files/MvkFileFormats.h"

inline constexpr const char* JwcMsgCannotRead = "Jw_cadファイルを読み込めませんでした。";
inline constexpr const char* JwcMsgNotJwc = "Jw_cadの図面ファイルではありません。";

// The format of ".jwc" files.
TDrawingFormat JwcDrawingFormat();
// Adds it to the file component's table (idempotent).
void RegisterJwcDrawingFormat();
