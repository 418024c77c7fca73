// The chart's star catalogue "rssao.cat" in the program directory, read strictly in sequence
// one star at a time. The file is a bare run of 24-byte records, little-endian, from byte 0 to
// the end: right ascension (double, hours, J2000.0), declination (double, degrees), first
// magnitude (float), second magnitude (float). No header, count or trailer.
//
// A pass: construct with the full path, call ReadNext until it returns 0 (or the consumer's own
// limit), call Close. Nothing is cached between passes; every pass reads the file anew.
//
// Within a pass the file is read in large blocks of whole records into a buffer of the
// object's own, and ReadNext only steps to the next record in it. A record's fields are
// decoded when they are asked for, so that a pass which tests the magnitude first decodes the
// position of the stars it keeps only.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace fw { class ifpstream; }

class SAOdata {
public:
    // Most records the chart's drawing pass reads, and the star pick of a mouse gesture.
    static constexpr long kDrawPassLimit = 450000;
    static constexpr long kPickPassLimit = 250000;
    // Size of one record in the file.
    static constexpr int kRecordSize = 24;
    // Records read from the file at a time.
    static constexpr int kBlockRecords = 4096;

    explicit SAOdata(std::string fileName);
    ~SAOdata();
    SAOdata(const SAOdata&) = delete;
    SAOdata& operator=(const SAOdata&) = delete;

    // Opens the file for binary input; does not check that it opened (the first read then
    // fails). Returns 1.
    int Open(const std::string& fileName);
    // Reads the next star into record (normally the object itself), opening the stored file
    // first when no stream is open. Returns 1 with a whole record; at the end of the file, on
    // a partial last record or when the file cannot be read, closes and returns 0; the next
    // call then starts again at the first record.
    int ReadNext(SAOdata& record)
    {
        if (next_ == end_ && !ReadBlock())
            return 0;
        if (&record == this)
            current_ = next_;
        else
            record.Keep(next_);
        next_ += kRecordSize;
        return 1;
    }
    int ReadNext() { return ReadNext(*this); }
    // Closes the stream when one is open; returns 1.
    int Close();

    bool IsOpen() const { return open_ != 0; }
    const std::string& FileName() const { return fileName_; }

    double RA() const { return Double(current_); }        // hours
    double Dec() const { return Double(current_ + 8); }   // degrees
    float FirstMagnitude() const { return Float(current_ + 16); }
    float SecondMagnitude() const { return Float(current_ + 20); }
    // The star's magnitude for the chart: the first, or the second when the first is above 10.
    double Magnitude() const
    {
        const float m1 = FirstMagnitude();
        return m1 > 10.0f ? SecondMagnitude() : m1;
    }

private:
    // Little-endian fields of a record.
    static std::uint64_t Word64(const unsigned char* b)
    {
        return std::uint64_t(b[0]) | std::uint64_t(b[1]) << 8 | std::uint64_t(b[2]) << 16 |
               std::uint64_t(b[3]) << 24 | std::uint64_t(b[4]) << 32 | std::uint64_t(b[5]) << 40 |
               std::uint64_t(b[6]) << 48 | std::uint64_t(b[7]) << 56;
    }
    static std::uint32_t Word32(const unsigned char* b)
    {
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    static double Double(const unsigned char* b)
    {
        const std::uint64_t bits = Word64(b);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    static float Float(const unsigned char* b)
    {
        const std::uint32_t bits = Word32(b);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // Makes a record of another object's block the current one, held in this object's own
    // copy.
    void Keep(const unsigned char* record)
    {
        std::memcpy(kept_, record, kRecordSize);
        current_ = kept_;
    }
    // Reads the next block of whole records (opening the file first when no stream is open);
    // at the end of the file or when it cannot be read, closes and returns false.
    bool ReadBlock();

    std::string fileName_;
    std::unique_ptr<fw::ifpstream> stream_;
    std::unique_ptr<unsigned char[]> block_;
    std::int64_t wholeRecordsLeft_ = 0; // records of the file not yet read into the block
    const unsigned char* next_ = nullptr;
    const unsigned char* end_ = nullptr;
    // The current record: in the block, or in kept_ once the block is read again or released.
    const unsigned char* current_ = kept_;
    unsigned char kept_[kRecordSize] = {};
    unsigned char open_ = 0;
};
