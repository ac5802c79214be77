#pragma once
// The two ends of a read that must not touch the open document until the
// file has been read whole: the scratch document a reader fills, and the
// move of a successful read into its target.

#include <QString>
#include <memory>
#include <string>

class TMvkWorkData;
struct TDrawingReadJob;

// A document with Target's settings, memo and layer patterns and no
// entities. Its KindCounts are -1, so that the counts a reader sets show.
std::unique_ptr<TMvkWorkData> MakeReadScratch(const TMvkWorkData& Target);

// Moves everything Job's reader put into Job.Scratch into Target, as if the
// reader had read into Target itself: settings and file name in the modes
// below 0, entities appended to their buckets (or put first, for the lists
// the reader marked), survey points into their numbered slots, parcels
// appended, the merged groups' names, and the kind counts the reader set.
// Whatever format it came from, what the native file would not keep stays
// behind (DropUnkept: parts of no size the file keeps, entities that make
// no shape); returns how many stayed, with those the reader left out
// unmade (Job.LeftOut).
int CommitRead(TDrawingReadJob& Job, TMvkWorkData& Target);
// What the user is told of the entities CommitRead left behind, whatever
// the format: ShapelessReadText with the count.
extern const char* const ShapelessReadText;
QString ShapelessReadMessage(int Count);

// The document name of a file: its name part; for a backup (".$vk", any
// case) the drawing's: "plan.mvk.$vk" and "plan.jwc.$vk" are "plan.mvk" and
// "plan.jwc", and "plan.$vk" is "plan.mvk"; UTF-8.
std::string DocumentNameOf(const QString& FileName);
