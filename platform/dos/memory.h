#pragma once
// The heap as the program's allocation checks see it.

#include <cstdint>

// Size of the largest block the program may still take. The host has plenty; the figure is the
// program's own budget so that "not enough memory" paths stay reachable and testable.
uint32_t LargestFreeBlock();
void SetLargestFreeBlock(uint32_t bytes);
