/*
 * Feeds literal bytes to the registry file reader's lexer and flattens the outcome into strings
 * that tests compare. Tokens puts its bytes in a temporary file, runs the lexer over it between
 * Start and Stop, and spells each token through TokenName and Visible. On the registry side,
 * DumpValues and SubKeyNames open the key, count an index up until enumeration fails, and close
 * the key again.
 */
#include "ReaderSupport.h"

#include <cstdio>
#include <fstream>
#include <regex>

#include "RegGrammar.tab.h"
#include "TestDevice.h"
#include "regfile/RegLexer.h"

namespace qev::test {

// The caller owns the stream and closes it with fclose, which also removes the file.
FILE* FileOf(const std::string& bytes)
{
    FILE* file = std::tmpfile();
    if (!file)
        return nullptr;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

namespace {

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

// Control bytes and bytes above ASCII as \xNN, so tokens read on one line.
std::string Visible(const char* text)
{
    // An empty text gives "", so KEY() and KEY(refused) stay distinct.
    if (!text)
        return "refused";
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, 0x83 would otherwise be widened as a negative number and print as
        // ffffff83.
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte < ' ' || byte >= 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::string TokenName(int token, DWORD value, const char* text)
{
    switch (token) {
    case 0: return "END";
    case TK_EOL: return "EOL";
    case TK_HEADER: return "HEADER";
    case TK_DWORD: return "DWORD";
    case TK_HEX: return "HEX";
    case TK_KEY: return "KEY(" + Visible(text) + ")";
    case TK_DELKEY: return "DELKEY(" + Visible(text) + ")";
    case TK_STRING: return "STRING(" + Visible(text) + ")";
    case TK_DELETE: return "DELETE";
    case TK_NUMBER: return "NUMBER(" + Hex(value) + ")";
    default:
        // A space fails this test and shows as #32, while '=' shows as itself in quotes.
        if (token > ' ' && token < 127)
            return std::string("'") + static_cast<char>(token) + "'";
        return "#" + std::to_string(token);
    }
}

}  // namespace

std::vector<std::string> Tokens(const std::string& bytes)
{
    FILE* file = FileOf(bytes);
    FRegLexer lexer;
    lexer.Start(file);
    std::vector<std::string> tokens;
    for (;;) {
        DWORD value = 0;
        int token = lexer.NextToken(&value);
        tokens.push_back(TokenName(token, value, lexer.Text()));
        // The end token is pushed before this check, so it closes the list. A lexer that never
        // reaches its end is cut off after 10001 tokens, and the list then lacks END.
        if (token == 0 || tokens.size() > 10000)
            break;
    }
    lexer.Stop();
    std::fclose(file);
    return tokens;
}

// Binary mode keeps CR LF and LF as given. An existing file is truncated, so one name can serve
// many cases.
std::u16string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return U16(path);
}

std::string DumpValues(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return "missing";
    std::string out;
    for (DWORD index = 0;; ++index) {
        WCHAR name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        // The extra byte keeps the buffer pointer non-null for a value without data.
        std::vector<BYTE> data(size + 1);
        // The size query overwrote nameLength with the name's length, so the full capacity is
        // restored before the second call.
        nameLength = 16384;
        RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size);
        if (!out.empty())
            out += " ";
        out += U8(std::u16string(name, nameLength)) + "=" + std::to_string(type) + ":";
        for (DWORD i = 0; i < size; ++i) {
            char byte[3];
            std::snprintf(byte, sizeof byte, "%02x", data[i]);
            out += byte;
        }
    }
    RegCloseKey(key);
    return out;
}

// A key that cannot be opened gives the same empty list as one without subkeys.
std::vector<std::u16string> SubKeyNames(HKEY root, const std::u16string& path)
{
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, nameLength);
    }
    RegCloseKey(key);
    return names;
}

std::string DumpSubKeys(HKEY root, const std::u16string& path)
{
    std::string out;
    for (const auto& name : SubKeyNames(root, path))
        out += (out.empty() ? "" : " ") + U8(name);
    return out;
}

bool IsReaderMessage(const std::string& line)
{
    // [\s\S] also spans line breaks, which a dot would not. "Error: HKEY_NOWHERE\T -1" fits the
    // form with a space before the code, "Error: v(6)" the one in parentheses.
    static const std::regex known(
        "Debug: string too long|Debug: string not closed|Debug: key not closed|Error: syntax error|Error: [\\s\\S]* -?[0-9]+|"
        "Error: [\\s\\S]*\\(-?[0-9]+\\)");
    return std::regex_match(line, known);
}

}  // namespace qev::test
