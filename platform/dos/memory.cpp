#include "platform/dos/memory.h"

namespace {
// Far more than any module needs (256 patterns and 31 full samples take about 2.3 MiB).
constexpr uint32_t DefaultHeapBudget = 64u << 20;
uint32_t HeapBudget = DefaultHeapBudget;
} // namespace

uint32_t LargestFreeBlock() {
    return HeapBudget;
}

void SetLargestFreeBlock(uint32_t bytes) {
    HeapBudget = bytes;
}
