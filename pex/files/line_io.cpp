#include "line_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
// The buffer starts small and doubles up to the full block, so a small file
// costs no large allocation and a big one soon reads in large blocks.
constexpr std::size_t kFirstBlock = 1 << 12;
constexpr std::size_t kReadBlock = 1 << 18;
}  // namespace

bool LineReader::Refill() {
    if (m_eof) {
        return false;
    }
    if (m_buffer.size() < kReadBlock) {
        m_buffer.resize(m_buffer.empty() ? kFirstBlock : std::min(kReadBlock, 2 * m_buffer.size()));
    }
    m_pos = 0;
    m_end = Fill(m_buffer.data(), m_buffer.size());
    if (m_end == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

bool LineReader::ReadString(std::string& line) {
    line.clear();
    if (m_pos == m_end && !Refill()) {
        return false;
    }
    for (;;) {
        const char* start = m_buffer.data() + m_pos;
        const std::size_t avail = m_end - m_pos;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
        const std::size_t upto = lf != nullptr ? static_cast<std::size_t>(lf - start) : avail;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', upto));
        if (cr != nullptr) {
            line.append(start, cr);
            m_pos += static_cast<std::size_t>(cr - start) + 1;
            // CR LF is one line end, even when the block ends between them.
            if (m_pos == m_end) {
                Refill();
            }
            if (m_pos < m_end && m_buffer[m_pos] == '\n') {
                ++m_pos;
            }
            return true;
        }
        if (lf != nullptr) {
            line.append(start, lf);
            m_pos += upto + 1;
            return true;
        }
        line.append(start, avail);
        m_pos = m_end;
        if (!Refill()) {
            return true;  // the last line has no line end
        }
    }
}

std::size_t StringLineReader::Fill(char* buffer, std::size_t capacity) {
    const std::size_t n = std::min(capacity, m_text.size() - m_offset);
    std::memcpy(buffer, m_text.data() + m_offset, n);
    m_offset += n;
    return n;
}

FileLineReader::~FileLineReader() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

std::size_t FileLineReader::Fill(char* buffer, std::size_t capacity) {
    const std::size_t n = std::fread(buffer, 1, capacity, m_file);
    if (n == 0 && std::ferror(m_file)) {
        Fail(errno != 0 ? errno : EIO);
    }
    return n;
}

bool LineWriter::Flush() {
    if (!m_buffer.empty() && !m_failed) {
        Put(m_buffer);
    }
    m_buffer.clear();
    return !m_failed;
}

namespace {

// The file a save really replaces: the target of a symbolic link, so the
// link stays a link.
std::string ResolvedTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            return target.string();
        }
    }
    return path;
}

}  // namespace

SafeFileWriter::SafeFileWriter(const std::string& path) : m_target(ResolvedTarget(path)) {
    struct stat st;
    const bool replacing = stat(m_target.c_str(), &st) == 0;
    // The rename would replace what writing into the file could not: a
    // folder, or a file the user may not write.
    if (replacing && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return;
    }
    if (replacing && access(m_target.c_str(), W_OK) != 0) {
        Fail(errno);
        return;
    }
    m_tempPath = m_target + ".XXXXXX";
    m_fd = mkstemp(m_tempPath.data());
    if (m_fd < 0) {
        Fail(errno);
        m_tempPath.clear();
        return;
    }
    // The new file gets the permissions (and, where allowed, the owner) of
    // the one it replaces, or those a newly created file would get.
    mode_t mode;
    if (replacing) {
        mode = st.st_mode & 07777;
        if (fchown(m_fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed: the file becomes the saving user's, as a new one would.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(m_fd, mode);
}

SafeFileWriter::~SafeFileWriter() {
    if (m_fd >= 0) {
        close(m_fd);
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
    }
}

bool SafeFileWriter::Put(std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(m_fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SafeFileWriter::Commit() {
    if (m_fd < 0 || !Flush()) {
        return false;
    }
    if (fsync(m_fd) != 0 && errno != EINVAL) {
        Fail(errno);
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        Fail(errno);
        return false;
    }
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    m_tempPath.clear();
    // The rename itself reaches the disk with the folder's entry.
    const std::string folder = std::filesystem::path(m_target).parent_path().string();
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
