/*
 * Table-driven tests check two things: how ParseOptions turns an argument list into a
 * ProgramOptions or rejects it, and how ParsePlayDevice maps device names and numbers to a
 * PlayDevice. Each test walks a fixed array of cases. For each case it hands a fresh
 * ProgramOptions and error string to the parser and checks the result. For accepted cases it
 * compares the fields that were filled in. For rejected cases it checks the error text instead.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// One command line and what parsing it must produce. Rejected cases give only the arguments and
// false, and the remaining fields are never compared for them.
struct OptionCase {
    std::vector<std::string_view> arguments;
    bool accepted;
    std::string fileSpec;
    DisplayBackend video;
    std::string script;
    bool info;
    // Empty means no render was asked for.
    std::string render = "";
    // This field and the two after it hold the values expected when no --device, --rate or
    // --max-seconds is given, so cases that don't render can stop after info.
    PlayDevice device = DevicePcSpeaker;
    uint16_t rate = DefaultMixRate;
    uint32_t maxSeconds = DefaultMaxSeconds;
};

TEST(Options, CommandLines) {
    // Both the "--opt value" and "--opt=value" forms are accepted, and --info may come before or
    // after the file. Accepted bounds run device 0 to 10, rate 1 to 65535 and max-seconds 1 to
    // 86400. --script is refused with --video none. --info and --render each need exactly one
    // file.
    const OptionCase cases[] = {
        {{}, true, "", DisplayBackend::Sdl, "", false},
        {{"song.mod"}, true, "song.mod", DisplayBackend::Sdl, "", false},
        {{"--video", "headless", "*.MOD"}, true, "*.MOD", DisplayBackend::Headless, "", false},
        {{"--video=sdl", "a"}, true, "a", DisplayBackend::Sdl, "", false},
        {{"--video", "none", "a"}, true, "a", DisplayBackend::None, "", false},
        {{"--video=none"}, true, "", DisplayBackend::None, "", false},
        {{"--video", "None"}, false},
        {{"--video", "none", "--script", "s.txt"}, false},
        {{"--script", "s.txt", "--video", "headless"},
         true,
         "",
         DisplayBackend::Headless,
         "s.txt",
         false},
        {{"--info", "x.mod"}, true, "x.mod", DisplayBackend::Sdl, "", true},
        {{"x.mod", "--info"}, true, "x.mod", DisplayBackend::Sdl, "", true},
        {{"--info"}, false},
        {{"--video"}, false},
        {{"--video", "vga"}, false},
        {{"--script"}, false},
        {{"--bogus"}, false},
        // Rendering, and the device and rate playback starts with.
        // A render without a device or rate: the 16-bit stereo card at its top rate; either
        // given keeps the other's render default.
        {{"--render", "out.wav", "s.mod"},
         true,
         "s.mod",
         DisplayBackend::Sdl,
         "",
         false,
         "out.wav",
         DeviceSb16Stereo,
         HighestRateRequest},
        {{"--render", "o.wav", "--device", "speaker", "s.mod"},
         true,
         "s.mod",
         DisplayBackend::Sdl,
         "",
         false,
         "o.wav",
         DevicePcSpeaker,
         HighestRateRequest},
        {{"--render", "o.wav", "--rate", "22050", "s.mod"},
         true,
         "s.mod",
         DisplayBackend::Sdl,
         "",
         false,
         "o.wav",
         DeviceSb16Stereo,
         22050},
        {{"--render=o.wav", "--device", "4", "--rate", "44100", "--max-seconds=90", "s.mod"},
         true,
         "s.mod",
         DisplayBackend::Sdl,
         "",
         false,
         "o.wav",
         DeviceSb16Stereo,
         44100,
         90},
        {{"--device", "Sound Blaster Pro", "s.mod"},
         true,
         "s.mod",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DeviceSoundBlasterPro},
        {{"--device=sb + dac on lpt"},
         true,
         "",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DeviceSbPlusLptDac},
        {{"--device", "LPT DAC St"},
         true,
         "",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DeviceLptStereoDac},
        {{"--device", "0", "--rate", "1"},
         true,
         "",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DeviceSoundBlaster,
         1},
        {{"--device", "10", "--rate", "65535"},
         true,
         "",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DeviceSbPlusLptDac,
         65535},
        {{"--max-seconds", "86400"},
         true,
         "",
         DisplayBackend::Sdl,
         "",
         false,
         "",
         DevicePcSpeaker,
         DefaultMixRate,
         86400},
        {{"a.mod", "B C.MOD", "-"}, true, "a.mod B C.MOD -", DisplayBackend::Sdl, "", false},
        {{"--info", "a.mod", "b.mod"}, false},
        {{"--render", "o.wav", "a.mod", "b.mod"}, false},
        {{"--render", "o.wav"}, false},
        {{"--render", "o.wav", "--info", "s.mod"}, false},
        {{"--render", "s.mod"}, false},
        {{"--render"}, false},
        {{"--device", "11"}, false},
        {{"--device", "-1"}, false},
        {{"--device", "Sound Blaster 16"}, false},
        {{"--device", ""}, false},
        {{"--rate", "0"}, false},
        {{"--rate", "65536"}, false},
        {{"--rate", "18000Hz"}, false},
        {{"--rate", " 18000"}, false},
        {{"--max-seconds", "0"}, false},
        {{"--max-seconds", "86401"}, false},
        {{"--max-seconds", "1.5"}, false},
        {{"--line-in", "wav:in.wav"}, true, "", DisplayBackend::Sdl, "", false},
        {{"--line-in", "mic"}, false},
    };
    for (const OptionCase& c : cases) {
        // The arguments joined with spaces become the trace, so a failing case shows its command
        // line.
        std::string joined;
        for (std::string_view a : c.arguments) {
            joined += std::string(a) + ' ';
        }
        SCOPED_TRACE(joined);
        ProgramOptions options;
        std::string error;
        // ASSERT ends the test on a wrong accept or reject, since the field checks after it would
        // mean nothing.
        ASSERT_EQ(ParseOptions(c.arguments, options, error), c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            // A rejection's error must be a single line of text.
            EXPECT_EQ(error.find('\n'), std::string::npos);
            continue;
        }
        // The parsed specs are joined with single spaces to compare against the case string. For
        // example, {"a.mod", "B C.MOD", "-"} gives "a.mod B C.MOD -".
        std::string fileSpecs;
        for (const std::string& spec : options.FileSpecs) {
            fileSpecs += (fileSpecs.empty() ? "" : " ") + spec;
        }
        EXPECT_EQ(fileSpecs, c.fileSpec);
        EXPECT_EQ(options.Video, c.video);
        EXPECT_EQ(options.ScriptPath, c.script);
        EXPECT_EQ(options.Info, c.info);
        EXPECT_EQ(options.RenderPath, c.render);
        EXPECT_EQ(options.Device, c.device);
        EXPECT_EQ(options.MixRate, c.rate);
        EXPECT_EQ(options.MaxSeconds, c.maxSeconds);
    }
}

// Every name a device goes by, as the Play Device list and the main screen show it and in its
// short form, in any letter case.
TEST(Options, SoloAndMuteNameChannelsOfARender) {
    // Channel choices are allowed only with --render. Channel numbers 1 to 4 are accepted, and a
    // missing or out-of-range number is rejected.
    struct ChannelCase {
        std::vector<std::string_view> Arguments;
        bool Accepted;
        // Bit masks where channel n sets bit n-1. --solo=4 and --solo 2 give 0b1000 | 0b0010 =
        // 0b1010, and --mute 3 gives 0b0100.
        uint8_t Solo = 0, Muted = 0;
    };
    const ChannelCase cases[] = {
        {{"--render", "o.wav", "--solo", "1", "s.mod"}, true, 0b0001, 0},
        {{"--render", "o.wav", "--solo=4", "--solo", "2", "--mute", "3", "s.mod"},
         true,
         0b1010,
         0b0100},
        {{"--render", "o.wav", "--mute", "0", "s.mod"}, false},
        {{"--render", "o.wav", "--solo", "5", "s.mod"}, false},
        {{"--render", "o.wav", "--solo", "s.mod"}, false},
        {{"--solo", "1", "s.mod"}, false}, // only a render has channels to choose
    };
    // EXPECT rather than ASSERT, so every case is reported. The error is streamed to show why a
    // case was wrongly refused.
    for (const ChannelCase& c : cases) {
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(ParseOptions(c.Arguments, options, error), c.Accepted) << error;
        if (c.Accepted) {
            EXPECT_EQ(options.SoloChannels, c.Solo);
            EXPECT_EQ(options.MutedChannels, c.Muted);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Options, OutRateResamplesARender) {
    // --out-rate is accepted only with --render and only as a whole number from 8000 to 192000.
    struct OutRateCase {
        std::vector<std::string_view> Arguments;
        bool Accepted;
        // 0 is the expected value when no --out-rate is given.
        uint32_t OutRate = 0;
    };
    // A render to "-" still takes an output rate. A following file name taken as the value is
    // rejected.
    const OutRateCase cases[] = {
        {{"--render", "o.wav", "s.mod"}, true, 0},
        {{"--render", "o.wav", "--out-rate", "44100", "s.mod"}, true, 44100},
        {{"--render", "o.wav", "--out-rate=8000", "s.mod"}, true, 8000},
        {{"--render", "-", "--out-rate", "192000", "s.mod"}, true, 192000},
        {{"--render", "o.wav", "--out-rate", "7999", "s.mod"}, false},
        {{"--render", "o.wav", "--out-rate", "192001", "s.mod"}, false},
        {{"--render", "o.wav", "--out-rate", "44.1k", "s.mod"}, false},
        {{"--render", "o.wav", "--out-rate", "s.mod"}, false},
        {{"--out-rate", "48000", "s.mod"}, false}, // only a render writes a file to resample
    };
    for (const OutRateCase& c : cases) {
        ProgramOptions options;
        std::string error;
        ASSERT_EQ(ParseOptions(c.Arguments, options, error), c.Accepted) << error;
        if (c.Accepted) {
            EXPECT_EQ(options.OutRate, c.OutRate);
        } else {
            // A rejection must name the --out-rate option in its message.
            EXPECT_NE(error.find("--out-rate"), std::string::npos) << error;
        }
    }
}

TEST(Options, DeviceNames) {
    // Each device's long and short names, matched in any letter case, plus a bare index: "7" is
    // the stereo-in-one device.
    const std::pair<const char*, PlayDevice> names[] = {
        {"Sound Blaster", DeviceSoundBlaster},
        {"SB", DeviceSoundBlaster},
        {"Sound Blaster 2.0", DeviceSoundBlaster2},
        {"sb2", DeviceSoundBlaster2},
        {"SB 2.0", DeviceSoundBlaster2},
        {"sbpro", DeviceSoundBlasterPro},
        {"SB 16 ASP Mono", DeviceSb16Mono},
        {"sb16-mono", DeviceSb16Mono},
        {"SB 16 ASP Stereo", DeviceSb16Stereo},
        {"sb16-stereo", DeviceSb16Stereo},
        {"SB 16 Stereo", DeviceSb16Stereo},
        {"DAC on LPT", DeviceLptDac},
        {"lpt", DeviceLptDac},
        {"LPT DAC Mono", DeviceLptDac},
        {"Stereo DAC on LPT", DeviceLptStereoDac},
        {"lpt-stereo", DeviceLptStereoDac},
        {"Stereo-In-One", DeviceStereoInOne},
        {"STEREO IN ONE", DeviceStereoInOne},
        {"pc speaker", DevicePcSpeaker},
        {"speaker", DevicePcSpeaker},
        {"ADLIB", DeviceAdlib},
        {"SB + DAC on LPT", DeviceSbPlusLptDac},
        {"sb-lpt", DeviceSbPlusLptDac},
        {"7", DeviceStereoInOne},
    };
    for (const auto& [name, expected] : names) {
        SCOPED_TRACE(name);
        // The starting value always differs from the expected one, so a parse that writes nothing
        // can't pass by chance. The ADLIB case starts from DeviceSoundBlaster.
        PlayDevice device = DeviceAdlib == expected ? DeviceSoundBlaster : DeviceAdlib;
        ASSERT_TRUE(ParsePlayDevice(name, device));
        EXPECT_EQ(device, expected);
    }
    // Near-miss names, a signed number and a decimal, all of which must be refused.
    for (const char* wrong : {"Sound Blaster 16", "pc", "SB16 ASP Stereo", "+1", "8.0"}) {
        PlayDevice device = DeviceAdlib;
        EXPECT_FALSE(ParsePlayDevice(wrong, device)) << wrong;
        // A refused name must leave the device as it was.
        EXPECT_EQ(device, DeviceAdlib) << "left alone: " << wrong;
    }
}

} // namespace
