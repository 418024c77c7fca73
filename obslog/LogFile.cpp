#include "obslog/LogFile.h"

#include "obslog/LogBytesReader.h"
#include "obslog/LogBytesWriter.h"

#include "framework/stream/PStream.h"

#include <algorithm>
#include <cstring>
#include <sstream>

const char* const LogFile::kSignature = "QUILLON SOFTWARE OBSERVING LOG";

std::string LogFile::Encode(const ObsRecordHeader& header, const RuravAvaviv& filter,
                            const std::vector<ObsRecord>& records, bool dropMarked)
{
    ObsRecordHeader written = header;
    std::int32_t count = 0;
    std::size_t size = 0;  // the records' exact size: each one's with empty strings, and its strings
    for (const auto& r : records)
        if (!dropMarked || !r.IsMarkedForDeletion()) {
            ++count;
            size += ObsRecord::MinBinarySize() + r.name.size() + r.notes.size();
        }
    written.SetCount(count);

    fw::obytestream out;
    out.writeString(kSignature);
    out.writeWord32(kFileVersion);
    written.Write(out);
    filter.Write(out);
    // The records, the bulk of the file, straight into room made for them and the signature.
    LogBytesWriter rest(out.take(), size + 4 + std::strlen(kSignature));
    for (const auto& r : records)
        if (!dropMarked || !r.IsMarkedForDeletion())
            r.Write(rest);
    rest.writeString(kSignature);
    return rest.Take();
}

bool LogFile::IsBinary(const std::string& bytes)
{
    fw::iviewstream in(bytes);
    return in.readString(64) == kSignature && !in.fail();
}

namespace {

// The records that follow a read header: each valid one goes to the sink, and the first that
// is not valid ends the read. readRecord reads the next one and returns it.
template <class ReadRecord>
bool DecodeRecords(std::int32_t count, bool tagged, const LogFile::Sink& sink, LogFile::ReadResult& result,
                   ReadRecord readRecord)
{
    if (sink.count)
        sink.count(count, tagged);
    for (std::int32_t i = 0; i < count; ++i) {
        ObsRecord& record = readRecord();
        if (!record.IsValid()) {
            result.error = LogFile::Error::Record;
            result.recordIndex = i;
            return false;
        }
        if (sink.record)
            sink.record(i, count, record);
    }
    return true;
}

}  // namespace

LogFile::ReadResult LogFile::Decode(const std::string& bytes, ObsRecordHeader& header, RuravAvaviv& filter,
                                    const Sink& sink)
{
    ReadResult result;
    if (IsBinary(bytes)) {
        fw::iviewstream in(bytes);
        in.readString(64);
        in.readWord32();  // file version, not checked
        header.Read(in);
        if (header.Version() != ObsRecordHeader::kVersion || header.Count() < 0) {
            result.error = Error::Header;
            return result;
        }
        filter.Read(in);
        if (filter.valid != 1) {
            result.error = Error::Filter;
            return result;
        }
        // The records, the bulk of the file, straight from the bytes.
        const std::streamoff position = in.fail() ? -1 : in.tellg();
        const std::size_t at = position < 0 ? bytes.size() : std::min(static_cast<std::size_t>(position), bytes.size());
        LogBytesReader rest(bytes.data() + at, bytes.size() - at);
        ObsRecord record;  // one for every record: each read sets every stored field
        if (DecodeRecords(header.Count(), false, sink, result, [&]() -> ObsRecord& {
                record.Read(rest);
                return record;
            }))
            rest.readString(64);  // trailing signature, not checked
        return result;
    }

    result.tagged = true;
    std::istringstream in(bytes);
    header.ReadTagged(in);
    if (header.Valid() != 1) {
        const std::string start = ObsRecordHeader::kStartTag;
        result.error = bytes.compare(0, start.size(), start) == 0 ? Error::Header : Error::NotALog;
        return result;
    }
    filter.ReadText(in);
    if (filter.valid != 1) {
        result.error = Error::Filter;
        return result;
    }
    const ObsRecord blank;
    ObsRecord record;  // starts blank for every record: a tagged record may leave fields out
    DecodeRecords(header.Count(), true, sink, result, [&]() -> ObsRecord& {
        record = blank;
        record.ReadTagged(in);
        return record;
    });
    return result;
}
