// Small pieces the fuzz harnesses share: the check of a property, a scratch
// folder of the process for readers that only read files, and splitting one
// fuzz input into the several files or values a reader needs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

/// A property the harness checks: when it fails the run ends as a crash,
/// which the fuzzer reports with the input.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input cut at each occurrence of `separator` (a line of its own, such
/// as "%%DRI\n"): part 0 is the text before the first one.
inline std::vector<std::string_view> SplitParts(std::string_view input,
                                                std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = input.find(separator);
        if (at == std::string_view::npos) {
            parts.push_back(input);
            return parts;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
}

/// A folder of this process, created on first use in /dev/shm when it is
/// there (no disk traffic at thousands of runs a second), otherwise in the
/// temporary folder, and removed when the process ends normally.
class ScratchDir {
  public:
    static ScratchDir& Get() {
        static ScratchDir dir;
        return dir;
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    /// Writes `bytes` as the whole file `name` and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string path = File(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0) {
            std::perror(path.c_str());
            std::abort();  // the harness itself is broken, not the reader
        }
        return path;
    }

    /// Removes every file of the folder (a run must not see the last one's).
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }

  private:
    ScratchDir() {
        std::error_code ec;
        std::filesystem::path base = access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "drillfuzz.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    std::filesystem::path m_path;
};

}  // namespace fuzzsupport
