#pragma once
// Memory freed in bulk handed back to the system. The allocator keeps what
// a program frees for its next allocations: after a large drawing is
// closed, the process would stay as large as while it was open (glibc even
// keeps blocks it had mapped apart, once it has raised its threshold for
// mapping them to their size). Nothing else in the program asks for that
// memory until the next large drawing.

#include <cstddef>

namespace mvk {

// Gives back to the system the free memory the heaps hold, as far as the
// allocator can. A walk of the free memory: a few milliseconds after a
// large drawing, nothing to call for small frees.
void ReturnFreedMemory();

// Counts Bytes freed; once a large amount has been, ReturnFreedMemory runs
// when the event being handled is over (at once without a running
// application), so that the many frees of one closing are given back
// together. Any thread may call it.
void NoteFreedMemory(std::size_t Bytes);

// From this many bytes freed on, the memory is given back.
inline constexpr std::size_t ReturnedFreedBytes = std::size_t{32} << 20;

}  // namespace mvk
