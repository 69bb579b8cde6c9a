/*
 * Takes a per-user single-instance lock with flock on a file chosen from the environment:
 * CORVANTINELLE_LOCK first, then XDG_RUNTIME_DIR, then TMPDIR or /tmp with the user id in the
 * name. The open descriptor is kept in LockFile while the lock is held, and ReleaseInstanceLock
 * unlocks and closes it.
 */
#include "platform/host/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// -1 while no lock is held; a second TakeInstanceLock then returns Taken without reopening.
int LockFile = -1;

} // namespace

std::string InstanceLockPath() {
    if (const char* path = std::getenv("CORVANTINELLE_LOCK"); path != nullptr && *path != 0) {
        return path;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
        return std::string(runtime) + "/corvantinelle.lock";
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string directory = temporary != nullptr && *temporary != 0 ? temporary : "/tmp";
    // For example, uid 1000 with no TMPDIR gives /tmp/corvantinelle-1000.lock.
    return directory + "/corvantinelle-" + std::to_string(getuid()) + ".lock";
}

InstanceLockResult TakeInstanceLock() {
    if (LockFile >= 0) {
        return InstanceLockResult::Taken;
    }
    // Quirk: O_NOFOLLOW, as in a shared directory a planted link must not make the program open
    // another file.
    const int file =
        open(InstanceLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        return InstanceLockResult::Unavailable;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno; only EWOULDBLOCK means another holder.
        const bool held = errno == EWOULDBLOCK;
        close(file);
        return held ? InstanceLockResult::HeldElsewhere : InstanceLockResult::Unavailable;
    }
    LockFile = file;
    return InstanceLockResult::Taken;
}

void ReleaseInstanceLock() {
    if (LockFile >= 0) {
        flock(LockFile, LOCK_UN);
        close(LockFile);
        LockFile = -1;
    }
}
