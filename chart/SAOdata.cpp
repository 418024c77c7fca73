#include "chart/SAOdata.h"

#include "framework/stream/PStream.h"

SAOdata::SAOdata(std::string fileName) : fileName_(std::move(fileName)) {}

// The stream is released here too, so that a consumer that forgets Close leaks no file.
SAOdata::~SAOdata() = default;

int SAOdata::Open(const std::string& fileName)
{
    stream_ = std::make_unique<fw::ifpstream>(fileName, fw::pstream::in | fw::pstream::binary);
    open_ = 1;
    // The whole records the file holds now; a partial last record is never read.
    const std::streamoff size = stream_->fail() ? 0 : stream_->remaining();
    wholeRecordsLeft_ = size > 0 ? size / kRecordSize : 0;
    next_ = end_ = nullptr;
    return 1;
}

bool SAOdata::ReadBlock()
{
    // The current record may lie in the block about to be overwritten: its fields stay.
    if (current_ != kept_)
        Keep(current_);
    if (!stream_)
        Open(fileName_);
    const std::int64_t records = wholeRecordsLeft_ < kBlockRecords ? wholeRecordsLeft_ : kBlockRecords;
    if (records <= 0 || stream_->fail()) {
        Close();
        return false;
    }
    if (!block_)
        block_ = std::make_unique<unsigned char[]>(std::size_t(kBlockRecords) * kRecordSize);
    const std::size_t bytes = std::size_t(records) * kRecordSize;
    stream_->readBytes(block_.get(), bytes);
    // A file cut short since it was opened, or a read that failed: the block is not trusted.
    if (stream_->fail()) {
        Close();
        return false;
    }
    wholeRecordsLeft_ -= records;
    next_ = block_.get();
    end_ = next_ + bytes;
    return true;
}

int SAOdata::Close()
{
    if (current_ != kept_)
        Keep(current_);
    if (open_ && stream_)
        stream_->close();
    stream_.reset();
    open_ = 0;
    wholeRecordsLeft_ = 0;
    next_ = end_ = nullptr;
    return 1;
}
