#pragma once
// The machine's own view of the DMA memory mappings.

namespace machine {

// Drops every mapping (machine shut down).
void UnmapAllMemory();

} // namespace machine
