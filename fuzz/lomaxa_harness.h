// The terminal tool as the fuzz harnesses drive it: the real application
// object on a screenless driver, talking to the user through the batch front
// end's interface with its printing thrown away, and counting the error
// boxes it shows.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "lomaxa/batch/batch.h"
#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/scripted.h"

namespace fuzzsupport {

/// A stream that prints nowhere (a stream without a buffer only sets its
/// error state), built before the interface that prints to it.
struct NullStream {
    std::ostream m_null{nullptr};
};

/// The batch interface, printing nowhere, with a count of its error boxes.
class CountingInterface : private NullStream, public lomaxa::BatchInterface {
  public:
    CountingInterface(std::string input, std::optional<std::string> output,
                      std::map<std::string, std::string> values)
        : BatchInterface(std::move(input), std::move(output), true, std::move(values), m_null,
                         m_null) {}

    int errors = 0;

    void message(lomaxa::BoxKind kind, std::string_view text) override {
        errors += kind == lomaxa::BoxKind::Error;
        BatchInterface::message(kind, text);
    }
};

class QuietTool {
  public:
    /// `input` answers the open dialog, `output` the save dialog; existing
    /// outputs are replaced; `values` fill the dialogs as NAME=VALUE would.
    explicit QuietTool(std::string input = {}, std::optional<std::string> output = {},
                       std::map<std::string, std::string> values = {})
        : ui(std::move(input), std::move(output), std::move(values)), app(m_driver, &ui) {}

  private:
    tv::NullDriver m_driver;

  public:
    CountingInterface ui;
    lomaxa::TLomax app;
};

}  // namespace fuzzsupport
