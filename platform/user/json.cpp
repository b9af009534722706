/*
 * Appends JSON to a single string from front to back. Keys and values pass through BeforeValue,
 * which places the commas from a stack holding one flag per open container. Each Begin needs its
 * matching End, and each Key must be followed by one value.
 */
#include "user/json.h"

#include <cstdio>

#include "crt/crt.h"

namespace qev::user {

void JsonWriter::BeforeValue()
{
    // The comma was settled when the key was written. For a second member, Key adds ", " and its
    // value then follows ": " directly.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ", ";
        first_.back() = false;
    }
}

void JsonWriter::BeginObject()
{
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::EndObject()
{
    first_.pop_back();
    out_ += '}';
}

void JsonWriter::BeginArray()
{
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray()
{
    first_.pop_back();
    out_ += ']';
}

void JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    Quote(key);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::u16string_view text)
{
    String(std::string_view(crt::ToUtf8(text)));
}

void JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    Quote(utf8);
}

void JsonWriter::Quote(std::string_view utf8)
{
    out_ += '"';
    for (char c : utf8) {
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out_ += escape;
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

void JsonWriter::Number(long long value)
{
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null()
{
    BeforeValue();
    out_ += "null";
}

}  // namespace qev::user
