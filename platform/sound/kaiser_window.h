#pragma once
// The pieces of the Kaiser-windowed sinc that the sound path's filters are designed from: the
// resampler's prototype and the band-limited step.

// sin(pi x) / (pi x), 1 at 0.
double Sinc(double x);
// The Kaiser window of shape beta at u, -1 < u < 1 (0 elsewhere): 1 at the centre.
double KaiserWindow(double u, double beta);
