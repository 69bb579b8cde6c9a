#pragma once
// The software mixer, run by the block end in two passes around the sequencer tick.

// Flips BlockParity, hands the half written last to the timer-driven devices, takes the block
// shape, and resamples each voice into its column of the mix buffer, advancing its position.
// A voice without data or switched off gets a column of zeros and keeps its position.
void MixVoices();

// Folds the mix buffer's columns into the output half not written last time, in the form of
// the device that plays (mono or stereo, 8 or 16 bits).
void CombineVoices();

// Whether an 8-bit stereo frame holds the left side first (the rule is at its definition).
bool EightBitStereoLeftFirst();
