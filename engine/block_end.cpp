#include "engine/block_end.h"

#include "engine/mix_rate.h"
#include "engine/mixer.h"
#include "engine/output_hardware.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/sound_block.h"

#include <atomic>

namespace {

std::atomic<uint64_t> MixedBlockEnds{0};
std::atomic<uint64_t> OverrunBlockEnds{0};

} // namespace

BlockEndCounts BlockEndsSoFar() {
    return {MixedBlockEnds.load(), OverrunBlockEnds.load()};
}

void BlockEnd() {
    const OutputHardware& hw = Hardware();

    // This interrupt arrived while the previous block end is still mixing: the machine cannot
    // keep up at this rate. Go one step lower and leave the mixing to the interrupted block
    // end, which finishes with the shape it started with.
    if (Player.BlockReady.load() == 0) {
        OverrunBlockEnds.fetch_add(1);
        SetMixRate(LowerMixRate());
        hw.EndOfInterrupt();
        return;
    }

    // Acknowledge first and let interrupts in, so the timer-driven devices keep sending frames
    // from the play half while this block is mixed.
    hw.EndOfInterrupt();
    hw.EnableInterrupts();

    if (Player.SongEnded.load()) {
        // Nothing more to mix; the parity still moves so the display's wait returns, and the
        // device is called again after one frame until the main loop stops it.
        ChangeBlockParity();
        Player.SamplesLeft = 1;
        return;
    }

    Player.BlockReady = 0;
    Player.FrameTicks.fetch_add(4); // quarter blocks since the last frame, modulo 256
    Player.SamplesLeft = Player.BlockLength;

    MixVoices();
    PlayerTick();
    CombineVoices();
    hw.BlockMixed();

    Player.TickCounter.fetch_add(1);
    MixedBlockEnds.fetch_add(1);
    if (!Player.DmaDriven) {
        hw.ChainTimer();
    }
    Player.BlockReady = 1;
}
