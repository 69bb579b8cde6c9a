#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_info.h"
#include "app/options.h"
#include "app/program.h"
#include "app/render.h"
#include "platform/dos/dos_paths.h"
#include "platform/host/quit_signals.h"
#include "platform/host/terminal.h"

int main(int argc, char** argv) {
    SetProgramArgument0(argc > 0 ? argv[0] : "corvantinelle");
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ProgramOptions options;
    std::string error;
    if (!ParseOptions(arguments, options, error)) {
        std::fprintf(stderr, "corvantinelle: %s\n", error.c_str());
        return OptionErrorStatus;
    }
    if (options.Help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.Version) {
        std::cout << "corvantinelle " << CORV_VERSION << '\n';
        return 0;
    }
    if (options.Info) {
        return PrintModuleInfo(options.FileSpecs.front(),
                               options.Json ? InfoForm::Json : InfoForm::Text, std::cout,
                               std::cerr);
    }
    if (!options.RenderPath.empty()) {
        // A closed pipe shows as a failed write, ending the render with status 1, rather than
        // as a signal that kills the program.
        std::signal(SIGPIPE, SIG_IGN);
        // Ctrl-C and SIGTERM stop a render part way; it then cleans up after itself.
        WatchQuitSignals(std::string(RenderStoppedMessage), RenderStopGraceMs);
        return RenderSong(options, StandardErrorIsTerminal(), std::cout, std::cerr);
    }
    return RunProgram(options);
}
