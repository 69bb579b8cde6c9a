#pragma once
// The spectrum field, lines 334..479: the black window or windows the spectrum analyser draws
// its bars into, the unlit bar grid, and where "Quit" and "Help" stand beside it. Its layout
// follows the FFT method: one wide window for the three mono methods, two for the stereo ones.

#include <cstdint>

// The FFT methods, as the spectrum analyser numbers them.
constexpr uint8_t FftMono128To64 = 1;
constexpr uint8_t FftMono64To32 = 2;
constexpr uint8_t FftMono128To32 = 3;
constexpr uint8_t FftStereo64To32 = 4;
constexpr uint8_t FftStereo128To32 = 5;

constexpr bool IsStereoMethod(uint8_t fftMethod) {
    return fftMethod >= FftStereo64To32;
}

struct ButtonPlace {
    int16_t X1, Y1, X2, Y2;
};

struct SpectrumLayout {
    ButtonPlace Quit;
    ButtonPlace Help;
};

// Where a method's layout puts "Quit" and "Help".
const SpectrumLayout& SpectrumLayoutOf(uint8_t fftMethod);

// Draws the field for FFT method 1..5 with every bar unlit. From another layout (or none) the
// windows are drawn afresh and "Quit" and "Help" move; within the same layout only the bars are
// switched off. Nothing is drawn while the full-screen picture is up. Hides the pointer itself.
void DrawSpectrumField(uint8_t fftMethod);
