#pragma once
// Refusing to start a second copy: the first one may still be playing while its user works in
// a shell started from it. The running copy holds the user's instance lock
// (platform/host/instance_lock.h) from the check until the program ends.

constexpr const char* AlreadyInstalledLine = "Corvantinelle is already installed.";
constexpr const char* TypeExitLine = "Type EXIT to go back to Corvantinelle.";

// True when the program may run (the lock is its own now, or no lock can be made); false when
// another copy runs, after the two lines have been written to the text screen.
bool CheckResident();

// Gives the lock back, at the end of the program.
void RemoveResidentMark();
