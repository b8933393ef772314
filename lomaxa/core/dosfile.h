// Text files as the drill tools read and write them: DOS text mode. Every
// "\n" written goes to the file as CR LF; CR LF read back is one "\n"; a
// Ctrl-Z byte ends the file when read. Lines are read in pieces of at most
// N characters like the C library's line read with a buffer of N + 1: a
// longer line arrives as several pieces. Positions (tell/seek) are byte
// offsets in the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lomaxa {

class DosFile {
  public:
    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // mode "rt" reads, "wt" writes (creating or truncating). A directory or
    // anything but a regular file is refused for reading. False on failure.
    bool open(const std::string& path, const char* mode);
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Flushes and closes; false when a write failed at any time.
    bool close();

    // Reads the next piece of a line: characters up to and including "\n",
    // at most maxChars of them. False at the end of the file (nothing read).
    bool gets(std::string& line, std::size_t maxChars);
    bool eof();
    long tell() const;
    bool seek(long pos);
    void rewind() { seek(0); }

    void puts(std::string_view text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Bytes written so far (each "\n" counts as its two bytes).
    long written() const { return writePos_; }
    bool failed() const { return failed_; }

  private:
    int nextChar();
    bool fill();
    void flushWrite();

    std::FILE* file_ = nullptr;
    std::string path_;
    bool writing_ = false;
    bool failed_ = false;
    bool atEnd_ = false;
    // reading: buf_ holds the bytes from bufStart_
    std::vector<char> buf_;
    long bufStart_ = 0;
    std::size_t bufLen_ = 0;
    std::size_t bufPos_ = 0;
    // writing
    std::string out_;
    long writePos_ = 0;
};

}  // namespace lomaxa
