/*
 * Fixture for sound tests on the emulated machine. PowerOn reconfigures the machine, runs card
 * detection, reads the printer ports, starts the engine, loads a three-voice looping song and
 * installs the hardware hooks, in that order. Time moves forward by stepping the machine, either
 * until the tick counter has gained a number of blocks or for a fixed count. TearDown stops the
 * machine thread, the probe, playback and the hooks before the engine reset and the machine
 * shutdown. The card helpers differ only in DSP version and 16-bit DMA channel.
 */
#include "support/pc_sound_fixture.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/pc_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/timer_outputs.h"
#include "modules/mod_loader.h"
#include "modules/sound_blaster_config.h"
#include "platform/host/audio_sink.h"
#include "platform/sound/machine_thread.h"
#include "support/output_probe.h"
#include "support/recording_hardware.h"
#include "support/temp_files.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

// Voice 0 (left) plays a rising ramp, voices 1 and 2 (right) two unrelated patterns, all
// looping, so that every block differs from the last and the sides differ from each other.
bool LoadLivelySong() {
    ModFile song;
    std::vector<int8_t> scattered(1024);
    // A linear congruential sequence from a fixed seed, taking the top byte each step, gives the
    // same pseudo-random sample on every run.
    uint32_t x = 12345;
    for (int8_t& b : scattered) {
        x = x * 1103515245u + 12345u;
        b = int8_t(x >> 24);
    }
    std::vector<int8_t> square(600);
    for (size_t i = 0; i < square.size(); ++i) {
        // The sign flips every 37 bytes between 90 and -70.
        square[i] = (i / 37) % 2 != 0 ? 90 : -70;
    }
    song.Samples.push_back({.Name = "ramp", .LengthWords = 700, .LoopLengthWords = 700});
    song.Samples.push_back({.Name = "scattered",
                            .LengthWords = 512,
                            .Volume = 50,
                            .LoopLengthWords = 512,
                            .Data = scattered});
    song.Samples.push_back({.Name = "square",
                            .LengthWords = 300,
                            .Volume = 40,
                            .LoopLengthWords = 300,
                            .Data = square});
    song.Patterns.resize(1);
    // All three voices start together on row 0, each with its own sample and period.
    song.Patterns[0][0][0] = {.Sample = 1, .Period = 254};
    song.Patterns[0][0][1] = {.Sample = 2, .Period = 320};
    song.Patterns[0][0][2] = {.Sample = 3, .Period = 508};
    FreeModule();
    LoadModule(WriteTempFile("pc_sound.mod", BuildModFile(song)));
    return LoadedModule.LoadError == LoadOk;
}

MachineConfig Card(uint8_t major, uint8_t minor, uint8_t dma16) {
    return machine_test::CardConfig(major, minor, 0x220, 5, 1, dma16);
}

} // namespace

MachineConfig Sb16Card() {
    // DSP version 4.5 with 16-bit DMA channel 5. Port 0x220, IRQ 5 and 8-bit DMA channel 1 come
    // from Card.
    return Card(4, 5, 5);
}

MachineConfig SbProCard() {
    return Card(3, 2, NoDmaChannel);
}

MachineConfig Sb2Card() {
    return Card(2, 1, NoDmaChannel);
}

MachineConfig NoCard() {
    MachineConfig config = machine_test::TestConfig();
    config.CardPresent = false;
    return config;
}

void PcSoundTest::SetUp() {
    MachineFixture::SetUp();
    ResetEngineForTest();
    // Fixed printer port addresses are set here so each test starts with the same printer ports.
    LptPortA = 0x378;
    LptPortB = 0x278;
}

void PcSoundTest::TearDown() {
    std::string error;
    // The machine thread is stopped first, so nothing advances the machine while the probe,
    // playback and hooks are removed.
    StopMachineThread(error);
    StopWatching();
    if (Player.Playing) {
        StopPlayback();
    }
    RemovePcHardware();
    ResetEngineForTest();
    MachineFixture::TearDown();
}

void PcSoundTest::PowerOn(const MachineConfig& config, DetectionResult expected) {
    Configure(config);
    ResetEngineForTest();
    ASSERT_EQ(DetectSoundBlaster(), expected);
    ReadPrinterPorts();
    InitEngine();
    ASSERT_TRUE(LoadLivelySong());
    InstallPcHardware();
    // Taps recorded during detection and start-up are discarded, so a test sees only what it
    // causes.
    machine_test::TakeTaps();
}

bool PcSoundTest::RunBlocks(int blocks, int limitMs) {
    // Each block end adds one to the tick counter, so the target is the current count plus
    // `blocks`.
    const uint32_t target = Player.TickCounter.load() + uint32_t(blocks);
    for (int ms = 0; ms < limitMs; ++ms) {
        if (Player.TickCounter.load() >= target) {
            return true;
        }
        // Each loop pass is counted as one millisecond of limitMs. The count is checked once more
        // after the last step.
        AdvanceMachine(1000);
    }
    return Player.TickCounter.load() >= target;
}

void PcSoundTest::RunMilliseconds(int ms) {
    for (int i = 0; i < ms; ++i) {
        AdvanceMachine(1000);
    }
}

bool PcSoundTest::StartMachineThreadSilently() {
    AudioSink sink;
    std::string error;
    // The machine thread gets a null audio sink, so it runs without producing audible output. It
    // starts only when the sink opened.
    return OpenAudioSink(sink, AudioOption{AudioSinkKind::Null, {}}, error) &&
           StartMachineThread(std::move(sink));
}

uint8_t PcSoundTest::CardVector() {
    // The vector is the IRQ code plus 8. Code 5 gives vector 13.
    return uint8_t(SbConfig.IrqCode + 8);
}
