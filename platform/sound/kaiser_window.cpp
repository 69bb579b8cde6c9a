/*
 * Computes the sinc and Kaiser window values that the filter designs multiply together; the window
 * is normalised by the Bessel I0 of beta, which is summed from its power series.
 */
#include "platform/sound/kaiser_window.h"

#include <cmath>
#include <numbers>

namespace {

// Modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x) {
    double sum = 1, term = 1;
    const double quarterSquare = x * x / 4;
    // The sum stops once a term falls below 1e-17 of the sum, or after 63 terms.
    for (int k = 1; k < 64 && term > sum * 1e-17; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

} // namespace

double Sinc(double x) {
    // Near zero, this returns the limit 1 instead of dividing 0 by 0.
    if (std::fabs(x) < 1e-12) {
        return 1;
    }
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

double KaiserWindow(double u, double beta) {
    if (std::fabs(u) >= 1) {
        return 0;
    }
    return BesselI0(beta * std::sqrt(1 - u * u)) / BesselI0(beta);
}
