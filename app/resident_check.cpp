/*
 * Takes the instance lock at start-up, or refuses to run while another copy holds it.
 */
#include "app/resident_check.h"

#include <string>

#include "platform/dos/video_memory.h"
#include "platform/host/instance_lock.h"

bool CheckResident() {
    if (TakeInstanceLock() != InstanceLockResult::HeldElsewhere) {
        return true;
    }
    // One blank line above the two lines, and two below them.
    WriteTextScreen("\n" + std::string(AlreadyInstalledLine) + "\n" + TypeExitLine + "\n\n");
    return false;
}

void RemoveResidentMark() {
    ReleaseInstanceLock();
}
