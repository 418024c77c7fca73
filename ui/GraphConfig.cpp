/*
 * Holds the graph window's colour schemes, with defaults from kGraphDefaults, plus a 32-bit word
 * of Moon options. Both constructors pass the same version and table to SchemeColorConfig, then
 * call SetDefaults. The Moon word is streamed ahead of the colours, so its reader and writer must
 * stay exact mirrors.
 */
#include "ui/GraphConfig.h"

#include "framework/stream/PStream.h"

namespace {
// Colours as red-green-blue hex. Text, background, altitude line, hour line, daylight, twilight, night, plot, Moon limb,
// Moon shadow, percent illumination, Moon altitude; schemes 0-4.
const GraphConfig::DefaultTable kGraphDefaults = {
    {0xB3D7FF, 0x000040, 0x0000FF, 0x0000FF, 0xB3FFFF, 0x00329F, 0x000040, 0xFF0000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FF00},
    {0xFF0000, 0x000000, 0xFF0000, 0xFF0000, 0x000000, 0x800000, 0x000000, 0xFF0000, 0xFF0000, 0x800000, 0x800000, 0xFF0000},
    {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x404040, 0x808080, 0x000000},
    {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x404040, 0x808080, 0x000000},
    {0x00FFFF, 0x000000, 0x0000FF, 0x0000FF, 0x00FFFF, 0x000080, 0x000000, 0xFF0000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FF00},
};
} // namespace

GraphConfig::GraphConfig(const std::string& name) : SchemeColorConfig(name, "GraphConfig", kCurrentVersion, kGraphDefaults)
{
    SetDefaults();
}

GraphConfig::GraphConfig(const ConfigInfo& header) : SchemeColorConfig(header, kCurrentVersion, kGraphDefaults)
{
    SetDefaults();
}

void GraphConfig::SetOwnDefaults()
{
    // The default turns on the three Moon options named here.
    moonOptions = kMoonPercentIllumination | kDrawMoonGraphic | kPlotMoonAltitude;
}

void GraphConfig::ReadBeforeColors(fw::ipstream& is)
{
    // Exactly 32 bits; a width changed here must change in WriteBeforeColors too, or every colour
    // read after it is misaligned.
    moonOptions = is.readWord32();
}

void GraphConfig::WriteBeforeColors(fw::opstream& os)
{
    os.writeWord32(moonOptions);
}
