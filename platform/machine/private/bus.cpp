// The I/O port bus and the DMA-visible memory.

#include "platform/machine/private/bus.h"

#include <mutex>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/port_log.h"
#include "platform/machine/private/cpu.h"
#include "platform/machine/private/device_table.h"
#include "platform/machine/private/machine_state.h"

namespace machine {

namespace {

struct Mapping {
    uint32_t Address;
    uint8_t* Host;
    uint32_t Bytes;
};

// Few entries (the program maps its sound block); the newest wins where two overlap.
std::vector<Mapping> Mappings;

// The ISA bus carries 24 address bits.
constexpr uint32_t AddressMask = 0xFFFFFF;

uint8_t* HostByte(uint32_t linearAddress) {
    linearAddress &= AddressMask;
    for (auto m = Mappings.rbegin(); m != Mappings.rend(); ++m) {
        if (linearAddress >= m->Address && linearAddress - m->Address < m->Bytes) {
            return m->Host + (linearAddress - m->Address);
        }
    }
    return nullptr;
}

const EmulatedDevice* Claimant(uint16_t port) {
    for (const EmulatedDevice& device : EmulatedDevices) {
        if (device.Claims != nullptr && device.Claims(port)) {
            return &device;
        }
    }
    return nullptr;
}

void WritePort(uint16_t port, uint8_t value) {
    if (const EmulatedDevice* device = Claimant(port)) {
        device->Write(port, value);
    }
}

uint8_t ReadPort(uint16_t port) {
    const EmulatedDevice* device = Claimant(port);
    return device != nullptr ? device->Read(port) : 0xFF; // nothing drives the data lines
}

// The bus cycle takes its time first; whatever the devices had due meanwhile happens before
// the access reaches them.
void PassBusCycle() {
    RunDevicesUntil(Now + PortAccessNs);
}

} // namespace

uint8_t ReadMemory(uint32_t linearAddress) {
    const uint8_t* byte = HostByte(linearAddress);
    return byte != nullptr ? *byte : 0;
}

void WriteMemory(uint32_t linearAddress, uint8_t value) {
    if (uint8_t* byte = HostByte(linearAddress)) {
        *byte = value;
    }
}

void UnmapAllMemory() {
    Mappings.clear();
}

} // namespace machine

using namespace machine;

void PortOut(uint16_t port, uint8_t value) {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    EnsurePowered();
    PassBusCycle();
    WritePort(port, value);
    LogPortAccess(port, value, true);
    ServeAfterForegroundAccess();
}

uint8_t PortIn(uint16_t port) {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    EnsurePowered();
    PassBusCycle();
    const uint8_t value = ReadPort(port);
    LogPortAccess(port, value, false);
    ServeAfterForegroundAccess();
    return value;
}

void MapDmaMemory(uint32_t linearAddress, uint8_t* host, uint32_t bytes) {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    linearAddress &= AddressMask;
    std::erase_if(Mappings,
                  [linearAddress](const Mapping& m) { return m.Address == linearAddress; });
    if (host != nullptr && bytes != 0) {
        Mappings.push_back({linearAddress, host, bytes});
    }
}
