/*
 * Turns lines of text into registry keys and values and turns a subtree back into such lines, so
 * that a test compares both as strings. BuildTree sends a line through Split, CreateKey and DataOf
 * to the registry; DumpTree opens the key and lets Dump recurse, with DataText wording each value.
 * DataOf and DataText are two sides of one notation, so a change in one needs its counterpart in
 * the other. Building throws when a registry call fails.
 */
#include "RegTree.h"

#include <cstdio>
#include <stdexcept>

#include "TestDevice.h"

namespace qev::test {
namespace {

// Empty fields are kept: "||sz|d" gives "", "", "sz" and "d". Even an empty line gives one field,
// so BuildTree can read fields[0] without a check.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(line.substr(start, bar - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::u16string Join(const std::u16string& path, const std::string& sub)
{
    // An empty part adds no backslash, so a line for the key itself yields the path unchanged.
    if (sub.empty())
        return path;
    return path.empty() ? U16(sub) : path + u"\\" + U16(sub);
}

HKEY CreateKey(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    WCHAR noClass[] = u"";
    // Opens the key if it is there and otherwise creates it with its missing parents, so lines may
    // repeat a key or skip its ancestors.
    if (RegCreateKeyExW(root, path.c_str(), 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the fixture's key " + U8(path));
    return key;
}

std::vector<BYTE> DataOf(const std::string& kind, const std::string& data, DWORD& type)
{
    std::vector<BYTE> bytes;
    if (kind == "sz") {
        type = REG_SZ;
        std::u16string text = U16(data);
        for (char16_t c : text) {
            bytes.push_back(BYTE(c & 0xFF));
            bytes.push_back(BYTE(c >> 8));
        }
        bytes.insert(bytes.end(), {0, 0});
    } else if (kind == "dword") {
        type = REG_DWORD;
        DWORD number = DWORD(std::stoul(data));
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(number >> (8 * i)));
    } else {
        type = DWORD(std::stoul(kind));
        // Steps over two digits and a space: "01 ff" is read at 0 and 3. Empty data gives no
        // bytes.
        for (size_t i = 0; i + 1 < data.size(); i += 3)
            bytes.push_back(BYTE(std::stoul(data.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string DataText(DWORD type, const std::vector<BYTE>& data)
{
    size_t units = data.size() / 2;
    bool text = type == REG_SZ && data.size() % 2 == 0 && units > 0 && data[data.size() - 1] == 0 &&
                data[data.size() - 2] == 0;
    std::u16string chars;
    // The last unit is the terminator and is left out. A zero found earlier clears the flag, so
    // text with an embedded zero is shown as hexadecimal bytes.
    for (size_t i = 0; text && i + 1 < units; ++i) {
        chars.push_back(char16_t(data[2 * i] | data[2 * i + 1] << 8));
        text = chars.back() != 0;
    }
    if (text)
        return "sz|" + U8(chars);
    // The DWORD cast makes the sum unsigned, so ff ff ff ff reads 4294967295 and not -1.
    if (type == REG_DWORD && data.size() == 4)
        return "dword|" + std::to_string(data[0] | data[1] << 8 | data[2] << 16 | DWORD(data[3]) << 24);
    std::string out = std::to_string(type) + "|";
    for (size_t i = 0; i < data.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", data[i]);
        out += hex;
    }
    return out;
}

void Dump(HKEY key, const std::string& prefix, std::vector<std::string>& lines)
{
    WCHAR name[16384];
    std::vector<BYTE> data;
    for (DWORD i = 0;; ++i) {
        DWORD length = 16384, type = 0, size = 0;
        if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        data.resize(size);
        // The first call replaced the capacity with the name's length, so it is set again before
        // the call that fetches the data.
        length = 16384;
        RegEnumValueW(key, i, name, &length, nullptr, &type, data.data(), &size);
        lines.push_back(prefix + "|" + U8(std::u16string(name, length)) + "|" + DataText(type, data));
    }
    for (DWORD i = 0;; ++i) {
        // A key name has at most 255 characters, plus the zero.
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::string sub = U8(std::u16string(name, length));
        std::string path = prefix.empty() ? sub : prefix + "\\" + sub;
        lines.push_back(path);
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_ALL_ACCESS, &child) == ERROR_SUCCESS) {
            Dump(child, path, lines);
            RegCloseKey(child);
        }
    }
}

}  // namespace

void BuildTree(HKEY root, const std::u16string& path, const Lines& lines)
{
    for (const std::string& line : lines) {
        std::vector<std::string> fields = Split(line);
        HKEY key = CreateKey(root, Join(path, fields[0]));
        // With any other number of fields the line only creates its key.
        if (fields.size() == 4) {
            DWORD type = 0;
            std::vector<BYTE> data = DataOf(fields[2], fields[3], type);
            std::u16string name = U16(fields[1]);
            if (RegSetValueExW(key, name.c_str(), 0, type, data.data(), DWORD(data.size())) != ERROR_SUCCESS) {
                RegCloseKey(key);
                throw std::runtime_error("cannot set the fixture's value " + line);
            }
        }
        RegCloseKey(key);
    }
}

Lines DumpTree(HKEY root, const std::u16string& path)
{
    Lines lines;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return lines;
    Dump(key, "", lines);
    RegCloseKey(key);
    return lines;
}

}  // namespace qev::test
