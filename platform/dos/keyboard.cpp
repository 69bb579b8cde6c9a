#include "platform/dos/keyboard.h"

#include "platform/host/display.h"

#include <array>
#include <chrono>
#include <thread>

namespace {

// A ring of 16 slots of which 15 can hold a stroke: head == tail means empty, as in the BIOS
// buffer, so one slot always stays free. Filled and emptied on the main thread only (the
// back ends push from the pump).
std::array<KeyStroke, KeyBufferCapacity + 1> KeyRing;
int KeyHead = 0;
int KeyTail = 0;

// The scan code owed to the next ReadKeyChar after an extended key returned its 0.
bool ScanCodePending = false;
uint8_t PendingScanCode = 0;

int NextSlot(int slot) {
    return (slot + 1) % static_cast<int>(KeyRing.size());
}

} // namespace

bool KeyWaiting() {
    return KeyHead != KeyTail;
}

// Reads as the DOS character services do: an ordinary key gives its character, an extended key
// gives 0 and then, on the next call, its scan code. With nothing typed it waits, pumping, so
// the window stays alive and scripted keys arrive.
//
// Quirk: once the host has asked the program to end (window closed, SIGINT, SIGTERM) an empty
// buffer reads as Esc instead of waiting, so no key wait can keep a quitting program alive.
// Keys already typed are still delivered first, and a pending scan code always completes its
// pair.
uint8_t ReadKeyChar() {
    if (ScanCodePending) {
        ScanCodePending = false;
        return PendingScanCode;
    }
    while (!KeyWaiting()) {
        PlatformPump();
        if (KeyWaiting()) {
            break;
        }
        if (QuitSignalled()) {
            return KeyEscape;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const KeyStroke stroke = KeyRing[KeyHead];
    KeyHead = NextSlot(KeyHead);
    if (stroke.Character == 0) {
        ScanCodePending = true;
        PendingScanCode = stroke.ScanCode;
    }
    return stroke.Character;
}

bool PushKey(KeyStroke stroke) {
    const int next = NextSlot(KeyTail);
    if (next == KeyHead) {
        return false; // full: the BIOS would beep and drop it
    }
    KeyRing[KeyTail] = stroke;
    KeyTail = next;
    return true;
}

void ClearKeyboard() {
    KeyHead = KeyTail = 0;
    ScanCodePending = false;
}
