// The chart's mouse: recentring on a double click, zooming to a dragged rectangle, drawing and
// deleting constellation lines, placing, moving, editing and deleting chart labels, and
// snapping a gesture's start to the nearest star. Marks that follow the mouse go into the
// window's overlay, so the cached chart is never drawn over.
#include "chart/ChartWindow.h"

#include <cmath>

#include "astro/AstroConstants.h"
#include "chart/ChartLabels.h"
#include "chart/ConstelLines.h"
#include "chart/EnterLabelDialog.h"
#include "chart/SAOdata.h"
#include "framework/gui/Bitmap.h"
#include "framework/gui/MessageBox.h"
#include "framework/gui/PainterDC.h"
#include "framework/gui/StatusBar.h"
#include "framework/stream/StateReset.h"
#include "globals/Globals.h"
#include "ui/RScolor.h"

namespace {

// Pen colour of a selected label's box, used both when a shift-press selects it and when
// RefreshSelectionMarks redraws it.
const QColor kLightRed(255, 128, 128);

// A mouse move being handled, in any chart window: a move that arrives while one is handled
// (a redraw that pumps waiting events) is dropped.
bool handlingMouseMove = false;
const fw::StateReset resetMouseMove{[] { handlingMouseMove = false; }};

// Gives the same box whichever way the drag went, so a drag up and left spans the same pixels as
// one down and right.
fw::Rect Spanned(const fw::Point& a, const fw::Point& b)
{
    return fw::Rect(a.x, a.y, b.x, b.y).Normalized();
}

// Turns the colour scheme's value for a slot into the QColor that the overlay pens take.
QColor SlotQColor(int slot)
{
    return fw::ColorFromRef(RScolor::Instance().GetColor(slot));
}

} // namespace

// Nearest star by (dRA x 15 cos dec)^2 + dDec^2, in square degrees, dRA in hours taken the
// short way round, within (-12, 12], so that stars either side of 0 h are near each other; the
// first of equals wins.
bool ChartWindow::PickStar(double ra, double dec, bool brightOnly, double& starRA, double& starDec) const
{
    // Converts hours of right ascension into degrees of arc at the pointer's declination. At dec
    // 60°, c = 15 × 0.5 = 7.5 and w = 56.25, so a star 0.1 h east and 1° north measures 0.01 ×
    // 56.25 + 1 = 1.5625.
    const double c = 15.0 * std::cos(dec * astro::kRadiansPerDegree);
    const double w = c * c;
    // Starting bound: only a star measuring below it can be taken, and found stays false when none
    // does.
    double best = 576.0 * 32400.0 * w;
    bool found = false;
    // Each pick reads the catalogue anew from its first record.
    SAOdata sao(ProgramDirectory + "rssao.cat");
    // Reading into sao itself lets the fields be decoded in place, with no copy per record; at
    // most kPickPassLimit records are looked at.
    for (long records = 0; records < SAOdata::kPickPassLimit && sao.ReadNext(sao); ++records) {
        // The magnitude must be strictly below the limit, so a star exactly at the limit, or one
        // whose magnitude compares false (NaN), is skipped.
        if (brightOnly && !(sao.Magnitude() < starMagLimit)) continue;
        const double dr = ShortHours(sao.RA() - ra);
        const double dd = sao.Dec() - dec;
        const double measure = dr * dr * w + dd * dd;
        if (measure < best) {
            best = measure;
            starRA = sao.RA();
            starDec = sao.Dec();
            found = true;
        }
    }
    sao.Close();
    return found;
}

// Angle between two sky points by the spherical law of cosines, in degrees, with RA in hours. Two
// equator points 1 h apart give cos 15°, so 15.
double ChartWindow::SkyAngle(double ra1, double dec1, double ra2, double dec2)
{
    const double d1 = dec1 * astro::kRadiansPerDegree, d2 = dec2 * astro::kRadiansPerDegree;
    const double c = std::cos((ra1 - ra2) * astro::kRadiansPerHour) * std::cos(d1) * std::cos(d2) + std::sin(d1) * std::sin(d2);
    // Rounding can push c just outside [-1, 1], and acos would then return NaN; the ends are
    // clamped to 180 and 0 instead.
    if (c <= -1.0) return 180.0;
    if (c >= 1.0) return 0.0;
    return std::acos(c) * astro::kDegreesPerRadian;
}

// The text's box as the drawing puts it: centred above the text location, in "Arial" of the
// label's height.
bool ChartWindow::LabelHitBox(const ChartLabel& label, fw::Rect& box) const
{
    fw::Point at;
    // A label whose text location is off the chart has no box, and the callers then drop or skip
    // its mark.
    if (SkyToScreen(label.ra2, label.dec2, at, chartRect) == MapOffChart) return false;
    // The 1 × 1 bitmap only supplies a DC to measure the text with; nothing is drawn.
    fw::Bitmap scratch(1, 1);
    fw::PainterDC dc(scratch);
    // Font height is pixelsPerDegree × sizeFactor: at 20 px per degree a factor of 1.5 gives 30.
    dc.SelectFont(fw::Font("Arial", static_cast<int>(pixelsPerDegree * label.sizeFactor), 400));
    const fw::Size extent = dc.GetTextExtent(label.text);
    // With a 101-pixel extent at x = 200, left = 200 − 50.5 = 149.5, truncated to 149.
    const int left = static_cast<int>(at.x - extent.cx / 2.0);
    box = fw::Rect(left, at.y - extent.cy, left + extent.cx, at.y);
    return true;
}

void ChartWindow::ShowStatus(const std::string& text)
{
    // Without a status bar the message is dropped.
    if (AppGlobals.statusBar) AppGlobals.statusBar->SetText(text);
}

void ChartWindow::ClearSelections()
{
    lineSelected = false;
    labelSelected = false;
    GetOverlay().Remove(MarkSelectedLine);
    GetOverlay().Remove(MarkSelectedLabel);
    GetOverlay().Remove(MarkMovingLabel);
}

// Rebuilds the marks after the view changes. The label mark uses selectedLabelFound, the label as
// stored, not the copy being dragged. A line with either end off the chart loses its mark.
void ChartWindow::RefreshSelectionMarks()
{
    fw::Overlay& overlay = GetOverlay();
    fw::Point a, b;
    if (lineSelected && SkyToScreen(selectedLine.ra1, selectedLine.dec1, a, chartRect) != MapOffChart &&
        SkyToScreen(selectedLine.ra2, selectedLine.dec2, b, chartRect) != MapOffChart)
        overlay.SetLine(MarkSelectedLine, a, b, fw::Pen(fw::InvertedColor(SlotQColor(SlotConstelLines)), 1));
    else
        overlay.Remove(MarkSelectedLine);
    fw::Rect box;
    if (labelSelected && LabelHitBox(selectedLabelFound, box))
        overlay.SetRect(MarkSelectedLabel, box, fw::Pen(kLightRed, 1));
    else
        overlay.Remove(MarkSelectedLabel);
}

void ChartWindow::ClearDrag()
{
    // An x of -1 in dragStart means that no gesture is under way; EvMouseMove and EvLButtonUp test
    // it.
    dragStart = dragCurrent = fw::Point(-1, -1);
    rubberBand = false;
    GetOverlay().Remove(MarkRubberBand);
    GetOverlay().Remove(MarkRubberLine);
    GetOverlay().Remove(MarkMovingLabel);
}

void ChartWindow::EvSize(const fw::Size& size)
{
    fw::Window::EvSize(size);
    chartRect = fw::Rect(0, 0, size.cx, size.cy);
    Redraw();
}

void ChartWindow::EvRButtonDown(unsigned keys, const fw::Point& point)
{
    fw::Window::EvRButtonDown(keys, point);
    ShowPopupMenu(point);
}

void ChartWindow::EvLButtonDblClk(unsigned keys, const fw::Point& point)
{
    fw::Window::EvLButtonDblClk(keys, point);
    double ra = 0, dec = 0;
    // A double click off the sky does nothing.
    if (!ScreenToSky(ra, dec, point.x, point.y, chartRect)) return;
    // Raised before SetChart, as RubberBandEnds also does, so that the new centre counts as a
    // frame change.
    saveFramePending = true;
    SetChart(ra, dec, parallel1, parallel2, projection);
    recentreArmed = false;
    setCursor(Qt::ArrowCursor);
    Redraw();
}

void ChartWindow::EvLButtonDown(unsigned keys, const fw::Point& point)
{
    fw::Window::EvLButtonDown(keys, point);
    // Any gesture left over from an earlier press is dropped. newLine is reset so that an old
    // start cannot carry into this gesture.
    ClearDrag();
    newLine = ConstelLine();
    double ra = 0, dec = 0;
    // A press off the sky leaves dragStart at -1, so the moves and the release that follow are
    // ignored.
    if (!ScreenToSky(ra, dec, point.x, point.y, chartRect)) return;
    const bool shift = (keys & fw::MK_SHIFT) != 0, ctrl = (keys & fw::MK_CONTROL) != 0;
    fw::Overlay& overlay = GetOverlay();

    // A label is selected only when the pointer lies inside the text box of the label nearest in
    // sky position. If no label is hit, dragStart stays at -1 and no gesture starts.
    if (labelEditing && shift) {
        labelSelected = false;
        overlay.Remove(MarkSelectedLabel);
        ChartLabel nearest;
        fw::Rect box;
        if (chartLabels->Nearest(ra, dec, nearest) && LabelHitBox(nearest, box) && box.Contains(point)) {
            // selectedLabel is the copy that a drag moves; selectedLabelFound keeps the stored
            // label so it can be removed later.
            selectedLabel = selectedLabelFound = nearest;
            labelSelected = true;
            overlay.SetRect(MarkSelectedLabel, box, fw::Pen(kLightRed, 1));
            dragStart = dragCurrent = point;
        }
        return;
    }
    if (lineEditing && shift) {
        lineSelected = false;
        overlay.Remove(MarkSelectedLine);
        ConstelLine nearest;
        fw::Point a, b;
        if (constelLines->NearestOnScreen(point, nearest) &&
            SkyToScreen(nearest.ra1, nearest.dec1, a, chartRect) != MapOffChart &&
            SkyToScreen(nearest.ra2, nearest.dec2, b, chartRect) != MapOffChart) {
            selectedLine = nearest;
            lineSelected = true;
            overlay.SetLine(MarkSelectedLine, a, b, fw::Pen(fw::InvertedColor(SlotQColor(SlotConstelLines)), 1));
        }
        // Set even when no line was hit, so the release still runs; without a selection it deletes
        // nothing.
        dragStart = dragCurrent = point;
        return;
    }
    fw::Point start = point;
    if (ctrl) {
        // Ctrl snaps the start to the nearest star. Without a star found the start would be
        // 0 h, 0 degrees: a new constellation line is refused, any other gesture starts at
        // the pointer's own sky position.
        double starRA = ra, starDec = dec;
        if (PickStar(ra, dec, true, starRA, starDec)) {
            fw::Point p;
            // A star that maps off the chart keeps the pointer as the screen start, while newLine
            // still starts at the star.
            if (SkyToScreen(starRA, starDec, p, chartRect) != MapOffChart) start = p;
        } else if (lineEditing) {
            ShowStatus("No Star Found Near the Pointer: No Line Added");
            return;
        } else {
            ShowStatus("No Star Found Near the Pointer");
        }
        newLine.ra1 = starRA;
        newLine.dec1 = starDec;
    }
    dragStart = dragCurrent = start;
}

void ChartWindow::EvMouseMove(unsigned keys, const fw::Point& point)
{
    fw::Window::EvMouseMove(keys, point);
    // The flag stays raised from here to the end of the method, which has no early return in
    // between.
    if (dragStart.x < 0 || handlingMouseMove) return;
    handlingMouseMove = true;
    const bool shift = (keys & fw::MK_SHIFT) != 0, ctrl = (keys & fw::MK_CONTROL) != 0;
    const bool left = (keys & fw::MK_LBUTTON) != 0;
    fw::Overlay& overlay = GetOverlay();
    // Inverting the sky background's colour keeps the marks visible against the chart.
    const QColor inverted = fw::InvertedColor(SlotQColor(SlotSkyBackground));
    double ra = 0, dec = 0;
    const bool onSky = ScreenToSky(ra, dec, point.x, point.y, chartRect);
    if (labelEditing && (shift || ctrl) && left) {
        if (labelSelected) {
            // A move off the sky leaves the label at its last sky position.
            if (onSky) {
                selectedLabel.ra2 = ra;
                selectedLabel.dec2 = dec;
            }
            fw::Rect box;
            if (LabelHitBox(selectedLabel, box)) overlay.SetRect(MarkMovingLabel, box, fw::Pen(inverted, 1));
        } else {
            // With no label selected, the rubber line runs from the text's anchor to the pointer.
            overlay.SetLine(MarkRubberLine, dragStart, point, fw::Pen(inverted, 1));
        }
        // Tells LabelGestureEnds to anchor the new label at newLine's start.
        drawingLine = true;
    } else if (left && ctrl) {
        overlay.SetLine(MarkRubberLine, dragStart, point, fw::Pen(inverted, 1));
        // A redraw during the drag shows the line as far as the pointer.
        if (onSky) {
            newLine.ra2 = ra;
            newLine.dec2 = dec;
        }
        drawingLine = true;
    } else if (left && !shift) {
        overlay.SetRect(MarkRubberBand, Spanned(dragStart, point), fw::Pen(inverted, 1, fw::PenStyle::Dot));
        rubberBand = true;
    }
    dragCurrent = point;
    handlingMouseMove = false;
}

void ChartWindow::EvLButtonUp(unsigned keys, const fw::Point& point)
{
    fw::Window::EvLButtonUp(keys, point);
    if (dragStart.x < 0) return;
    double ra = 0, dec = 0;
    // A release off the sky abandons every kind of gesture, including a zoom.
    if (!ScreenToSky(ra, dec, point.x, point.y, chartRect)) {
        drawingLine = false;
        ClearDrag();
        return;
    }
    const bool shift = (keys & fw::MK_SHIFT) != 0, ctrl = (keys & fw::MK_CONTROL) != 0;
    // Label editing is checked first, then deleting a selected line, then adding a new one; only
    // one of them runs.
    if (labelEditing && (shift || ctrl))
        LabelGestureEnds(keys, ra, dec);
    else if (lineEditing && shift && lineSelected)
        SelectedLineGestureEnds(keys);
    else if (lineEditing && drawingLine)
        NewLineGestureEnds(ra, dec);
    // Checked separately: rubberBand is set only by a plain drag, so this zoom never meets the
    // label and line branches above.
    if (rubberBand) RubberBandEnds(point);
    drawingLine = false;
    ClearDrag();
}

void ChartWindow::LabelGestureEnds(unsigned keys, double ra, double dec)
{
    const bool shift = (keys & fw::MK_SHIFT) != 0, ctrl = (keys & fw::MK_CONTROL) != 0;
    // Shift + Ctrl on a selected label deletes it without the dialog.
    if (labelSelected && shift && ctrl) {
        chartLabels->RemoveLabel(selectedLabelFound);
        ClearSelections();
        Redraw();
        return;
    }
    EnterLabelDialog dialog(this);
    if (labelSelected) {
        dialog.text = selectedLabel.text;
        dialog.textRA = selectedLabel.ra2;
        dialog.textDec = selectedLabel.dec2;
        dialog.anchorRA = selectedLabel.ra1;
        dialog.anchorDec = selectedLabel.dec1;
        // The global label size takes the selected label's factor, so the dialog and the label
        // added back both use it.
        ChartLabelSize = selectedLabel.sizeFactor;
    } else {
        dialog.textRA = ra;
        dialog.textDec = dec;
        dialog.anchorRA = drawingLine ? newLine.ra1 : ra;
        dialog.anchorDec = drawingLine ? newLine.dec1 : dec;
    }
    // A plain click with no drag gives the anchor equal to the text position, so no anchor is
    // offered.
    dialog.useAnchor = drawingLine || dialog.anchorRA != dialog.textRA || dialog.anchorDec != dialog.textDec;
    // The marks are removed before the modal dialog opens.
    GetOverlay().Remove(MarkRubberLine);
    GetOverlay().Remove(MarkMovingLabel);
    if (dialog.Execute() == fw::IDOK) {
        if (!dialog.useAnchor) {
            dialog.anchorRA = dialog.textRA;
            dialog.anchorDec = dialog.textDec;
        }
        // The label as it was found goes first (labels are known by their anchor point).
        if (labelSelected) chartLabels->RemoveLabel(selectedLabelFound);
        // An empty text adds nothing: the label is gone.
        chartLabels->AddLabel(ChartLabel(dialog.anchorRA, dialog.anchorDec, dialog.textRA, dialog.textDec,
                                         dialog.text, ChartLabelSize));
    }
    // Selections are cleared whether the dialog ends with OK or is cancelled.
    ClearSelections();
    Redraw();
}

void ChartWindow::SelectedLineGestureEnds(unsigned keys)
{
    // With Ctrl held the line is deleted without asking.
    if ((keys & fw::MK_CONTROL) != 0 || fw::MessageBox(this, "Delete Selected Line?", "", fw::MB_OKCANCEL) == fw::IDOK)
        constelLines->Remove(selectedLine);
    ClearSelections();
    Redraw();
}

void ChartWindow::NewLineGestureEnds(double ra, double dec)
{
    GetOverlay().Remove(MarkRubberLine);
    double starRA = 0, starDec = 0;
    // The end snaps to the nearest star of any magnitude, while a Ctrl start takes bright stars
    // only.
    if (!PickStar(ra, dec, false, starRA, starDec)) {
        // Without a star the line would end at 0 h, 0 degrees.
        ShowStatus("No Star Found at the Line's End: No Line Added");
    } else if (starRA == newLine.ra1 && starDec == newLine.dec1) {
        ShowStatus("The Line Ends at Its Starting Star: No Line Added");
    } else {
        fw::Point end;
        // An end star that maps off the chart adds nothing, and no message is shown.
        if (SkyToScreen(starRA, starDec, end, chartRect) != MapOffChart)
            constelLines->AddIfAbsent(newLine.ra1, newLine.dec1, starRA, starDec);
    }
    Redraw();
}

void ChartWindow::RubberBandEnds(const fw::Point& point)
{
    GetOverlay().Remove(MarkRubberBand);
    const fw::Rect r = Spanned(dragStart, point);
    // A box under 10% of the window height in either side is ignored: at 480 px high, a 100 × 40
    // box is refused.
    const double least = 0.1 * height();
    if (r.Width() < least || r.Height() < least) return;
    const int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
    double topRA, topDec, bottomRA, bottomDec, leftRA, leftDec, rightRA, rightDec, ra, dec;
    // All four edge midpoints must lie on the sky.
    if (!ScreenToSky(topRA, topDec, cx, r.top, chartRect) || !ScreenToSky(bottomRA, bottomDec, cx, r.bottom, chartRect) ||
        !ScreenToSky(leftRA, leftDec, r.left, cy, chartRect) || !ScreenToSky(rightRA, rightDec, r.right, cy, chartRect))
        return;
    const double vertical = SkyAngle(topRA, topDec, bottomRA, bottomDec);
    const double horizontal = SkyAngle(leftRA, leftDec, rightRA, rightDec);
    // A zero angular span in either direction, or a centre off the sky, leaves the chart as it
    // was.
    if (vertical == 0 || horizontal == 0 || !ScreenToSky(ra, dec, cx, cy, chartRect)) return;
    // The new field is the box's angular size: a box spanning 5° across makes fieldWidth 5.
    fieldWidth = horizontal;
    fieldHeight = vertical;
    saveFramePending = true;
    SetChart(ra, dec, parallel1, parallel2, projection);
    Redraw();
}
