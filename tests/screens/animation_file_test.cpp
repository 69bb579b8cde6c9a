// FLI and FLC animations: each sub-chunk decoded from bytes written out here, whole files from
// the animation writer decoded back into the pictures they were made from, damaged files
// refused, the loop with and without a ring frame, and the picture placed on the 320 x 200
// screen.

#include "screens/animation_chunks.h"
#include "screens/animation_file.h"

#include "gfx/fonts.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "support/animation_pictures.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A canvas painted in one colour, through a copy chunk as a frame would paint it.
AnimationCanvas CanvasOf(uint16_t width, uint16_t height, uint8_t fill) {
    // Fills the new canvas through a copy chunk (type 16), then clears PaletteChanged so a test
    // can see whether its own chunk sets it.
    AnimationCanvas canvas;
    StartCanvas(canvas, width, height);
    EXPECT_TRUE(DecodeChunk(16, Bytes(size_t(width) * height, fill), canvas));
    canvas.PaletteChanged = false;
    return canvas;
}

// One chunk decoded over a canvas filled with `Fill`; `Expected` is the whole picture afterwards,
// row by row.
struct ChunkCase {
    const char* Name;
    uint16_t Width, Height;
    uint8_t Fill; // every pixel before the chunk
    uint16_t Type;
    Bytes Data;
    Bytes Expected;
};

TEST(AnimationChunks, EachKindChangesThePicture) {
    // Word delta (7): the first word counts coded lines; 0xFFFF skips one line and 0x8007 sets the
    // last byte of the odd-width line to 7, neither counting as a line, so the two coded lines
    // land on rows 0 and 2, where 0xFE repeats the pair 3,4 twice. Postage stamp and unknown types
    // still succeed but leave the fill.
    const ChunkCase cases[] = {
        {"byte run: positive repeats, negative copies",
         4,
         2,
         5,
         15,
         {2, 4, 7, /**/ 2, 0xFE, 1, 2, 2, 9},
         {7, 7, 7, 7, /**/ 1, 2, 9, 9}},
        {"copy", 3, 2, 5, 16, {1, 2, 3, 4, 5, 6, 99}, {1, 2, 3, 4, 5, 6}},
        {"black", 2, 2, 5, 13, {}, {0, 0, 0, 0}},
        {"byte delta: from line 1, copies and repeats",
         4,
         3,
         5,
         12,
         {1, 0, 2, 0, /**/ 1, 1, 2, 8, 9, /**/ 2, 0, 0xFF, 6, 1, 0xFE, 4},
         {5, 5, 5, 5, /**/ 5, 8, 9, 5, /**/ 6, 5, 4, 4}},
        {"word delta: line skip, pairs, last byte of an odd line",
         5,
         4,
         5,
         7,
         {2, 0, /**/ 1, 0, 2, 1, 1, 2, /**/ 0xFF, 0xFF, 0x07, 0x80, 1, 0, 0, 0xFE, 3, 4},
         {5, 5, 1, 2, 5, /**/ 5, 5, 5, 5, 5, /**/ 3, 4, 3, 4, 7, /**/ 5, 5, 5, 5, 5}},
        {"postage stamp: not shown", 2, 1, 5, 18, {1, 2, 3}, {5, 5}},
        {"unknown type: passed over", 2, 1, 5, 0x77, {1, 2, 3}, {5, 5}},
    };
    for (const ChunkCase& c : cases) {
        AnimationCanvas canvas = CanvasOf(c.Width, c.Height, c.Fill);
        EXPECT_TRUE(DecodeChunk(c.Type, c.Data, canvas)) << c.Name;
        EXPECT_EQ(canvas.Pixels, c.Expected) << c.Name;
        EXPECT_FALSE(canvas.PaletteChanged) << c.Name;
    }
}

TEST(AnimationChunks, ColourPacketsSkipAndSetEntries) {
    struct ColourCase {
        uint16_t Type;
        Bytes Data;
        int Entry;
        DacColour Expected;
    };
    // Each packet is a skip then a count. Type 4 holds 8-bit levels cut to six bits, so 252,128,4
    // lands on entry 1 as 63,32,1, and the second packet skips 2 from entry 2 to set entry 4. Type
    // 11 keeps six bits, so 0x7F becomes 63; a skip of 255 reaches the last entry.
    const ColourCase cases[] = {
        {4, {2, 0, 1, 1, 252, 128, 4, 2, 1, 8, 12, 255}, 1, {63, 32, 1}},
        {4, {2, 0, 1, 1, 252, 128, 4, 2, 1, 8, 12, 255}, 4, {2, 3, 63}},
        {11, {1, 0, 3, 1, 63, 0, 0x7F}, 3, {63, 0, 63}}, // the DAC keeps six bits
        {11, {1, 0, 255, 1, 9, 10, 11}, 255, {9, 10, 11}},
    };
    for (const ColourCase& c : cases) {
        AnimationCanvas canvas = CanvasOf(1, 1, 0);
        ASSERT_TRUE(DecodeChunk(c.Type, c.Data, canvas)) << c.Entry;
        EXPECT_TRUE(canvas.PaletteChanged);
        EXPECT_EQ(canvas.Palette[c.Entry].Red, c.Expected.Red) << c.Entry;
        EXPECT_EQ(canvas.Palette[c.Entry].Green, c.Expected.Green) << c.Entry;
        EXPECT_EQ(canvas.Palette[c.Entry].Blue, c.Expected.Blue) << c.Entry;
        // A fresh canvas palette reads zero, so entries 0 and 2, which no packet touches, must
        // still read 0.
        EXPECT_EQ(canvas.Palette[0].Red + canvas.Palette[2].Green, 0) << "others untouched";
    }

    // A count of 0 sets all 256 entries.
    Bytes whole = {1, 0, 0, 0};
    // Red cycles through 0..63, so entry 255 reads 63, 64 reads 0 and 65 reads 1, each value
    // fitting the six bits type 11 keeps.
    for (int entry = 0; entry < 256; ++entry) {
        whole.insert(whole.end(), {uint8_t(entry % 64), 1, 2});
    }
    AnimationCanvas canvas = CanvasOf(1, 1, 0);
    ASSERT_TRUE(DecodeChunk(11, whole, canvas));
    EXPECT_EQ(canvas.Palette[255].Red, 63);
    EXPECT_EQ(canvas.Palette[64].Red, 0);
    EXPECT_EQ(canvas.Palette[65].Red, 1);
}

TEST(AnimationChunks, BlackClearsWhatWasWrittenAndCountsThePixels) {
    AnimationCanvas canvas;
    StartCanvas(canvas, 4, 3);
    const struct {
        const char* Name;
        uint16_t Type;
        Bytes Data;
        uint64_t Work; // after the chunk
    } steps[] = {
        {"black on black costs nothing", 13, {}, 0},
        {"two pixels of line 1", 12, {1, 0, 1, 0, 1, 1, 2, 8, 9}, 2},
        {"black clears that line", 13, {}, 6},
        {"black again costs nothing", 13, {}, 6},
        {"lines without packets write nothing", 12, {0, 0, 3, 0, 0, 0, 0}, 6},
        {"black still costs nothing", 13, {}, 6},
        {"a copy writes every line", 16, Bytes(12, 3), 18},
        {"black clears them all", 13, {}, 30},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(DecodeChunk(step.Type, step.Data, canvas)) << step.Name;
        EXPECT_EQ(canvas.Work, step.Work) << step.Name;
        if (step.Type == 13) {
            EXPECT_EQ(canvas.Pixels, Bytes(12, 0)) << step.Name;
        }
    }
}

struct DamagedChunkCase {
    const char* Name;
    uint16_t Type;
    Bytes Data;
};

TEST(AnimationChunks, DataPastThePictureOrTheChunkIsRefused) {
    // Every case on a 4 x 3 picture.
    const DamagedChunkCase cases[] = {
        {"byte run longer than its line", 15, {1, 5, 7}},
        {"byte run copy longer than its line", 15, {1, 0xFB, 1, 2, 3, 4, 5}},
        {"byte run ends inside the picture", 15, {1, 4, 7, 1, 2}},
        {"byte run ends inside a copy", 15, {1, 0xFC, 1, 2}},
        {"copy shorter than the picture", 16, Bytes(11, 1)},
        {"byte delta lines past the bottom", 12, {2, 0, 2, 0, 0, 0}},
        {"byte delta skip past the line", 12, {0, 0, 1, 0, 1, 5, 0}},
        {"byte delta repeat past the line", 12, {0, 0, 1, 0, 1, 1, 0xFC, 9}},
        {"byte delta ends inside a packet", 12, {0, 0, 1, 0, 1, 0, 3, 1}},
        {"word delta line skip past the bottom", 7, {1, 0, 0xFD, 0xFF, 0, 0}},
        {"word delta undefined opcode", 7, {1, 0, 0x00, 0x40}},
        {"word delta pairs past the line", 7, {1, 0, 1, 0, 2, 0xFE, 1, 2}},
        {"word delta more lines than data", 7, {2, 0, 0, 0}},
        {"word delta copy ends in the data", 7, {1, 0, 1, 0, 0, 2, 1, 2, 3}},
        {"colours past entry 255", 4, {1, 0, 255, 2, 1, 1, 1, 2, 2, 2}},
        {"colours past 255 after a skip", 11, {2, 0, 200, 1, 1, 1, 1, 0, 0}},
        {"colours end inside a packet", 11, {1, 0, 0, 2, 1, 1, 1, 2}},
        {"colour count missing", 4, {1}},
    };
    for (const DamagedChunkCase& c : cases) {
        AnimationCanvas canvas = CanvasOf(4, 3, 5);
        EXPECT_FALSE(DecodeChunk(c.Type, c.Data, canvas)) << c.Name;
        // A refused chunk still leaves the pixel buffer at 4 x 3 = 12 bytes.
        EXPECT_EQ(canvas.Pixels.size(), 12u) << c.Name;
    }
}

// Decodes every frame of the loop in turn and compares with the pictures it should show.
void ExpectLoopShows(const Animation& animation, const std::vector<FlicPicture>& pictures,
                     const std::vector<size_t>& order, const std::string& name) {
    // A fresh canvas and loop per call, so each call plays from the loop's starting state; `order`
    // holds indexes into `pictures`.
    AnimationCanvas canvas;
    AnimationLoop loop;
    for (size_t step = 0; step < order.size(); ++step) {
        ASSERT_TRUE(AdvanceAnimation(animation, loop, canvas)) << name << " step " << step;
        const FlicPicture& expected = pictures[order[step]];
        ASSERT_EQ(canvas.Width, expected.Width) << name;
        ASSERT_EQ(canvas.Height, expected.Height) << name;
        EXPECT_TRUE(canvas.Pixels == expected.Pixels) << name << " step " << step;
    }
}

struct RoundTripCase {
    const char* Name;
    FlicKind Kind;
    uint16_t Width, Height;
    int Colours;      // of the first picture
    int ChangedEvery; // pixel of the following ones
};

TEST(AnimationFile, WrittenFramesDecodeToTheirPictures) {
    const RoundTripCase cases[] = {
        {"FLI, runs and scattered changes", FlicKind::Fli, 320, 200, 3, 37},
        {"FLI, noisy picture, few changes", FlicKind::Fli, 320, 200, 256, 301},
        {"FLC, odd width", FlicKind::Flc, 33, 17, 4, 5},
        {"FLC, wide lines with long skips", FlicKind::Flc, 1280, 24, 2, 997},
        {"FLC, one pixel", FlicKind::Flc, 1, 1, 2, 1},
    };
    for (const RoundTripCase& c : cases) {
        // Four pictures: a noise picture and three made from it with seeds 2 to 4. The file also
        // carries a ring frame, yet PlayedFrames counts only the four, and step 4 shows picture 0
        // again through that ring frame.
        std::vector<FlicPicture> pictures = {NoisePicture(c.Width, c.Height, 1, c.Colours)};
        for (uint32_t seed = 2; seed < 5; ++seed) {
            pictures.push_back(ChangedPicture(pictures.back(), seed, c.ChangedEvery));
        }
        Animation animation;
        ASSERT_EQ(ParseAnimation(BuildFlicFile(DeltaAnimation(c.Kind, pictures, true)), animation),
                  AnimationResult::Ok)
            << c.Name;
        EXPECT_EQ(animation.PlayedFrames, 4) << c.Name;
        EXPECT_TRUE(HasRingFrame(animation)) << c.Name;
        ExpectLoopShows(animation, pictures, {0, 1, 2, 3, 0, 1}, c.Name);
    }
}

TEST(AnimationFile, PaletteOfTheFirstFrameReachesTheCanvas) {
    // With a single picture and no ring frame, the first frame must carry the whole palette, all
    // 256 entries matching TestPalette.
    const std::vector<FlicPicture> pictures = {NoisePicture(320, 200, 7, 4)};
    Animation animation;
    ASSERT_EQ(
        ParseAnimation(BuildFlicFile(DeltaAnimation(FlicKind::Fli, pictures, false)), animation),
        AnimationResult::Ok);
    AnimationCanvas canvas;
    AnimationLoop loop;
    ASSERT_TRUE(AdvanceAnimation(animation, loop, canvas));
    EXPECT_TRUE(canvas.PaletteChanged);
    const std::vector<FlicColour> palette = TestPalette();
    for (int entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(canvas.Palette[entry].Red, palette[entry][0]) << entry;
        EXPECT_EQ(canvas.Palette[entry].Green, palette[entry][1]) << entry;
        EXPECT_EQ(canvas.Palette[entry].Blue, palette[entry][2]) << entry;
    }
}

TEST(AnimationFile, HeaderGivesSizeAndSpeed) {
    struct HeaderCase {
        FlicKind Kind;
        uint16_t Width, Height;
        uint32_t Speed;
        uint16_t ExpectedWidth, ExpectedHeight;
        uint64_t ExpectedMicroseconds;
    };
    // Worked: 7 x 1000000 / 70 = 100000 and 40 x 1000 = 40000; a speed of 0 stays 0. A single
    // black frame makes one played frame and no ring frame.
    const HeaderCase cases[] = {
        {FlicKind::Fli, 320, 200, 7, 320, 200, 100'000}, // seventieths of a second
        {FlicKind::Fli, 320, 200, 0, 320, 200, 0},
        {FlicKind::Flc, 640, 480, 40, 640, 480, 40'000}, // milliseconds
        {FlicKind::Flc, 1280, 1024, 70'000, 1280, 1024, 70'000'000},
    };
    for (const HeaderCase& c : cases) {
        FlicFile file{.Kind = c.Kind, .Width = c.Width, .Height = c.Height, .Speed = c.Speed};
        file.Frames.push_back({{BlackChunk()}});
        Animation animation;
        ASSERT_EQ(ParseAnimation(BuildFlicFile(file), animation), AnimationResult::Ok);
        EXPECT_EQ(animation.Width, c.ExpectedWidth);
        EXPECT_EQ(animation.Height, c.ExpectedHeight);
        EXPECT_EQ(animation.FrameMicroseconds, c.ExpectedMicroseconds);
        EXPECT_EQ(animation.PlayedFrames, 1);
        EXPECT_FALSE(HasRingFrame(animation));
    }
}

TEST(AnimationFile, OtherChunksArePassedOver) {
    const FlicPicture picture = NoisePicture(320, 200, 3, 9);
    FlicFile file{.Kind = FlicKind::Flc};
    // Before the first frame sit a prefix chunk and an unknown 0x1234 chunk; inside the frame a
    // postage stamp and two unknown types surround the copy, and only the copy may reach the
    // picture, which stays the same over two steps.
    file.Before = {{FlicChunk::Prefix, {1, 0, 0, 0, 0, 0}}, {0x1234, {9, 9, 9}}};
    file.Frames.push_back(
        {{{FlicChunk::PostageStamp, {1, 2, 3, 4}}, {0x55, {}}, CopyChunk(picture), {0xEE, {1}}}});
    Animation animation;
    const Bytes bytes = BuildFlicFile(file);
    ASSERT_EQ(ParseAnimation(bytes, animation), AnimationResult::Ok);
    ASSERT_EQ(animation.Frames.size(), 1u);
    ExpectLoopShows(animation, {picture}, {0, 0}, "prefix and unknown chunks");
}

// A valid FLC of 16 x 8 with three frames: a byte run, a word delta, a black frame.
Bytes SmallFlc() {
    const FlicPicture first = NoisePicture(16, 8, 5, 3);
    const FlicPicture second = ChangedPicture(first, 6, 3);
    FlicFile file{.Kind = FlicKind::Flc, .Width = 16, .Height = 8};
    // The offsets DamagedFilesAreRefused changes depend on this layout: the 128-byte header, then
    // the first frame holding its byte run chunk.
    file.Frames = {{{ByteRunChunk(first)}}, {{DeltaFlcChunk(first, second)}}, {{BlackChunk()}}};
    return BuildFlicFile(file);
}

// Reads a little-endian 16-bit word, the byte order of every field changed here.
uint16_t Word(const Bytes& bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// Writes only 16 bits, so on the 32-bit sizes at 0 and 128 it changes the low word and keeps the
// high word.
void SetWord(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value & 0xFF);
    bytes[at + 1] = uint8_t(value >> 8);
}

struct DamagedFileCase {
    const char* Name;
    void (*Damage)(Bytes&);
};

// Offsets: file size at 0, magic at 4, frame count at 6, width at 8, height at 10; the first
// frame's size at 128 and its sub-chunk count at 134; the sub-chunk's size at 144 and its byte run
// data from 150, where 150 is the first line's packet count and 151 its first count, so 0x7F asks
// for 127 repeats on a 16-pixel line.
TEST(AnimationFile, DamagedFilesAreRefused) {
    // The first frame starts at 128; its first sub-chunk at 144.
    const DamagedFileCase cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"header cut short", [](Bytes& b) { b.resize(100); }},
        {"cut inside the last frame", [](Bytes& b) { b.resize(b.size() - 3); }},
        {"cut inside the last frame, size fixed",
         [](Bytes& b) {
             // Fixing the size word afterwards keeps the header consistent, so the refusal must
             // come from the frame running past the end.
             b.resize(b.size() - 3);
             SetWord(b, 0, uint16_t(b.size()));
         }},
        {"cut after the first frame",
         [](Bytes& b) {
             // Keeps the header and exactly the first frame, while the frame count still claims
             // three.
             b.resize(128 + Word(b, 128));
             SetWord(b, 0, uint16_t(b.size()));
         }},
        {"size beyond the file", [](Bytes& b) { SetWord(b, 0, uint16_t(b.size() + 1)); }},
        {"size inside the header", [](Bytes& b) { SetWord(b, 0, 100); }},
        {"bad magic", [](Bytes& b) { SetWord(b, 4, 0xAF13); }},
        {"zero frames", [](Bytes& b) { SetWord(b, 6, 0); }},
        {"zero width", [](Bytes& b) { SetWord(b, 8, 0); }},
        {"too wide", [](Bytes& b) { SetWord(b, 8, 1281); }},
        {"too high", [](Bytes& b) { SetWord(b, 10, 1025); }},
        {"frame chunk shorter than its header", [](Bytes& b) { SetWord(b, 128, 10); }},
        {"chunk of size zero", [](Bytes& b) { SetWord(b, 128, 0); }},
        {"sub-chunk past its frame",
         [](Bytes& b) { SetWord(b, 144, uint16_t(Word(b, 128) - 15)); }},
        {"more sub-chunks than the frame holds", [](Bytes& b) { SetWord(b, 134, 2); }},
        {"run past the picture", [](Bytes& b) { b[151] = 0x7F; }},
        {"taller than the data was coded for", [](Bytes& b) { SetWord(b, 10, 9); }},
    };
    // Each case starts from an undamaged file. The sub-chunk starts 16 bytes into its frame, so a
    // size of the frame size minus 15 ends it one byte past; height 9 asks for a ninth line the
    // byte run never coded.
    for (const DamagedFileCase& c : cases) {
        Bytes bytes = SmallFlc();
        c.Damage(bytes);
        Animation animation;
        EXPECT_EQ(ParseAnimation(bytes, animation), AnimationResult::Damaged) << c.Name;
    }
    // The same bytes undamaged parse Ok, so each refusal above comes from its damage alone.
    Animation sound;
    EXPECT_EQ(ParseAnimation(SmallFlc(), sound), AnimationResult::Ok) << "undamaged";
}

TEST(AnimationFile, DamageInAnyFrameIsFoundBeforePlaying) {
    const FlicPicture first = NoisePicture(320, 200, 1, 5);
    FlicFile file{.Kind = FlicKind::Fli, .LastFrameIsRing = true};
    file.Frames = {{{ByteRunChunk(first)}}, {{BlackChunk()}}, {{BlackChunk()}}};
    // The ring frame copies one pixel too few.
    file.Frames.push_back({{{FlicChunk::Copy, Bytes(320 * 200 - 1, 1)}}});
    Animation animation;
    // The first three frames decode cleanly and only the ring frame is short by one pixel, so
    // Damaged here means the parse checks the ring frame as well.
    EXPECT_EQ(ParseAnimation(BuildFlicFile(file), animation), AnimationResult::Damaged);
}

TEST(AnimationFile, FilesThatCannotBeReadSayWhy) {
    Animation animation;
    EXPECT_EQ(ReadAnimationFile(TestTempPath("missing.fli"), animation),
              AnimationResult::CannotRead);

    // A file one byte over LargestAnimationFile must give TooLarge, while a missing one gives
    // CannotRead.
    const std::string big = TestTempPath("big.fli");
    const int descriptor = ::open(big.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::ftruncate(descriptor, off_t(LargestAnimationFile + 1)), 0); // sparse: no disk
    ::close(descriptor);
    EXPECT_EQ(ReadAnimationFile(big, animation), AnimationResult::TooLarge);
    ::unlink(big.c_str());

    const std::string small = WriteTempFile("small.flc", SmallFlc());
    EXPECT_EQ(ReadAnimationFile(small, animation), AnimationResult::Ok);
    EXPECT_EQ(animation.Width, 16);
}

TEST(AnimationFile, MessagesAreOneShortLine) {
    // The program font is registered and selected before any message width is measured.
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SelectFont(ProgramFontSlot);
    EXPECT_TRUE(AnimationResultText(AnimationResult::Ok).empty());
    for (const AnimationResult fault :
         {AnimationResult::CannotRead, AnimationResult::TooLarge, AnimationResult::Damaged}) {
        const std::string_view text = AnimationResultText(fault);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('\n'), std::string_view::npos);
        EXPECT_LT(TextWidth(text), 400) << text;
    }
    EXPECT_NE(AnimationResultText(AnimationResult::CannotRead),
              AnimationResultText(AnimationResult::Damaged));
}

TEST(AnimationLoop, RingFrameLeadsBackToTheSecondFrame) {
    struct LoopCase {
        const char* Name;
        size_t Pictures;
        bool Ring;
        std::vector<size_t> Order;
        std::vector<size_t> NextFrames; // the loop's Next after each step
    };
    // With a ring frame at index 3, Next runs 1, 2, 3 and then back to 1, never 0, since the ring
    // frame brings back picture 0 itself; without it Next wraps to 0. A single picture with a ring
    // keeps Next at 1, without one at 0.
    const LoopCase cases[] = {
        {"three and a ring", 3, true, {0, 1, 2, 0, 1, 2, 0}, {1, 2, 3, 1, 2, 3, 1}},
        {"three, no ring", 3, false, {0, 1, 2, 0, 1, 2, 0}, {1, 2, 0, 1, 2, 0, 1}},
        {"one and a ring", 1, true, {0, 0, 0}, {1, 1, 1}},
        {"one, no ring", 1, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const LoopCase& c : cases) {
        std::vector<FlicPicture> pictures = {NoisePicture(320, 200, 11, 6)};
        while (pictures.size() < c.Pictures) {
            pictures.push_back(ChangedPicture(pictures.back(), uint32_t(pictures.size()), 7));
        }
        Animation animation;
        ASSERT_EQ(ParseAnimation(BuildFlicFile(DeltaAnimation(FlicKind::Fli, pictures, c.Ring)),
                                 animation),
                  AnimationResult::Ok);
        EXPECT_EQ(HasRingFrame(animation), c.Ring) << c.Name;
        ExpectLoopShows(animation, pictures, c.Order, c.Name);
        // A second fresh loop replays the same steps to read Next, since ExpectLoopShows keeps its
        // loop to itself.
        AnimationCanvas canvas;
        AnimationLoop loop;
        for (size_t step = 0; step < c.NextFrames.size(); ++step) {
            ASSERT_TRUE(AdvanceAnimation(animation, loop, canvas));
            EXPECT_EQ(loop.Next, c.NextFrames[step]) << c.Name << " step " << step;
        }
    }
}

TEST(AnimationLoop, WithoutARingFrameTheLoopStartsOnBlack) {
    // Both frames are deltas from black: played over the last picture instead, the first frame
    // would leave the second frame's pixels standing.
    const FlicPicture black{320, 200, Bytes(320 * 200, 0)};
    const FlicPicture first = ChangedPicture(black, 1, 50);
    const FlicPicture second = ChangedPicture(black, 2, 41);
    FlicFile file{.Kind = FlicKind::Fli};
    file.Frames = {{{DeltaFliChunk(black, first)}}, {{DeltaFliChunk(black, second)}}};
    Animation animation;
    ASSERT_EQ(ParseAnimation(BuildFlicFile(file), animation), AnimationResult::Ok);
    AnimationCanvas canvas;
    AnimationLoop loop;
    std::vector<Bytes> shown;
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(AdvanceAnimation(animation, loop, canvas));
        shown.push_back(canvas.Pixels);
    }
    EXPECT_TRUE(shown[2] == first.Pixels);
    EXPECT_TRUE(shown[0] == shown[2]);
}

struct PlaceCase {
    uint16_t Width, Height;
    int FromX, FromY; // the canvas pixel at the screen's top left corner...
    int ToX, ToY;     // ...or where the canvas's top left lands on black
};

TEST(AnimationScreen, LargerPicturesAreCroppedSmallerOnesCentred) {
    // Each axis uses half the size difference, rounded down: 640 x 480 starts from canvas pixel
    // (160, 140), 322 x 203 from (1, 1), while 100 x 50 lands at (110, 75), 1 x 1 at (159, 99) and
    // 33 x 17 at (143, 91); 321 x 120 crops by 0 across and centres at 40 down.
    const PlaceCase cases[] = {
        {320, 200, 0, 0, 0, 0},       {322, 203, 1, 1, 0, 0},   {640, 480, 160, 140, 0, 0},
        {1280, 1024, 480, 412, 0, 0}, {100, 50, 0, 0, 110, 75}, {1, 1, 0, 0, 159, 99},
        {321, 120, 0, 0, 0, 40},      {33, 17, 0, 0, 143, 91},
    };
    for (const PlaceCase& c : cases) {
        AnimationCanvas canvas = CanvasOf(c.Width, c.Height, 0);
        for (size_t i = 0; i < canvas.Pixels.size(); ++i) {
            // Values run 1 to 255 and shift by column and row, so a misplaced pixel shows and none
            // can pass for the black border.
            canvas.Pixels[i] = uint8_t(1 + (i % c.Width + 3 * (i / c.Width)) % 255); // never 0
        }
        std::array<uint8_t, LinearWidth * LinearHeight> screen;
        // Filling with 0xEE first means the black border around smaller pictures must be written
        // by PlaceCanvas itself.
        screen.fill(0xEE);
        PlaceCanvas(canvas, screen);
        for (int y = 0; y < LinearHeight; ++y) {
            for (int x = 0; x < LinearWidth; ++x) {
                const int canvasX = x - c.ToX + c.FromX;
                const int canvasY = y - c.ToY + c.FromY;
                const bool inside =
                    canvasX >= 0 && canvasX < c.Width && canvasY >= 0 && canvasY < c.Height;
                const uint8_t expected =
                    inside ? canvas.Pixels[size_t(canvasY) * c.Width + canvasX] : 0;
                ASSERT_EQ(screen[size_t(y) * LinearWidth + x], expected)
                    << c.Width << "x" << c.Height << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
