/*
 * Shows a date as text in a chosen time scale, composition, date style and time style, and offers
 * those choices in a right-click menu. The choices live in the settings array from
 * TimeDateLabelConfig, and the offered and scales bit masks limit which menu items appear. A pick
 * reformats the held date at once and calls NotifyPartnerOwner. Text shown by SetMessage stays
 * untouched by later picks.
 */
#include "planner/TimeDateLabelWindow.h"

#include "astro/ObsSite.h"
#include "catalog/SessionTime.h"
#include "framework/gui/PopupMenu.h"
#include "globals/Globals.h"
#include "planner/PlannerStrings.h"

namespace {
// Menu labels, indexed by composition number.
const char* const kCompositions[4] = {"Time Only", "Date Only", "Time Date", "Date Time"};

// Date styles 0 to 3 use the first four date-style commands, and the rest count up from
// kMoreDateStylesCommand: style 5 gives kMoreDateStylesCommand + 1. Choose maps these back.
int DateStyleCommand(int style)
{
    return style < 4 ? TimeDateLabelWindow::kFirstDateStyleCommand + style
                     : TimeDateLabelWindow::kMoreDateStylesCommand + style - 4;
}
} // namespace

TimeDateLabelWindow::TimeDateLabelWindow(QWidget* parent, const std::string& name, const std::string& caption,
                                         std::uint32_t offered, std::uint32_t scales)
    : LabelWindow(parent, caption.empty() ? "Time" : caption), TimeDateLabelConfig(name), offered_(offered),
      scales_(scales)
{
    SetColorGroup(45);
    // Registers a handler for every number in this span that IsTimeCommand accepts.
    for (int c = kFirstCompositionCommand; c <= kFirstScaleCommand + 7; ++c)
        if (IsTimeCommand(c)) OnCommand(c, [this, c] { Choose(c); });
}

bool TimeDateLabelWindow::IsTimeCommand(int c)
{
    // The second range takes every command from kMoreDateStylesCommand up to the last scale
    // command. The more-date-style, date-style, time-style and scale commands all have to lie in
    // that span.
    return (c >= kFirstCompositionCommand && c <= kFirstCompositionCommand + 3) ||
           (c >= kMoreDateStylesCommand && c <= kFirstScaleCommand + 7);
}

std::string TimeDateLabelWindow::ScaleAbbreviation(int scale)
{
    const char* const names[8] = {"TAI", "UTC", "LMT", "UT1", "GMST", "LAST", "TT", "TDB"};
    // A scale out of range gives an empty string.
    return scale >= 0 && scale < 8 ? names[scale] : "";
}

std::string TimeDateLabelWindow::Formatted(const JulianDate& date) const
{
    const ObsSite& site = SessionTime::Site();
    TimeDate t = date.Calendar();
    // TAI, UTC and UT1 show the instant's calendar as held; TT and TDB share the dynamical-time
    // conversion.
    switch (settings[kScale]) {
    case LMT: t = site.ToLocal(date); break;
    case GMST: t = date.GreenwichSiderealClock(); break;
    case LAST: t = site.LocalSiderealClock(date); break;
    case TT:
    case TDB: t = date.DynamicalTimeDate(); break;
    default: break; // the instant as held, in universal time
    }
    return t.Format(static_cast<TimeDate::TimeStyle>(settings[kTimeStyle]),
                    static_cast<TimeDate::DateStyle>(settings[kDateStyle]),
                    static_cast<TimeDate::Composition>(settings[kComposition]));
}

void TimeDateLabelWindow::SetDate(const JulianDate& date, bool repaint)
{
    date_ = date;
    // hasDate_ lets Choose reformat later; SetMessage clears it, so a message is not overwritten.
    hasDate_ = true;
    SetText(Formatted(date_), repaint);
}

void TimeDateLabelWindow::SetMessage(const std::string& text, bool repaint)
{
    hasDate_ = false;
    SetText(text, repaint);
}

void TimeDateLabelWindow::Choose(int c)
{
    // Each range sets one setting to the command's offset within it, and the more-date-style
    // commands add 4. A command outside every range changes nothing and notifies no one.
    if (c >= kFirstCompositionCommand && c <= kFirstCompositionCommand + 3) settings[kComposition] = c - kFirstCompositionCommand;
    else if (c >= kFirstDateStyleCommand && c <= kFirstDateStyleCommand + 3) settings[kDateStyle] = c - kFirstDateStyleCommand;
    else if (c >= kMoreDateStylesCommand && c < kFirstDateStyleCommand) settings[kDateStyle] = c - kMoreDateStylesCommand + 4;
    else if (c >= kFirstTimeStyleCommand && c <= kFirstTimeStyleCommand + 3) settings[kTimeStyle] = c - kFirstTimeStyleCommand;
    else if (c >= kFirstScaleCommand && c <= kFirstScaleCommand + 7) settings[kScale] = c - kFirstScaleCommand;
    else return;
    if (hasDate_) SetText(Formatted(date_), true);
    NotifyPartnerOwner();
}

void TimeDateLabelWindow::AppendTimeMenus(fw::PopupMenu& menu) const
{
    // Each style item shows the held date, or a default date, formatted in that style as a sample.
    const JulianDate sample = hasDate_ ? date_ : JulianDate();
    auto checked = [](bool on) { return on ? fw::MF_CHECKED : fw::MF_STRING; };
    fw::PopupMenu& scales = menu.AppendPopup("Time &Scale");
    for (int s = 0; s < 8; ++s)
        if ((scales_ >> s) & 1u) scales.AppendItem(kFirstScaleCommand + s, PlannerString(17601 + s), checked(settings[kScale] == s));
    fw::PopupMenu& times = menu.AppendPopup("&Time Format");
    for (int c = TimeDate::kTimeOnly; c <= TimeDate::kDateThenTime; ++c)
        if ((offered_ >> c) & 1u)
            times.AppendItem(kFirstCompositionCommand + c, kCompositions[c], checked(settings[kComposition] == c));
    times.AppendSeparator();
    for (int s = TimeDate::kClock24WithSeconds; s <= TimeDate::kClock12; ++s)
        if ((offered_ >> (17 + s)) & 1u)
            times.AppendItem(kFirstTimeStyleCommand + s,
                             sample.Calendar().Format(static_cast<TimeDate::TimeStyle>(s), TimeDate::kDecimalYear,
                                                      TimeDate::kTimeOnly),
                             checked(settings[kTimeStyle] == s));
    fw::PopupMenu& dates = menu.AppendPopup("&Date Format");
    for (int s = TimeDate::kDecimalYear; s <= TimeDate::kNumericYear4; ++s)
        if ((offered_ >> (4 + s)) & 1u)
            dates.AppendItem(DateStyleCommand(s),
                             sample.Calendar().Format(TimeDate::kClock24WithSeconds, static_cast<TimeDate::DateStyle>(s),
                                                      TimeDate::kDateOnly),
                             checked(settings[kDateStyle] == s));
}

void TimeDateLabelWindow::ShowRightButtonMenu(const fw::Point& p)
{
    fw::PopupMenu menu;
    AppendTimeMenus(menu);
    menu.AppendSeparator();
    AppendColorMenu(menu.AppendPopup("&Colors..."));
    // A negative x places the menu at (1, 1) in the window instead of at the given point.
    menu.Track(*this, p.x < 0 ? fw::Point(1, 1) : p);
}
