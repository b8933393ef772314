#pragma once
// Helpers shared by the editor's tests: a fresh application context with a
// recording messages sink, and a canvas that records what is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pex/model/app_context.h"
#include "pex/model/pcb.h"

/// Records every call; HoleRect is a plain square of radius/10 around (x, -y).
class RecordingCanvas : public ICanvas {
  public:
    struct Call {
        char kind;  // 'I' invalidate, 'F' fill
        CRect rect;
        COLORREF color;
    };
    CRect HoleRect(int x, int y, int radius) const override {
        int r = radius / 10;
        return {x - r, -(y + r), x + r, -(y - r)};
    }
    void InvalidateRect(const CRect& rect) override { calls.push_back({'I', rect, 0}); }
    void FillCircle(const CRect& rect, COLORREF color) override {
        calls.push_back({'F', rect, color});
    }
    std::vector<Call> calls;
};

/// A test with its own application context: default settings, no view,
/// message boxes recorded in `msgs`.
class AppTest : public ::testing::Test {
  protected:
    RecordingMessages msgs;
    AppContextScope scope{&msgs};
};

struct XY {
    int x;
    int y;
    friend bool operator==(const XY&, const XY&) = default;
};

inline void PrintTo(const XY& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}

inline std::vector<XY> Points(const CHoleSet& set) {
    std::vector<XY> v;
    for (const CHole& h : set) {
        v.push_back({h.m_x, h.m_y});
    }
    return v;
}

inline void AddPoints(CHoleSet& set, const std::vector<XY>& points) {
    for (const XY& p : points) {
        set.AddHole(p.x, p.y);
    }
}

#include <unistd.h>
#include <filesystem>

/// A directory of its own for one test, removed afterwards (tests run in
/// parallel, so no two may share a file).
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("pex_") + std::to_string(getpid()) + "_" +
                           (info != nullptr ? info->name() : "x");
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};
