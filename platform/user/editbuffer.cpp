// Line bookkeeping of an edit control's text.
#include "user/editbuffer.h"

#include <algorithm>

namespace qev::user {

namespace {

constexpr int kBreakLength = 2;  // "\r\n"

}  // namespace

void EditBuffer::SetText(std::u16string_view text)
{
    text_.assign(text);
    starts_.assign(1, 0);
    if (!multiline_)
        return;
    std::vector<int> found;
    Rescan(0, Length(), &found);
    starts_.insert(starts_.end(), found.begin(), found.end());
}

void EditBuffer::Rescan(int first, int limit, std::vector<int>* found) const
{
    int stop = std::min(limit, Length());
    for (int i = starts_[size_t(first)]; i + kBreakLength <= stop; ++i) {
        if (text_[size_t(i)] == u'\r' && text_[size_t(i) + 1] == u'\n') {
            found->push_back(i + kBreakLength);
            ++i;
        }
    }
}

void EditBuffer::Replace(int start, int end, std::u16string_view text)
{
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, start, Length());
    text_.replace(size_t(start), size_t(end - start), text);
    if (!multiline_)
        return;
    int delta = int(text.size()) - (end - start);
    // The lines touched: from the one before the change (a break may have
    // been split or joined at its start) to the first line that starts
    // beyond the changed characters and the break that may follow them.
    int first = std::max(0, LineFromChar(start) - 1);
    auto after = std::upper_bound(starts_.begin() + first + 1, starts_.end(), end + 1);
    for (auto it = after; it != starts_.end(); ++it)
        *it += delta;
    int limit = after != starts_.end() ? *after : Length();
    std::vector<int> found;
    Rescan(first, limit, &found);
    if (!found.empty() && after != starts_.end() && found.back() == limit)
        found.pop_back();
    auto erased = starts_.erase(starts_.begin() + first + 1, after);
    starts_.insert(erased, found.begin(), found.end());
}

int EditBuffer::LineLength(int line) const
{
    int start = LineStart(line);
    int end = line + 1 < LineCount() ? LineStart(line + 1) - kBreakLength : Length();
    return std::max(0, end - start);
}

int EditBuffer::LineFromChar(int pos) const
{
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return std::max(0, int(it - starts_.begin()) - 1);
}

std::u16string_view EditBuffer::Line(int line) const
{
    return std::u16string_view(text_).substr(size_t(LineStart(line)), size_t(LineLength(line)));
}

}  // namespace qev::user
