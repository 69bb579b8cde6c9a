#pragma once
// Runs the built program as a person would from a shell, for end-to-end tests.

#include <string>
#include <sys/types.h>

// The first line of a script that looks at the screen or points: by its end the main screen has
// been built and faded in, and the pointer shown.
constexpr const char* ScriptStartWait = "wait 1500\n";

struct ProgramRun {
    int ExitStatus = -1; // -1 when it did not exit normally
    std::string Output;
    std::string Errors;
};

// `arguments` and `environment` are shell words, quoted by the caller where needed.
ProgramRun RunProgramWith(const std::string& arguments, const std::string& environment = "");
// The same with another copy of the program.
ProgramRun RunProgramAt(const std::string& program, const std::string& arguments,
                        const std::string& environment = "");

// The shell command that starts a copy of the program as the functions above do, without
// redirections.
std::string ProgramCommand(const std::string& program, const std::string& arguments,
                           const std::string& environment = "");

// Runs the program without a window or sound on `arguments`, driven by `script` after the
// ScriptStartWait. A final quit follows the script, so that a session whose script went wrong
// (an Esc swallowed by a dialog) still ends.
ProgramRun RunHeadlessScript(const std::string& script, const std::string& arguments);

// Starts the program on `arguments` without waiting for it, its standard output and error
// going to the descriptors given and its input from /dev/null; the program's process id, -1
// when it could not be started. The caller waits for it (waitpid).
pid_t SpawnProgram(const std::string& arguments, int output, int errors);

// Writes a text file of the running test's own and returns its path.
std::string WriteTempText(const std::string& name, const std::string& text);
