/*
 * Reads and writes a whole script project in a binary form led by its integer width (16 or 32) and
 * version (300 to 302). ReadScript checks that lead and Write emits it; the one template Members
 * then walks every part in the same fixed order for both directions, so reading and writing keep
 * one layout. Events are created through factories looked up by their stored code, and the version
 * decides which later parts exist.
 */
#include "installer/engine/ScriptProject.h"

#include "installer/engine/EventFactory.h"
#include "installer/support/StdioFile.h"

#include <cstring>

namespace kw {

bool BuildStyle::Valid() const
{
    const int* v = values;
    // A value of 26 in values[0] or of 3 in values[7] fails the style, and one failed style fails
    // the whole read or write in Members.
    if (v[0] < 0 || v[0] > 25 || v[1] < 0 || v[1] > 1 || v[2] < 0 || v[2] > 2) return false;
    if (v[7] < 0 || v[7] > 2) return false;
    for (int i = 3; i <= 6; ++i)
        if (v[i] < 0) return false;
    return true;
}

const BuildStyle* BuildInfo::Current() const
{
    // -1 or any index past the styles means no current style, which ExecuteEvent treats as not
    // building.
    if (currentStyle < 0 || currentStyle >= static_cast<int>(styles.size())) return nullptr;
    return &styles[currentStyle];
}

const UserDialog* ScriptProject::FindDialog(const char* name) const
{
    // The first dialog whose name matches exactly, case included, is answered.
    for (const UserDialog& d : dialogs)
        if (std::strcmp(d.name.Text(), name) == 0) return &d;
    return nullptr;
}

bool ScriptProject::ReadEvents(ScriptIn& in)
{
    // Events read before a failure stay in the list; LoadScript then drops the whole project.
    events.clear();
    if (EventFactoryCount() == 0) RegisterEventFactories();
    uint32_t n;
    if (!in.Word(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        int code;
        if (!in.Int(code)) return false;
        // Any stored number is looked up: a code no factory knows fails the read, and the
        // caller says that the file is damaged.
        const EventFactory* factory = LookUpEventFactory(static_cast<EventCode>(code));
        if (!factory) return false;
        std::unique_ptr<ScriptEvent> event = factory->Create();
        if (!event || !event->Read(in)) return false;
        events.push_back(std::move(event));
    }
    return true;
}

bool ScriptProject::WriteEvents(ScriptOut& out)
{
    uint32_t n = static_cast<uint32_t>(events.size());
    if (!out.Word(n)) return false;
    for (auto& e : events)
        if (!e->Store(out)) return false;
    return true;
}

bool ScriptProject::Languages(ScriptOut& out)
{
    // The installer's table cannot write itself; the authoring side writes the same form.
    int n = out.Version() < 302 ? 11 : kLanguagePlaces;
    if (!out.Int(languages.defaultIndex)) return false;
    // A version 301 target gets 11 language entries, a version 302 one kLanguagePlaces.
    for (int i = 0; i < n; ++i)
        if (!out.Int(languages.provided[i])) return false;
    return true;
}

template <class IO>
bool ScriptProject::Members(IO& io)
{
    const int v = io.Version();
    if (!io.Int(reservedInt)) return false;
    for (uint32_t& w : reservedWords)
        if (!io.Word(w)) return false;
    if (!header.Serialize(io)) return false;

    // Build information: the current style, the DFLIST, the styles.
    if (!io.Int(build.currentStyle) || !io.List(build.files) || !io.List(build.styles))
        return false;
    for (BuildStyle& style : build.styles) {
        if (!style.Valid()) return false;
        // A file index past the DFLIST resolves to -1: with three files, index 5 gives -1.
        for (IfRecord& inc : style.includes)
            inc.resolved = inc.index < build.files.size() ? static_cast<int>(inc.index) : -1;
    }

    if constexpr (IO::kReading) {
        if (!ReadEvents(io)) return false;
    } else {
        if (!WriteEvents(io)) return false;
    }
    if (!diskMap.Serialize(io) || !io.List(diskEntries)) return false;
    // Version 300 holds no components or dialogs, and reading one clears them so that nothing
    // stale stays; dialogsHeader exists only from 302.
    if (v > 300) {
        if (!io.List(components)) return false;
        if (v >= 302 && !io.Word(dialogsHeader)) return false;
        if (!io.List(dialogs)) return false;
    } else if constexpr (IO::kReading) {
        components.clear();
        dialogs.clear();
    }
    return texts.Serialize(io) && Languages(io) && io.Path(defaultDirectory) &&
           io.Path(defaultGroup) && screen.Serialize(io) && product.Serialize(io) &&
           uninstall.Serialize(io);
}

bool ScriptProject::Read(PortableReader& reader)
{
    ScriptIn in(reader);
    return Members(in);
}

bool ScriptProject::Write(PortableSink& sink, int w, int v)
{
    // Only the widths and versions that ReadScript accepts can be written; 16 selects the narrow
    // writer.
    if ((w != 16 && w != 32) || v < 300 || v > 302) return false;
    PortableWriter writer(sink, w == 16);
    if (!writer.WriteByte(static_cast<unsigned char>(w)) || !writer.WriteInt(v)) return false;
    ScriptOut out(writer, v);
    return Members(out);
}

ScriptReadResult ReadScript(const std::string& bytes, ScriptProject& project)
{
    MemorySource source(bytes);
    PortableReader reader(source, false);
    unsigned char width;
    if (!reader.ReadByte(width)) return ScriptReadResult::kBadWidth;
    if (width != 16 && width != 32) return ScriptReadResult::kBadWidth;
    reader.SetNarrow(width == 16);
    int version;
    if (!reader.ReadInt(version)) return ScriptReadResult::kDamaged;
    if (version < 300 || version > 302) return ScriptReadResult::kBadVersion;
    reader.SetScriptVersion(version);
    project.width = width;
    project.fileVersion = version;
    bool ok = project.Read(reader);
    // The project is marked 302 after any read, even a failed one, while fileVersion keeps the
    // file's own version.
    project.version = 302;
    return ok ? ScriptReadResult::kOk : ScriptReadResult::kDamaged;
}

ScriptReadResult ReadScriptFile(ScriptProject& project, const char* path)
{
    std::string bytes;
    switch (ReadWholeFile(path, bytes)) {
    case WholeFileRead::kCannotOpen: return ScriptReadResult::kCannotOpen;
    // A file that opens but cannot be read in full counts as damaged, not as missing.
    case WholeFileRead::kReadError: return ScriptReadResult::kDamaged;
    case WholeFileRead::kOk: break;
    }
    return ReadScript(bytes, project);
}

} // namespace kw
