// The file dialog (a name or wildcard, the files and folders of a directory,
// history) and the change-directory dialog.
#pragma once

#include <string>

#include "lomaxa/tv/dialog.h"

namespace tv {

class FileDialog : public Dialog {
  public:
    // initial: a file name or wildcard, with or without a directory.
    FileDialog(const std::string& initial, std::string title, std::string inputLabel,
               int historyId);

    // Full path of the chosen file once the dialog ended with cmOK.
    const std::string& fileName() const { return result_; }
    const std::string& directory() const { return dir_; }
    const std::string& wildcard() const { return wildcard_; }
    InputLine* input() const { return input_; }
    ListBox* list() const { return list_; }

    bool valid(Command cmd) override;

  private:
    void readDirectory();
    // Acts on the input line's text: a wildcard or a directory re-lists,
    // anything else is the chosen file. True when chosen.
    bool accept();
    void listFocused(int i);

    InputLine* input_;
    ListBox* list_;
    StaticText* info_;
    std::string dir_;
    std::string wildcard_ = "*.*";
    std::vector<bool> isDir_;
    std::string result_;
    int historyId_;
};

class ChDirDialog : public Dialog {
  public:
    explicit ChDirDialog(int historyId);

    InputLine* input() const { return input_; }
    ListBox* list() const { return list_; }
    void handleEvent(Event& e) override;
    bool valid(Command cmd) override;

  private:
    void show(const std::string& dir);
    bool changeTo(const std::string& path);

    InputLine* input_;
    ListBox* list_;
    std::string shown_;
    std::string original_;
    int historyId_;
};

// Matches a file name against a wildcard the DOS way: case-insensitive, "*"
// any run, "?" one character, and "*.*" matches every name.
bool matchWildcard(std::string_view pattern, std::string_view name);

// Commands of the file dialogs' own buttons.
enum : Command { cmChDirButton = 1006, cmRevert = 1007 };

}  // namespace tv
