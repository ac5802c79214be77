// The survey doors' rows of the number-form table (NumberFormsTest.cpp):
// each gives what its door writes, or reads from a fixed text, as one
// string. The survey files' own tests cover them until they join here.
#include "NumberFormRows.h"

std::vector<TNumberFormRow> SurveyNumberFormRows() { return {}; }
