#include "support/program_runner.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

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

pid_t SpawnProgram(const std::string& arguments, int output, int errors) {
    // `env` takes the assignments and becomes the program, so the process id is the program's.
    const std::string command = "exec env " + ProgramCommand(CORV_PROGRAM, arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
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
