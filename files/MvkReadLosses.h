#pragma once
// The lines by which readers of drawings name what they do not keep as
// drawn, where several formats share one: every reader keeps a table of
// its own kinds of loss (DxfReadLossTexts, SxfReadLossTexts,
// JwcReadLossTexts, NativeReadLossTexts), each line once with its "%1",
// and names each kind that a read met once in its message.
//
//   Notes << QString::fromUtf8(LongTextsReadText).arg(LongTexts);

// Kinds of figures passed over, most frequent first: "%1" each kind
// with its count ("SPLINE 6, HATCH 2").
extern const char* const SkippedKindsReadText;
// Texts longer than a text holds (TMvkText::MaxTextBytes), cut at a
// character: "%1" how many.
extern const char* const LongTextsReadText;
// Characters the code page of the drawing (CP932) lacks, read as "?":
// "%1" the characters.
extern const char* const MissingCharactersReadText;
