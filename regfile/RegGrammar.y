/* The grammar of a .reg file: REGEDIT4, and the desktop's format with its
   deletions (the lexer gives DELKEY and DELETE only after that header). A
   state that allows a single reduction reduces without reading a lookahead,
   so a key line takes effect when its KEY token arrives and a string value
   when its closing quote is read. */

%require "3.8"
%define api.pure full
%define api.token.prefix {TK_}
%define api.value.type {DWORD}
%define parse.error simple
%param {FRegLexer& lexer}
%parse-param {FRegActions& actions}

%code requires {
#include <windows.h>

class FRegLexer;
class FRegActions;
}

%code {
#include <cstdlib>
#include <cstring>

#include "app/MessageBoxes.h"
#include "regfile/RegGrammar.h"
#include "regfile/RegLexer.h"

namespace {

int yylex(YYSTYPE* value, FRegLexer& lexer)
{
    return lexer.NextToken(value);
}

// The parser's own texts are never shown; its two failures have ours.
void yyerror(FRegLexer&, FRegActions&, const char* message)
{
    bool exhausted = std::strcmp(message, "memory exhausted") == 0;
    ErrorBox(GetActiveWindow(), exhausted ? u"yyparse: memory exhausted" : u"syntax error");
}

// The parse stacks, kept from one parse to the next.
struct ParseStacks {
    void* states = nullptr;
    DWORD* values = nullptr;
    DWORD capacity = 0;
};
ParseStacks keptStacks;

bool ReserveStacks(DWORD depth, size_t stateSize)
{
    if (depth <= keptStacks.capacity)
        return true;
    void* states = std::realloc(keptStacks.states, depth * stateSize);
    if (!states)
        return false;
    keptStacks.states = states;
    void* values = std::realloc(keptStacks.values, depth * sizeof(DWORD));
    if (!values)
        return false;
    keptStacks.values = static_cast<DWORD*>(values);
    keptStacks.capacity = depth;
    return true;
}

// Gives the parser the stacks of the next size, or leaves its size alone
// (which aborts the parse) after saying why.
template <typename State, typename Size>
void GrowParseStacks(State** states, DWORD** values, Size* size)
{
    DWORD used = static_cast<DWORD>(*size);
    bool first = used < kInitialParseDepth;
    DWORD next = NextParseDepth(used);
    if (next == 0) {
        ErrorBox(GetActiveWindow(), u"yacc stack overflow");
        return;
    }
    if (!ReserveStacks(next, sizeof(State))) {
        ErrorBox(GetActiveWindow(), u"yyparse: memory exhausted");
        if (!first)
            ErrorBox(GetActiveWindow(), u"yacc stack overflow");
        return;
    }
    State* keptStates = static_cast<State*>(keptStacks.states);
    if (*states != keptStates) {
        std::memcpy(keptStates, *states, used * sizeof(State));
        std::memcpy(keptStacks.values, *values, used * sizeof(DWORD));
    }
    *states = keptStates;
    *values = keptStacks.values;
    *size = static_cast<Size>(next);
}

}  // namespace

// The parser's own one-entry stacks overflow on the first push, so the real
// ones are allocated (or reused) through GrowParseStacks from the start.
#define YYINITDEPTH 1
#define yyoverflow(message, states, statesBytes, values, valuesBytes, size) GrowParseStacks(states, values, size)
}

%token EOL HEADER DWORD HEX KEY STRING NUMBER DELKEY DELETE

%%

file:
    lines
    ;

lines:
    line                { if (actions.Stopped()) YYACCEPT; }
  | lines line          { if (actions.Stopped()) YYACCEPT; }
    ;

line:
    HEADER EOL
  | EOL
  | KEY                 { actions.KeyLine(lexer.Text(), lexer.TextLength()); }
  | DELKEY              { actions.DeleteKeyLine(lexer.Text(), lexer.TextLength()); }
  | name '=' DELETE     { actions.DeleteValue(); }
  | name '=' dword_data
  | name '=' STRING     { actions.StringValue(lexer.Text()); }
  | name '=' hex_data
    ;

name:
    STRING              { actions.ValueName(lexer.Text()); }
  | '@'                 { actions.DefaultValueName(); }
    ;

dword_data:
    DWORD ':' NUMBER EOL    { actions.DwordValue($3); }
    ;

hex_data:
    HEX ':' bytes                           { actions.BinaryValue(); }
  | HEX '(' type_number ')' ':' bytes       { actions.TypedValue(); }
    ;

type_number:
    NUMBER              { actions.PendingType($1); }
    ;

bytes:
    start byte
  | bytes ',' byte
    ;

start:
    %empty              { actions.BeginBytes(); }
    ;

byte:
    NUMBER              { actions.AddByte(static_cast<BYTE>($1 & 0xFF)); }
    ;

%%

int ParseRegFile(FRegLexer& lexer, FRegActions& actions)
{
    return yyparse(lexer, actions);
}

DWORD NextParseDepth(DWORD size)
{
    if (size < kInitialParseDepth)
        return kInitialParseDepth;
    if (size >= kMaxParseDepth)
        return 0;
    DWORD grown = size + (size + 1) / 2;
    return grown < kMaxParseDepth ? grown : kMaxParseDepth;
}
