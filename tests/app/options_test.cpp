#include "app/options.h"

#include <gtest/gtest.h>

namespace {

struct OptionCase {
    std::vector<std::string_view> arguments;
    bool accepted;
    std::string fileSpec;
    DisplayBackend video;
    std::string script;
    bool info;
};

TEST(Options, CommandLines) {
    const OptionCase cases[] = {
        {{}, true, "", DisplayBackend::Sdl, "", false},
        {{"song.mod"}, true, "song.mod", DisplayBackend::Sdl, "", false},
        {{"--video", "headless", "*.MOD"}, true, "*.MOD", DisplayBackend::Headless, "", false},
        {{"--video=sdl", "a"}, true, "a", DisplayBackend::Sdl, "", false},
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
        {{"a.mod", "b.mod"}, false},
    };
    for (const OptionCase& c : cases) {
        std::string joined;
        for (std::string_view a : c.arguments)
            joined += std::string(a) + ' ';
        SCOPED_TRACE(joined);
        ProgramOptions options;
        std::string error;
        ASSERT_EQ(ParseOptions(c.arguments, options, error), c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos);
            continue;
        }
        EXPECT_EQ(options.FileSpec, c.fileSpec);
        EXPECT_EQ(options.Video, c.video);
        EXPECT_EQ(options.ScriptPath, c.script);
        EXPECT_EQ(options.Info, c.info);
    }
}

} // namespace
