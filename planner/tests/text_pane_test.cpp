// The text pane on the real catalogue, planets and Moon: its rows, the windows it shows for
// each kind of object, the values it fills in, the field texts and the export lines.
#include "PlannerFixture.h"

#include "astro/TextFormat.h"
#include "framework/gui/RecordingDC.h"
#include "framework/gui/Window.h"
#include "planner/AngleLabelWindow.h"
#include "planner/CoordLabelWindow.h"
#include "planner/LabelWindow.h"
#include "planner/PlannerStrings.h"
#include "planner/TextPane.h"
#include "ui/TheSkyLabelFile.h"
#include "framework/testsupport/Snapshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// The window that hosts the pane as the planner view would.
struct Host {
    // The pane gets the planner's strings here; with none, the pane builds no data windows, as the
    // last tests show.
    explicit Host(int width = 380, int height = 640) : pane(&window, "TextWin", &PlannerStrings())
    {
        // The window is sized and the pane given its full area before EnsureSetUp, so the data
        // windows are laid out in the final rectangle.
        window.resize(width, height);
        pane.setGeometry(0, 0, width, height);
        pane.EnsureSetUp();
        window.show();
        // Lets Qt handle the pending show and resize events, so the windows are shown before a
        // test reads them.
        QApplication::processEvents();
    }
    // Walks the slots in ascending order and skips slots with no window, so the result is sorted
    // and comes back empty for a pane without strings.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (int k = 0; k < TextPane::kSlots; ++k)
            if (pane.DataWindow(k) && !pane.DataWindow(k)->isHidden()) shown.push_back(k);
        return shown;
    }
    // Text is a window's value and Title its heading; tests compare both against the texts the
    // pane should produce.
    std::string Text(int k) const { return pane.DataWindow(k)->Text(); }
    std::string Title(int k) const { return pane.DataWindow(k)->Title(); }
    fw::Window window;
    TextPane pane;
};

using P = TextPane::W;

// An event time as the pane shows it: "Jan 5, 1996 14:07:09".
std::string EventText(const TimeDate& t)
{
    // The tests build the expected rise, set, transit and twilight texts with this call, so it
    // must stay in step with the format the pane uses.
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kShortMonthDayYear, TimeDate::kDateThenTime);
}

} // namespace

TEST(TextPaneLayout, RowHeightAndPlaces)
{
    // Each case is {first argument, second argument, expected row height}. The height stays at 20
    // for both 380 and 1000 with 380, and a zero first argument gives 0.
    const int cases[][3] = {{100, 380, 6}, {1000, 380, 20}, {380, 380, 20}, {50, 19, 1}, {0, 380, 0}};
    for (const auto& c : cases) EXPECT_EQ(TextPane::RowHeight(c[0], c[1]), c[2]) << c[0] << "x" << c[1];

    // The area is 1000 wide and 380 high, so rows are 20 high: Name is row 0 (30 to 50), SkyAt row
    // 7 (30 + 7 × 20 = 170), HPhi row 15 (330) and SET row 18, ending at 410, the area's bottom.
    const fw::Rect area(10, 30, 1010, 410);
    EXPECT_EQ(TextPane::WindowRect(P::Name, area), fw::Rect(10, 30, 1010, 50));
    EXPECT_EQ(TextPane::WindowRect(P::SkyAt, area), fw::Rect(10, 170, 610, 190));
    // Diam shares SkyAt's row: SkyAt ends at x 610 and Diam starts one pixel later at 611, running
    // to the right edge.
    EXPECT_EQ(TextPane::WindowRect(P::Diam, area), fw::Rect(611, 170, 1010, 190));
    EXPECT_EQ(TextPane::WindowRect(P::HPhi, area), fw::Rect(10, 330, 610, 350));
    EXPECT_EQ(TextPane::WindowRect(P::SET, area), fw::Rect(10, 390, 1010, 410));
    // A slot with no window gets an empty rectangle rather than a place in the grid.
    EXPECT_EQ(TextPane::WindowRect(24, area), fw::Rect());  // refraction has no window
}

TEST(TextPaneLayout, MoonPhaseWordsAndIllumination)
{
    // Each word covers an interval closed at the top: above 0.9 is Full, above 0.6 up to 0.9
    // Gibbous, above 0.4 up to 0.6 Quarter, above 0.1 up to 0.4 Crescent, and 0.1 or less New; the
    // pairs such as 0.91 and 0.9 pin each boundary.
    const std::pair<double, const char*> cases[] = {
        {1.0, "Full Moon"},     {0.91, "Full Moon"},     {0.9, "Gibbous Moon"}, {0.61, "Gibbous Moon"},
        {0.6, "Quarter Moon"},  {0.41, "Quarter Moon"},  {0.4, "Crescent Moon"}, {0.11, "Crescent Moon"},
        {0.1, "New Moon"},      {0.0, "New Moon"},
    };
    for (const auto& [f, word] : cases) EXPECT_EQ(TextPane::MoonPhaseWord(f), word) << f;
    // The fraction is shown as a percentage with one decimal: 0.0314 gives 3.14, printed as
    // "3.1%".
    EXPECT_EQ(TextPane::IlluminationText(0.5), "50.0%");
    EXPECT_EQ(TextPane::IlluminationText(0.0314), "3.1%");
}

using TextPaneOnTheSky = PlannerWorld;

TEST_F(TextPaneOnTheSky, ShowsTheWindowsOfEachKindOfObject)
{
    Host host;
    struct Case {
        ObjectId id;
        std::uint32_t mask;
        std::vector<int> shown;
    };
    // Each case gives both the pane's visibility mask and the list of windows that should be
    // visible; the two are checked separately, so the mask and the windows' visibility must agree.
    const Case cases[] = {
        {Ngc(kM31), 0x0FEFF83F,
         {P::Name, P::Database, P::Bright, P::Size, P::Shape, P::Type, P::Diam, P::Mag, P::SkyAt, P::Urano,
          P::DreyerDesc, P::Constel, P::CCORD, P::ThetaWin, P::PhiWin, P::HCORD, P::HTheta, P::HPhi, P::RISE,
          P::SET, P::TRANSIT}},
        {ObjectId(ObjectId::kSun), 0x3FFF7823,
         {P::Name, P::Database, P::Type, P::Diam, P::Mag, P::SkyAt, P::Urano, P::Constel, P::CCORD, P::ThetaWin,
          P::PhiWin, P::Distance, P::HCORD, P::HTheta, P::HPhi, P::RISE, P::SET, P::TRANSIT, P::ETWIL, P::MTWIL}},
        {ObjectId(ObjectId::kMoon), 0x0FFF69E3,
         {P::Name, P::Database, P::Type, P::Phase, P::PositAngle, P::PercentIllum, P::Diam, P::SkyAt, P::Urano,
          P::Constel, P::CCORD, P::ThetaWin, P::PhiWin, P::Distance, P::HCORD, P::HTheta, P::HPhi, P::RISE, P::SET,
          P::TRANSIT}},
        {ObjectId(ObjectId::kJupiter), 0x0FFF79E3,
         {P::Name, P::Database, P::Type, P::Phase, P::PositAngle, P::PercentIllum, P::Diam, P::Mag, P::SkyAt,
          P::Urano, P::Constel, P::CCORD, P::ThetaWin, P::PhiWin, P::Distance, P::HCORD, P::HTheta, P::HPhi,
          P::RISE, P::SET, P::TRANSIT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.Name());
        host.pane.ShowObject(c.id);
        EXPECT_EQ(host.pane.VisibilityMask(), c.mask);
        // Shown returns slots in ascending order, so the expected list is sorted before the
        // comparison.
        std::vector<int> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(host.Shown(), expected);
        // No two shown windows share a place.
        for (int a : expected) {
            for (int b : expected) {
                // Skipping a >= b checks each unordered pair once and never compares a window with
                // itself.
                if (a >= b) continue;
                EXPECT_FALSE(host.pane.DataWindow(a)->GetRectInParent().Touches(host.pane.DataWindow(b)->GetRectInParent()))
                    << a << " " << b;
            }
        }
    }
}

TEST_F(TextPaneOnTheSky, CatalogueObjectValues)
{
    Host host;
    host.pane.ShowObject(Ngc(kM31));
    // The caption carries the NGC designation, while the Name window holds the other names, among
    // them "M 31".
    EXPECT_EQ(host.pane.GetCaption(), "NGC 224");
    EXPECT_NE(host.Text(P::Name).find("M 31"), std::string::npos) << host.Text(P::Name);
    EXPECT_EQ(host.Text(P::Constel), "Andromeda (And)");
    EXPECT_EQ(host.Title(P::ThetaWin), "Right Ascension");
    EXPECT_EQ(host.Title(P::HTheta), "Az");
    EXPECT_EQ(host.Title(P::HPhi), "Alt");

    // Horizon coordinates: the apparent place of date at the site, without refraction.
    const Coord j2000 = db_->GetObjectData(Ngc(kM31)).position;
    // Builds the expected horizon place the way the pane should: the J2000 catalogue position
    // reduced to the apparent place at now_, then turned to horizon coordinates at the site.
    const Coord apparent = Coord::Reduce(j2000, now_, Coord::MaskApparentPlace,
                                         CoordLabelWindow::SunLongitude(now_), Angle(), Angle());
    const Coord horizontal = site_.ToHorizontal(now_, apparent, 0);
    auto* alt = dynamic_cast<AngleLabelWindow*>(host.pane.DataWindow(P::HPhi));
    ASSERT_TRUE(alt);
    // Formats with the window's own units, format and precision, so the check holds whatever
    // display settings the window has.
    EXPECT_EQ(host.Text(P::HPhi), Angle::Format(horizontal.Latitude(), alt->units, alt->format, alt->precision));
    EXPECT_GT(horizontal.Latitude().Degrees(), 40.0);  // high in the east at 21:00

    // Rise, transit and set of the night, in local civil time.
    const RiseSetTransit& rst = host.pane.ObjectRiseSet();
    ASSERT_EQ(rst.Status(), RiseSetTransit::kRisesAndSets);
    EXPECT_LT(rst.Rise().JD(), rst.Transit().JD());
    // A transit within half a day of the night's midnight shows that the pane picked the transit
    // of this night rather than of a neighbouring day.
    EXPECT_LT(std::fabs(rst.Transit().JD() - site_.MidnightOfNight(now_).JD()), 0.5);
    // Event times are turned to local civil time with ToLocal before formatting, just as the pane
    // shows them.
    EXPECT_EQ(host.Text(P::RISE), EventText(site_.ToLocal(rst.Rise())));
    EXPECT_EQ(host.Text(P::TRANSIT), EventText(site_.ToLocal(rst.Transit())));
}

TEST_F(TextPaneOnTheSky, SameObjectAgainRecomputesOnlyWhatChanged)
{
    Host host;
    host.pane.ShowObject(Ngc(kM31));
    // Baselines of the pane's rise-set run count and each window's repaint requests, taken after
    // the first fill.
    const int runs = host.pane.RiseSetComputations();
    const int nameRepaints = host.pane.DataWindow(P::Name)->RepaintRequests();
    const int altRepaints = host.pane.DataWindow(P::HPhi)->RepaintRequests();

    // Showing the same object at the same time and site must cost nothing: no new rise-set run and
    // no repaint requests.
    host.pane.ShowObject(Ngc(kM31));
    EXPECT_EQ(host.pane.RiseSetComputations(), runs);
    EXPECT_EQ(host.pane.DataWindow(P::Name)->RepaintRequests(), nameRepaints);
    EXPECT_EQ(host.pane.DataWindow(P::HPhi)->RepaintRequests(), altRepaints);

    // A new time: rise and set again and a new altitude, but the names are not reloaded.
    now_ = now_ + 1.0 / 24;
    host.pane.ShowObject(Ngc(kM31));
    EXPECT_EQ(host.pane.RiseSetComputations(), runs + 1);
    EXPECT_EQ(host.pane.DataWindow(P::Name)->RepaintRequests(), nameRepaints);
    EXPECT_GT(host.pane.DataWindow(P::HPhi)->RepaintRequests(), altRepaints);
    // So does a new site.
    site_.SetName("Elsewhere");
    host.pane.ShowObject(Ngc(kM31));
    EXPECT_EQ(host.pane.RiseSetComputations(), runs + 2);
}

// The recompute flag refills the coordinate windows of an unchanged object (a new night's
// twilight, here), and the pane does so by itself whenever the program goes idle.
TEST_F(TextPaneOnTheSky, RecomputeAndIdleRefillTheCoordinateWindows)
{
    Host host;
    host.pane.ShowObject(Ngc(kM31));
    const std::string evening = host.Text(P::ETWIL);
    ASSERT_FALSE(evening.empty());
    // The twilight of the night moves (the Sun's times stand in for a recomputed night).
    const RiseSetTransit night = twilightRst_;
    twilightRst_ = sunRst_;
    // The object, time and site are unchanged and the last argument is false, so the pane keeps
    // its earlier twilight text.
    host.pane.ShowObject(Ngc(kM31), true, false);
    EXPECT_EQ(host.Text(P::ETWIL), evening) << "nothing changed and no recompute asked";
    // The same call with the recompute flag set refills the coordinate windows from the changed
    // twilight.
    host.pane.ShowObject(Ngc(kM31), true, true);
    const std::string sunset = host.Text(P::ETWIL);
    EXPECT_NE(sunset, evening);

    // Back to the night's twilight: the next idle time shows it without a call.
    twilightRst_ = night;
    // Runs the event loop for 20 ms and then quits, giving the pane an idle moment in which to
    // refill itself with no call from the test.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(host.Text(P::ETWIL), evening) << "the idle action refilled the pane";
}

TEST_F(TextPaneOnTheSky, MoonSunAndPlanetValues)
{
    Host host;
    // M 31 is shown first, so the Moon's values must replace the texts and titles a catalogue
    // object left behind.
    host.pane.ShowObject(Ngc(kM31));
    host.pane.ShowObject(ObjectId(ObjectId::kMoon));
    EXPECT_EQ(host.pane.GetCaption(), "Moon");
    EXPECT_EQ(host.Text(P::Name), "The Moon");
    EXPECT_EQ(host.Text(P::Type), "Satellite of Earth");
    EXPECT_EQ(host.Title(P::Phase), "Phase");
    // The expected fraction uses the same Sun position at now_ as the pane, so phase word and
    // percentage must match exactly.
    const Coord sun = sunRst_.PositionAt(now_);
    const double f = moon_->IlluminatedFraction(now_, sun);
    EXPECT_EQ(host.Text(P::Phase), TextPane::MoonPhaseWord(f));
    EXPECT_EQ(host.Text(P::PercentIllum), TextPane::IlluminationText(f));
    EXPECT_GT(f, 0.8);  // two days before full
    // rfind with start 0 is a prefix test: it returns 0 only when the title begins with the given
    // text.
    EXPECT_EQ(host.Title(P::Database).rfind("ELP-2000/82 truncated at ", 0), 0u);
    EXPECT_NE(host.Text(P::Distance).find("km"), std::string::npos) << host.Text(P::Distance);

    host.pane.ShowObject(ObjectId(ObjectId::kSun));
    EXPECT_EQ(host.Text(P::Name), "The Sun");
    EXPECT_EQ(host.Text(P::Type), "Star");
    EXPECT_EQ(host.Title(P::Database).rfind("VSOP87 truncated at ", 0), 0u);
    EXPECT_EQ(host.Title(P::ETWIL), "Twilight Set");
    EXPECT_EQ(host.Text(P::ETWIL), EventText(site_.ToLocal(twilightRst_.Set())));
    EXPECT_EQ(host.Text(P::MTWIL), EventText(site_.ToLocal(twilightRst_.Rise())));
    // For the Sun, field 4 is the evening twilight row: its label padded to 20 columns, a tab,
    // then the window's text; field 6 is empty.
    EXPECT_EQ(host.pane.FieldText(4), TheSkyLabelFile::PadTo("    Twilight Set", 20) + "\t" + host.Text(P::ETWIL));
    EXPECT_EQ(host.pane.FieldText(6), "");

    host.pane.ShowObject(ObjectId(ObjectId::kJupiter));
    EXPECT_EQ(host.pane.GetCaption(), "Jupiter");
    EXPECT_EQ(host.Text(P::Type), "Planet");
    EXPECT_EQ(host.Title(P::Phase), "Elongation");
    EXPECT_NE(host.Text(P::Mag).find("Visual"), std::string::npos);
    EXPECT_EQ(host.Title(P::Database).rfind("VSOP-87 Xaxis error < ", 0), 0u);
    // The same field 4 holds Jupiter's elongation, taken from the Phase window, so a field code
    // maps to different windows for different kinds of object.
    EXPECT_EQ(host.pane.FieldText(4), TheSkyLabelFile::PadTo("    Elongation", 20) + "\t" + host.Text(P::Phase));
}

// The Moon, the Sun and a planet keep their place while the time stands and take a new one
// when it moves; at a standing time the coordinate windows still follow a recomputed night.
TEST_F(TextPaneOnTheSky, BodiesKeepTheirPlaceUntilTheTimeMoves)
{
    Host host;
    const JulianDate start = now_;
    struct Case {
        ObjectId id;
        int body;  // in the planets' numbering; -1 the Moon
    };
    // body follows the planets' numbering, with 0 for the Sun and 5 for Jupiter; -1 picks the
    // Moon's own ephemeris.
    const Case cases[] = {{ObjectId(ObjectId::kMoon), -1}, {ObjectId(ObjectId::kSun), 0}, {ObjectId(ObjectId::kJupiter), 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.Name());
        SetNow(start);
        host.pane.ShowObject(c.id);
        // An idle action right after showing must not move the place while the time stands.
        host.pane.IdleAction(0);
        for (int hour = 0; hour < 2; ++hour) {
            // Compares radians exactly, so the pane's place must come from the same computation at
            // the same now_, not from a cached or interpolated value.
            const Coord expected = c.body < 0 ? moon_->EquatorialPosition(now_) : planets_->GeocentricPosition(now_, c.body);
            EXPECT_EQ(host.pane.Position().RA().Radians(), expected.RA().Radians()) << hour;
            EXPECT_EQ(host.pane.Position().Dec().Radians(), expected.Dec().Radians()) << hour;
            // Moves the time one hour and lets only the idle action update the pane, so the next
            // pass checks that idle time picks up the new place.
            SetNow(now_ + 1.0 / 24);
            host.pane.IdleAction(0);
        }
    }

    SetNow(start);
    host.pane.ShowObject(ObjectId(ObjectId::kSun));
    const std::string evening = host.Text(P::ETWIL);
    const RiseSetTransit night = twilightRst_;
    // With the time unchanged, the idle action alone must follow the swapped twilight and show the
    // Sun's set in the evening twilight window.
    twilightRst_ = sunRst_;
    host.pane.IdleAction(0);
    EXPECT_EQ(host.Text(P::ETWIL), EventText(site_.ToLocal(sunRst_.Set())));
    EXPECT_NE(host.Text(P::ETWIL), evening);
    // Puts the night's twilight back.
    twilightRst_ = night;
}

TEST_F(TextPaneOnTheSky, TwilightWordsWhereTheNightNeverGetsDark)
{
    Host host;
    struct Case {
        double latitude;
        int month;
        const char* words;
    };
    // Each case is {latitude, month, words}: the Sun at 80° in June and 88° in December, and 60°
    // in June.
    const Case cases[] = {{80.0, 6, "Perpetual Daylight"}, {88.0, 12, "Perpetual Night"}, {60.0, 6, "Never Night"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Each case is the 21st of its month at 06:00, with the site moved to the case's latitude
        // at longitude 77.
        now_ = JulianDate::FromCalendar(2026, c.month, 21, 6, 0, 0);
        MoveSite(c.latitude, 77.0, "North");
        host.pane.ShowObject(ObjectId(ObjectId::kSun));
        // Where twilight never happens, both twilight windows show the same words instead of a
        // time.
        EXPECT_EQ(host.Text(P::ETWIL), c.words);
        EXPECT_EQ(host.Text(P::MTWIL), c.words);
    }
}

// At Longyearbyen on 23/24 April 2025 (zone +2) the Moon rises at 06:30 and does not set before
// noon: the pane gives its rise and says that the night holds no set.
TEST_F(TextPaneOnTheSky, MoonThatRisesButDoesNotSetInTheNight)
{
    Host host;
    // The constructor takes the longitude angle before the latitude, then the name and a zone of
    // 2.
    site_ = ObsSite(Angle(-15.65, Angle::kDegrees), Angle(78.22, Angle::kDegrees), "Longyearbyen", 2, Distance());
    // 18:00 on 23 April, so the night runs into the 24th, when the Moon rises in the morning
    // without setting.
    SetNow(JulianDate::FromCalendar(2025, 4, 23, 18, 0, 0));
    host.pane.ShowObject(ObjectId(ObjectId::kMoon));
    EXPECT_EQ(host.Text(P::RISE), EventText(site_.ToLocal(moonRst_.Rise())));
    // The rise falls at 06 local time, inside the night, while the set window says none falls in
    // it.
    EXPECT_EQ(site_.ToLocal(moonRst_.Rise()).hour, 6);
    EXPECT_EQ(host.Text(P::SET), "None This Night");
}

// The Moon's transit window gives the night's transit, or says that the night holds none when
// the transits before and after it fall outside (every month or so, at any latitude).
TEST_F(TextPaneOnTheSky, MoonTransitOnlyWhenTheNightHoldsOne)
{
    Host host;
    struct Case {
        astrotest::PlaceAndNight night;
        const char* transit;  // the window's text, up to the seconds
    };
    const Case cases[] = {
        {{"McMurdo 27 January 2025", -77.85, 166.67, 13, 2025, 1, 27}, "None This Night"},
        {{"McMurdo 28 January 2025", -77.85, 166.67, 13, 2025, 1, 28}, "Jan 28, 2025 12:47:"},
        {{"Sydney 28 January 2025", -33.87, 151.21, 11, 2025, 1, 28}, "None This Night"},
        {{"Sydney 27 January 2025", -33.87, 151.21, 11, 2025, 1, 27}, "Jan 28, 2025 11:52:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night.what);
        site_ = c.night.Site();
        // Two hours before the night's midnight, 22:00 local, so the pane looks for the transit of
        // that night.
        SetNow(c.night.Midnight() - 2.0 / 24);  // 22:00
        host.pane.ShowObject(ObjectId(ObjectId::kMoon));
        // Only the first characters of the text are compared, up to the seconds, so each case pins
        // both "None This Night" and the transit's date, hour and minute.
        EXPECT_EQ(host.Text(P::TRANSIT).substr(0, std::string(c.transit).size()), c.transit);
    }
}

TEST_F(TextPaneOnTheSky, FieldTextsAndExportLines)
{
    Host host;
    host.pane.ShowObject(Ngc(kM31));
    // PadTo pads a text to a given number of columns; the field rows chain it to build columns
    // separated by tabs.
    auto pad = TheSkyLabelFile::PadTo;
    // Each pair is {field code, expected text}; codes 1 and 19 give empty texts for M 31.
    const std::pair<int, std::string> fields[] = {
        {3, "  " + host.Text(P::Type) + " in Andromeda (And)"},
        {4, pad("    Brightness", 20) + "\t" + host.Text(P::Bright)},
        {5, pad("    Size", 20) + "\t" + host.Text(P::Size)},
        {6, pad("    Shape", 20) + "\t" + host.Text(P::Shape)},
        {7, pad("    Dreyer Desc.", 20) + "\t" + host.Text(P::DreyerDesc)},
        {8, pad(pad(pad("    SkyAtlas", 16) + "\t" + host.Text(P::SkyAt), 28) + "\tDia", 33) + "\t" + host.Text(P::Diam)},
        {9, pad(pad(pad("    Uranometria", 16) + "\t" + host.Text(P::Urano), 28) + "\tMag", 33) + "\t" + host.Text(P::Mag)},
        {10, "  -----" + host.Title(P::CCORD)},
        {11, pad("       Right Ascension", 30) + "\t" + host.Text(P::ThetaWin)},
        {12, pad("       Declination", 30) + "\t" + host.Text(P::PhiWin)},
        {13, "  -----" + host.Title(P::HCORD)},
        {14, pad("       Az", 30) + "\t" + host.Text(P::HTheta)},
        {15, pad("       Alt", 30) + "\t" + host.Text(P::HPhi)},
        {16, pad("  Rise Time", 20) + "\t" + host.Text(P::RISE)},
        {17, pad("  Transit Time", 20) + "\t" + host.Text(P::TRANSIT)},
        {18, pad("  Set Time", 20) + "\t" + host.Text(P::SET)},
        {1, ""},
        {19, ""},
    };
    for (const auto& [code, text] : fields) EXPECT_EQ(host.pane.FieldText(code), text) << code;
    // Field 8's label part is padded to 33 columns, and the tab makes 34, so the whole field is 34
    // characters plus the diameter text.
    EXPECT_EQ(host.pane.FieldText(8).size(), 34 + host.Text(P::Diam).size());

    // The tab line is type, constellation, right ascension, declination and name, each separated
    // by one tab.
    EXPECT_EQ(host.pane.FormatTabLine(), host.Text(P::Type) + "\tAndromeda (And)\t" + host.Text(P::ThetaWin) + "\t" +
                                             host.Text(P::PhiWin) + "\t" + host.Text(P::Name));

    auto* ccord = dynamic_cast<CoordLabelWindow*>(host.pane.DataWindow(P::CCORD));
    // The export uses the place held by the coordinate window after reduction, not the catalogue's
    // J2000 place.
    const Coord held = ccord->ReducedPosition();
    const std::string line = host.pane.FormatTheSkyLine("V1");
    // 71 = 31 for the label, 13 for the designation, 14 for the right ascension in hours, 12 for
    // the declination in degrees and 1 for the newline.
    ASSERT_EQ(line.size(), 71u);
    EXPECT_EQ(line.substr(0, 31), pad("V1", 31));
    EXPECT_EQ(line.substr(31, 13), pad("NGC 224", 13));
    EXPECT_EQ(line.substr(44, 14), pad(FormatText("%.6f", held.RA().Hours()), 14));
    EXPECT_EQ(line.substr(58, 12), pad(FormatText("%.6f", held.Dec().Degrees()), 12));
    EXPECT_EQ(line.back(), '\n');
    // A long label keeps to its 30 columns: a blank stands between it and the alias.
    const std::string longLabel = host.pane.FormatTheSkyLine(std::string(40, 'L'));
    EXPECT_EQ(longLabel.size(), 71u);
    EXPECT_EQ(longLabel.substr(0, 32), std::string(30, 'L') + " N");
}

TEST_F(TextPaneOnTheSky, PrintsTheShownWindowsIntoThePage)
{
    Host host;
    host.pane.ShowObject(Ngc(kM31));
    // A recording device 2400 by 3200 at 300 dots per inch keeps every drawing call for
    // inspection.
    fw::RecordingDC dc(fw::Size(2400, 3200), 300, 300);
    host.pane.printStripHeight = 60;
    host.pane.PrintPane(dc, fw::Rect(100, 100, 1300, 2100));
    std::vector<std::string> texts;
    for (const fw::DrawCall& call : dc.CallsOf("TextOut")) texts.push_back(call.text);
    // Andromeda's text reaches the page while the hidden Phase window draws nothing, so only shown
    // windows are printed.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Andromeda (And)"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Phase"), texts.end());  // hidden for M 31
    // Past the frame's own drawing, every box lies inside the page cell.
    fw::RecordingDC frameOnly(fw::Size(2400, 3200), 300, 300);
    // Drawing the frame alone gives the count of calls that belong to the frame, so the calls
    // after that count in the full print are the windows' own.
    host.pane.PrintFrame(frameOnly, fw::Rect(100, 100, 1300, 2100));
    ASSERT_LT(frameOnly.Calls().size(), dc.Calls().size());
    for (std::size_t i = frameOnly.Calls().size(); i < dc.Calls().size(); ++i) {
        const fw::DrawCall& call = dc.Calls()[i];
        // Only the rounded boxes are checked, against the left, right and bottom of the page cell.
        if (call.op != "RoundRect") continue;
        EXPECT_GE(call.args[0], 100);
        EXPECT_LE(call.args[2], 1300);
        EXPECT_LE(call.args[3], 2100);
    }
    // The pane's printing flag is off again once the print is done.
    EXPECT_FALSE(host.pane.IsPrinting());
}

TEST_F(TextPaneOnTheSky, WithoutStringsThePaneSaysSoAndStaysEmpty)
{
    fw::Window window;
    TextPane pane(&window, "TextWin", nullptr);
    pane.EnsureSetUp();
    // The fixture records message boxes; the last one must report the missing strings.
    ASSERT_GE(boxes_.Count(), 1);
    EXPECT_EQ(boxes_.Last().text, "Could Not Load String Resource");
    // Without strings no data windows are made, so every slot reads null.
    EXPECT_EQ(pane.DataWindow(P::Name), nullptr);
    // Showing an object on the empty pane must go through without touching any window.
    pane.ShowObject(Ngc(kM31));  // nothing to fill, nothing breaks
}

TEST_F(TextPaneOnTheSky, Snapshots)
{
    // Pictures for a person to look at, asserting nothing: made only for a snapshot directory.
    if (testsupport::SnapshotPath("x").empty()) GTEST_SKIP() << "STELLUM_SNAPSHOT_DIR is not set";
    const std::pair<ObjectId, const char*> objects[] = {{Ngc(kM31), "text-pane-m31"},
                                                        {ObjectId(ObjectId::kSun), "text-pane-sun"},
                                                        {ObjectId(ObjectId::kMoon), "text-pane-moon"},
                                                        {ObjectId(ObjectId::kJupiter), "text-pane-jupiter"}};
    for (const auto& [id, name] : objects) {
        // A new host for each object, so each picture starts from a freshly set-up pane.
        Host host(380, 640);
        host.pane.ShowObject(id);
        // Lets the pane paint before the window is captured.
        QApplication::processEvents();
        testsupport::SaveSnapshot(host.window, std::string(name) + ".png");
    }
}
