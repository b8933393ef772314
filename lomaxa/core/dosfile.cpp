/*
 * Reads and writes text files with DOS line ends, doing its own buffering over a C stream. An open
 * file goes one way only, fixed by the mode. When reading, fill() brings in blocks, nextChar()
 * turns their bytes into text characters and gets() joins those into pieces of lines. When
 * writing, puts() expands line ends into a pending string that flushWrite() hands to the stream. A
 * write error is remembered until the next successful open, and close() is where the caller learns
 * of it.
 */
#include "lomaxa/core/dosfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace lomaxa {

namespace {
// The read buffer starts small and doubles up to its full size, so opening
// a small file (a drill table) costs no large allocation.
constexpr std::size_t kFirstBufSize = 1 << 12;
constexpr std::size_t kBufSize = 1 << 20;
constexpr char kCtrlZ = 0x1A;
}  // namespace

// The result of close() is lost here, so a caller that must know about write errors has to close
// the file itself first.
DosFile::~DosFile() {
    close();
}

bool DosFile::open(const std::string& path, const char* mode) {
    close();
    writing_ = mode[0] == 'w';
    std::FILE* f = std::fopen(path.c_str(), writing_ ? "wb" : "rb");
    if (!f) {
        return false;
    }
    // On Unix systems fopen can open a directory for reading, and only the reads would fail, so
    // the type is checked here.
    if (!writing_) {
        struct stat st {};
        if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(f);
            return false;
        }
    }
    file_ = f;
    path_ = path;
    failed_ = false;
    atEnd_ = false;
    buf_.clear();
    bufStart_ = 0;
    bufLen_ = bufPos_ = 0;
    out_.clear();
    writePos_ = 0;
    return true;
}

bool DosFile::close() {
    if (!file_) {
        return true;
    }
    if (writing_) {
        flushWrite();
    }
    // Closing also writes out what the C library still buffers, so for an output file an error
    // here is a write error too.
    if (std::fclose(file_) != 0 && writing_) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

bool DosFile::fill() {
    if (atEnd_ || !file_ || writing_) {
        return false;
    }
    if (buf_.size() < kBufSize) {
        buf_.resize(buf_.empty() ? kFirstBufSize : std::min(kBufSize, 2 * buf_.size()));
    }
    // At the end the last buffer stays, so seeking back into it is cheap.
    std::size_t n = std::fread(buf_.data(), 1, buf_.size(), file_);
    if (n == 0) {
        atEnd_ = true;
        return false;
    }
    // The start moves on by the length of the old block: after a first block of 4096 bytes the
    // next one starts at offset 4096.
    bufStart_ += static_cast<long>(bufLen_);
    bufLen_ = n;
    bufPos_ = 0;
    return true;
}

// Next character of the text: CR LF as "\n", -1 at the end (or at Ctrl-Z).
int DosFile::nextChar() {
    if (bufPos_ >= bufLen_ && !fill()) {
        return -1;
    }
    char c = buf_[bufPos_];
    // Setting atEnd_ keeps fill() from reading past the Ctrl-Z; only a seek or a new open lifts
    // this.
    if (c == kCtrlZ) {
        atEnd_ = true;
        bufPos_ = bufLen_;
        return -1;
    }
    ++bufPos_;
    if (c == '\r') {
        // CR may be the last byte of a block with its LF first in the next, so the block is
        // refilled before looking.
        if (bufPos_ >= bufLen_ && !fill()) {
            return '\r';
        }
        if (buf_[bufPos_] == '\n') {
            ++bufPos_;
            return '\n';
        }
        return '\r';
    }
    return static_cast<unsigned char>(c);
}

bool DosFile::gets(std::string& line, std::size_t maxChars) {
    line.clear();
    if (!file_ || writing_) {
        return false;
    }
    while (line.size() < maxChars) {
        int c = nextChar();
        if (c < 0) {
            break;
        }
        line += static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    return !line.empty();
}

bool DosFile::eof() {
    if (!file_ || writing_) {
        return true;
    }
    if (bufPos_ < bufLen_) {
        return buf_[bufPos_] == kCtrlZ;
    }
    // A successful fill() leaves the position at 0, so the first byte is the next one to read; it
    // is only looked at, not consumed.
    return !fill() || buf_[0] == kCtrlZ;
}

long DosFile::tell() const {
    if (writing_) {
        return writePos_;
    }
    return bufStart_ + static_cast<long>(bufPos_);
}

bool DosFile::seek(long pos) {
    if (!file_ || writing_ || pos < 0) {
        return false;
    }
    if (pos >= bufStart_ && pos <= bufStart_ + static_cast<long>(bufLen_)) {
        // The stream already stands at the end of the buffer.
        bufPos_ = static_cast<std::size_t>(pos - bufStart_);
        atEnd_ = false;
        return true;
    }
    if (std::fseek(file_, pos, SEEK_SET) != 0) {
        return false;
    }
    // With the length at 0, the next fill() adds nothing to bufStart_ and the new block is counted
    // from pos.
    bufStart_ = pos;
    bufLen_ = bufPos_ = 0;
    atEnd_ = false;
    return true;
}

void DosFile::flushWrite() {
    if (!out_.empty() && file_) {
        if (std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) {
            failed_ = true;
        }
        out_.clear();
    }
}

void DosFile::puts(std::string_view text) {
    if (!file_ || !writing_) {
        return;
    }
    for (char c : text) {
        if (c == '\n') {
            out_ += "\r\n";
            writePos_ += 2;
        } else {
            out_ += c;
            ++writePos_;
        }
    }
    if (out_.size() >= kBufSize) {
        flushWrite();
    }
}

void DosFile::printf(const char* format, ...) {
    char small[256];
    va_list ap;
    va_start(ap, format);
    va_list copy;
    // The first vsnprintf uses up ap, so a second pass over the arguments needs its own copy.
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0) {
        va_end(copy);
        failed_ = true;
        return;
    }
    // n leaves out the terminating zero: 255 characters still fit in the small buffer, 256 take
    // the second pass.
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(copy);
        puts(std::string_view(small, static_cast<std::size_t>(n)));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<std::size_t>(n));
    puts(big);
}

}  // namespace lomaxa
