#pragma once
// A BIOS-like keyboard buffer of (character, scan code) pairs. Ordinary keys carry their code
// page 437 character; extended keys carry character 0 and the PC scan code.

#include <cstdint>

struct KeyStroke {
    uint8_t Character = 0;
    uint8_t ScanCode = 0;
};

// PC scan codes of the extended keys the program reads.
constexpr uint8_t ScanF1 = 0x3B;
constexpr uint8_t ScanF3 = 0x3D;
constexpr uint8_t ScanHome = 0x47;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanPageUp = 0x49;
constexpr uint8_t ScanLeft = 0x4B;
constexpr uint8_t ScanRight = 0x4D;
constexpr uint8_t ScanEnd = 0x4F;
constexpr uint8_t ScanDown = 0x50;
constexpr uint8_t ScanPageDown = 0x51;
constexpr uint8_t ScanInsert = 0x52;
constexpr uint8_t ScanDelete = 0x53;
// F1 to F10 have consecutive scan codes, 0x3B to 0x44.
constexpr uint8_t ScanFunctionKey(int number) {
    return static_cast<uint8_t>(ScanF1 + number - 1);
}

constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEscape = 27;

// Quirk: the buffer holds 15 strokes, as the BIOS one does; a stroke beyond that is dropped.
constexpr int KeyBufferCapacity = 15;

// Head and tail differ: a key is waiting. Does not pump.
bool KeyWaiting();
// DOS-style character read: returns the next character, waiting (pumping) when none is there;
// after a 0 the following call returns the scan code of that extended key. Once QuitSignalled()
// is true an empty buffer reads as Esc (27) at once (see keyboard.cpp).
uint8_t ReadKeyChar();
// Puts a stroke into the buffer; false when the buffer is full.
bool PushKey(KeyStroke stroke);
void ClearKeyboard();
