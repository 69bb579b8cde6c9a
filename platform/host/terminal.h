#pragma once
// What the program's standard streams are connected to.

// Whether standard error is a terminal, where a line may be rewritten in place (progress).
bool StandardErrorIsTerminal();
