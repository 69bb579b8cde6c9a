#include "modules/song_position.h"

#include "engine/player_state.h"
#include "modules/module.h"
#include "platform/machine/machine.h"

SongPosition SongPositionInfo() {
    SongPosition position;
    DisableInterrupts();
    const uint8_t order = Player.OrderPos;
    const uint32_t rowAddress = Player.RowAddress;
    EnableInterrupts();
    position.OrderPos = order;
    position.SongLength = LoadedModule.SongLength;
    // Past the order list (a song that has run off its end) there is no pattern to name.
    position.Pattern = order < OrderEntries ? LoadedModule.Orders[order] : 0;
    position.PatternCount = LoadedModule.PatternCount;
    position.Row = static_cast<uint8_t>(rowAddress / RowBytes % PatternRows);
    return position;
}
