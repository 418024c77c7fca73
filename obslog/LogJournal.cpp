#include "obslog/LogJournal.h"

#include "framework/stream/AtomicFile.h"
#include "framework/stream/PStream.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

const char* const LogJournal::kJournalSignature = "QUILLON SOFTWARE OBSERVING LOG RECOVERY LOG";
const char* const LogJournal::kHeaderSignature = "QUILLON SOFTWARE OBSERVING LOG RECOVERY HEADER";

namespace {

void PutWord(std::string& out, std::uint32_t w)
{
    unsigned char b[4];
    fw::StoreWord32(b, w);
    out.append(reinterpret_cast<const char*>(b), sizeof b);
}

std::uint32_t GetWord(const std::string& bytes, std::size_t at)
{
    return fw::LoadWord32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

// True when a whole entry starts at at (its length fits, the record's version word leads it,
// the check agrees and the record reads valid to its last byte); record gets the record.
bool EntryAt(const std::string& bytes, std::size_t at, ObsRecord& record)
{
    if (at > bytes.size() || bytes.size() - at < 12)
        return false;
    const std::uint32_t length = GetWord(bytes, at);
    if (length > LogJournal::kMaxEntryLength || bytes.size() - at - 8 < length ||
        GetWord(bytes, at + 4) != ObsRecord::kBinaryVersion)
        return false;
    if (GetWord(bytes, at + 4 + length) != LogJournal::Crc32(bytes.data() + at, 4 + std::size_t(length)))
        return false;
    fw::iviewstream body(bytes.data() + at + 4, length);
    record.Read(body);
    return record.IsValid() && body.remaining() == 0;
}

// The first position at or after from where a whole entry starts; npos when there is none.
std::size_t NextEntry(const std::string& bytes, std::size_t from, ObsRecord& record)
{
    for (std::size_t at = from; at + 12 <= bytes.size(); ++at)
        if (GetWord(bytes, at + 4) == ObsRecord::kBinaryVersion && EntryAt(bytes, at, record))
            return at;
    return std::string::npos;
}

// Whether bytes end inside a journal's head before its path is whole: a start of the
// signature string, or the whole signature and a start of the path.
bool HeadCutShort(const std::string& bytes)
{
    fw::omstream lead;
    lead.writeString(LogJournal::kJournalSignature);
    const std::string signature = lead.str();
    if (bytes.size() <= signature.size())
        return signature.compare(0, bytes.size(), bytes) == 0;
    if (bytes.compare(0, signature.size(), signature) != 0)
        return false;
    const std::size_t left = bytes.size() - signature.size();
    if (left < 4)
        return true;
    const std::uint32_t length = GetWord(bytes, signature.size());
    return length <= LogJournal::kMaxPathLength && left - 4 < length;
}

} // namespace

std::uint32_t LogJournal::Crc32(const char* data, std::size_t size, std::uint32_t crc)
{
    // zlib's, several bytes a step: a whole log's fingerprint is taken at every open and save.
    return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size));
}

std::string LogJournal::EncodeHead(const std::string& logPath, const Fingerprint& base)
{
    fw::omstream head;
    head.writeString(kJournalSignature);
    head.writeString(logPath);
    head.writeWord32(kCheckedFormat);
    head.writeWord32(base.crc);
    head.writeWord32(base.size);
    std::string bytes = head.str();
    PutWord(bytes, Crc32(bytes.data(), bytes.size()));
    return bytes;
}

std::string LogJournal::EncodeEntry(const ObsRecord& record)
{
    fw::omstream body;
    record.Write(body);
    const std::string bytes = body.str();
    std::string entry;
    entry.reserve(bytes.size() + 8);
    PutWord(entry, static_cast<std::uint32_t>(bytes.size()));
    entry += bytes;
    PutWord(entry, Crc32(entry.data(), entry.size()));
    return entry;
}

LogJournal::Fingerprint LogJournal::FingerprintOf(const std::string& bytes)
{
    return {Crc32(bytes.data(), bytes.size()), static_cast<std::uint32_t>(bytes.size())};
}

bool LogJournal::Create(const std::string& journalPath, const std::string& logPath, const Fingerprint& base,
                        const std::vector<ObsRecord>& records)
{
    // The journal appears whole with its first records, never empty or cut.
    file_.Close();
    std::string bytes = EncodeHead(logPath, base);
    for (const ObsRecord& r : records)
        bytes += EncodeEntry(r);
    if (!fw::WriteFileReplacing(journalPath, bytes) || !file_.Open(journalPath))
        return false;
    wholeSize_ = bytes.size();
    return true;
}

bool LogJournal::Continue(const std::string& journalPath, std::size_t wholeSize)
{
    file_.Close();
    if (!file_.Open(journalPath))
        return false;
    if (file_.Size() != static_cast<long long>(wholeSize) && !file_.Truncate(wholeSize)) {
        file_.Close();
        return false;
    }
    wholeSize_ = wholeSize;
    return true;
}

bool LogJournal::Append(const ObsRecord& record)
{
    if (!file_.IsOpen())
        return false;
    const std::string entry = EncodeEntry(record);
    if (file_.Append(entry)) {
        wholeSize_ += entry.size();
        return true;
    }
    // Whatever part of the entry reached the file would hide every later entry from recovery.
    if (!file_.Truncate(wholeSize_))
        file_.Close();
    return false;
}

LogJournal::Contents LogJournal::Decode(const std::string& bytes, const std::function<void(const ObsRecord&)>& apply)
{
    Contents c;
    ObsRecord record;  // one for every record: each read sets every stored field
    // The checked entries from at on, stepping over whatever lies between whole ones.
    const auto readEntries = [&](std::size_t at) {
        c.checked = true;
        c.wholeSize = at;
        while (at < bytes.size()) {
            if (!EntryAt(bytes, at, record)) {
                const std::size_t next = NextEntry(bytes, at + 1, record);
                if (next == std::string::npos) {
                    // Nothing whole follows: the start of an entry cut short (a length that
                    // runs past the end, then the record's version word) or damage.
                    const std::size_t left = bytes.size() - at;
                    c.tornTail = left < 8 || (GetWord(bytes, at) <= kMaxEntryLength && GetWord(bytes, at) > left - 8 &&
                                              GetWord(bytes, at + 4) == ObsRecord::kBinaryVersion);
                    if (!c.tornTail)
                        ++c.damagedStretches;
                    return;
                }
                ++c.damagedStretches;
                at = next;
                continue;
            }
            at += 8 + std::size_t(GetWord(bytes, at));
            c.wholeSize = at;
            ++c.recordsRead;
            if (apply)
                apply(record);
        }
        c.endedCleanly = true;
    };
    // A damaged head: the entries are found by their checks wherever they are. The path and
    // fingerprint are taken from where they stand in a checked head, unchecked: the reader
    // accepts only a copy whose bytes have that fingerprint, which damage cannot forge.
    const auto salvage = [&]() {
        c.headDamaged = true;
        c.logPath.clear();
        c.baseKnown = false;
        const std::size_t pathAt = 4 + std::strlen(kJournalSignature);
        if (bytes.size() >= pathAt + 4) {
            const std::uint32_t length = GetWord(bytes, pathAt);
            if (length <= kMaxPathLength && bytes.size() - pathAt - 4 >= std::size_t(length) + 12 &&
                GetWord(bytes, pathAt + 4 + length) == kCheckedFormat) {
                c.logPath = bytes.substr(pathAt + 4, length);
                c.baseKnown = true;
                c.base.crc = GetWord(bytes, pathAt + 8 + length);
                c.base.size = GetWord(bytes, pathAt + 12 + length);
            }
        }
        const std::size_t first = NextEntry(bytes, 0, record);
        if (first != std::string::npos) {
            readEntries(first);
            c.damagedStretches = std::max<std::int32_t>(c.damagedStretches, 1);
        }
        c.endedCleanly = false;
    };
    c.cutInHead = HeadCutShort(bytes);
    fw::iviewstream in(bytes);
    const auto position = [&]() { return bytes.size() - static_cast<std::size_t>(in.remaining()); };
    c.signatureOk = in.readString(64) == kJournalSignature && !in.fail();
    if (!c.signatureOk) {
        salvage();
        return c;
    }
    c.logPath = in.readString(kMaxPathLength);
    if (in.fail()) {
        salvage();
        return c;
    }
    std::size_t at = position();
    c.wholeSize = at;
    if (at == bytes.size()) {
        c.endedCleanly = true;
        return c;
    }
    if (bytes.size() - at >= 4 && GetWord(bytes, at) == kCheckedFormat) {
        // Format word, the base's CRC and size, then the check of everything before it.
        if (bytes.size() - at < 16 || GetWord(bytes, at + 12) != Crc32(bytes.data(), at + 12)) {
            salvage();
            return c;
        }
        c.baseKnown = true;
        c.base.crc = GetWord(bytes, at + 4);
        c.base.size = GetWord(bytes, at + 8);
        readEntries(at + 16);
        return c;
    }
    // The older form: records one after the other, each recognised by its version words only.
    while (in.remaining() > 0) {
        record.Read(in);
        if (!record.IsValid()) {
            // Not even the format word of a checked journal: a damaged head of one, perhaps.
            if (c.recordsRead == 0 && NextEntry(bytes, at, record) != std::string::npos)
                salvage();
            return c;
        }
        c.wholeSize = position();
        ++c.recordsRead;
        if (apply)
            apply(record);
    }
    c.endedCleanly = true;
    return c;
}

std::string LogJournal::EncodeRecoveryHeader(const ObsRecordHeader& header)
{
    fw::omstream out;
    out.writeString(kHeaderSignature);
    header.Write(out);
    out.writeString(kHeaderSignature);
    return out.str();
}

bool LogJournal::DecodeRecoveryHeader(const std::string& bytes, ObsRecordHeader& header)
{
    fw::imstream in(bytes);
    const bool lead = in.readString(64) == kHeaderSignature;
    header.Read(in);
    const bool trail = in.readString(64) == kHeaderSignature;
    return lead && trail && !in.fail() && header.Version() == ObsRecordHeader::kVersion;
}
