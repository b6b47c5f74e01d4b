#pragma once

namespace verbarium::ThreadPriority {

// Lowers the calling thread's share of the processor below the program's other threads (by five
// steps of niceness, where the system keeps a priority per thread), and so that of every thread it
// starts from then on, which inherit it. The window's worker calls it once: an import's readers
// then wait while the window's thread has work, instead of the window's thread waiting for a core
// behind them. Does nothing where the system cannot.
void GiveWayToInteractive();

}  // namespace verbarium::ThreadPriority
