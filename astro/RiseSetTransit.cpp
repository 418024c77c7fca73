#include "astro/RiseSetTransit.h"

#include "astro/AstroConstants.h"

#include <cmath>

namespace {

// Sidereal turns per solar day.
constexpr double kSiderealRate = 1.00273790935;
// Largest distance from the standard altitude (radians, 0.1 degree) at which an iterated rise
// or set is still an event; a converged one lies well within it.
constexpr double kEventTolerance = 0.1 * astro::kTwoPi / 360;

double Wrap(double radians) { return Angle::WrappedSigned(radians).Radians(); }

// Radians to days: a turn is one day.
double Days(double radians) { return Angle(radians).DayFraction(); }

double Asin(double v) { return std::asin(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v)); }

// Correction of a rise or set time from the altitude h reached there (Meeus 15.x); no
// correction where the divisor vanishes (a pole, or an hour angle of 0), so the result stays
// finite for any interpolated position.
double EventCorrection(double h, double h0, double cosDelta, double cosPhi, double sinH)
{
    const double divisor = cosDelta * cosPhi * sinH;
    if (std::fabs(divisor) < 1e-12)
        return 0.0;
    return (h - h0) / divisor;
}

Coord DefaultPosition()
{
    return Coord(Angle(), Angle(), Distance(), JulianDate(), Coord::MaskMeanPlace);
}

} // namespace

RiseSetTransit::RiseSetTransit()
    : risePosition_(DefaultPosition()),
      setPosition_(DefaultPosition()),
      transitPosition_(DefaultPosition()),
      site_(Angle(), Angle(), std::string(), 0.0, Distance())
{
}

RiseSetTransit::RiseSetTransit(const JulianDate& date, const ObsSite& site, const PositionTable& positions)
    : risePosition_(DefaultPosition()),
      setPosition_(DefaultPosition()),
      transitPosition_(DefaultPosition()),
      date_(date),
      site_(site),
      positions_(positions)
{
}

// The table is made in place: a catalogue's night makes one result for each of its objects.
RiseSetTransit::RiseSetTransit(const JulianDate& date, const ObsSite& site, const Coord& fixed)
    : risePosition_(DefaultPosition()),
      setPosition_(DefaultPosition()),
      transitPosition_(DefaultPosition()),
      date_(date),
      site_(site),
      positions_(PositionTable::FromFixed(fixed))
{
}

inline std::int32_t RiseSetTransit::StatusAndH0(double phi, double sinPhi, double cosPhi, double delta,
                                                double sinDelta, double cosDelta, double sinH0, double& H0,
                                                double& cosH0)
{
    const double c = cosPhi * cosDelta;
    const double s = sinPhi * sinDelta;
    H0 = 0.0;
    cosH0 = 1.0;
    if (c != 0.0) {
        const double x = (sinH0 - s) / c;
        if (x >= 1.0)
            return kAlwaysBelow;
        if (x > -1.0) {
            H0 = std::acos(x);
            cosH0 = x;
            return kRisesAndSets;
        }
        return kAlwaysAbove;
    }
    return std::fabs(delta - phi) >= astro::kTwoPi / 4 ? kAlwaysBelow : kAlwaysAbove;
}

RiseSetTransit::Night::Night(const JulianDate& date, const ObsSite& site, const Angle& h0)
    : date_(date),
      site_(site),
      h0_(h0.Radians()),
      sinH0_(std::sin(h0.Radians())),
      phi_(site.Position().Latitude().Radians()),
      sinPhi_(std::sin(phi_)),
      cosPhi_(std::cos(phi_)),
      L_(site.Position().Longitude().Radians()),
      theta0_(date.GreenwichMeanSiderealTime().Radians())
{
}

RiseSetTransit RiseSetTransit::FromFixedPosition(const Coord& position, const JulianDate& date,
                                                 const ObsSite& site, const Angle& h0)
{
    return Night(date, site, h0).FixedPosition(position);
}

RiseSetTransit RiseSetTransit::Night::FixedPosition(const Coord& position) const
{
    RiseSetTransit r(date_, site_, position);
    const double alpha = position.RA().Radians();
    const double delta = position.Dec().Radians();
    const double sinDelta = std::sin(delta), cosDelta = std::cos(delta);
    double H0 = 0.0, cosH0 = 1.0;
    r.status_ = StatusAndH0(phi_, sinPhi_, cosPhi_, delta, sinDelta, cosDelta, sinH0_, H0, cosH0);

    // Meeus 15.2 with H0 from acos, in [0, pi] with no wrap.
    double m[3];
    m[0] = Wrap(alpha + L_ - theta0_);
    m[1] = Wrap(m[0] - H0);
    m[2] = Wrap(m[0] + H0);
    m[0] -= Wrap(theta0_ + kSiderealRate * m[0] - L_ - alpha);
    if (r.status_ == kRisesAndSets) {
        // The hour angle at m (theta0 + 1.00273790935 m - L - alpha) is -H0 at the rise's first
        // estimate and +H0 at the set's, each plus the turn e = 0.00273790935 m that sidereal time
        // gains on m (under 0.5 degree): its sine and cosine by the sum formulas, from those of
        // H0 (cos H0 as the status found it, sin H0 >= 0) and the series of sin e and cos e, whose
        // next terms lie below the last bit.
        const double sinH0 = std::sqrt((1.0 - cosH0) * (1.0 + cosH0));
        for (int i = 1; i <= 2; ++i) {
            const double e = (kSiderealRate - 1.0) * m[i], e2 = e * e;
            const double sinE = e * (1.0 - e2 * (1.0 / 6) * (1.0 - e2 * (1.0 / 20)));
            const double cosE = 1.0 - e2 * 0.5 * (1.0 - e2 * (1.0 / 12) * (1.0 - e2 * (1.0 / 30)));
            const double sign = i == 1 ? -1.0 : 1.0;
            const double sinH = sign * sinH0 * cosE + cosH0 * sinE;
            const double cosH = cosH0 * cosE - sign * sinH0 * sinE;
            const double h = Asin(sinPhi_ * sinDelta + cosPhi_ * cosDelta * cosH);
            m[i] += EventCorrection(h, h0_, cosDelta, cosPhi_, sinH);
        }
        r.rise_ = date_ + Days(m[1]);
        r.set_ = date_ + Days(m[2]);
    }
    r.transit_ = date_ + Days(m[0]);
    return r;
}

void RiseSetTransit::Iterate(const JulianDate& date, const Angle& h0, double H0, const Coord& middle)
{
    const double phi = site_.Position().Latitude().Radians();
    const double L = site_.Position().Longitude().Radians();
    const double theta0 = date.GreenwichMeanSiderealTime().Radians();
    const double alpha = middle.RA().Radians();
    double m0 = Wrap(alpha + L - theta0);
    H0 = Wrap(H0);
    double m1 = Wrap(m0 - H0);
    double m2 = Wrap(m0 + H0);

    for (int iteration = 0; iteration < 6; ++iteration) {
        const double theta = theta0 + kSiderealRate * m0;
        transitPosition_ = Coord::AsEquatorial(positions_.At(date + Days(m0)));
        const double H = Wrap(theta - L - transitPosition_.RA().Radians());
        m0 -= H;
        if (status_ == kRisesAndSets) {
            double* ms[2] = {&m1, &m2};
            Coord* ps[2] = {&risePosition_, &setPosition_};
            for (int e = 0; e < 2; ++e) {
                double& mi = *ms[e];
                const double thetaI = theta0 + kSiderealRate * mi;
                *ps[e] = Coord::AsEquatorial(positions_.At(date + Days(mi)));
                const double alphaI = ps[e]->RA().Radians();
                const double deltaI = ps[e]->Dec().Radians();
                const double Hi = thetaI - L - alphaI;
                const double h =
                    Asin(std::sin(phi) * std::sin(deltaI) + std::cos(phi) * std::cos(deltaI) * std::cos(Hi));
                mi += EventCorrection(h, h0.Radians(), std::cos(deltaI), std::cos(phi), std::sin(Hi));
            }
        }
        if (H == 0.0)
            break;
    }
    rise_ = date + Days(m1);
    set_ = date + Days(m2);
    transit_ = date + Days(m0);
    if (status_ == kRisesAndSets)
        CheckEvents(date, h0, m1, m2);
}

// The status comes from one sample: at the edge of circumpolar the body's motion through the
// day can leave it without a crossing, and the iteration then ends far from the standard
// altitude. Such an event is no event: the status becomes what the body's culminations at
// that instant give (never above the standard altitude, or never below it).
void RiseSetTransit::CheckEvents(const JulianDate& date, const Angle& h0, double m1, double m2)
{
    const double phi = site_.Position().Latitude().Radians();
    const double L = site_.Position().Longitude().Radians();
    const double theta0 = date.GreenwichMeanSiderealTime().Radians();
    for (double mi : {m1, m2}) {
        const Coord p = Coord::AsEquatorial(positions_.At(date + Days(mi)));
        const double delta = p.Dec().Radians();
        const double Hi = theta0 + kSiderealRate * mi - L - p.RA().Radians();
        const double h = Asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(Hi));
        if (std::fabs(h - h0.Radians()) <= kEventTolerance)
            continue;
        const double highest = astro::kTwoPi / 4 - std::fabs(phi - delta);
        const double lowest = std::fabs(phi + delta) - astro::kTwoPi / 4;
        if (highest < h0.Radians())
            status_ = kAlwaysBelow;
        else if (lowest > h0.Radians())
            status_ = kAlwaysAbove;
        else
            status_ = h < h0.Radians() ? kAlwaysBelow : kAlwaysAbove;
        return;
    }
}

RiseSetTransit RiseSetTransit::FromPositions(const Coord& p1, const Coord& p2, const Coord& p3, const Coord& p4,
                                             const Coord& p5, const JulianDate& date, const ObsSite& site,
                                             const Angle& h0)
{
    return FromTable(PositionTable::FromFive(date, 0.5, p1, p2, p3, p4, p5), p3, date, site, h0);
}

RiseSetTransit RiseSetTransit::FromNightPositions(const Coord& p1, const Coord& p2, const Coord& p3,
                                                  const Coord& p4, const Coord& p5, const JulianDate& midnight,
                                                  const ObsSite& site, const Angle& h0)
{
    RiseSetTransit r = FromPositions(p1, p2, p3, p4, p5, midnight, site, h0);
    r.FitToNight(h0);
    return r;
}

double RiseSetTransit::HeightAbove(const JulianDate& t, double h0)
{
    return AltitudeAt(t).Radians() - h0;
}

double RiseSetTransit::HourAngle(const JulianDate& t)
{
    return Wrap(site_.LocalSiderealTime(t).Radians() - PositionAt(t).RA().Radians());
}

// The altitude is sampled 144 times over the night (every 10 minutes of a night of 24 hours)
// and each change of side of the
// standard altitude is refined by bisection to well under a second; likewise the hour angle's
// passage through 0 (upper transit). A body whose whole excursion across the standard
// altitude is shorter than a sample step clears it by a few thousandths of a degree, less than
// the refraction's own uncertainty, and counts as not crossing. The first rise and the first
// set of the night are its Rise and Set; every crossing bounds a span above the standard
// altitude (a body grazing the horizon at a polar site can rise twice in a night). Without an
// upper transit in the night the iterated transit stays, marked as not the night's.
void RiseSetTransit::FitToNight(const Angle& h0)
{
    constexpr int kSteps = 144;
    constexpr int kBisections = 18;
    const double h = h0.Radians();
    // The noons twelve hours of the clock before and after the midnight, each on the clock in
    // force then: a night in which the clock moves is that much shorter or longer than a day.
    const auto noon = [&](double half) {
        JulianDate t = date_ + half;
        for (int i = 0; i < 2; ++i)
            t = date_ + half + (site_.OffsetMinutesAt(t) - site_.OffsetMinutesAt(date_)) * astro::kDaysPerMinute;
        return t;
    };
    const JulianDate start = noon(-0.5);
    const JulianDate end = noon(0.5);
    const double length = end.JD() - start.JD();
    auto at = [&](int i) { return start + length * i / kSteps; };
    // The instant in (a, b] where f changes from the side of f(a) to the other.
    auto refine = [&](double a, double b, bool aAbove, auto&& f) {
        for (int k = 0; k < kBisections; ++k) {
            const double m = 0.5 * (a + b);
            if ((f(start + m) >= 0) == aAbove)
                a = m;
            else
                b = m;
        }
        return start + 0.5 * (a + b);
    };
    auto height = [&](const JulianDate& t) { return HeightAbove(t, h); };
    auto hourAngle = [&](const JulianDate& t) { return HourAngle(t); };

    bool foundRise = false, foundSet = false, foundTransit = false;
    JulianDate rise, set, transit;
    double prevHeight = height(at(0));
    double prevHa = hourAngle(at(0));
    const bool aboveAtStart = prevHeight >= 0;
    periodCount_ = 0;
    double periodBegin = start.JD();
    // A span ends; past the last slot the last span stretches to take it in.
    auto closePeriod = [&](double endJD) {
        if (periodCount_ == kMaxPeriods)
            periods_[kMaxPeriods - 1].end = endJD;
        else
            periods_[periodCount_++] = {periodBegin, endJD};
    };
    for (int i = 1; i <= kSteps; ++i) {
        const double a = length * (i - 1) / kSteps, b = length * i / kSteps;
        const double hi = height(at(i));
        if (prevHeight < 0 && hi >= 0) {
            const JulianDate t = refine(a, b, false, height);
            if (!foundRise) {
                rise = t;
                foundRise = true;
            }
            periodBegin = t.JD();
        } else if (prevHeight >= 0 && hi < 0) {
            const JulianDate t = refine(a, b, true, height);
            if (!foundSet) {
                set = t;
                foundSet = true;
            }
            closePeriod(t.JD());
        }
        const double ha = hourAngle(at(i));
        if (prevHa < 0 && ha >= 0 && ha - prevHa < astro::kTwoPi / 4 && !foundTransit) {
            transit = refine(a, b, false, hourAngle);
            foundTransit = true;
        }
        prevHeight = hi;
        prevHa = ha;
    }
    if (prevHeight >= 0)
        closePeriod(end.JD());

    hasTransit_ = foundTransit;
    if (foundTransit) {
        transit_ = transit;
        transitPosition_ = PositionAt(transit);
    }
    if (!foundRise && !foundSet) {
        status_ = aboveAtStart ? kAlwaysAbove : kAlwaysBelow;
        return;
    }
    status_ = kRisesAndSets;
    hasRise_ = foundRise;
    hasSet_ = foundSet;
    rise_ = foundRise ? rise : start;
    set_ = foundSet ? set : end;
    risePosition_ = PositionAt(rise_);
    setPosition_ = PositionAt(set_);
}

RiseSetTransit RiseSetTransit::FromThreePositions(const Coord& p1, const Coord& p2, const Coord& p3,
                                                  const JulianDate& date, const ObsSite& site, const Angle& h0)
{
    return FromTable(PositionTable::FromThree(date, 1.0, p1, p2, p3), p2, date, site, h0);
}

RiseSetTransit RiseSetTransit::FromTable(const PositionTable& positions, const Coord& middle, const JulianDate& date,
                                         const ObsSite& site, const Angle& h0)
{
    RiseSetTransit r(date, site, positions);
    const double phi = site.Position().Latitude().Radians();
    const double delta = middle.Dec().Radians();
    double H0 = 0.0, cosH0 = 1.0;
    r.status_ = StatusAndH0(phi, std::sin(phi), std::cos(phi), delta, std::sin(delta), std::cos(delta),
                            std::sin(h0.Radians()), H0, cosH0);
    r.Iterate(date, h0, H0, middle);
    return r;
}

Coord RiseSetTransit::PositionAt(const JulianDate& t)
{
    return Coord::AsEquatorial(positions_.At(t));
}

Angle RiseSetTransit::AltitudeAt(const JulianDate& t)
{
    return site_.Altitude(t, PositionAt(t));
}

Coord RiseSetTransit::HorizontalAt(const JulianDate& t)
{
    return site_.ToHorizontal(t, PositionAt(t), Coord::MaskApparentPlace);
}

bool RiseSetTransit::IsForDate(const JulianDate& t) const
{
    return std::fabs(t.JD() - date_.JD()) < 1.0;
}

TimeDate RiseSetTransit::RiseLocal() const { return site_.ToLocal(rise_); }
TimeDate RiseSetTransit::TransitLocal() const { return site_.ToLocal(transit_); }
TimeDate RiseSetTransit::SetLocal() const { return site_.ToLocal(set_); }
