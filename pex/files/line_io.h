#pragma once
// The archives the document reads and writes its files through: a reader
// that delivers a file line by line without the line ends, and a writer
// that writes strings unchanged.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Delivers bytes as lines. A line ends at LF, at CR LF, or at a CR alone
/// (files from systems that end lines with CR read as their author meant);
/// the line end is not part of the line. Lines have no length limit.
class LineReader {
  public:
    virtual ~LineReader() = default;
    /// The next line into `line`; false at the end of the file or after a
    /// read error (see Failed).
    bool ReadString(std::string& line);
    /// The full path of the file, empty for text in memory.
    const std::string& GetFilePath() const { return m_path; }
    /// A read error stopped the lines early.
    bool Failed() const { return m_failed; }
    int ErrorNumber() const { return m_errno; }

  protected:
    explicit LineReader(std::string path) : m_path(std::move(path)) {}
    /// Reads up to `capacity` more bytes into `buffer`; 0 at the end. On an
    /// error returns 0 and calls Fail.
    virtual std::size_t Fill(char* buffer, std::size_t capacity) = 0;
    void Fail(int errorNumber) {
        m_failed = true;
        m_errno = errorNumber;
    }

  private:
    bool Refill();

    std::string m_path;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
    int m_errno = 0;
};

/// Lines from text in memory (tests, pasted data).
class StringLineReader : public LineReader {
  public:
    explicit StringLineReader(std::string text, std::string path = {})
        : LineReader(std::move(path)), m_text(std::move(text)) {}

  protected:
    std::size_t Fill(char* buffer, std::size_t capacity) override;

  private:
    std::string m_text;
    std::size_t m_offset = 0;
};

/// Lines from an open file; the reader closes it.
class FileLineReader : public LineReader {
  public:
    FileLineReader(std::FILE* file, std::string fullPath)
        : LineReader(std::move(fullPath)), m_file(file) {}
    ~FileLineReader() override;

  protected:
    std::size_t Fill(char* buffer, std::size_t capacity) override;

  private:
    std::FILE* m_file;
};

/// Writes strings as they are (the line end is part of the string).
class LineWriter {
  public:
    virtual ~LineWriter() = default;
    void WriteString(std::string_view text) {
        if (m_buffer.size() + text.size() > kFlushAt) {
            Flush();
        }
        m_buffer.append(text);
    }
    /// Hands the buffered text on; false after any write error.
    bool Flush();
    bool Failed() const { return m_failed; }
    int ErrorNumber() const { return m_errno; }

  protected:
    static constexpr std::size_t kFlushAt = 1 << 16;
    /// Writes all of `data`; false (after Fail) on an error.
    virtual bool Put(std::string_view data) = 0;
    void Fail(int errorNumber) {
        m_failed = true;
        m_errno = errorNumber;
    }

  private:
    std::string m_buffer;
    bool m_failed = false;
    int m_errno = 0;
};

/// Collects the text in memory (tests, benchmarks).
class StringLineWriter : public LineWriter {
  public:
    /// Everything written so far.
    const std::string& Text() {
        Flush();
        return m_text;
    }

  protected:
    bool Put(std::string_view data) override {
        m_text.append(data);
        return true;
    }

  private:
    std::string m_text;
};

/// Writes a file safely: the text goes to a new file beside the target,
/// which replaces the target only when everything was written and synced
/// (Commit). An abandoned writer removes its new file and leaves the target
/// untouched. A target that is a folder or that the user may not write is
/// refused, as writing into it would be; the new file keeps the target's
/// permissions. Every file the editor writes goes through it: the drill data
/// file, the drill table file and the export files.
class SafeFileWriter : public LineWriter {
  public:
    /// Creates the new file; check Failed() before writing.
    explicit SafeFileWriter(const std::string& path);
    ~SafeFileWriter() override;
    /// Flushes, syncs and renames the new file over the target; false on any error.
    bool Commit();

  protected:
    bool Put(std::string_view data) override;

  private:
    std::string m_target;
    std::string m_tempPath;
    int m_fd = -1;
};
