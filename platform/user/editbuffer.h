// The text of an edit control with the start of each of its lines, kept
// up to date piece by piece so that appending to a long text and typing
// in it cost what the change costs, not what the text costs. Lines end
// with "\r\n"; a single-line buffer is one line whatever it holds.
// Internal to platform/controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev::user {

class EditBuffer {
public:
    explicit EditBuffer(bool multiline = false) : multiline_(multiline) {}

    const std::u16string& Text() const { return text_; }
    int Length() const { return int(text_.size()); }

    void SetText(std::u16string_view text);
    // Replaces the characters [start, end) with the text.
    void Replace(int start, int end, std::u16string_view text);

    int LineCount() const { return int(starts_.size()); }
    int LineStart(int line) const { return starts_[size_t(line)]; }
    // Characters of the line without its line break.
    int LineLength(int line) const;
    int LineFromChar(int pos) const;
    std::u16string_view Line(int line) const;

private:
    // Recomputes the line starts between line `first` and the character `limit`.
    void Rescan(int first, int limit, std::vector<int>* found) const;

    bool multiline_;
    std::u16string text_;
    std::vector<int> starts_{0};
};

}  // namespace qev::user
