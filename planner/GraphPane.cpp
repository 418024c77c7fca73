/*
 * Frames an AltitudePlotWindow as a drop-window pane. SetupWindow creates the plot inside the
 * pane's inner rectangle, EvSize keeps it there, and object and settings requests reach the plot
 * once it exists. Printing draws the frame and then the plot into a page rectangle, and a
 * file-wide flag holds off screen painting while it runs.
 */
#include "planner/GraphPane.h"

#include "astro/ObsSite.h"
#include "framework/stream/StateReset.h"
#include "globals/Globals.h"
#include "planner/AltitudePlotWindow.h"
#include "planner/STLM4viewCommands.h"
#include "ui/RectLabel.h"

namespace {
// An altitude pane printing, in any window.
bool panePrinting = false;
const fw::StateReset resetPanePrinting{[] { panePrinting = false; }};
} // namespace

bool GraphPane::PanePrinting() { return panePrinting; }

GraphPane::GraphPane(QWidget* parent, const std::string& name, const std::string& caption)
    : DropWindowPane(parent, name)
{
    SetColorSlots(14, 11, 17, 12, 15);
    settingsText = "Plot Settings...";
    SetCaption(caption.empty() ? "Altitude - " + (AppGlobals.site ? AppGlobals.site->Name() : std::string()) : caption);
}

GraphPane::~GraphPane() = default;

void GraphPane::SetupWindow()
{
    DropWindowPane::SetupWindow();
    plot_ = new AltitudePlotWindow(this);
    plot_->SetRectInParent(InnerRect());
    plot_->show();
}

void GraphPane::ShowObject(ObjectId id, bool redraw)
{
    if (plot_) plot_->SetObject(id, redraw);
}

void GraphPane::ShowSettings()
{
    if (plot_) plot_->ShowSettingsMenu(fw::Point(0, 0));
}

void GraphPane::EvSize(const fw::Size& size)
{
    DropWindowPane::EvSize(size);
    if (plot_) plot_->SetRectInParent(InnerRect());
    Invalidate(true);
}

void GraphPane::ToggleFullPane()
{
    DropWindowPane::ToggleFullPane();
    // Entering full-pane mode is reported to the parent as CM_ALTITUDEFULLPANE, so the hosting
    // view lays the panes out; leaving that mode posts nothing.
    if (IsFullPane()) fw::PostCommandTo(dynamic_cast<fw::ControlHost*>(parentWidget()), CM_ALTITUDEFULLPANE);
}

void GraphPane::Paint(fw::DC& dc, bool erase, const fw::Rect& rect)
{
    if (panePrinting || PrintingCount != 0) return;
    DropWindowPane::Paint(dc, erase, rect);
}

void GraphPane::PrintPane(fw::DC& dc, const fw::Rect& rect)
{
    panePrinting = true;
    PrintFrame(dc, rect);
    if (plot_) {
        // InnerRect works from the size alone, so its result is moved by the page rectangle's
        // top-left corner.
        const fw::Rect inner = RectLabel::InnerRect(frameStyle, printStripHeight, rect.GetSize()).Offset(rect.left, rect.top);
        plot_->PaintToDC(dc, inner);
    }
    panePrinting = false;
}
