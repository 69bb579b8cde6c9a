#pragma once
// The emulated machine's one CPU, as a lock: whoever holds it is the only code touching the
// machine's hardware. The sound path takes it to read a consistent picture of the machine
// (its time and configuration) while the machine thread or the foreground may be running it.

#include <mutex>

namespace machine {

// Recursive: a handler's port accesses take it again on the thread that already holds it to
// run the handler.
std::recursive_mutex& CpuLock();

} // namespace machine
