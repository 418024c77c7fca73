/*
 * Draws the current object's altitude through one night on a noon-to-noon axis, over filled bands
 * for daylight, twilight and night, with the Moon's curve, its lit-fraction band and its phase as
 * options. InitSession turns the program's daily Sun, twilight and Moon records into hours on the
 * plot's axis for the night that holds the session time. SetObject picks the rise/set record whose
 * altitudes are sampled. DrawPlot computes the bands, samples the curves and lays out the labels
 * on every paint, and reruns InitSession once the night changes. Colours live in slots of the
 * shared RScolor palette; Load and Store copy them between the palette and the GraphConfig record,
 * and the pop-up's option commands flip bits of moonOptions.
 */
#include "planner/AltitudePlotWindow.h"

#include "astro/AstroConstants.h"

#include "astro/Coord.h"
#include "astro/Moon.h"
#include "astro/ObsSite.h"
#include "astro/Planets.h"
#include "catalog/NGC2000Indexes.h"
#include "catalog/SessionTime.h"
#include "chart/BodySymbols.h"
#include "framework/gui/DC.h"
#include "framework/gui/PopupMenu.h"
#include "globals/Globals.h"
#include "planner/CoordLabelWindow.h"
#include "ui/DropWindowPane.h"
#include "ui/RScolor.h"
#include "ui/TStatusDlg.h"

#include <algorithm>
#include <cmath>

namespace {

// Sidereal turns per hour of solar time: 1.00273790935 / 24 cut to 12 digits, a truncated
// value kept as the plot has always used it (its curves depend on it).
constexpr double kSiderealTurnsPerHour = 0.0417807462229;

// Hours of real time from the night's midnight to t, as a clock hour 0 .. 24 on the plot's
// axis (noon at both ends): on a night of a daylight-saving change the bands stay on the
// curve, which is sampled in real time too.
double PlotHours(const JulianDate& t, const JulianDate& midnight)
{
    // Times before midnight wrap into the evening half. For example, three hours before midnight
    // gives -3, which becomes 21, and six hours after gives 6. HourToX then adds 12 so that
    // midnight sits in the middle of the plot.
    const double hours = (t.JD() - midnight.JD()) * 24.0;
    return hours < 0 ? hours + 24.0 : hours;
}

// Resolves a palette slot through the shared RScolor instance into the QColor that the drawing
// calls take.
QColor SlotColor(int slot)
{
    return fw::ColorFromRef(RScolor::Instance().GetColor(slot));
}

// A missing record counts as not computed. ComputeBands then falls through to its general
// four-band case for the Sun and twilight, and draws no Moon illumination band.
int StatusOf(const RiseSetTransit* r)
{
    return r ? r->Status() : RiseSetTransit::kNotComputed;
}

} // namespace

AltitudePlotWindow::AltitudePlotWindow(QWidget* parent, const std::string& name)
    : fw::Window(parent), GraphConfig(name)
{
    // The session hours come from the global records first; Load then pushes the stored colours
    // into the palette, and only after that is the background colour read from it.
    InitSession();
    AltitudePlotWindow::Load();
    SetBkgndColor(SlotColor(BackgroundSlot));
    // Each row pairs a command number with the colour slot it edits; the slot is captured by value
    // in each handler.
    const int colorCommands[12][2] = {
        {CM_TEXTCOLOR, TextSlot},           {CM_BACKGROUNDCOLOR, BackgroundSlot},
        {CM_ALTITUDELINECOLOR, AltitudeLineSlot}, {CM_HOURLINECOLOR, HourLineSlot},
        {CM_DAYLIGHTCOLOR, DaylightSlot},   {CM_TWILIGHTCOLOR, TwilightSlot},
        {CM_NIGHTCOLOR, NightSlot},         {CM_PLOTCOLOR, PlotSlot},
        {CM_MOONLIMBCOLOR, MoonLimbSlot},   {CM_MOONSHADOWCOLOR, MoonShadowSlot},
        {CM_ILLUMINATIONCOLOR, IlluminationSlot}, {CM_MOONALTITUDECOLOR, MoonAltitudeSlot}};
    for (const auto& c : colorCommands) {
        const int slot = c[1];
        OnCommand(c[0], [this, slot] { ColorCommand(slot); });
    }
    // Each option command toggles one bit of moonOptions and repaints the whole window.
    OnCommand(CM_DRAWMOONGRAPHIC, [this] { FlipOption(kDrawMoonGraphic); });
    OnCommand(CM_MOONILLUMINATION, [this] { FlipOption(kMoonPercentIllumination); });
    OnCommand(CM_PLOTMOONALTITUDE, [this] { FlipOption(kPlotMoonAltitude); });
}

AltitudePlotWindow::~AltitudePlotWindow()
{
    // Copies the palette's current colours back into the settings record as the window goes away.
    AltitudePlotWindow::Store(false);
}

int AltitudePlotWindow::Load()
{
    // The base load runs first so that SchemeColor returns the stored values. Every slot of every
    // scheme is then written to the palette at kFirstSlot + k, and the palette is rebuilt once
    // after all the writes.
    const int result = GraphConfig::Load();
    RScolor& rs = RScolor::Instance();
    for (int s = 0; s < RScolor::kSchemeCount; ++s)
        for (int k = 0; k < kSlotCount; ++k) rs.SetSchemeColor(kFirstSlot + k, s, SchemeColor(s, k));
    rs.BuildPalette();
    return result;
}

int AltitudePlotWindow::Store(bool immediate)
{
    // The reverse of Load: each scheme's palette colours are copied into the record before the
    // base Store writes it out.
    const RScolor& rs = RScolor::Instance();
    for (int s = 0; s < RScolor::kSchemeCount; ++s)
        for (int k = 0; k < kSlotCount; ++k) SetSchemeColor(s, k, rs.GetSchemeColor(kFirstSlot + k, s));
    return GraphConfig::Store(immediate);
}

void AltitudePlotWindow::ColorCommand(int slot)
{
    // The background is reapplied after every edit because the edited slot may be the background
    // one.
    RScolor::Instance().EditColor(slot, this);
    SetBkgndColor(SlotColor(BackgroundSlot));
    Invalidate(true);
}

void AltitudePlotWindow::FlipOption(std::uint32_t bit)
{
    // The option constants are single bits, so XOR turns one on or off without touching the
    // others.
    moonOptions ^= bit;
    Invalidate(true);
}

// 1-2. Status line and the pane's caption.
// 3. The night: the local midnight of the noon-to-noon night that holds the program's time.
// 4. Sun, twilight and Moon events of the day's values as local hours.
// 5. The Moon's phase for the program's time, lit by the Sun of the day's values.
void AltitudePlotWindow::InitSession()
{
    // Status lines go out only when a status window exists.
    if (StatusWindow) StatusWindow->AddLine("Initializing Altitude Plot Information");
    const ObsSite& site = SessionTime::Site();
    // The caption is set only when the parent is a DropWindowPane.
    if (auto* pane = dynamic_cast<DropWindowPane*>(parentWidget())) pane->SetPaneCaption("Altitude - " + site.Name());
    const JulianDate now = SessionTime::Now();
    // DrawPlot compares this midnight against the current one to detect a new night.
    sessionNight_ = site.MidnightOfNight(now);
    // Each block runs only when its global record exists. Otherwise the hours keep their previous
    // values, or the header's defaults on the first call.
    if (const RiseSetTransit* sun = AppGlobals.sunRst) {
        sunrise = PlotHours(sun->Rise(), sessionNight_);
        sunset = PlotHours(sun->Set(), sessionNight_);
    }
    if (const RiseSetTransit* twilight = AppGlobals.twilightRst) {
        morningTwilight = PlotHours(twilight->Rise(), sessionNight_);
        eveningTwilight = PlotHours(twilight->Set(), sessionNight_);
    }
    if (const RiseSetTransit* moon = AppGlobals.moonRst) {
        moonrise = PlotHours(moon->Rise(), sessionNight_);
        moonset = PlotHours(moon->Set(), sessionNight_);
        const double t = PlotHours(moon->Transit(), sessionNight_);
        // Example: a transit one hour after midnight gives 13, and one at hour 22 gives 10.
        moonTransit = t >= 12 ? t - 12 : t + 12;
        // The spans are cleared before refilling so that a rerun for a new night does not append
        // to the old ones.
        moonUp.clear();
        const double firstNoon = sessionNight_.JD() - 0.5;
        // Spans are measured from the night's first noon, and clamp cuts any span that runs past
        // either noon at the plot edge. For example, a span starting two hours before the first
        // noon starts at 0.
        auto hours = [&](double jd) { return std::clamp((jd - firstNoon) * 24.0, 0.0, 24.0); };
        for (int i = 0; i < moon->PeriodCount(); ++i)
            moonUp.emplace_back(hours(moon->PeriodAt(i).begin), hours(moon->PeriodAt(i).end));
    }
    // The phase needs both the Moon and the Sun's record, because the Sun's position at now lights
    // the Moon.
    if (AppGlobals.moon && AppGlobals.moon->IsAvailable() && AppGlobals.sunRst) {
        const Coord sun = AppGlobals.sunRst->PositionAt(now);
        moonBrightLimb = AppGlobals.moon->BrightLimbAngle(now, sun);
        moonPhaseAngle = AppGlobals.moon->PhaseAngle(now, sun);
        moonFraction = AppGlobals.moon->IlluminatedFraction(now, sun);
    }
    if (StatusWindow) StatusWindow->AddLine("Altitude Plot Information Initialized");
}

void AltitudePlotWindow::SetObject(ObjectId id, bool redraw)
{
    const std::uint32_t v = id.Value();
    // Only the catalogue branch sets fixed_ back to true. When a lookup yields nothing, riseSet_
    // keeps the previous object's record, which is then treated as a moving body.
    fixed_ = false;
    if (v == ObjectId::kSun) {
        if (AppGlobals.sunRst) riseSet_ = *AppGlobals.sunRst;
    } else if (v == ObjectId::kMoon) {
        if (AppGlobals.moonRst) riseSet_ = *AppGlobals.moonRst;
    } else if (v >= ObjectId::kMercury && v <= ObjectId::kPluto && (v & 0xFF) == 0) {
        if (Planets* planets = AppGlobals.planets)
            if (RiseSetTransit* r = planets->GetRiseSetTransit(static_cast<int>(id.Number() / 256), SessionTime::Now(),
                                                               SessionTime::Site(), Planets::kLightLevel))
                riseSet_ = *r;
    } else if (NGC2000Indexes* db = AppGlobals.database) {
        const JulianDate now = SessionTime::Now();
        const Coord position = db->GetObjectData(id).position;
        // The catalogue position is reduced to its apparent place of date, using the Sun's
        // longitude from CoordLabelWindow.
        const Coord apparent = Coord::AsEquatorial(Coord::Reduce(position, now, Coord::MaskApparentPlace,
                                                                 CoordLabelWindow::SunLongitude(now), Angle(), Angle()));
        const ObsSite& site = SessionTime::Site();
        // The record is fitted to the night of now, at the star standard altitude.
        riseSet_ = RiseSetTransit::FromFixedPosition(apparent, site.MidnightOfNight(now), site,
                                                     Angle(RiseSetTransit::kStarStandardAltitudeDegrees, Angle::kDegrees));
        fixed_ = true;
    }
    if (redraw) Invalidate(true);
}

fw::Rect AltitudePlotWindow::HourToX(double a, double b, const fw::Rect& plot)
{
    // The 12-hour shift puts midnight (hour 0) at the centre and hour 12 at the right edge. With a
    // width of 240, hour 18 shifts to 30, wraps to 6 and lands at left + 60. When b lies across
    // noon from a, the result has right < left, and ComputeBands splits it.
    const double perHour = plot.Width() / 24.0;
    auto x = [&](double h) {
        double shifted = h + 12;
        if (shifted > 24) shifted -= 24;
        return plot.left + static_cast<int>(perHour * shifted);
    };
    return fw::Rect(x(a), plot.top, x(b), plot.bottom);
}

std::vector<AltitudePlotWindow::Band> AltitudePlotWindow::ComputeBands(const fw::Rect& plot) const
{
    std::vector<Band> bands;
    auto band = [&](double a, double b, int slot) {
        fw::Rect r = HourToX(a, b, plot);
        // Example with a width of 240: daylight from sunrise 6 to sunset 18 gives left 180 and
        // right 60. It is split into 180..right and left..60, so daylight shows at both ends of
        // the plot.
        if (r.right < r.left) {
            bands.push_back({fw::Rect(r.left, r.top, plot.right, r.bottom), slot});
            bands.push_back({fw::Rect(plot.left, r.top, r.right, r.bottom), slot});
        } else {
            bands.push_back({r, slot});
        }
    };
    auto whole = [&](int slot) { bands.push_back({plot, slot}); };
    const int sun = StatusOf(AppGlobals.sunRst);
    const int twilight = StatusOf(AppGlobals.twilightRst);
    using R = RiseSetTransit;
    // The first matching status pair decides. Any other pair, including records that were not
    // computed, gets the four bands of the final branch.
    if (sun == R::kAlwaysAbove) {
        whole(DaylightSlot);
    } else if (sun == R::kAlwaysBelow && twilight == R::kAlwaysBelow) {
        whole(NightSlot);
    } else if (sun == R::kAlwaysBelow && twilight == R::kRisesAndSets) {
        whole(TwilightSlot);
        band(eveningTwilight, morningTwilight, NightSlot);
    } else if (twilight == R::kAlwaysAbove && sun == R::kRisesAndSets) {
        band(sunrise, sunset, DaylightSlot);
        band(sunset, sunrise, TwilightSlot);
    } else if (twilight == R::kAlwaysAbove && sun == R::kAlwaysBelow) {
        whole(TwilightSlot);
    } else {
        band(sunrise, sunset, DaylightSlot);
        band(sunset, eveningTwilight, TwilightSlot);
        band(eveningTwilight, morningTwilight, NightSlot);
        band(morningTwilight, sunrise, TwilightSlot);
    }
    if (moonOptions & kMoonPercentIllumination) {
        const int moon = StatusOf(AppGlobals.moonRst);
        // The illumination bands keep only the lower part of the plot, in proportion to the lit
        // fraction. For example, a height of 200 with a fraction of 0.25 puts their top 50 above
        // the bottom.
        const int top = plot.bottom - static_cast<int>(plot.Height() * moonFraction);
        const std::size_t first = bands.size();
        if (moon == R::kAlwaysAbove) whole(IlluminationSlot);
        else if (moon == R::kRisesAndSets && moonUp.empty()) band(moonrise, moonset, IlluminationSlot);
        else if (moon == R::kRisesAndSets) {
            const double perHour = plot.Width() / 24.0;
            auto x = [&](double h) { return plot.left + static_cast<int>(perHour * h); };
            for (const auto& [from, to] : moonUp)
                bands.push_back({fw::Rect(x(from), plot.top, x(to), plot.bottom), IlluminationSlot});
        }
        // Only the bands added since first, which are the Moon's, are shortened; the sky bands
        // keep their full height.
        for (std::size_t i = first; i < bands.size(); ++i) bands[i].rect.top = top;
    }
    return bands;
}

// The hour lines stand an hour of real time apart from the noon before the night; each is
// labelled with the hour the local clock shows then (on a 12-hour dial), so a daylight-saving
// change shows as a skipped or repeated hour.
int AltitudePlotWindow::ClockHourAt(int line) const
{
    const TimeDate local = SessionTime::Site().ToLocal(sessionNight_ + (line - 12) / 24.0 + 0.5 / 1440.0);
    const int hour = local.hour % 12;
    return hour == 0 ? 12 : hour;
}

JulianDate AltitudePlotWindow::SampleTime(int i) const
{
    // Samples are a quarter hour apart: sample 0 is the first noon, 48 is midnight and 96 is the
    // next noon, which makes 97 samples.
    return sessionNight_ + (i / 4.0 - 12.0) / 24.0;
}

// A fixed position in closed form from the hour angle at each sample (the sidereal time of
// the session midnight advanced at the sidereal rate); moving bodies from their day's values.
std::vector<double> AltitudePlotWindow::SampleAltitudes()
{
    std::vector<double> altitudes(kSamples);
    // An empty result makes DrawPlot's curve helper draw nothing.
    if (riseSet_.Status() == RiseSetTransit::kNotComputed) return {};
    const ObsSite& site = riseSet_.Site();
    if (fixed_) {
        // The position is taken once, at midnight, for the whole night. The hour angle advances
        // from the midnight sidereal time at the sidereal rate, and clamp keeps rounding from
        // pushing asin's argument outside -1..1.
        const Coord p = riseSet_.PositionAt(sessionNight_);
        const double lat = site.Latitude().Radians();
        const double dec = p.Dec().Radians();
        const double gast = sessionNight_.GreenwichApparentSiderealTime().Radians();
        for (int i = 0; i < kSamples; ++i) {
            const double hours = i / 4.0 - 12.0;
            const double H = gast + hours * kSiderealTurnsPerHour * astro::kTwoPi - site.Longitude().Radians() - p.RA().Radians();
            const double s = std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(H);
            altitudes[i] = std::asin(std::clamp(s, -1.0, 1.0)) * astro::kDegreesPerRadian;
        }
    } else {
        // Moving bodies are evaluated from their record at each sample instant.
        for (int i = 0; i < kSamples; ++i) altitudes[i] = riseSet_.AltitudeAt(SampleTime(i)).Degrees();
    }
    return altitudes;
}

void AltitudePlotWindow::Paint(fw::DC& dc, bool, const fw::Rect&)
{
    // Screen painting is skipped while any print is running or this window is printing.
    if (PrintingCount != 0 || printing_) return;
    DrawPlot(dc, GetClientRect());
}

int AltitudePlotWindow::PaintToDC(fw::DC& dc, const fw::Rect& rect)
{
    dc.SaveDC();
    dc.IntersectClipRect(rect);
    // On a device whose resolution differs by axis the plot is drawn in square units.
    printRect_ = dc.MapSquareUnits(rect);
    printing_ = true;
    DrawPlot(dc, printRect_);
    printing_ = false;
    dc.RestoreDC();
    return 1;
}

// 1-3. One drawing at a time; background; a new night recomputes the session.
// 4. Text height 15% of the height (less for a squat plot), curves 1% of it plus 2; margins
//    for the degree labels at the sides, the hour numbers and date titles below.
// 5. Bands. 6-7. The object's curve, the Moon's before it. 8. The Moon's phase.
// 9. Altitude lines every 10 degrees, labelled at 30, 60 and 90, and hour lines.
// 10. Hour ticks and numbers every k hours as room allows. 11. Date titles as room allows.
void AltitudePlotWindow::DrawPlot(fw::DC& dc, const fw::Rect& area)
{
    // A drawing that starts while another is running returns at once. Every exit must clear busy_,
    // or no later drawing would run.
    if (busy_) return;
    busy_ = true;
    RScolor& rs = RScolor::Instance();
    const fw::Rect rect = printing_ ? printRect_ : area;
    dc.FillRect(rect, fw::Brush(SlotColor(BackgroundSlot)));
    rs.SelectPalette(dc);
    const JulianDate now = SessionTime::Now();
    // Crossing into a new night reruns InitSession so that the bands and labels match the new
    // night.
    if (SessionTime::Site().MidnightOfNight(now) != sessionNight_) InitSession();

    const int H = rect.Height();
    const int W = rect.Width();
    if (H <= 0 || W <= 0) {
        busy_ = false;
        return;
    }
    // Example: a height of 200 gives a font of 30 and a pen of 4. A width of 400 gives a ratio of
    // 2, which cuts the font to 30 × 2 / 4 = 15. The font is never below 1.
    fontHeight_ = static_cast<int>(0.15 * H);
    const double ratio = double(W) / H;
    if (ratio < 4 && fontHeight_ > 10) fontHeight_ = static_cast<int>(ratio * fontHeight_ / 4);
    fontHeight_ = std::max(1, fontHeight_);
    penWidth_ = static_cast<int>(0.01 * H + 2);
    const fw::Font oldFont = dc.SelectFont(fw::Font("Arial", fontHeight_, 400));
    const int oldMode = dc.SetBkMode(fw::TRANSPARENT);
    const unsigned oldAlign = dc.GetTextAlign();
    const QColor oldText = dc.SetTextColor(SlotColor(TextSlot));
    // The widest side label, 90 with a degree sign, sizes the line height and the side margins.
    const int lineHeight = dc.GetTextExtent("90\xC2\xB0").cy;
    const int labelWidth = dc.GetTextExtent("90\xC2\xB0 ").cx;
    const int margin = fontHeight_ < 13 ? labelWidth + lineHeight / 2 + 2
                                        : static_cast<int>(1.15 * labelWidth + lineHeight / 2.0);
    const int tick = std::max(2, lineHeight / 3);
    // The top leaves half a line so that the 90-degree label, centred on the top line, fits. The
    // bottom leaves room for the ticks and two lines: hour numbers and date titles.
    plot_ = fw::Rect(rect.left + margin, rect.top + lineHeight / 2 + 1, rect.right - margin,
                 rect.bottom - tick - 2 * lineHeight - 2);
    if (plot_.IsEmpty()) {
        dc.SelectFont(oldFont);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldText);
        busy_ = false;
        return;
    }
    const int width = plot_.Width();
    const int height = plot_.Height();

    // The bands are filled before the curves so that the curves lie on top.
    for (const Band& b : ComputeBands(plot_)) dc.FillRect(b.rect, fw::Brush(SlotColor(b.slot)));

    dc.SaveDC();
    // Clipping keeps parts of a curve below the horizon, which map under plot_.bottom, out of the
    // margins.
    dc.IntersectClipRect(plot_);
    auto curve = [&](const std::vector<double>& altitudes, int slot, int penWidth) {
        if (altitudes.empty()) return;
        std::vector<fw::Point> points;
        for (int i = 0; i < kSamples; ++i)
            points.emplace_back(plot_.left + static_cast<int>(i / 4.0 * width / 24.0),
                                plot_.bottom - static_cast<int>(height * altitudes[i] / 90.0));
        const fw::Pen old = dc.SelectPen(fw::Pen(SlotColor(slot), penWidth));
        dc.Polyline(points);
        dc.SelectPen(old);
    };
    // The Moon's curve is drawn first, at half the pen width but at least 1, so that the object's
    // curve stays on top.
    if ((moonOptions & kPlotMoonAltitude) && AppGlobals.moonRst) {
        std::vector<double> moon(kSamples);
        for (int i = 0; i < kSamples; ++i) moon[i] = AppGlobals.moonRst->AltitudeAt(SampleTime(i)).Degrees();
        curve(moon, MoonAltitudeSlot, std::max(1, penWidth_ / 2));
    }
    curve(SampleAltitudes(), PlotSlot, penWidth_);
    dc.RestoreDC();

    if (moonOptions & kDrawMoonGraphic)
        DrawBodyPhase(dc, rect.left + margin / 2, plot_.top + height / 2, std::max(2, std::min(height / 10, margin / 2 - 1)),
                      moonPhaseAngle, moonBrightLimb, rs.GetColor(MoonLimbSlot), rs.GetColor(MoonShadowSlot));

    const fw::Pen oldPen = dc.SelectPen(fw::Pen(SlotColor(AltitudeLineSlot), 1));
    // Ten lines, j from 0 to 9, each height/9 apart, one for every 10 degrees. Only 30, 60 and 90
    // get labels, on both sides.
    for (int j = 0; j <= 9; ++j) {
        const int y = plot_.bottom - j * height / 9;
        dc.Line(fw::Point(plot_.left, y), fw::Point(plot_.right, y));
        if (j == 3 || j == 6 || j == 9) {
            const std::string degrees = std::to_string(j * 10) + "\xC2\xB0";
            dc.SetTextAlign(fw::TA_RIGHT | fw::TA_TOP);
            dc.TextOut(fw::Point(plot_.left, y - lineHeight / 2), degrees + " ");
            dc.SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
            dc.TextOut(fw::Point(plot_.right, y - lineHeight / 2), " " + degrees);
        }
    }
    dc.SelectPen(fw::Pen(SlotColor(HourLineSlot), 1));
    for (int h = 0; h <= 24; ++h) {
        const int x = plot_.left + h * width / 24;
        dc.Line(fw::Point(x, plot_.top), fw::Point(x, plot_.bottom));
    }

    // The widest step that fits is chosen by measuring a sample label against the room for 1, 2 or
    // 4 hours, and 6 hours is used when none fit. For example, a width of 240 gives 10 pixels per
    // hour.
    if (dc.GetTextExtent("1 1").cx < width / 24.0) hourStep_ = 1;
    else if (dc.GetTextExtent("0 1").cx < width / 12.0) hourStep_ = 2;
    else if (dc.GetTextExtent("0 1").cx < width / 6.0) hourStep_ = 4;
    else hourStep_ = 6;
    dc.SelectPen(fw::Pen(SlotColor(TextSlot), 1));
    dc.SetTextAlign(fw::TA_CENTER | fw::TA_TOP);
    for (int h = 0; h <= 24; h += hourStep_) {
        const int x = plot_.left + h * width / 24;
        dc.Line(fw::Point(x, plot_.bottom), fw::Point(x, plot_.bottom + tick));
        // Ticks and numbers go only on every hourStep_ line, labelled with the clock hour at that
        // line.
        dc.TextOut(fw::Point(x, plot_.bottom + tick), std::to_string(ClockHourAt(h)));
    }

    // Titles along the time axis: the two noons' dates at the ends, with "Noon" and
    // "Midnight" where there is room, on the line below the hour numbers.
    const TimeDate firstNoon = SessionTime::Site().ToLocal(sessionNight_ - 0.5);
    const TimeDate secondNoon = SessionTime::Site().ToLocal(sessionNight_ + 0.5);
    struct Title {
        std::string left, middle, right;
    };
    // Dates as "Friday Jan5" (d3) and as "5Jan96" (d4).
    const auto date = [](const TimeDate& t, TimeDate::DateStyle style) {
        return t.Format(TimeDate::kClock24WithSeconds, style, TimeDate::kDateOnly);
    };
    const std::string d3a = date(firstNoon, TimeDate::kWeekdayShortMonthDay);
    const std::string d3b = date(secondNoon, TimeDate::kWeekdayShortMonthDay);
    const std::string d4a = date(firstNoon, TimeDate::kDayShortMonthYear2);
    const std::string d4b = date(secondNoon, TimeDate::kDayShortMonthYear2);
    // The titles are ordered from the most to the least wordy; the loop takes the first that fits.
    const Title titles[4] = {{"Noon " + d3a, "Midnight", d3b + " Noon"},
                             {d3a, "Midnight", d3b},
                             {d4a, "Midnight", d4b},
                             {d4a, "", d4b}};
    // A choice fits when the left and right titles each stay clear of the centred middle one
    // by a blank's width.
    titleKind_ = -1;
    const int blank = dc.GetTextExtent(" ").cx;
    // Example with a width of 600: side titles 120 wide and a middle title 80 wide with a blank of
    // 4 give 120 + 44 < 300, so kind 0 fits. When none fit, titleKind_ stays -1 and no titles are
    // drawn.
    for (int k = 0; k < 4 && titleKind_ < 0; ++k) {
        const Title& t = titles[k];
        const int side = std::max(dc.GetTextExtent(t.left).cx, dc.GetTextExtent(t.right).cx);
        const int middle = t.middle.empty() ? 0 : dc.GetTextExtent(t.middle).cx / 2 + blank;
        if (side + middle < width / 2) titleKind_ = k;
    }
    if (titleKind_ >= 0) {
        const Title& t = titles[titleKind_];
        const int y = plot_.bottom + tick + lineHeight;
        dc.SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
        dc.TextOut(fw::Point(plot_.left, y), t.left);
        dc.SetTextAlign(fw::TA_CENTER | fw::TA_TOP);
        dc.TextOut(fw::Point(plot_.left + width / 2, y), t.middle);
        dc.SetTextAlign(fw::TA_RIGHT | fw::TA_TOP);
        dc.TextOut(fw::Point(plot_.right, y), t.right);
    }

    // The DC's pen, alignment, colour, mode, font and palette are restored so the caller gets it
    // back as it was passed in.
    dc.SelectPen(oldPen);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    rs.RestorePalette(dc);
    busy_ = false;
}

void AltitudePlotWindow::EvRButtonDown(unsigned, const fw::Point& p)
{
    ShowSettingsMenu(p);
}

void AltitudePlotWindow::ShowSettingsMenu(const fw::Point& p)
{
    fw::PopupMenu menu;
    // Each option item is checked when its bit of moonOptions is set.
    menu.AppendItem(CM_DRAWMOONGRAPHIC, "Draw Moon Graphic", (moonOptions & kDrawMoonGraphic) ? fw::MF_CHECKED : fw::MF_STRING);
    menu.AppendItem(CM_MOONILLUMINATION, "Moon PercentIllumination",
                    (moonOptions & kMoonPercentIllumination) ? fw::MF_CHECKED : fw::MF_STRING);
    menu.AppendItem(CM_PLOTMOONALTITUDE, "Plot Moon Altitude", (moonOptions & kPlotMoonAltitude) ? fw::MF_CHECKED : fw::MF_STRING);
    menu.AppendSeparator();
    fw::PopupMenu& colorMenu = menu.AppendPopup("&Colors...");
    colorMenu.AppendItem(CM_BACKGROUNDCOLOR, "Background Color");
    colorMenu.AppendItem(CM_TEXTCOLOR, "Text Color");
    colorMenu.AppendItem(CM_ALTITUDELINECOLOR, "Altitude Line Color");
    colorMenu.AppendItem(CM_PLOTCOLOR, "Plot Color");
    colorMenu.AppendItem(CM_HOURLINECOLOR, "Hour Line Color");
    colorMenu.AppendItem(CM_DAYLIGHTCOLOR, "Daylight Color");
    colorMenu.AppendItem(CM_NIGHTCOLOR, "Night Color");
    colorMenu.AppendItem(CM_TWILIGHTCOLOR, "Twilight Color");
    colorMenu.AppendSeparator();
    colorMenu.AppendItem(CM_MOONLIMBCOLOR, "Moon Limb Color");
    colorMenu.AppendItem(CM_MOONSHADOWCOLOR, "Moon Shadow Color");
    colorMenu.AppendItem(CM_ILLUMINATIONCOLOR, "Percent Illum Color");
    colorMenu.AppendItem(CM_MOONALTITUDECOLOR, "Moon Altitude Color");
    // The chosen command reaches the handlers registered in the constructor.
    menu.Track(*this, p);
}
