/*
 * Holds the sound block's storage and the SoundBlock record that locates its output area and mix
 * buffer, plus per-device frame helpers. PlaceSoundBlock splits the one Storage array so the
 * output area, which DMA reads, stays within one 64 KiB page. The half offsets, latched block
 * shape and parity are shared state updated here for each block.
 */
#include "engine/sound_block.h"

#include <cstring>

SoundBlockState SoundBlock;

namespace {

// Kept as words so that the 16-bit devices' frames and the mix buffer's products are real
// int16_t objects; the output area's 8-bit frames are written through byte pointers.
alignas(16) std::array<int16_t, SoundBlockBytes / 2> Storage{};

constexpr uint32_t DmaPageBytes = 0x10000;

// Packs the whole part (v >> 8) times 2048 above the fraction byte, the byte stride of eight-byte
// groups: 384 gives 128 + 2048 = 2176.
uint16_t PackScopeStep(uint32_t v) {
    return uint16_t((v & 255) + (v >> 8) * 2048);
}

// Placed from the program's start, so the areas are valid before InitEngine places them.
bool PlaceAtStart() {
    PlaceSoundBlock(DefaultSoundBlockAddress);
    return true;
}
// Runs PlaceAtStart during static initialisation so OutputArea and MixBuffer are never null.
[[maybe_unused]] const bool PlacedAtStart = PlaceAtStart();

} // namespace

const OutputForm& DeviceForm(uint8_t device) {
    // Clamps an out-of-range device to the last table entry.
    return DeviceForms[device < PlayDeviceCount ? device : PlayDeviceCount - 1];
}

uint16_t FrameBytes(uint8_t device) {
    const OutputForm& form = DeviceForm(device);
    return uint16_t((form.Stereo ? 2 : 1) * (form.Wide ? 2 : 1));
}

uint8_t SilenceByte(uint8_t device) {
    return DeviceForm(device).Wide ? Silence16Bit : Silence8Bit;
}

// At 18000 Hz a block is 360 frames: 2880 bytes in use, a trigger search of 90 groups, traced 270
// x 256 = 69120, small step 384 (2176 packed), big step 271 (2063 packed).
DisplayStepping ComputeDisplayStepping(uint16_t blockLength) {
    DisplayStepping d;
    d.MixBytesInUse = uint16_t(blockLength * MixGroupBytes);
    d.TriggerSearchLength = uint16_t(blockLength / 4);
    const uint32_t traced = uint32_t(blockLength - d.TriggerSearchLength) * 256;
    d.SmallScopeStep = PackScopeStep(traced / 180);
    d.BigScopeStep = PackScopeStep(traced / 255);
    return d;
}

void PlaceSoundBlock(uint32_t linearAddress) {
    uint8_t* base = reinterpret_cast<uint8_t*>(Storage.data());
    SoundBlock.Address = linearAddress;
    // For 0x2C000 the page offset is 0xC000, plus 7360 stays within 0x10000, so the output area
    // comes first and the mix buffer starts 3680 words in.
    SoundBlock.OutputAreaFirst = (linearAddress % DmaPageBytes) + OutputAreaBytes <= DmaPageBytes;
    const uint32_t outputOffset = SoundBlock.OutputAreaFirst ? 0 : MixBufferBytes;
    const uint32_t mixOffset = SoundBlock.OutputAreaFirst ? OutputAreaBytes : 0;
    SoundBlock.OutputArea = base + outputOffset;
    SoundBlock.MixBuffer = Storage.data() + mixOffset / 2;
    SoundBlock.OutputAreaAddress = linearAddress + outputOffset;
}

void FillSoundBlock(uint8_t value) {
    // Covers the output area and the mix buffer alike.
    std::memset(Storage.data(), value, SoundBlockBytes);
}

void ResetOutputHalves() {
    SoundBlock.WriteHalf = SoundBlock.Half1;
    SoundBlock.PlayHalf = SoundBlock.Half1;
    SoundBlock.PlayPosition = SoundBlock.Half1;
}

void LatchBlockShape() {
    SoundBlock.MixFrames = Player.BlockLength;
    SoundBlock.MixHalf2 = SoundBlock.Half2;
}

void ChangeBlockParity() {
    // Load and store are separate atomics, so this assumes one writer.
    Player.BlockParity.store(Player.BlockParity.load() ^ 1);
}
