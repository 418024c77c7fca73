// Drawing the chart: background, grid with its edge labels, constellation lines, Telrad rings,
// user labels and observing-list marks, stars, and the Sun, Moon and planets, in that order.
#include "chart/ChartWindow.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include <QPointer>

#include "catalog/Browser.h"
#include "catalog/CatalogueTable.h"
#include "catalog/NGC2000Indexes.h"
#include "catalog/ObjectFlags.h"
#include "astro/AstroConstants.h"
#include "chart/BodySymbols.h"
#include "chart/ChartLabels.h"
#include "chart/ConstelLines.h"
#include "chart/LineEquation.h"
#include "chart/RaDecLabels.h"
#include "chart/SAOdata.h"
#include "chart/ChartVisibleRegion.h"
#include "framework/gui/ControlHost.h"
#include "framework/gui/DC.h"
#include "framework/gui/MessageBox.h"
#include "globals/Globals.h"
#include "ui/RScolor.h"

namespace {

// Label font: at most this share of the device's vertical resolution and of the chart's
// height, and never below the minimum.
constexpr double kFontShareOfResolution = 0.12;
// Caps the label font at this share of the chart's height after the share of resolution is
// applied. For example, a chart 600 pixels high caps it at 30.
constexpr double kFontShareOfHeight = 0.05;
// Applied after both caps, so the minimum wins over them. At 96 pixels per inch the resolution
// share gives 11, which is raised to 14.
constexpr int kFontMinimum = 14;
// Sample text that sets the widths and heights of the edge-label margins.
const char* const kMarginSample = "+88h";
// 48 steps of half an hour cover 24 h, and 36 steps of 5 degrees cover -90 to +90. DrawGrid's
// point counts depend on these values.
constexpr double kGridRaStep = 0.5;  // hours
constexpr double kGridDecStep = 5.0; // degrees
// While the screen is drawn, every 501st star record lets waiting messages through.
constexpr int kPumpInterval = 501;   // star records between message pumps

// Turns the colour scheme's stored draw colour for a slot into a colour the DC can use.
QColor SlotColor(int slot)
{
    return fw::ColorFromRef(RScolor::Instance().GetDrawColor(slot));
}

// An exact test. The grid's right ascensions are whole multiples of 0.5, which doubles hold
// exactly. For example, 3.5 with a step of 1 leaves 0.5 and fails, while 6.0 with a step of 3
// passes.
bool IsMultipleOf(double ra, double step)
{
    return std::fmod(ra, step) == 0.0;
}

// Whether the right-ascension line starting at dec is drawn at ra: near the poles the lines
// thin out to whole hours, then every 3 h, then every 6 h.
bool RaLineDrawn(double ra, double dec)
{
    // The dec passed in is the southern end of a 5-degree segment, so the bounds are one step
    // apart north and south. A segment starting at 75 (running to 80) is drawn only at whole
    // hours, one starting at 80 only every 3 h, and one starting at 85 only every 6 h.
    if (dec >= -79 && dec <= 74) return true;
    if (dec >= -84 && dec <= 79) return IsMultipleOf(ra, 1.0);
    if (dec >= -89 && dec <= 84) return IsMultipleOf(ra, 3.0);
    return IsMultipleOf(ra, 6.0);
}

// Holds the chart, its pane and every window above them open while the chart draws: a close
// asked for meanwhile (messages are let through) is carried out when the drawing is done.
class DrawingGuard {
public:
    // Walks from the chart up through its parents and takes an Operation on each ControlHost it
    // finds. The vector therefore holds the innermost host first.
    explicit DrawingGuard(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* host = dynamic_cast<fw::ControlHost*>(w)) ops_.emplace_back(std::make_unique<fw::ControlHost::Operation>(*host));
    }
    // Erasing from the front ends the Operations in the order they were taken, chart before pane
    // before the outer windows.
    ~DrawingGuard()
    {
        // Innermost first: the chart's own close before its pane's.
        while (!ops_.empty()) ops_.erase(ops_.begin());
    }

private:
    // Ordered from the chart outward, as the constructor walks the parents.
    std::vector<std::unique_ptr<fw::ControlHost::Operation>> ops_;
};

} // namespace

// Measured as a distance on the screen, not as a difference of rows: a meridian need not run
// up the chart (the polar chart's meridians run out from the pole in every direction).
bool ChartWindow::ScreenDistance(double ra, double dec1, double dec2, int& pixels) const
{
    // Only MapOffChart refuses a point. A point that maps outside the rectangle still gives a
    // distance, and the hypotenuse is truncated to whole pixels.
    fw::Point a, b;
    if (SkyToScreen(ra, dec1, a, chartRect) == MapOffChart || SkyToScreen(ra, dec2, b, chartRect) == MapOffChart)
        return false;
    pixels = static_cast<int>(std::hypot(double(a.x - b.x), double(a.y - b.y)));
    return true;
}

// Sets scale from the share of the chart's width that the inner rectangle keeps, divided by the
// field's extent. For example, W=800, iw=760 and ih=560 give sx=1.9 and sy=1.4. An extent of rx=1
// and ry=0.5 then gives 1.9 and 2.8, and the scale is the smaller, 1.9.
void ChartWindow::ComputeScale(const fw::Rect& inner)
{
    const int W = chartRect.Width();
    const int iw = inner.Width(), ih = inner.Height();
    // An empty chart or inner rectangle falls back to a scale of 0.2.
    if (W <= 0 || iw <= 0 || ih <= 0) {
        scale = 0.2;
        return;
    }
    double sx = 2.0 * iw / W;
    double sy = ih * sx / iw;
    const FieldExtent extent = FieldOfView(fieldWidth, fieldHeight);
    double rx = extent.rx, ry = extent.ry;
    // Caps the extent at 4, or lower on very wide charts: W=16000 gives a cap of 2.
    double limit = 32000.0 / W;
    if (limit > 4) limit = 4;
    if (rx > limit) rx = limit;
    if (ry > limit) ry = limit;
    // A zero extent cannot divide, so both factors fall back to 0.2.
    if (rx != 0 && ry != 0) {
        sx /= rx;
        sy /= ry;
    } else {
        sx = sy = 0.2;
    }
    // A field that asks for half scale overrides the computed value.
    scale = extent.halfScale ? 0.5 : std::min(sx, sy);
}

void ChartWindow::DrawChart(fw::DC& dc)
{
    painting = true;
    // The screen's drawing takes the chart as it now stands. Whatever changes it while waiting
    // messages are let through (a command, a dialog's result, a moved mark, new positions of
    // the bodies) sets needsRedraw again, and the end of the drawing then draws once more. A
    // print leaves the screen's flag alone.
    const bool staleBefore = needsRedraw;
    if (!printing) needsRedraw = false;
    // The QPointer becomes null if the window is destroyed while messages are let through. Each
    // check after a progress message relies on it.
    QPointer<ChartWindow> alive(this);
    // Taken before any message can be let through, so a close requested during drawing waits until
    // the guard goes out of scope.
    DrawingGuard guard(this);
    bool finished = true;
    try {
        if (screenMode) {
            ShowProgress("Recalculating Star Chart");
            if (!alive) return;
        }
        // Starts from 12% of the device's vertical pixels per inch, then is reduced for printing
        // and clamped by the height share and the minimum.
        int F = static_cast<int>(kFontShareOfResolution * dc.LogPixelsY());
        SetBkgndColor(SlotColor(SlotSkyBackground));
        if (printing) {
            chartRect = printRect;
            // Device units per logical unit in y; a logical unit smaller than a device unit
            // leaves the font as it is.
            const fw::Point a = dc.LPtoDP(fw::Point(0, 0));
            const fw::Point b = dc.LPtoDP(fw::Point(dc.LogPixelsX(), dc.LogPixelsY()));
            // Device units per logical unit. If LogPixelsY logical units span twice as many device
            // units, n=2 and the font height halves. The negated test also catches a NaN.
            double n = std::abs(b.y - a.y) / double(dc.LogPixelsY());
            if (!(n >= 1.0)) n = 1.0;
            F = static_cast<int>(F / n);
        } else {
            // On screen the chart fills the window's client area.
            chartRect = fw::Rect(0, 0, width(), height());
        }
        // Nothing can be drawn. painting is cleared and the stale flag is kept, so a later paint
        // tries again.
        if (chartRect.Width() <= 0 || chartRect.Height() <= 0) {
            painting = false;
            needsRedraw = needsRedraw || staleBefore;
            return;
        }
        const int heightShare = static_cast<int>(kFontShareOfHeight * chartRect.Height());
        if (F > heightShare) F = heightShare;
        if (F < kFontMinimum) F = kFontMinimum;
        finished = DrawLayers(dc, F);
    } catch (const std::exception& e) {
        // After an exception finished stays true, so EndDrawing still restores the caption and
        // clears painting.
        fw::MessageBox(this, e.what(), "SAOWINDOW ERROR", fw::MB_OK);
    } catch (...) {
        fw::MessageBox(this, "UNKNOWN ERROR", "SAOWINDOW ERROR", fw::MB_OK);
    }
    // When the window is gone, no member may be touched. When a layer was cut short, the caption
    // and flags are left as they are.
    if (!finished || !alive) return;
    EndDrawing();
}

void ChartWindow::EndDrawing()
{
    // Replaces the last progress text with the projection's name.
    if (screenMode) ShowProgress("Chart View - " + ProjectionName());
    painting = false;
    if (printing) return;
    // Changes that arrived while drawing set needsRedraw again. This repaint draws them.
    if (needsRedraw) Invalidate(true);
}

bool ChartWindow::DrawLayers(fw::DC& dc, int F)
{
    QPointer<ChartWindow> alive(this);
    RScolor& rs = RScolor::Instance();
    // The outer save restores the caller's DC at the end. The inner save at the grid step is
    // restored before the edge labels, and re-saved so the two final restores still balance.
    dc.SaveDC();
    rs.SetFont(2, "Arial", F, 400, false);
    dc.SelectFont(rs.GetFont(2));
    // The margins are sized from the sample text. The inner rectangle leaves its width on each
    // side, plus 2 pixels, and its height at the top and bottom for the edge labels.
    const fw::Size margin = dc.GetTextExtent(kMarginSample);
    const fw::Rect inner(chartRect.left + margin.cx + 2, chartRect.top + margin.cy, chartRect.right - margin.cx - 2,
                     chartRect.bottom - margin.cy);

    ComputeScale(inner);
    // Every layer's Contains test uses the region computed here from the full chart rectangle.
    ComputeVisibleRegion(chartRect);

    dc.IntersectClipRect(chartRect);
    // Only the screen gets a background; a print leaves the page unfilled.
    if (screenMode) dc.FillRect(chartRect, fw::Brush(SlotColor(SlotSkyBackground)));

    dc.SaveDC(); // the grid's clipping, given back for the edge labels
    // Grid lines stop at the margin, while the edge labels are clipped to the whole chart.
    if (grid) dc.IntersectClipRect(inner);

    RaDecLabels edgeLabels;
    edgeLabels.SetClip(chartRect);

    if (grid && !DrawGrid(dc, inner, edgeLabels)) return false;

    if (constellationLines) {
        if (screenMode) {
            ShowProgress("Drawing Constellation Lines");
            if (!alive) return false;
        }
        DrawConstellationLines(dc);
    }

    // Always called, even with the Telrad off, because it sets pixelsPerDegree for the layers
    // below. It also returns the square that labels avoid.
    const fw::Rect avoid = DrawTelrad(dc);

    if (labels) {
        if (screenMode) {
            ShowProgress("Drawing Chart Labels...");
            if (!alive) return false;
        }
        DrawLabelsLayer(dc, F, avoid);
    }

    // Stars come after labels and marks, so they are drawn over them.
    if (starsShown && !DrawStars(dc)) return false;

    // Bodies are skipped until the first solar-system update has given them positions.
    if (solarSystem && SolarSystemReady) DrawBodies(dc, F, avoid);

    // Restoring drops the inner clip back to the chart rectangle. The new save keeps the two final
    // restores in balance.
    if (grid) {
        dc.RestoreDC(); // back to the chart's rectangle
        dc.SaveDC();
        // The layers above selected other fonts, so the label font is selected again before the
        // edge labels.
        rs.SetFont(2, "Arial", F, 400, false);
        dc.SelectFont(rs.GetFont(2));
        dc.SetBkMode(fw::TRANSPARENT);
        std::string text;
        fw::Point anchor;
        unsigned alignment = 0;
        std::uint32_t flags = 0;
        for (int more = edgeLabels.Next(text, anchor, alignment, flags, true); more;
             more = edgeLabels.Next(text, anchor, alignment, flags, false)) {
            if (text.empty()) continue;
            dc.SetTextAlign(alignment);
            // Each label takes the colour of the grid line it belongs to.
            dc.SetTextColor(SlotColor((flags & MapLabel::RightAscension) ? SlotRaLines : SlotDecLines));
            dc.TextOut(anchor, text);
        }
    }
    dc.RestoreDC();
    dc.RestoreDC();
    return true;
}

bool ChartWindow::DrawGrid(fw::DC& dc, const fw::Rect& inner, RaDecLabels& edgeLabels)
{
    QPointer<ChartWindow> alive(this);
    if (screenMode) {
        ShowProgress("Drawing RA and DEC grid");
        if (!alive) return false;
    }
    const fw::Pen decPen(SlotColor(SlotDecLines), 1);
    const fw::Pen raPen(SlotColor(SlotRaLines), 1);
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    // Each grid point ends up to four segments: it is mapped once, when first needed.
    struct GridPoint {
        // Each grid point is mapped lazily: the first call to at() fills code and pixel and sets
        // mapped.
        bool mapped = false;
        int code = MapOffChart;
        fw::Point pixel;
    };
    // One extra point in each direction gives the last cell its east and north ends (24 h and +90
    // degrees).
    constexpr int kRaPoints = 49, kDecPoints = 37; // 0 h to 24 h, -90 to +90 degrees
    std::vector<GridPoint> points(kRaPoints * kDecPoints);
    // Points are stored by column, 37 per right ascension. For example, (3, 20) is 1.5 h, +10
    // degrees.
    const auto at = [&](int i, int j) -> const GridPoint& {
        GridPoint& g = points[std::size_t(i * kDecPoints + j)];
        if (!g.mapped) {
            g.code = SkyToScreen(i * kGridRaStep, -90.0 + j * kGridDecStep, g.pixel, chartRect, inner);
            g.mapped = true;
        }
        return g;
    };
    // Each cell owns its segment going east and its segment going north, so every segment is drawn
    // once.
    for (int i = 0; i < 48; ++i) {
        const double ra = i * kGridRaStep;
        for (int j = 0; j < 36; ++j) {
            const double dec = -90.0 + j * kGridDecStep;
            // A cell is skipped only when neither its start nor its east point is in the visible
            // region.
            if (!region.Contains(ra, dec) && !region.Contains(ra + kGridRaStep, dec)) continue;
            const GridPoint& start = at(i, j);
            dc.SelectPen(decPen);
            const GridPoint& east = at(i + 1, j);
            // The declination segment runs half an hour east. On a conic chart, a segment that
            // crosses the cut is not drawn but still labels the edge.
            AddGridSegment(dc, inner, edgeLabels, start.code, start.pixel, east.code, east.pixel,
                           CrossesCut(ra, dec, ra + kGridRaStep), true, dec);
            if (RaLineDrawn(ra, dec)) {
                dc.SelectPen(raPen);
                const GridPoint& north = at(i, j + 1);
                // The right-ascension segment runs 5 degrees north and is never treated as
                // crossing the cut.
                AddGridSegment(dc, inner, edgeLabels, start.code, start.pixel, north.code, north.pixel, false, false, ra);
            }
        }
    }
    return true;
}

// One grid segment: drawn whole when both ends lie inside the grid's rectangle, up to the
// border with an edge label there when one end lies outside. A segment across a conic
// chart's cut is not drawn, but still gives its edge label.
void ChartWindow::AddGridSegment(fw::DC& dc, const fw::Rect& inner, RaDecLabels& edgeLabels, int ca, const fw::Point& a,
                                 int cb, const fw::Point& b, bool cut, bool decLine, double value)
{
    // When both ends are inside, only the line is drawn, with no edge label.
    if (ca == MapInside && cb == MapInside) {
        if (!cut) dc.Line(a, b);
        return;
    }
    // An end that cannot be mapped, or two ends both outside, gives neither a line nor a label.
    if (ca == MapOffChart || cb == MapOffChart || (ca != MapInside && cb != MapInside)) return;
    const fw::Point inside = ca == MapInside ? a : b;
    const fw::Point outside = ca == MapInside ? b : a;
    fw::Point crossing;
    // The line from the inside end toward the outside end is cut at the inner rectangle's border,
    // and the edge it crosses is returned.
    const int edge = BorderCrossing(LineEquation(inside.x, inside.y, outside.x, outside.y), inner, crossing);
    if (edge == EdgeNone) return;
    if (!cut) dc.Line(inside, crossing);
    std::uint32_t flags = decLine ? MapLabel::Declination : MapLabel::RightAscension;
    fw::Point anchor = crossing;
    switch (edge) {
    case EdgeLeft: flags |= MapLabel::LeftEdge; break;
    case EdgeTop: flags |= MapLabel::TopEdge; break;
    case EdgeRight:
        flags |= MapLabel::RightEdge;
        // A label on the right edge starts 2 pixels further right, in the extra band left beside
        // the inner rectangle.
        anchor.x += 2;
        break;
    default: flags |= MapLabel::BottomEdge; break;
    }
    // The text is formed first so the DC can measure it. Add then receives the real extent.
    const std::string text = MapLabel(value, anchor, fw::Size(), flags).Text();
    edgeLabels.Add(value, anchor, dc.GetTextExtent(text), flags);
}

void ChartWindow::DrawConstellationLines(fw::DC& dc)
{
    dc.SelectPen(fw::Pen(SlotColor(SlotConstelLines), 1));
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    ConstelLine line;
    for (int more = constelLines->Next(line, true); more; more = constelLines->Next(line, false)) {
        // A line is kept when either end is in the visible region, so lines entering the chart
        // from outside are still drawn.
        if (!region.Contains(line.ra1, line.dec1) && !region.Contains(line.ra2, line.dec2)) continue;
        fw::Point a, b;
        if (SkyToScreen(line.ra1, line.dec1, a, chartRect) == MapOffChart ||
            SkyToScreen(line.ra2, line.dec2, b, chartRect) == MapOffChart)
            continue;
        // On the cylindrical chart, lines spanning the anti-meridian are skipped, as are lines
        // across a conic chart's cut below.
        if (projection == ProjectionCylindrical && ConstelLines::SpansRA(line, antiMeridianRA)) continue;
        if (IsConic() && CrossesCut(line.ra1, line.dec1, line.ra2)) continue;
        dc.Line(a, b);
        // The pixel ends of this drawing are stored back into the collection with the line.
        line.screen = ScreenLine(a, b);
        constelLines->Replace(line);
    }
    // The line being drawn with the mouse is shown dashed. It has no region test, only the mapping
    // test.
    if (drawingLine) {
        fw::Point a, b;
        if (SkyToScreen(newLine.ra1, newLine.dec1, a, chartRect) != MapOffChart &&
            SkyToScreen(newLine.ra2, newLine.dec2, b, chartRect) != MapOffChart) {
            dc.SelectPen(fw::Pen(SlotColor(SlotConstelLines), 1, fw::PenStyle::Dash));
            dc.Line(a, b);
        }
    }
}

// The rings of 0.25, 1 and 2 degrees around the mark; the result is the square around the
// outer ring that labels keep clear of (empty without the rings).
fw::Rect ChartWindow::DrawTelrad(fw::DC& dc)
{
    // Without a visible mark the radii are measured at the centre instead. This keeps
    // pixelsPerDegree up to date, but no rings are drawn.
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    const bool markVisible = region.Contains(markRA, markDec);
    const double ra = markVisible ? markRA : centerRA;
    const double dec = markVisible ? markDec : centerDec;
    fw::Point c;
    if (SkyToScreen(ra, dec, c, chartRect) == MapOffChart) return fw::Rect();
    int r025 = 0, r1 = 0, r2 = 0;
    // Each radius is measured southward along the meridian. One that cannot be measured stays 0.
    ScreenDistance(ra, dec, dec - 0.25, r025);
    ScreenDistance(ra, dec, dec - 1.0, r1);
    ScreenDistance(ra, dec, dec - 2.0, r2);
    pixelsPerDegree = r1;
    if (!telrad || !markVisible) return fw::Rect();
    // The pen widens with the outer ring: r2=250 gives a width of 3.
    dc.SelectPen(fw::Pen(SlotColor(SlotTelrad), r2 / 100 + 1));
    dc.SelectBrush(fw::Brush::Hollow());
    if (r025 >= 2) dc.Ellipse(fw::Rect(c.x - r025, c.y - r025, c.x + r025, c.y + r025));
    // Each ring is four arcs, from first+gap+90k to first+90(k+1) degrees, with y negated for the
    // screen. For the 2-degree ring (-5, 8), the arcs run 3 to 85, 93 to 175 and so on, leaving
    // 8-degree gaps around 0, 90, 180 and 270.
    auto arcs = [&](int r, int first, int gap) {
        const fw::Rect box(c.x - r, c.y - r, c.x + r, c.y + r);
        for (int k = 0; k < 4; ++k) {
            const double a = first + 90.0 * k;
            const double s = (a + gap) * astro::kRadiansPerDegree, e = (a + 90.0) * astro::kRadiansPerDegree;
            dc.Arc(box, fw::Point(c.x + static_cast<int>(r * std::cos(s)), c.y + static_cast<int>(-r * std::sin(s))),
                   fw::Point(c.x + static_cast<int>(r * std::cos(e)), c.y + static_cast<int>(-r * std::sin(e))));
        }
    };
    if (r2 >= 2) arcs(r2, -5, 8);
    if (r1 >= 2) arcs(r1, -10, 16);
    // The square's half side is the outer ring's radius, even when that ring was too small to
    // draw.
    return fw::Rect(c.x - r2, c.y - r2, c.x + r2, c.y + r2);
}

void ChartWindow::DrawLabelsLayer(fw::DC& dc, int F, const fw::Rect& avoid)
{
    // When the centre can be measured, its scale replaces the one taken at the mark for the labels
    // and the layers after them.
    int perDegree = 0;
    if (ScreenDistance(centerRA, centerDec, centerDec - 1.0, perDegree)) pixelsPerDegree = perDegree;
    dc.SetTextColor(SlotColor(SlotChartLabels));
    dc.SelectPen(fw::Pen(SlotColor(SlotChartLabels), 1));
    if (ShowChartLabels) {
        ChartLabel label;
        for (int more = chartLabels->Next(label, true); more; more = chartLabels->Next(label, false))
            DrawChartLabel(dc, label, false, avoid);
    }
    // The observing-list marks need at least one of the two options and an open database.
    if (!(LabelListNumbers || LabelListPositions) || !AppGlobals.database) return;
    dc.SelectFont(fw::Font("Arial", F, 400));
    dc.SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
    dc.SetBkMode(fw::TRANSPARENT);
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    const int count = AppGlobals.database->CountOf(Browser::kObservingList);
    // Bounded by both the list's count and the table's capacity.
    for (int i = 0; i < count && i < CatalogueCapacity; ++i) {
        const int row = ObservingList[i];
        if (row < 0 || row >= CatalogueRowCount) continue;
        const double ra = NGCTable.ra[row], dec = NGCTable.dec[row];
        if (!region.Contains(ra, dec)) continue;
        std::string text;
        if (LabelListNumbers) {
            const int number = NGCTable.catalogueNumber[row];
            // Numbers up to 10000 get "n", and larger numbers get "i" with 10000 taken off: 10224
            // gives "i224". With numbering off, the text starts with the space before the
            // position, as in " (3)".
            text = number <= 10000 ? "n" + std::to_string(number) : "i" + std::to_string(number - 10000);
        }
        if (LabelListPositions) text += " (" + std::to_string(i + 1) + ")";
        DrawObjectMark(dc, ra, dec, text, F, fw::Point(0, 0), avoid);
    }
}

bool ChartWindow::DrawStars(fw::DC& dc)
{
    QPointer<ChartWindow> alive(this);
    if (screenMode) {
        ShowProgress("Drawing Stars...");
        if (!alive) return false;
    }
    dc.SelectPen(fw::Pen(SlotColor(SlotStarOutline), 1));
    dc.SelectBrush(fw::Brush(SlotColor(SlotStarFill)));
    int span = 0;
    // B is the pixel span of 50 degrees on the centre's meridian, or 50 times pixelsPerDegree when
    // that span cannot be measured.
    double B = 50.0 * pixelsPerDegree;
    if (ScreenDistance(centerRA, centerDec + 25, centerDec - 25, span)) B = span;
    // ppd is pixels per degree (B/50). D is 5% of the field width, at most 3. limit is 5 plus
    // 0.003 per pixel of B, capped by the record's star limit.
    const double ppd = 0.02 * B;
    double D = 0.05 * fieldWidth;
    if (D > 3) D = 3;
    double limit = 5 + 0.003 * B;
    if (limit > starMagLimit) limit = starMagLimit;
    plottedMagLimit = limit;
    // The size divides by the limit: a limit of 0 or less (from an older settings file) draws
    // no star rather than sizes without bound.
    if (!(limit > 0)) return true;
    const double I = ppd * D;
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    SAOdata sao(ProgramDirectory + "rssao.cat");
    long records = 0;
    // Reading stops after the draw pass's record limit, even if the file has more.
    while (records < SAOdata::kDrawPassLimit && sao.ReadNext(sao)) {
        ++records;
        if (screenMode && records % kPumpInterval == 0) {
            fw::PumpWaitingMessages();
            // If the window was destroyed while messages were let through, the pass ends at once.
            if (!alive) return false;
        }
        const double m = sao.Magnitude();
        // A star is plotted only when it is strictly brighter than both limits and lies in the
        // visible region. A NaN magnitude fails the test too.
        if (!(m < starMagLimit && m < limit) || !region.Contains(sao.RA(), sao.Dec())) continue;
        double s = I - m * I / limit;
        if (!(s > 0)) continue;
        s += 3;
        // The size is split into quarters: q whole parts and k extra pixels. 31.57 gives q=7 and
        // k=3, so each side is 8 and the ellipse is 16 by 16. A size of 5.2 gives 2, 2, 1, 1.
        const int q = static_cast<int>(s / 4);
        const int k = static_cast<int>(s) % 4;
        const int left = q + 1, top = k >= 1 ? q + 1 : q, right = k >= 2 ? q + 1 : q, bottom = k >= 3 ? q + 1 : q;
        fw::Point p;
        // Stars that map outside the rectangle are not drawn.
        if (SkyToScreen(sao.RA(), sao.Dec(), p, chartRect) != MapInside) continue;
        dc.Ellipse(fw::Rect(p.x - left, p.y - top, p.x + right, p.y + bottom));
    }
    sao.Close();
    return true;
}

void ChartWindow::DrawBodies(fw::DC& dc, int F, const fw::Rect& avoid)
{
    const VisibleRegion& region = ChartVisibleRegion::Instance().Region();
    // A quarter of the font height: the dot size for small bodies and the mark's gap. F=14 gives
    // 3.
    const int quarter = F / 4;
    for (int i = 0; i < BodyCount; ++i) {
        const ChartBody& body = bodies[i];
        if (!body.HasPosition()) continue;
        const double ra = body.position.RA().Hours(), dec = body.position.Dec().Degrees();
        if (!region.Contains(ra, dec)) continue;
        fw::Point p;
        if (SkyToScreen(ra, dec, p, chartRect) != MapInside) continue;
        // The apparent radius in pixels. If it reaches quarter, the body is drawn as a disc (the
        // Sun) or with its phase (the others).
        int g = static_cast<int>(body.semiDiameter.Degrees() * pixelsPerDegree);
        RScolor& rs = RScolor::Instance();
        if (g >= quarter) {
            if (i == BodySun)
                DrawBodyDisc(dc, p.x, p.y, g, rs.GetDrawColor(SlotSun));
            else
                DrawBodyPhase(dc, p.x, p.y, g, body.phaseAngle, body.brightLimbAngle, rs.GetDrawColor(SlotLimb),
                              rs.GetDrawColor(SlotShadow));
        } else {
            // Too small for a disc, so the body is a dot in the Sun's or limb colour. Setting g to
            // quarter makes the name's offset zero.
            const QColor colour = SlotColor(i == BodySun ? SlotSun : SlotLimb);
            dc.SelectPen(fw::Pen(colour, 1));
            dc.SelectBrush(fw::Brush(colour));
            dc.Ellipse(fw::Rect(p.x - quarter, p.y - quarter, p.x + quarter, p.y + quarter));
            g = quarter;
        }
        dc.SelectFont(fw::Font("Arial", F, 400));
        dc.SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
        dc.SetBkMode(fw::TRANSPARENT);
        dc.SetTextColor(SlotColor(SlotChartLabels));
        dc.SelectPen(fw::Pen(SlotColor(SlotChartLabels), 1));
        // The offset moves the name clear of the disc: g=20 and quarter=3 give 17. DrawObjectMark
        // adds its own size/4, putting the text 20 pixels right and down from the centre.
        DrawObjectMark(dc, ra, dec, ChartBodyName(i), F, fw::Point(g - quarter, g - quarter), avoid);
    }
}

bool ChartWindow::DrawChartLabel(fw::DC& dc, const ChartLabel& label, bool outlineOnly, const fw::Rect& avoid)
{
    // Only the target point (ra1, dec1) is tested against the visible region. The text point (ra2,
    // dec2) must still map inside.
    if (!ChartVisibleRegion::Instance().Region().Contains(label.ra1, label.dec1)) return false;
    fw::Point A, B;
    if (SkyToScreen(label.ra2, label.dec2, A, chartRect) != MapInside) return false;
    if (SkyToScreen(label.ra1, label.dec1, B, chartRect) != MapInside) return false;
    // The font scales with the chart: 10 pixels per degree and a size factor of 1.5 give 15. Under
    // 9 the label is not drawn and false is returned.
    const int height = static_cast<int>(pixelsPerDegree * label.sizeFactor);
    if (height < 9) return false;
    dc.SelectFont(fw::Font("Arial", height, 400));
    dc.SetTextAlign(fw::TA_BOTTOM | fw::TA_CENTER);
    dc.SetBkMode(fw::TRANSPARENT);
    const fw::Size extent = dc.GetTextExtent(label.text);
    const int cx = extent.cx, cy = extent.cy;
    // Text measuring 9 pixels or less counts as on the chart but is not drawn.
    if (cy <= 9) return true;
    // The leader starts at the text's top when the target is more than the text's height above it.
    // It starts at the middle of the nearer side when the target is above but within that height,
    // and at the bottom centre otherwise.
    fw::Point start = A;
    if (B.y < A.y - cy)
        start = fw::Point(A.x, A.y - cy);
    else if (B.y < A.y)
        start = B.x < A.x ? fw::Point(A.x - cx / 2, A.y - cy / 2) : fw::Point(A.x + cx / 2, A.y - cy / 2);
    // The box matches the bottom-centre alignment: it is centred on A horizontally and ends at A.
    const fw::Rect box(A.x - cx / 2, A.y - cy, A.x - cx / 2 + cx, A.y);
    // A label touching the Telrad square is skipped, but still counts as on the chart.
    if (box.Touches(avoid)) return true;
    if (outlineOnly) {
        dc.SelectBrush(fw::Brush::Hollow());
        dc.Rectangle(box);
    } else {
        dc.TextOut(A, label.text);
    }
    // No leader is drawn when the target lies inside the text's box.
    if (!box.Contains(B)) dc.Line(start, B);
    return true;
}

fw::Point ChartWindow::DrawObjectMark(fw::DC& dc, double ra, double dec, const std::string& text, int size,
                                  const fw::Point& offset, const fw::Rect& avoid)
{
    fw::Point p;
    const int code = SkyToScreen(ra, dec, p, chartRect);
    // An unmappable point returns (-1, -1). A point that maps outside the rectangle returns its
    // pixel without drawing.
    if (code == MapOffChart) return fw::Point(-1, -1);
    if (code != MapInside) return p;
    // The cross's arms and the text's gap are both a quarter of size: size 14 gives arms of 3 and
    // a cross 7 pixels wide.
    const int b = size / 4;
    const fw::Size extent = dc.GetTextExtent(text);
    const fw::Rect box(fw::Point(p.x + offset.x + b, p.y + offset.y + b), extent);
    // When the text would touch the avoided square, neither the cross nor the text is drawn.
    if (box.Touches(avoid)) return p;
    dc.Line(fw::Point(p.x - b, p.y), fw::Point(p.x + b, p.y));
    dc.Line(fw::Point(p.x, p.y - b), fw::Point(p.x, p.y + b));
    dc.SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
    dc.TextOut(box.TopLeft(), text);
    return p;
}
