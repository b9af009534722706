// The grammar of a .reg file: an LALR(1) parser over the tokens of
// FRegLexer whose actions run as soon as each construct is complete.
#pragma once

#include <windows.h>

#include "app/FObject.h"

class FRegLexer;

// What the parser does with each construct it recognises. Texts are the
// lexer's zero-terminated bytes, valid only during the call, or 0 for a
// text too long to keep (the lexer has said so). A key line's text comes
// with its length, so that a zero byte inside it is seen.
class FRegActions : public FObject {
public:
    virtual void KeyLine(const char* text, size_t length) = 0;
    // "[-KEY]": the key goes with its whole subtree.
    virtual void DeleteKeyLine(const char* text, size_t length) = 0;
    // "name"=- or @=-: the named value goes.
    virtual void DeleteValue() = 0;
    virtual void ValueName(const char* text) = 0;
    virtual void DefaultValueName() = 0;
    virtual void StringValue(const char* text) = 0;
    virtual void DwordValue(DWORD value) = 0;
    virtual void PendingType(DWORD type) = 0;
    virtual void BeginBytes() = 0;
    virtual void AddByte(BYTE byte) = 0;
    // The byte list is complete: of type REG_BINARY, or of the pending type.
    virtual void BinaryValue() = 0;
    virtual void TypedValue() = 0;
    // True once the actions can do nothing more: the parse ends after the
    // line that said so, as if the input ended there.
    virtual bool Stopped() const = 0;
};

// Parses the lexer's tokens to the end of the input or the first syntax
// error, which it reports; 0 when the whole input was accepted.
int ParseRegFile(FRegLexer& lexer, FRegActions& actions);

// The parse stacks start with this many entries and grow, when full, to the
// old size and half of it again, up to the maximum.
constexpr DWORD kInitialParseDepth = 500;
constexpr DWORD kMaxParseDepth = 10000;

// The size the parse stacks grow to from size entries: the initial size for
// stacks not yet allocated, 0 when they may grow no further.
DWORD NextParseDepth(DWORD size);
