// The port access record. Recording costs one flag test per access while it is off.

#include "platform/machine/port_log.h"

#include <mutex>
#include <utility>

#include "platform/machine/private/cpu.h"
#include "platform/machine/private/machine_state.h"

namespace machine {

namespace {

// Under the CPU lock.
bool Recording = false;
std::vector<PortAccess> Accesses;

// A test that forgets to stop must not grow the record without limit.
constexpr size_t MaxAccesses = size_t{1} << 22;

} // namespace

void LogPortAccess(uint16_t port, uint8_t value, bool write) {
    if (Recording && Accesses.size() < MaxAccesses) {
        Accesses.push_back(PortAccess{Now, port, value, write});
    }
}

} // namespace machine

void StartPortLog() {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    machine::Accesses.clear();
    machine::Recording = true;
}

void StopPortLog() {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    machine::Recording = false;
}

std::vector<PortAccess> TakePortLog() {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    return std::exchange(machine::Accesses, {});
}
