#pragma once
// One running copy per user: an advisory lock on a file in $XDG_RUNTIME_DIR (else the
// temporary directory, with the user's id in the name); the environment variable
// CORVANTINELLE_LOCK names another file (tests use it). The lock goes with the process, so a
// copy that crashed never keeps the next one from starting.

#include <cstdint>
#include <string>

enum class InstanceLockResult : uint8_t {
    Taken,         // this process holds the lock now
    HeldElsewhere, // another process holds it
    Unavailable,   // the lock file cannot be opened: the program runs without the check
};

std::string InstanceLockPath();

InstanceLockResult TakeInstanceLock();

// Gives the lock up (nothing when it is not held).
void ReleaseInstanceLock();
