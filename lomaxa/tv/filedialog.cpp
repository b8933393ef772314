/*
 * Both dialogs browse directories through std::filesystem and share the path helpers and the
 * wildcard matcher. In the file dialog, focusing a list entry copies it into the input line, and
 * accept() then decides from that text whether to re-list or to finish; valid() calls it for cmOK
 * and list activation calls it directly. readDirectory() rebuilds the list from dir_ and
 * wildcard_, so both must be set before it runs. The directory dialog browses by moving shown_ in
 * show(), while the process's working directory changes in changeTo() alone.
 */
#include "lomaxa/tv/filedialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lomaxa/tv/app.h"
#include "lomaxa/tv/msgbox.h"

namespace fs = std::filesystem;

namespace tv {

namespace {

// Folds ASCII letters only; other bytes, such as those of UTF-8 sequences, pass through, so
// accented letters stay case-sensitive.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

bool hasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Absolute, normalised, without a trailing separator (except the root).
std::string normalDir(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    if (ec) {
        a = p;
    }
    // Normalising works on the text and follows no symbolic links: "/a/b/.." becomes "/a/", which
    // the loop below trims to "/a". The size test there keeps the root "/" intact.
    std::string s = a.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') {
        s.pop_back();
    }
    return s;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    fs::path p(name);
    if (p.is_absolute()) {
        return p.lexically_normal().string();
    }
    return (fs::path(dir) / p).lexically_normal().string();
}

bool isDirectory(const std::string& p) {
    // The error_code overload makes a missing or unreadable path count as "not a directory"
    // instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Greedy match that backtracks to the latest "*" only: star is its position, mark the place in the
// name where its run ends. For "*.c" and "a.b.c" the run first grows to "a", "." matches but "c"
// fails on "b", so the run is extended until it covers "a.b" and ".c" fits.
bool matchFrom(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            // Lets the last "*" swallow one more character and retries the pattern right after it.
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, each matching an
    // empty run.
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

}  // namespace

bool matchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    // "NAME.*" also matches "NAME" without an extension, as on DOS.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos &&
        matchFrom(pattern.substr(0, pattern.size() - 2), name)) {
        return true;
    }
    return matchFrom(pattern, name);
}

// ---- FileDialog ------------------------------------------------------------

FileDialog::FileDialog(const std::string& initial, std::string title, std::string inputLabel,
                       int historyId)
    : Dialog(Rect(15, 1, 65, 21), std::move(title)), historyId_(historyId) {
    // The input line and the list are inserted before their labels and the history button, which
    // need the pointers that insert() returns.
    input_ = insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), 4096));
    input_->historyId = historyId;
    insert(std::make_unique<HistoryButton>(Rect(31, 3, 34, 4), input_));
    insert(std::make_unique<Label>(Rect(2, 2, 20, 3), std::move(inputLabel), input_));
    list_ = insert(std::make_unique<ListBox>(Rect(3, 6, 34, 16)));
    insert(std::make_unique<Label>(Rect(2, 5, 20, 6), "~F~iles", list_));
    insert(std::make_unique<Button>(Rect(36, 3, 46, 5), "~O~pen", cmOK, true));
    insert(std::make_unique<Button>(Rect(36, 6, 46, 8), "Cancel", cmCancel, false));
    info_ = insert(std::make_unique<StaticText>(Rect(3, 17, 47, 19), ""));
    list_->onFocus = [this](int i) { listFocused(i); };
    list_->onActivate = [this](int i) {
        // The entry must reach the input line first, because accept() reads nothing else. For a
        // folder accept() re-lists and returns false, so the dialog stays open.
        listFocused(i);
        if (accept()) {
            endModal(cmOK);
        }
    };

    fs::path init(initial.empty() ? std::string("*.*") : initial);
    std::string name = init.filename().string();
    fs::path parent = init.parent_path();
    if (name.empty()) {
        name = "*.*";
    }
    dir_ = normalDir(parent.empty() ? fs::path(".") : parent);
    if (hasWildcard(name)) {
        wildcard_ = name;
    }
    input_->setText(name);
    readDirectory();
    setCurrent(input_);
}

void FileDialog::readDirectory() {
    std::vector<std::string> files, dirs;
    std::error_code ec;
    // Errors end the loop rather than throw: if dir_ cannot be opened, no entries are read and the
    // list holds at most "../".
    for (fs::directory_iterator it(dir_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        // Uses its own error code, so that one entry whose type cannot be read does not stop the
        // listing; it is then treated as a file.
        std::error_code e2;
        if (it->is_directory(e2)) {
            dirs.push_back(n + "/");
        } else if (matchWildcard(wildcard_, n)) {
            files.push_back(n);
        }
    }
    std::sort(files.begin(), files.end(), lessNoCase);
    std::sort(dirs.begin(), dirs.end(), lessNoCase);
    // Added after sorting to stay ahead of the other folders; the root has no parent to offer.
    if (dir_ != "/") {
        dirs.insert(dirs.begin(), "../");
    }
    std::vector<std::string> items = files;
    // isDir_ runs parallel to the list's items, files first and then folders, because
    // listFocused() looks it up with the list index. Two files and "../" give false, false, true.
    isDir_.assign(files.size(), false);
    for (auto& d : dirs) {
        items.push_back(d);
        isDir_.push_back(true);
    }
    list_->setItems(std::move(items));
    info_->setText(joinPath(dir_, wildcard_));
}

void FileDialog::listFocused(int i) {
    if (i < 0 || i >= static_cast<int>(list_->items().size())) {
        return;
    }
    const std::string& item = list_->items()[i];
    input_->setText(isDir_[i] ? item + wildcard_ : item);
}

bool FileDialog::accept() {
    std::string text = input_->text();
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    while (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    if (text.empty()) {
        return false;
    }
    std::string full = joinPath(dir_, text);
    fs::path fp(full);
    std::string name = fp.filename().string();
    // Only the last path component may hold a wildcard. If the part before it is not a directory,
    // dir_ stays as it is and the new wildcard is applied there.
    if (hasWildcard(name)) {
        std::string parent = normalDir(fp.parent_path());
        if (isDirectory(parent)) {
            dir_ = parent;
        }
        wildcard_ = name;
        readDirectory();
        input_->setText(wildcard_);
        return false;
    }
    // A bare directory name moves there and keeps the wildcard in force.
    if (isDirectory(full)) {
        dir_ = normalDir(full);
        readDirectory();
        input_->setText(wildcard_);
        return false;
    }
    // The file need not exist, so a new name can be chosen too. The result is the full path, while
    // the history gets the trimmed text as typed.
    result_ = full;
    History::add(historyId_, text);
    return true;
}

bool FileDialog::valid(Command cmd) {
    // Commands other than cmOK pass unchecked. For cmOK a false result can also mean that accept()
    // has just re-listed.
    return cmd != cmOK || accept();
}

// ---- ChDirDialog -----------------------------------------------------------

ChDirDialog::ChDirDialog(int historyId)
    : Dialog(Rect(16, 2, 64, 20), "Change Directory"), historyId_(historyId) {
    input_ = insert(std::make_unique<InputLine>(Rect(3, 3, 42, 4), 4096));
    input_->historyId = historyId;
    insert(std::make_unique<HistoryButton>(Rect(42, 3, 45, 4), input_));
    insert(std::make_unique<Label>(Rect(2, 2, 20, 3), "Directory ~n~ame", input_));
    list_ = insert(std::make_unique<ListBox>(Rect(3, 6, 32, 16)));
    insert(std::make_unique<Label>(Rect(2, 5, 20, 6), "Directory ~t~ree", list_));
    insert(std::make_unique<Button>(Rect(35, 6, 45, 8), "O~K~", cmOK, true));
    insert(std::make_unique<Button>(Rect(35, 9, 45, 11), "~C~hdir", cmChDirButton, false));
    insert(std::make_unique<Button>(Rect(35, 12, 45, 14), "~R~evert", cmRevert, false));
    list_->onFocus = [this](int i) {
        if (i >= 0 && i < static_cast<int>(list_->items().size())) {
            input_->setText(normalDir(fs::path(shown_) / list_->items()[i]));
        }
    };
    list_->onActivate = [this](int i) {
        if (i >= 0 && i < static_cast<int>(list_->items().size())) {
            show(normalDir(fs::path(shown_) / list_->items()[i]));
        }
    };
    std::error_code ec;
    original_ = normalDir(fs::current_path(ec));
    show(original_);
    setCurrent(input_);
}

// dir must already have been through normalDir(), since the root is recognised by comparing with
// "/".
void ChDirDialog::show(const std::string& dir) {
    shown_ = dir;
    std::vector<std::string> subs;
    std::error_code ec;
    for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_directory(e2)) {
            subs.push_back(it->path().filename().string());
        }
    }
    std::sort(subs.begin(), subs.end(), lessNoCase);
    if (dir != "/") {
        subs.insert(subs.begin(), "..");
    }
    list_->setItems(std::move(subs));
    input_->setText(dir);
}

bool ChDirDialog::changeTo(const std::string& path) {
    // A relative path is resolved against the directory on show, not the process's working
    // directory; an absolute one replaces it, and empty text yields shown_ itself.
    std::string p = normalDir(fs::path(shown_) / path);
    std::error_code ec;
    fs::current_path(p, ec);
    if (ec) {
        if (Application* app = application()) {
            messageBox(*app, "\x03Invalid directory\n\x03" + path, MessageKind::Error);
        }
        return false;
    }
    // Stores the normalised absolute path, so the history entry holds whatever directory is on
    // show later.
    History::add(historyId_, p);
    return true;
}

bool ChDirDialog::valid(Command cmd) {
    return cmd != cmOK || changeTo(input_->text());
}

void ChDirDialog::handleEvent(Event& e) {
    // The base class goes first; a command it has cleared no longer passes the type test below.
    Dialog::handleEvent(e);
    if (e.what != EventType::Command) {
        return;
    }
    if (e.command == cmChDirButton) {
        // This button only moves the listing; the working directory waits for cmOK.
        std::string p = normalDir(fs::path(shown_) / input_->text());
        if (isDirectory(p)) {
            show(p);
        } else if (Application* app = application()) {
            messageBox(*app, "\x03Invalid directory\n\x03" + input_->text(), MessageKind::Error);
        }
        e.clear();
    } else if (e.command == cmRevert) {
        show(original_);
        e.clear();
    }
}

}  // namespace tv
