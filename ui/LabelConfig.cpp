/*
 * Holds the label colours: five per scheme, with defaults from kLabelDefaults. Each constructor
 * hands the same version and table to SchemeColorConfig, then calls SetDefaults.
 */
#include "ui/LabelConfig.h"

namespace {
// Colours as red-green-blue hex. Label background, label text, data background, data text, outline; schemes 0-4.
const LabelConfig::DefaultTable kLabelDefaults = {
    {0xFFD9B3, 0x000040, 0x000040, 0x00FFFF, 0x000040},
    {0x800000, 0xFF0000, 0x000000, 0xFF0000, 0x000000},
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000},
    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000},
    {0xC0C0C0, 0x000000, 0x000000, 0x00FFFF, 0x000000},
};
} // namespace

LabelConfig::LabelConfig(const std::string& name) : LabelConfig(name, "LabelConfig") {}

// Lets a caller give another class name while keeping the label default colours.
LabelConfig::LabelConfig(const std::string& name, const std::string& cls)
    : SchemeColorConfig(name, cls, kCurrentVersion, kLabelDefaults)
{
    SetDefaults();
}

LabelConfig::LabelConfig(const ConfigInfo& header) : SchemeColorConfig(header, kCurrentVersion, kLabelDefaults)
{
    SetDefaults();
}
