#include "support/program_runner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_files.h"

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

ProgramRun RunProgramWith(const std::string& arguments, const std::string& environment) {
    return RunProgramAt(CORV_PROGRAM, arguments, environment);
}

std::string ProgramCommand(const std::string& program, const std::string& arguments,
                           const std::string& environment) {
    // Each test's own instance lock, so that tests running side by side are not second copies
    // of each other, and its own (empty) configuration folder, so that a user's saved palette
    // does not colour the screens; the caller's environment comes after them and may name others.
    return "CORVANTINELLE_LOCK=" + TestTempPath("instance.lock") +
           " XDG_CONFIG_HOME=" + TestTempPath("config") + " env " + environment + " " + program +
           " " + arguments;
}

ProgramRun RunProgramAt(const std::string& program, const std::string& arguments,
                        const std::string& environment) {
    const std::string out = TestTempPath("program.out");
    const std::string err = TestTempPath("program.err");
    const std::string command =
        ProgramCommand(program, arguments, environment) + " >" + out + " 2>" + err + " </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    if (status != -1 && WIFEXITED(status)) {
        run.ExitStatus = WEXITSTATUS(status);
    }
    run.Output = ReadWhole(out);
    run.Errors = ReadWhole(err);
    return run;
}

ProgramRun RunHeadlessScript(const std::string& script, const std::string& arguments) {
    const std::string path =
        WriteTempText("run.script", std::string(ScriptStartWait) + script + "wait 1000\nquit\n");
    return RunProgramWith("--video headless --audio null --script " + path + " " + arguments);
}

std::string WriteTempText(const std::string& name, const std::string& text) {
    const std::string path = TestTempPath(name);
    std::ofstream(path) << text;
    return path;
}
