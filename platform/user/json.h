// A small streaming JSON writer for the device script's window tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qev::user {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value inside an object.
    void Key(std::string_view key);
    void String(std::u16string_view text);
    void String(std::string_view utf8);
    void Number(long long value);
    void Bool(bool value);
    void Null();

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    void Quote(std::string_view utf8);

    std::string out_;
    std::vector<bool> first_;  // per open container: no member written yet
    bool afterKey_ = false;
};

}  // namespace qev::user
