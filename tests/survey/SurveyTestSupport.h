#pragma once
// Helpers of the survey tests: CP932 literals and a table filled from a few
// named rows.

#include <string>

#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"
#include "survey/SurveyTable.h"
#include "survey/SurveyText.h"

inline std::string U(const char* Utf8) { return mvk::Utf8ToCp932(Utf8); }

// Names row N and gives it X and Y as the table stores them.
inline void PutPoint(survey::TSurveyTable& T, int N, const char* Name, double X, double Y) {
  using namespace survey;
  T.EnsureRow(N);
  T.SetCell(ColNumber, N, FormatInt("%4lld", N));
  T.SetCell(ColName, N, U(Name));
  T.SetCell(ColX, N, Format("%11.3f", X));
  T.SetCell(ColY, N, Format("%11.3f", Y));
  T.SetCell(ColHeight, N, "   0.000");
  T.SetCell(ColMark, N, "3");
  T.SetCell(ColSize, N, "1.2");
  T.SetCell(ColKind, N, "0");
  T.SetCell(ColDigits, N, "2");
}

// Queues N answers of OK for message boxes.
inline void AnswerOks(mvk::TScriptedUi& Ui, int N) {
  for (int I = 0; I < N; ++I) Ui.AnswerMessage(mvk::mrOk);
}
