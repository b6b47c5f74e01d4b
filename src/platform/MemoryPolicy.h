#pragma once

namespace verbarium::MemoryPolicy {

// How a long-running program asks the C library for memory, set once at start by its main (the
// window's, and the benchmark's, which measures what the window would hold). The command-line
// front end leaves it alone: a process that answers once gives everything back as it ends, and
// mapping each large block afresh costs a relaunch its page faults.
//
// Blocks of a mebibyte or more (a table's text, a search's copy of the strings, the rows of a
// large result or an export) are mapped on their own and go back to the system when freed. Left
// to itself the C library raises that size each time such a block is freed, and the next ones come
// from the heap, where a freed block stays resident for as long as any block above it lives: after
// a few searches, lookups and an export the window would hold tens of megabytes it no longer uses.
void ReturnLargeBlocks();

}  // namespace verbarium::MemoryPolicy
