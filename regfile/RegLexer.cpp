#include "regfile/RegLexer.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "RegGrammar.tab.h"
#include "app/MessageBoxes.h"

namespace {

// What a scanning step returns when it matched something that is no token.
constexpr int kNoToken = -1;

// The bytes on which a run of ordinary bytes stops, one table per kind of
// run, so long texts are scanned at the speed of a table lookup.
struct RunStops {
    bool stops[256] = {};
    constexpr explicit RunStops(const char* bytes)
    {
        for (const char* p = bytes; *p; ++p)
            stops[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr RunStops kStringRunStops("\"\\\r\n");
constexpr RunStops kKeyRunStops("]\n");
constexpr RunStops kCommentRunStops("\r\n");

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
    for (const char* p = "Rh \t\\\r[\"#\n"; *p; ++p)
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
    text_[0] = '\0';
    textLength_ = 0;
    reportedProblem_ = false;
}

void FRegLexer::Stop()
{
    std::free(buffer_);
    buffer_ = nullptr;
    file_ = nullptr;
    capacity_ = start_ = pos_ = end_ = 0;
    eof_ = true;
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
        if (LookingAt("\\\r\n")) {
            Advance(3);
            return kNoToken;
        }
        break;
    case '\r':
        if (LookingAt("\r\n")) {
            Advance(2);
            return TK_EOL;
        }
        break;
    case '[':
        Advance(1);
        OpenText(kInKey);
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
    case '\n':
        // A lone LF matches no pattern; like any unmatched byte it is echoed.
        Advance(1);
        std::fputc('\n', stdout);
        return kNoToken;
    default:
        break;
    }
    if (HexDigitValue(static_cast<char>(byte)) >= 0)
        return ScanNumber(value);
    Advance(1);
    return byte;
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
        if (LookingAt("\r\n")) {
            Advance(2);
            condition_ = kInitial;
            Report(u"string not closed");
            return kNoToken;
        }
        break;
    case '\n':
        Advance(1);
        return kNoToken;
    default: {
        // Ordinary bytes one by one would give the same text; a run is faster.
        AppendRun(RunLength(kStringRunStops.stops));
        return kNoToken;
    }
    }
    Append(static_cast<char>(byte));
    Advance(1);
    return kNoToken;
}

int FRegLexer::ScanKey()
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (byte == ']' && LookingAt("]\r\n")) {
        Advance(3);
        CloseText();
        condition_ = kInitial;
        return TK_KEY;
    }
    if (byte == '\n') {
        Advance(1);
        return kNoToken;
    }
    AppendRun(RunLength(kKeyRunStops.stops));
    return kNoToken;
}

void FRegLexer::ScanComment()
{
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (byte == '\r' && LookingAt("\r\n")) {
        Advance(2);
        condition_ = kInitial;
        return;
    }
    Advance(byte == '\n' ? 1 : RunLength(kCommentRunStops.stops));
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
    while (capacity_ - 1 - end_ == 0)
        Grow();
    size_t room = capacity_ - 1 - end_;
    size_t wanted = room < kReadChunkSize ? room : kReadChunkSize;
    for (;;) {
        errno = 0;
        size_t got = std::fread(buffer_ + end_, 1, wanted, file_);
        if (got > 0) {
            end_ += got;
            return;
        }
        if (!std::ferror(file_)) {
            eof_ = true;
            return;
        }
        if (errno != EINTR)
            Fatal("input in flex scanner failed");
        std::clearerr(file_);
    }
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

// Appends a run of bytes, as far as the text buffer has room, and consumes it.
void FRegLexer::AppendRun(size_t run)
{
    size_t room = kTextCapacity - textLength_;
    size_t kept = run < room ? run : room;
    std::memcpy(text_ + textLength_, buffer_ + pos_, kept);
    textLength_ += kept;
    Advance(run);
}

void FRegLexer::OpenText(Condition condition)
{
    condition_ = condition;
    textLength_ = 0;
    text_[0] = '\0';
}

void FRegLexer::Append(char byte)
{
    if (textLength_ < kTextCapacity)
        text_[textLength_++] = byte;
}

void FRegLexer::CloseText()
{
    text_[textLength_] = '\0';
    // A full buffer may have dropped bytes; the text is delivered all the same.
    if (textLength_ == kTextCapacity)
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
