#pragma once
// What a changed text kind does to the texts that use it: a new colour
// number recolours them; a new size or font either places them again in the
// new look around the same base point or, when the user keeps existing
// texts as they are, makes each a text of its own with the old look. Every
// change is logged into the open undo step, so the caller closes one step.

#include <array>
#include <functional>

#include "core/MvkCharSet.h"

class TMvkData;
class TMvkList;
class TMvkText;
struct TTextKindChanges;

using TLogTextChange = std::function<void(TMvkText& Text)>;

// Texts of kinds 1..10 in Texts, after the kinds changed from Old to New.
// Returns how many texts changed.
int ApplyTextKindChanges(TMvkList& Texts, const std::array<TCharSet, 13>& Old, const std::array<TCharSet, 13>& New,
                         const TTextKindChanges& Changes, bool ChangeExisting, const TLogTextChange& Log);
// The value text of every dimension in Dims placed again in the new
// dimension text kind Kind (the old height OldHeight), whatever the user
// chose for the texts: a dimension's text always shows the kind. Log sees
// each dimension before it changes. Returns how many changed.
int ReplaceDimensionTexts(TMvkList& Dims, int OldHeight, const TCharSet& Kind,
                          const std::function<void(TMvkData& Dim)>& Log);
// Places Text again for a new height, width and spacing: its base point
// (Anchor) measured with the old height stays where it was.
void ReplaceText(TMvkText& Text, int OldHeight, const TCharSet& Kind);
