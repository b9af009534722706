// The tokens of a .reg file, read under four conditions, with the text of
// key lines and quoted strings collected into one buffer for the grammar.
// The byte-order mark decides the encoding: UTF-16 LE is read as UTF-8, a
// UTF-8 file as it is, a file without a mark in the device's code page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "app/FObject.h"

class FRegLexer : public FObject {
public:
    // The most bytes of one key line or quoted string kept; a longer text
    // is refused with a message, never cut.
    static constexpr size_t kMaxTextBytes = size_t(1) << 20;
    // The input buffer at the start and the most read from the file at once.
    static constexpr size_t kInputBufferSize = 16384;
    static constexpr size_t kReadChunkSize = 8192;

    FRegLexer();
    ~FRegLexer() override;
    FRegLexer(const FRegLexer&) = delete;
    FRegLexer& operator=(const FRegLexer&) = delete;

    // Starts afresh on an open file and reads its byte-order mark: nothing
    // of an earlier file is kept.
    void Start(FILE* file);
    // Releases the input buffer; the file stays open.
    void Stop();

    // The next token (a token code of the grammar, a single byte, or 0 at
    // the end of the input, again and again); a number's value goes to
    // *value. Commas and equals signs, the commonest tokens, are taken
    // here without a call.
    int NextToken(DWORD* value)
    {
        if (condition_ == kInitial && pos_ < end_) {
            unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
            if (kPlainBytes[byte]) {
                ++pos_;
                atLineStart_ = false;
                return byte;
            }
        }
        return Scan(value);
    }

    // The text of the last key line or string, valid until the next opens;
    // 0 when the text was refused (longer than kMaxTextBytes, or a key line
    // not closed on its line), which was reported.
    const char* Text() const { return textRefused_ ? nullptr : text_.c_str(); }
    // The bytes of that text, zero bytes inside it included.
    size_t TextLength() const { return text_.size(); }
    // The code page of the texts: CP_UTF8 for a file with a byte-order
    // mark, CP_ACP for one without.
    UINT CodePage() const { return codePage_; }
    // True once the lexer showed one of its messages since Start.
    bool ReportedProblem() const { return reportedProblem_; }
    // The input buffer's current size, for tests of its growth.
    size_t BufferSize() const { return capacity_; }

private:
    enum Condition { kInitial, kInString, kInKey, kInComment };

    // Bytes that are a token of their own wherever they stand in INITIAL:
    // no longer pattern starts with them.
    static const std::array<bool, 256> kPlainBytes;

    int Scan(DWORD* value);
    int ScanInitial(DWORD* value);
    int ScanNumber(DWORD* value);
    int ScanString();
    int ScanKey();
    void ScanComment();
    size_t LineEndAt(size_t offset);
    bool AppendDoubleByte();

    void ReadByteOrderMark();
    bool Fill(size_t count);
    void Refill();
    size_t ReadRaw(char* into, size_t wanted);
    size_t ReadUtf16(char* into, size_t room);
    void Grow();
    // True when the bytes at the scan position are the literal's.
    template <size_t N>
    bool LookingAt(const char (&literal)[N])
    {
        constexpr size_t length = N - 1;
        return (end_ - pos_ >= length || Fill(length)) && std::memcmp(buffer_ + pos_, literal, length) == 0;
    }
    void Advance(size_t count);
    size_t RunLength(const bool (&stops)[256]) const;
    void AppendRun(size_t run);
    void OpenText(Condition condition);
    void Append(char byte);
    void CloseText();
    void Report(const WCHAR* message);
    [[noreturn]] void Fatal(const char* line);

    FILE* file_ = nullptr;
    char* buffer_ = nullptr;  // input bytes; the current match is never discarded
    size_t capacity_ = 0;     // bytes the buffer can hold
    size_t start_ = 0;        // first byte of the current match
    size_t pos_ = 0;          // next byte to scan
    size_t end_ = 0;          // end of the bytes read so far
    bool eof_ = false;        // the file has no more bytes
    bool atLineStart_ = true; // the last match ended with LF, or nothing was read
    Condition condition_ = kInitial;
    UINT codePage_ = CP_ACP;
    bool utf16_ = false;      // the file's units are converted to UTF-8 as they are read
    bool doubleByte_ = false; // Japanese lead bytes take their trail byte with them
    bool deletions_ = false;  // the desktop format's header was read: "-" deletes
    bool deletingKey_ = false; // the open key line began with "[-"
    std::string rawUnits_;    // UTF-16 bytes read but not yet converted
    std::string text_;
    size_t textBytes_ = 0;    // bytes of the open text, kept or not
    bool textRefused_ = false;
    bool reportedProblem_ = false;
};
