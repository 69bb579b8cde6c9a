#pragma once
// The song timing scan: walks the loaded song without sounding it and records in
// `PositionTicks` the tick at which each order position starts and the song's total.

#include <cstdint>
#include <string>

#include "modules/module.h"

// The most rows the walk reads: 32 times the rows of a song that plays all 128 positions once.
// Quirk: the walk is bounded to keep it short on any file, as a song that gets there does not
// end as a rule (two E6x repeats in one channel re-arm each other and the walk never leaves
// the pattern).
constexpr int32_t MaxScannedRows = 32 * OrderEntries * PatternRows;

// Fills `PositionTicks` for `LoadedModule` and may lower its `SongLength`: to the position that
// ends in a backward jump, and to the 128 positions of the order list when the file claims
// more. Positions the walk never reaches keep their entries. Call it after every accepted
// load, before the song starts. Returns false when the walk gave up after `MaxScannedRows`
// rows without finding the end; the total then holds the ticks counted up to there.
bool ScanSongTiming();

// The song's total from the last scan: the entry after the last position, negative when the
// song ends in a backward jump.
int32_t SongTotalTicks();

// A tick count as minutes, seconds and hundredths, "M:SS.hh", of its magnitude: a tick is two
// hundredths of a second, so 1152 ticks are "0:23.04".
std::string FormatSongTime(int32_t ticks);
