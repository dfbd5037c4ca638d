/*
 * Frames accepted changes as checksummed records and keeps them in a locked file. The free
 * functions turn records into bytes and back without touching a file, while Journal does the file
 * work through calls_, apart from the flock. Open must succeed first: it reads the file with
 * ReadJournal, cuts off a broken end and sets size_, the offset where Append writes next. Append
 * moves size_ only after a flush, and Restart swaps in a new file, after which fd_ and size_
 * describe that one.
 */
#include "host/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

enum RecordKind : uint8_t { kChangeRecord = 1, kSeenRecord = 2 };
constexpr size_t kRecordHeader = 8;  // payload length, CRC-32 of the payload

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}
void PutU64(std::string& out, uint64_t v) {
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}
// The caller must know that four bytes exist at `at`. The cast to uint8_t keeps a byte of 0x80 or
// more from being sign-extended over the higher bits.
uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}
uint64_t GetU64(std::string_view in, size_t at) {
    return GetU32(in, at) | static_cast<uint64_t>(GetU32(in, at + 4)) << 32;
}

uint32_t Crc(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The payload is the kind (1 byte), the designer (8) and the rest. A seen record has 4 bytes of
// rest, so its length field says 13 and it takes 21 bytes in the file.
std::string Record(RecordKind kind, uint64_t designer, std::string_view rest) {
    std::string payload(1, static_cast<char>(kind));
    PutU64(payload, designer);
    payload.append(rest);
    std::string out;
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU32(out, Crc(payload));
    return out + payload;
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string JournalChangeRecord(uint64_t designer, const formats::Changed& change) {
    return Record(kChangeRecord, designer, formats::EncodeDrawingMessage(change));
}

std::string JournalSeenRecord(uint64_t designer, uint32_t number) {
    std::string rest;
    PutU32(rest, number);
    return Record(kSeenRecord, designer, rest);
}

// Stops at the first record that fails a check instead of searching for a later one, since the
// next record's place is known only from this one's length.
JournalContents ReadJournal(std::string_view bytes) {
    JournalContents out;
    size_t at = 0;
    for (;;) {
        if (bytes.size() - at < kRecordHeader) break;
        const uint32_t length = GetU32(bytes, at);
        // 9 is the kind plus the designer, which the reads below rely on. Comparing with the bytes
        // left avoids adding an unchecked length to `at`.
        if (length < 9 || length > bytes.size() - at - kRecordHeader) break;
        const std::string_view payload = bytes.substr(at + kRecordHeader, length);
        if (Crc(payload) != GetU32(bytes, at + 4)) break;
        const uint64_t designer = GetU64(payload, 1);
        const std::string_view rest = payload.substr(9);
        if (payload[0] == kChangeRecord) {
            formats::DecodedDrawingMessage decoded = formats::DecodeDrawingMessage(rest);
            if (!decoded.message || !std::holds_alternative<formats::Changed>(*decoded.message)) break;
            const auto& change = std::get<formats::Changed>(*decoded.message);
            out.lastAccepted[designer] = change.number;
            out.changes.push_back({designer, change});
        } else if (payload[0] == kSeenRecord && rest.size() == 4) {
            // Sets the number without adding a change, so a designer's number can be kept when the
            // change records are gone. Later records overwrite earlier ones, so file order
            // matters.
            out.lastAccepted[designer] = GetU32(rest, 0);
        } else {
            break;
        }
        at += kRecordHeader + length;
    }
    // `at` still points at the start of the record that failed: two seen records followed by 8
    // stray bytes give 50 - 42 = 8.
    out.droppedBytes = bytes.size() - at;
    return out;
}

Journal::~Journal() {
    // Closing also gives up the flock taken in Open or Restart.
    if (fd_ >= 0) calls_.Close(fd_);
}

bool Journal::Open(const std::string& path, JournalContents& contents, std::string& error) {
    path_ = path;
    fd_ = calls_.Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = Errno("cannot open the journal " + path);
        return false;
    }
    // One host to a design: a second would interleave its records.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = "the journal " + path + " is in use: another host serves this design";
        return false;
    }
    struct stat st {};
    if (calls_.Fstat(fd_, &st) != 0) {
        error = Errno("cannot read the journal " + path);
        return false;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = calls_.Pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) {
            error = Errno("cannot read the journal " + path);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    contents = ReadJournal(bytes);
    // What follows the last whole record is cut off, so new records follow
    // whole ones.
    size_ = static_cast<off_t>(bytes.size() - contents.droppedBytes);
    if (contents.droppedBytes && calls_.Ftruncate(fd_, size_) != 0) {
        error = Errno("cannot cut the journal's broken end " + path);
        return false;
    }
    return true;
}

bool Journal::Append(std::string_view records, std::string& error) {
    for (size_t done = 0; done < records.size();) {
        // A write may take only part of the bytes, so each round continues at size_ + done.
        const ssize_t n = calls_.Pwrite(fd_, records.data() + done, records.size() - done, size_ + static_cast<off_t>(done));
        if (n <= 0) {
            error = Errno("cannot write the journal " + path_);
            // size_ has not moved, so the next Append starts at the same offset, over anything
            // this one left.
            calls_.Ftruncate(fd_, size_);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (calls_.Fsync(fd_) != 0) {
        error = Errno("cannot flush the journal " + path_);
        calls_.Ftruncate(fd_, size_);
        return false;
    }
    size_ += static_cast<off_t>(records.size());
    return true;
}

bool Journal::Restart(std::string_view records, std::string& error) {
    // Mkstemp fills in the X's in place, so temp then holds the real name. Being in the same
    // directory keeps the rename within one file system.
    std::string temp = path_ + ".XXXXXX";
    const int fd = calls_.Mkstemp(temp.data());
    if (fd < 0) {
        error = Errno("cannot start a new journal beside " + path_);
        return false;
    }
    // mkstemp makes files with mode 0600; this gives the mode that Open asks for.
    calls_.Fchmod(fd, 0644);
    // Flushed before the rename, so that the journal's name does not come to stand for contents
    // not yet on disk. A short write counts as a failure here.
    bool written = calls_.Pwrite(fd, records.data(), records.size(), 0) == static_cast<ssize_t>(records.size()) &&
                   calls_.Fsync(fd) == 0;
    // The lock belongs to the open file, not to the path, so the new file is locked before it
    // takes the journal's name.
    if (written && (flock(fd, LOCK_EX | LOCK_NB) != 0 || calls_.Rename(temp.c_str(), path_.c_str()) != 0))
        written = false;
    if (!written) {
        error = Errno("cannot start a new journal " + path_);
        calls_.Close(fd);
        calls_.Unlink(temp.c_str());
        return false;
    }
    // The old file stays open and locked until the rename has succeeded, so a failure above leaves
    // the journal usable as it was.
    calls_.Close(fd_);
    fd_ = fd;
    size_ = static_cast<off_t>(records.size());
    // The rename is kept once the directory is on disk.
    const size_t slash = path_.rfind('/');
    // "a/b" gives "a", "b" gives "." and "/b" gives "/", where cutting at the slash would leave an
    // empty path.
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : path_.substr(0, slash);
    const int dir = calls_.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        calls_.Fsync(dir);
        calls_.Close(dir);
    }
    return true;
}

}  // namespace host
