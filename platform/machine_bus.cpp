// The I/O port bus and the DMA-visible memory.

#include "platform/machine_bus.h"

#include <mutex>
#include <vector>

#include "platform/emulated_cmos.h"
#include "platform/emulated_dma.h"
#include "platform/emulated_dsp.h"
#include "platform/emulated_lpt.h"
#include "platform/emulated_opl2.h"
#include "platform/emulated_pic.h"
#include "platform/emulated_pit.h"
#include "platform/machine.h"
#include "platform/machine_cpu.h"
#include "platform/machine_internal.h"
#include "platform/port_log.h"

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

// The card comes first: its ports win over a printer port configured on top of them.
void WritePort(uint16_t port, uint8_t value) {
    if (pic::Claims(port)) {
        pic::Write(port, value);
    } else if (pit::Claims(port)) {
        pit::Write(port, value);
    } else if (dma::Claims(port)) {
        dma::Write(port, value);
    } else if (cmos::Claims(port)) {
        cmos::Write(port, value);
    } else if (opl2::Claims(port)) {
        opl2::Write(port, value);
    } else if (dsp::Claims(port)) {
        dsp::Write(port, value);
    } else if (lpt::Claims(port)) {
        lpt::Write(port, value);
    }
}

uint8_t ReadPort(uint16_t port) {
    if (pic::Claims(port)) {
        return pic::Read(port);
    }
    if (pit::Claims(port)) {
        return pit::Read(port);
    }
    if (dma::Claims(port)) {
        return dma::Read(port);
    }
    if (cmos::Claims(port)) {
        return cmos::Read(port);
    }
    if (opl2::Claims(port)) {
        return opl2::Read(port);
    }
    if (dsp::Claims(port)) {
        return dsp::Read(port);
    }
    if (lpt::Claims(port)) {
        return lpt::Read(port);
    }
    return 0xFF; // nothing drives the data lines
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
