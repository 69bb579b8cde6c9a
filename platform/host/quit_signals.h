#pragma once
// SIGINT and SIGTERM from the terminal or the system end the program in order, as Esc does.

// Installs handlers that only raise the quit flag that QuitSignalled() reports; the main loop
// and every key wait see it on their next pass. Call once at start-up.
void InstallQuitSignals();
