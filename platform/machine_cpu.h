#pragma once
// The emulated CPU's side of the machine, for the machine's own files: the lock, the vector
// table without locking, and the serving of interrupts after a foreground port access.

#include <cstdint>
#include <mutex>

#include "platform/machine.h"

namespace machine {

// The one emulated CPU. Recursive: a handler's port accesses take it again on the thread that
// already holds it to run the handler.
std::recursive_mutex& CpuLock();

// Vectors emptied, no injection armed. Under the lock.
void ResetCpu();
// Sets a vector while the lock is held (power-on).
void SetVectorDirect(uint8_t vector, InterruptHandler handler);
// After a foreground port access: serves the interrupts that are due when the caller drives the
// machine and may be interrupted, as a CPU does between two instructions.
void ServeAfterForegroundAccess();
// The calling thread is running an interrupt handler.
bool InHandler();

} // namespace machine
