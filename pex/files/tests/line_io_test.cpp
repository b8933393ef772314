// The line archive: lines split at every kind of line end.

#include "pex/files/line_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both readers get the same bytes and must give the same lines, so the result cannot depend on
// where a block ends.
TEST(LineReaderTest, SplitsAtEveryKindOfLineEnd) {
    // One byte per block, so every CR LF straddles a block boundary.
    class Trickle : public LineReader {
      public:
        explicit Trickle(std::string t) : LineReader(""), m_text(std::move(t)) {}

      protected:
        // Returning 0 marks the end of the input; otherwise one byte is handed over per call.
        std::size_t Fill(char* b, std::size_t) override {
            if (m_at == m_text.size()) {
                return 0;
            }
            *b = m_text[m_at++];
            return 1;
        }

      private:
        std::string m_text;
        std::size_t m_at = 0;
    };
    // The explicit length 18 keeps the embedded NUL. After d, CR ends that line, CR LF makes one
    // empty line and LF another.
    const std::string text("a\nb\r\nc\rd\r\r\n\ne\0f\n\ng", 18);
    const std::vector<std::string> expected = {"a", "b", "c", "d", "", "", std::string("e\0f", 3),
                                               "",  "g"};
    StringLineReader whole(text);
    Trickle trickle(text);
    for (LineReader* r : {static_cast<LineReader*>(&whole), static_cast<LineReader*>(&trickle)}) {
        std::vector<std::string> lines;
        std::string line;
        while (r->ReadString(line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, expected);
        EXPECT_FALSE(r->Failed());
    }
    // Empty input gives no line at all, not one empty line.
    StringLineReader empty("");
    std::string line;
    EXPECT_FALSE(empty.ReadString(line));
}

}  // namespace
