#pragma once
// The emulated CPU's side of the machine, for the machine's own files: the vector table without
// locking, and the serving of interrupts after a foreground port access.

#include <cstdint>

#include "platform/machine/cpu_lock.h"
#include "platform/machine/machine.h"

namespace machine {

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
