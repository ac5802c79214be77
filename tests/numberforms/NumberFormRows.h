#pragma once
// A row of the number-form table: one door that writes or reads numbers in
// text, and what it gives as one string (the same in every locale).

#include <functional>
#include <string>
#include <vector>

struct TNumberFormRow {
  const char* Door;
  std::function<std::string()> Run;
};

// The survey doors' rows (SIMA, APA field books, CSV and clipboard text,
// the point table): SurveyNumberFormRows.cpp.
std::vector<TNumberFormRow> SurveyNumberFormRows();
