/*
 * Interpolates tabulated values at three or five equally spaced arguments, using the central
 * difference formulas of Meeus. The plain versions work on doubles and also return the highest
 * difference, which tells how smooth the table is. The angle versions first unwrap the angles
 * across the 0/2pi seam, then call the plain ones. The distance versions call them on metres.
 * Dates enter as their universal-time day numbers.
 */
#include "astro/Interpolation.h"

#include "astro/AstroConstants.h"

namespace {


// n is measured in steps from the central argument; a zero step gives n = 0, so the central value
// itself is returned.
double InterpolationFactor(double x, double middle, double step)
{
    return step == 0.0 ? 0.0 : (x - middle) / step;
}

// Makes each value continue its predecessor across the 0/2pi seam.
void Unwrap(double* v, int n)
{
    // Each value is shifted by 2pi toward the value before it when the two are more than pi apart:
    // 6.2 followed by 0.1 becomes 6.2 followed by 0.1 + 2pi.
    for (int i = 1; i < n; ++i) {
        double diff = v[i - 1] - v[i];
        if (diff > astro::kPi)
            v[i] += astro::kTwoPi;
        else if (diff < -astro::kPi)
            v[i] -= astro::kTwoPi;
    }
}

} // namespace

double Interpolate3(double x, double x2, double step, double y1, double y2, double y3,
                    double& secondDifference)
{
    // Example with y = 1, 4, 9 at x = 1, 2, 3, step 1, x = 2.5: n = 0.5, a = 3, b = 5, c = 2,
    // result 4 + 0.25 * (8 + 1) = 6.25.
    double n = InterpolationFactor(x, x2, step);
    double a = y2 - y1;
    double b = y3 - y2;
    double c = b - a;
    secondDifference = c;
    // Exact for any quadratic, since the second difference c is constant for one.
    return y2 + n / 2.0 * (a + b + n * c);
}

double Interpolate5(double x, double x3, double step, double y1, double y2, double y3,
                    double y4, double y5, double& fourthDifference)
{
    // The central argument x3 is the third of five, so n runs from -2 to 2 across the table.
    double n = InterpolationFactor(x, x3, step);
    double d1 = y2 - y1, d2 = y3 - y2, d3 = y4 - y3, d4 = y5 - y4;
    double e1 = d2 - d1, e2 = d3 - d2, e3 = d4 - d3;
    double f1 = e2 - e1, f2 = e3 - e2;
    double g = f2 - f1;
    fourthDifference = g;
    double n2 = n * n;
    // The first and third differences enter as the means of the two that straddle the centre. The
    // n(n²-1) and n²(n²-1) factors vanish at n = 0, leaving y3 there.
    return y3 + n * (d2 + d3) / 2.0 + n2 * e2 / 2.0 + n * (n2 - 1.0) * (f1 + f2) * astro::kInterpolationTwelfth +
           n2 * (n2 - 1.0) * g * astro::kInterpolationTwentyFourth;
}

Angle InterpolateAngle3(const JulianDate& x, const JulianDate& x2, double step,
                        const Angle& y1, const Angle& y2, const Angle& y3, Angle& secondDifference)
{
    double v[3] = {y1.Radians(), y2.Radians(), y3.Radians()};
    // Unwrapping must come before the differences; otherwise a seam crossing would add a 2pi jump
    // to them.
    Unwrap(v, 3);
    double diff;
    double r = Interpolate3(x.JD(), x2.JD(), step, v[0], v[1], v[2], diff);
    // The returned difference is a plain angle in radians, and the result is not wrapped back into
    // any range.
    secondDifference = Angle(diff);
    return Angle(r);
}

Angle InterpolateAngle5(const JulianDate& x, const JulianDate& x3, double step,
                        const Angle& y1, const Angle& y2, const Angle& y3, const Angle& y4,
                        const Angle& y5, Angle& fourthDifference)
{
    double v[5] = {y1.Radians(), y2.Radians(), y3.Radians(), y4.Radians(), y5.Radians()};
    Unwrap(v, 5);
    double diff;
    double r = Interpolate5(x.JD(), x3.JD(), step, v[0], v[1], v[2], v[3], v[4], diff);
    fourthDifference = Angle(diff);
    return Angle(r);
}

// Distances need no unwrapping and are interpolated as metres.
Distance InterpolateDistance3(const JulianDate& x, const JulianDate& x2, double step,
                              const Distance& y1, const Distance& y2, const Distance& y3,
                              Distance& secondDifference)
{
    double diff;
    double r = Interpolate3(x.JD(), x2.JD(), step, y1.Meters(), y2.Meters(), y3.Meters(), diff);
    secondDifference = Distance(diff);
    return Distance(r);
}

Distance InterpolateDistance5(const JulianDate& x, const JulianDate& x3, double step,
                              const Distance& y1, const Distance& y2, const Distance& y3,
                              const Distance& y4, const Distance& y5, Distance& fourthDifference)
{
    double diff;
    double r = Interpolate5(x.JD(), x3.JD(), step, y1.Meters(), y2.Meters(), y3.Meters(),
                            y4.Meters(), y5.Meters(), diff);
    fourthDifference = Distance(diff);
    return Distance(r);
}
