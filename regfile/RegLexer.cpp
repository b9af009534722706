#include "regfile/RegLexer.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "RegGrammar.tab.h"
#include "app/MessageBoxes.h"
#include "regfile/DoubleByte.h"

namespace {

// What a scanning step returns when it matched something that is no token.
constexpr int kNoToken = -1;

const char kDesktopHeader[] = "Windows Registry Editor Version 5.00";
constexpr size_t kUtf16MinRoom = 12;  // a read's units never give more than the room
constexpr unsigned kReplacement = 0xFFFD;

// The bytes on which a run of ordinary bytes stops, one table per kind of
// run, so long texts are scanned at the speed of a table lookup. Where
// double-byte characters are read, their lead bytes stop a run too.
struct RunStops {
    bool stops[256] = {};
    constexpr RunStops(const char* bytes, bool leadBytes)
    {
        for (const char* p = bytes; *p; ++p)
            stops[static_cast<unsigned char>(*p)] = true;
        for (int byte = 0; leadBytes && byte < 256; ++byte)
            stops[byte] = stops[byte] || IsJapaneseLeadByte(static_cast<unsigned char>(byte));
    }
};
constexpr RunStops kStringRunStops("\"\\\r\n", false);
constexpr RunStops kDoubleByteStringRunStops("\"\\\r\n", true);
constexpr RunStops kKeyRunStops("]\r\n", false);
constexpr RunStops kDoubleByteKeyRunStops("]\r\n", true);
constexpr RunStops kCommentRunStops("\r\n", false);

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

// The value of each hexadecimal digit, -1 for every other byte.
struct HexDigits {
    signed char values[256] = {};
    constexpr HexDigits()
    {
        for (int byte = 0; byte < 256; ++byte)
            values[byte] = -1;
        for (int digit = 0; digit < 10; ++digit)
            values['0' + digit] = static_cast<signed char>(digit);
        for (int digit = 0; digit < 6; ++digit) {
            values['a' + digit] = static_cast<signed char>(10 + digit);
            values['A' + digit] = static_cast<signed char>(10 + digit);
        }
    }
};
constexpr HexDigits kHexDigits;

int HexDigitValue(char byte)
{
    return kHexDigits.values[static_cast<unsigned char>(byte)];
}

constexpr bool IsPlainByte(int byte)
{
    if (byte == 0 || kHexDigits.values[byte] >= 0)
        return false;
    for (const char* p = "RWh \t\\\r[\"#\n-"; *p; ++p)
        if (byte == static_cast<unsigned char>(*p))
            return false;
    return true;
}

constexpr std::array<bool, 256> PlainByteTable()
{
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = IsPlainByte(byte);
    return table;
}

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit < 0xE000; }

// One code point as UTF-8; the end of what was written.
char* PutUtf8(char* out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | codePoint >> 6);
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | codePoint >> 12);
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | codePoint >> 18);
        *out++ = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

unsigned UnitAt(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

constexpr std::array<bool, 256> FRegLexer::kPlainBytes = PlainByteTable();

FRegLexer::FRegLexer() = default;

FRegLexer::~FRegLexer()
{
    Stop();
}

void FRegLexer::Start(FILE* file)
{
    Stop();
    buffer_ = static_cast<char*>(std::malloc(kInputBufferSize + 2));
    if (!buffer_)
        Fatal("out of dynamic memory in yy_create_buffer()");
    file_ = file;
    capacity_ = kInputBufferSize;
    start_ = pos_ = end_ = 0;
    eof_ = false;
    atLineStart_ = true;
    condition_ = kInitial;
    deletions_ = deletingKey_ = false;
    text_.clear();
    textBytes_ = 0;
    textRefused_ = false;
    reportedProblem_ = false;
    ReadByteOrderMark();
}

void FRegLexer::Stop()
{
    std::free(buffer_);
    buffer_ = nullptr;
    file_ = nullptr;
    capacity_ = start_ = pos_ = end_ = 0;
    eof_ = true;
    rawUnits_.clear();
}

// FF FE starts a UTF-16 LE file, EF BB BF a UTF-8 one; without either the
// bytes are the device's code page, and the first of them are kept as read.
void FRegLexer::ReadByteOrderMark()
{
    char head[3];
    size_t got = 0;
    while (got < sizeof head) {
        size_t read = ReadRaw(head + got, sizeof head - got);
        if (read == 0)
            break;
        got += read;
    }
    codePage_ = CP_UTF8;
    utf16_ = false;
    doubleByte_ = false;
    if (got == 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0)
        return;
    if (got >= 2 && std::memcmp(head, "\xFF\xFE", 2) == 0) {
        utf16_ = true;
        rawUnits_.assign(head + 2, got - 2);
        return;
    }
    codePage_ = CP_ACP;
    doubleByte_ = GetACP() == JapaneseCodePage;
    std::memcpy(buffer_, head, got);
    end_ = got;
}

int FRegLexer::Scan(DWORD* value)
{
    for (;;) {
        start_ = pos_;
        // The end of the input ends every condition; an open text is dropped.
        if (pos_ == end_ && !Fill(1))
            return 0;
        int token = kNoToken;
        switch (condition_) {
        case kInitial: token = ScanInitial(value); break;
        case kInString: token = ScanString(); break;
        case kInKey: token = ScanKey(); break;
        case kInComment: ScanComment(); break;
        }
        if (token != kNoToken)
            return token;
    }
}

// Between tokens: the longest match wins, the earlier pattern among equals.
// Only "dword" competes with a number (its d is a digit), and it is longer.
int FRegLexer::ScanInitial(DWORD* value)
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (kPlainBytes[byte]) {
        ++pos_;
        atLineStart_ = false;
        return byte;
    }
    if (byte != 'd' && HexDigitValue(static_cast<char>(byte)) >= 0)
        return ScanNumber(value);
    switch (byte) {
    case 'R':
        if (LookingAt("REGEDIT4")) {
            Advance(8);
            deletions_ = false;
            return TK_HEADER;
        }
        break;
    case 'W':
        if (LookingAt(kDesktopHeader)) {
            Advance(sizeof kDesktopHeader - 1);
            deletions_ = true;
            return TK_HEADER;
        }
        break;
    case 'd':
        if (LookingAt("dword")) {
            Advance(5);
            return TK_DWORD;
        }
        break;
    case 'h':
        if (LookingAt("hex")) {
            Advance(3);
            return TK_HEX;
        }
        break;
    case ' ':
    case '\t': {
        // Each blank is skipped on its own; a run of them at once is faster.
        size_t run = 1;
        while (pos_ + run < end_ && IsBlank(buffer_[pos_ + run]))
            ++run;
        Advance(run);
        return kNoToken;
    }
    case '\\':
        if (size_t length = LineEndAt(1)) {
            Advance(1 + length);
            return kNoToken;
        }
        break;
    case '\r':
    case '\n':
        if (size_t length = LineEndAt(0)) {
            Advance(length);
            return TK_EOL;
        }
        break;
    case '[':
        Advance(1);
        OpenText(kInKey);
        deletingKey_ = deletions_ && Fill(1) && buffer_[pos_] == '-';
        if (deletingKey_)
            Advance(1);
        return kNoToken;
    case '"':
        Advance(1);
        OpenText(kInString);
        return kNoToken;
    case '#':
        if (atLineStart_) {
            Advance(1);
            condition_ = kInComment;
            return kNoToken;
        }
        break;
    case '-':
        Advance(1);
        return deletions_ ? int(TK_DELETE) : '-';
    default:
        break;
    }
    if (HexDigitValue(static_cast<char>(byte)) >= 0)
        return ScanNumber(value);
    Advance(1);
    return byte;
}

// The length of the line end (CR LF or LF) offset bytes after the scan
// position, 0 when there is none.
size_t FRegLexer::LineEndAt(size_t offset)
{
    if (!Fill(offset + 1))
        return 0;
    if (buffer_[pos_ + offset] == '\n')
        return 1;
    return buffer_[pos_ + offset] == '\r' && Fill(offset + 2) && buffer_[pos_ + offset + 1] == '\n' ? 2 : 0;
}

// A run of hexadecimal digits of any length; the value keeps the last eight.
int FRegLexer::ScanNumber(DWORD* value)
{
    DWORD number = 0;
    do {
        const char* scan = buffer_ + pos_;
        const char* end = buffer_ + end_;
        int digit = 0;
        while (scan < end && (digit = HexDigitValue(*scan)) >= 0) {
            number = number * 16 + static_cast<DWORD>(digit);
            ++scan;
        }
        pos_ = static_cast<size_t>(scan - buffer_);
        if (scan < end)
            break;
    } while (Fill(1));
    atLineStart_ = false;
    *value = number;
    return TK_NUMBER;
}

int FRegLexer::ScanString()
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    switch (byte) {
    case '"':
        Advance(1);
        CloseText();
        condition_ = kInitial;
        return TK_STRING;
    case '\\':
        if (Fill(2)) {
            char next = buffer_[pos_ + 1];
            char escaped = next == '\\' ? '\\' : next == '"' ? '"' : next == 'n' ? '\n' : '\0';
            if (escaped) {
                Advance(2);
                Append(escaped);
                return kNoToken;
            }
        }
        break;
    case '\r':
    case '\n':
        if (size_t length = LineEndAt(0)) {
            Advance(length);
            condition_ = kInitial;
            Report(u"string not closed");
            return kNoToken;
        }
        break;
    default:
        if (doubleByte_ && IsJapaneseLeadByte(byte) && AppendDoubleByte())
            return kNoToken;
        // Ordinary bytes one by one would give the same text; a run is faster.
        AppendRun(RunLength(doubleByte_ ? kDoubleByteStringRunStops.stops : kStringRunStops.stops));
        return kNoToken;
    }
    Append(static_cast<char>(byte));
    Advance(1);
    return kNoToken;
}

// A key line ends at "]" followed by nothing but blanks up to its line end;
// a line end before that leaves the line unclosed, and it is refused.
int FRegLexer::ScanKey()
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (byte == ']') {
        size_t blanks = 1;
        while (Fill(blanks + 1) && IsBlank(buffer_[pos_ + blanks]))
            ++blanks;
        if (size_t length = LineEndAt(blanks)) {
            Advance(blanks + length);
            CloseText();
            condition_ = kInitial;
            return deletingKey_ ? TK_DELKEY : TK_KEY;
        }
    } else if (byte == '\r' || byte == '\n') {
        // The line is dropped, but its token still comes, without a text:
        // the values after it must not go to the key before it.
        if (size_t length = LineEndAt(0)) {
            Advance(length);
            condition_ = kInitial;
            Report(u"key not closed");
            textRefused_ = true;
            return deletingKey_ ? TK_DELKEY : TK_KEY;
        }
    } else if (doubleByte_ && IsJapaneseLeadByte(byte) && AppendDoubleByte()) {
        return kNoToken;
    } else {
        AppendRun(RunLength(doubleByte_ ? kDoubleByteKeyRunStops.stops : kKeyRunStops.stops));
        return kNoToken;
    }
    Append(static_cast<char>(byte));
    Advance(1);
    return kNoToken;
}

// A lead byte and a valid trail byte after it go into the text together,
// so that a trail byte is never taken for an escape or a key's end.
bool FRegLexer::AppendDoubleByte()
{
    if (!Fill(2) || !IsJapaneseTrailByte(static_cast<unsigned char>(buffer_[pos_ + 1])))
        return false;
    Append(buffer_[pos_]);
    Append(buffer_[pos_ + 1]);
    Advance(2);
    return true;
}

void FRegLexer::ScanComment()
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (byte == '\r' || byte == '\n') {
        if (size_t length = LineEndAt(0)) {
            Advance(length);
            condition_ = kInitial;
            return;
        }
        Advance(1);
        return;
    }
    Advance(RunLength(kCommentRunStops.stops));
}

// Makes count bytes from the scan position available; false when the file
// ends first.
bool FRegLexer::Fill(size_t count)
{
    if (!buffer_)
        return false;
    while (end_ - pos_ < count && !eof_)
        Refill();
    return end_ - pos_ >= count;
}

// Moves the current match to the front and reads the next chunk after it,
// doubling the buffer when the match alone fills it.
void FRegLexer::Refill()
{
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        pos_ -= start_;
        end_ -= start_;
        start_ = 0;
    }
    size_t minimum = utf16_ ? kUtf16MinRoom : 1;
    while (capacity_ - 1 - end_ < minimum)
        Grow();
    size_t room = capacity_ - 1 - end_;
    end_ += utf16_ ? ReadUtf16(buffer_ + end_, room) : ReadRaw(buffer_ + end_, room < kReadChunkSize ? room : kReadChunkSize);
}

// Up to wanted bytes of the file; 0 at its end, which is then noted.
size_t FRegLexer::ReadRaw(char* into, size_t wanted)
{
    for (;;) {
        errno = 0;
        size_t got = std::fread(into, 1, wanted, file_);
        if (got > 0)
            return got;
        if (!std::ferror(file_)) {
            eof_ = true;
            return 0;
        }
        if (errno != EINTR)
            Fatal("input in flex scanner failed");
        std::clearerr(file_);
    }
}

// Reads UTF-16 LE units and puts them into the buffer as UTF-8: at least
// one byte unless the file ended. A unit that is half of no pair, or an
// odd byte at the end, becomes U+FFFD.
size_t FRegLexer::ReadUtf16(char* into, size_t room)
{
    // A unit gives at most three bytes, and at most one unit is kept over.
    size_t wanted = ((room - 6) / 3 * 2) & ~size_t(1);
    if (wanted > kReadChunkSize)
        wanted = kReadChunkSize;
    char* out = into;
    while (out == into) {
        size_t kept = rawUnits_.size();
        rawUnits_.resize(kept + wanted);
        size_t got = eof_ ? 0 : ReadRaw(rawUnits_.data() + kept, wanted);
        rawUnits_.resize(kept + got);
        size_t count = rawUnits_.size();
        size_t at = 0;
        while (at + 1 < count) {
            unsigned unit = UnitAt(rawUnits_, at);
            if (unit < 0x80) {
                *out++ = static_cast<char>(unit);
                at += 2;
                continue;
            }
            if (IsHighSurrogate(unit)) {
                if (at + 3 >= count && !eof_)
                    break;  // its pair may come with the next read
                unsigned next = at + 3 < count ? UnitAt(rawUnits_, at + 2) : 0;
                if (IsLowSurrogate(next)) {
                    out = PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                    at += 4;
                    continue;
                }
            }
            out = PutUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
            at += 2;
        }
        rawUnits_.erase(0, at);
        if (eof_) {
            if (!rawUnits_.empty())
                out = PutUtf8(out, kReplacement);
            rawUnits_.clear();
            break;
        }
    }
    return static_cast<size_t>(out - into);
}

void FRegLexer::Grow()
{
    size_t doubled = capacity_ * 2;
    char* grown = doubled > capacity_ ? static_cast<char*>(std::realloc(buffer_, doubled + 2)) : nullptr;
    if (!grown)
        Fatal("fatal error - scanner input buffer overflow");
    buffer_ = grown;
    capacity_ = doubled;
}

// Consumes a match; a match that ends with LF leaves the scanner at the
// beginning of a line.
void FRegLexer::Advance(size_t count)
{
    pos_ += count;
    atLineStart_ = buffer_[pos_ - 1] == '\n';
}

// The bytes from the scan position up to a stop byte or the end of what was
// read; the first byte counts whatever it is.
size_t FRegLexer::RunLength(const bool (&stops)[256]) const
{
    const char* first = buffer_ + pos_;
    const char* scan = first + 1;
    const char* end = buffer_ + end_;
    while (scan < end && !stops[static_cast<unsigned char>(*scan)])
        ++scan;
    return static_cast<size_t>(scan - first);
}

// Appends a run of bytes, as far as a text is kept, and consumes it.
void FRegLexer::AppendRun(size_t run)
{
    if (text_.size() < kMaxTextBytes) {
        size_t room = kMaxTextBytes - text_.size();
        text_.append(buffer_ + pos_, run < room ? run : room);
    }
    textBytes_ += run;
    Advance(run);
}

void FRegLexer::OpenText(Condition condition)
{
    condition_ = condition;
    text_.clear();
    textBytes_ = 0;
    textRefused_ = false;
}

void FRegLexer::Append(char byte)
{
    if (text_.size() < kMaxTextBytes)
        text_.push_back(byte);
    ++textBytes_;
}

// A text longer than a reader keeps is refused whole: its token comes all
// the same, so the line's form is still checked, but without a text.
void FRegLexer::CloseText()
{
    textRefused_ = textBytes_ > kMaxTextBytes;
    if (textRefused_)
        Report(u"string too long");
}

void FRegLexer::Report(const WCHAR* message)
{
    reportedProblem_ = true;
    DebugBox(message);
}

// A scanner that cannot go on ends the program, as a generated one would;
// the registry commits what was applied when the process exits.
void FRegLexer::Fatal(const char* line)
{
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    std::exit(2);
}
