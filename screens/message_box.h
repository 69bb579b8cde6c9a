#pragma once
// The two modal windows in the middle of the main screen: MessageBox tells the user one line
// and waits for "OK"; ConfirmBox asks a yes/no question with "OK" and "Cancel". While one is
// open every other button is disabled and the pointer stays inside it; the music plays on, but
// the frame updates wait until it closes. The window lies on the spectrum field, which is
// rebuilt when it closes.

#include <string_view>

// What the shell, the full-screen picture and the file selector say when the heap is too
// short for them.
constexpr const char* NotEnoughMemoryMessage = "Sorry, not enough memory.";

// Shows the text (code page 437) until "OK", Enter or Escape.
void MessageBox(std::string_view text);

// True for "OK" or Enter, false for "Cancel" or Escape. A request to end the program (the
// window closed, a signal) answers as Escape does.
bool ConfirmBox(std::string_view text);
