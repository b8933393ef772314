// Saving when the file system refuses the write: a folder in the way, a
// read-only folder or file, a full file system, a write error. Each leaves
// the original file byte for byte as it was and no new file beside it, shows
// the error box naming the file, and keeps the document modified; the same
// through `pex --batch --save`. A save that works keeps the file's
// permissions.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <fstream>
#include <set>

#include "pex/batch/batch.h"
#include "pex/doc/doc_files.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/tests/test_support.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

constexpr const char* kOriginal = "T7\r\nX00001Y00001\r\n";

// Writes to regular files fail with EFBIG beyond `bytes` while it lives,
// without a signal: a write error injected below the writer.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
    bool m_ok = false;
};

// A small tmpfs on a folder while it lives (needs the right to mount).
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::string& dir)
        : m_dir(dir), m_mounted(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=32k") == 0) {}
    ~SmallFileSystem() {
        if (m_mounted) {
            umount2(m_dir.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return m_mounted; }
    bool MakeReadOnly() {
        return mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=32k") == 0;
    }

  private:
    std::string m_dir;
    bool m_mounted;
};

class SaveFailureTest : public AppTest {
  protected:
    SaveFailureTest() {
        // Far more than the small file system and the size limit hold.
        CHoleSet* set = doc.m_pcb.AddSet(1);
        for (int i = 0; i < 5000; ++i) {
            set->AddHole(i, 2 * i);
        }
        doc.m_drills.AddDrill(1, 315);
        doc.m_dataModified = true;
        doc.m_drillsModified = true;
        doc.SetModifiedFlag(true);
        std::filesystem::create_directories(folder);
        Spit(original, kOriginal);
    }
    ~SaveFailureTest() override {
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        App().m_fileMode = FM_NONE;
    }

    // Saves into `target` with the file mode and checks every promise of a
    // failed save; `expectedErrno` names the reason shown.
    void ExpectFailedSave(int fileMode, const std::string& target, int expectedErrno) {
        const std::set<std::string> before = Names(folder);
        msgs.m_boxes.clear();
        App().m_fileMode = fileMode;
        EXPECT_FALSE(SaveDocumentFile(doc, target));
        App().m_fileMode = FM_NONE;
        EXPECT_EQ(Slurp(original), kOriginal);
        EXPECT_EQ(Names(folder), before) << "a new file was left beside the original";
        ASSERT_EQ(msgs.m_boxes.size(), 1u);
        EXPECT_EQ(msgs.m_boxes[0].text,
                  "Nelze uložit soubor " + target + "\n" + std::strerror(expectedErrno));
        EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.m_dataModified);
        EXPECT_TRUE(doc.m_drillsModified);
        EXPECT_NE(doc.m_pathName, target);
    }

    TempDir dir;
    const std::string folder = dir.File("boards");
    const std::string original = folder + "/board.txt";
    CPexDoc doc;
};

TEST_F(SaveFailureTest, FolderInTheWay) {
    std::filesystem::create_directory(folder + "/sub");
    Spit(folder + "/sub/keep.txt", "keep");
    for (int mode : {FM_SAVE_DATA, FM_SAVE_DRILLS}) {
        ExpectFailedSave(mode, folder + "/sub", EISDIR);
        ExpectFailedSave(mode, original + "/new.txt", ENOTDIR);
    }
    EXPECT_EQ(Slurp(folder + "/sub/keep.txt"), "keep");
}

TEST_F(SaveFailureTest, WriteErrorPartWayThrough) {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    ExpectFailedSave(FM_SAVE_DATA, original, EFBIG);
    ExpectFailedSave(FM_SAVE_DATA, folder + "/new.txt", EFBIG);
}

TEST_F(SaveFailureTest, ReadOnlyFolderAndFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root (ReadOnlyFileSystem covers it)";
    }
    chmod(original.c_str(), 0444);
    ExpectFailedSave(FM_SAVE_DATA, original, EACCES);
    chmod(original.c_str(), 0644);
    chmod(folder.c_str(), 0555);
    ExpectFailedSave(FM_SAVE_DATA, original, EACCES);
    ExpectFailedSave(FM_SAVE_DRILLS, folder + "/board.dri", EACCES);
}

TEST_F(SaveFailureTest, FullFileSystem) {
    SmallFileSystem fs(folder);
    if (!fs.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (WriteErrorPartWayThrough covers the path)";
    }
    Spit(original, kOriginal);
    ExpectFailedSave(FM_SAVE_DATA, original, ENOSPC);
}

TEST_F(SaveFailureTest, ReadOnlyFileSystem) {
    SmallFileSystem fs(folder);
    if (!fs.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    Spit(original, kOriginal);
    ASSERT_TRUE(fs.MakeReadOnly());
    ExpectFailedSave(FM_SAVE_DATA, original, EROFS);
    ExpectFailedSave(FM_SAVE_DRILLS, folder + "/board.dri", EROFS);
}

TEST_F(SaveFailureTest, BatchSaveKeepsTheOriginal) {
    const std::string board = dir.File("in.txt");
    std::string text = "T1\r\n";
    for (int i = 0; i < 2000; ++i) {
        text += "X00100Y00200\r\n";
    }
    Spit(board, text);
    char* errText = nullptr;
    std::size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    std::FILE* out = std::fopen("/dev/null", "w");
    int status;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        status = RunBatch({board, "--save", original}, out, err);
    }
    std::fclose(out);
    std::fclose(err);
    const std::string errors(errText, errSize);
    std::free(errText);
    EXPECT_EQ(status, kBatchFailed);
    EXPECT_EQ(Slurp(original), kOriginal);
    EXPECT_NE(errors.find("Nelze uložit soubor " + original), std::string::npos) << errors;
    EXPECT_EQ(Names(folder), std::set<std::string>{"board.txt"});
}

TEST_F(SaveFailureTest, SavedFileKeepsThePermissions) {
    struct Case {
        mode_t existing;  // 0: no file yet
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {0640, 022, 0640}, {0755, 022, 0755}, {0600, 0, 0600}, {0, 022, 0644}, {0, 077, 0600},
    };
    App().m_fileMode = FM_SAVE_DATA;
    for (const Case& c : cases) {
        const std::string target = folder + "/out.txt";
        std::filesystem::remove(target);
        if (c.existing != 0) {
            Spit(target, "old");
            chmod(target.c_str(), c.existing);
        }
        const mode_t old = umask(c.umask);
        EXPECT_TRUE(SaveDocumentFile(doc, target));
        umask(old);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.existing << " " << c.umask;
    }
}

}  // namespace
