/*
 * Turns a comma-separated list of words into a mask of channel bits and formats trace lines for
 * standard error. SetTraceChannels applies the words from left to right, so a later word overrides
 * an earlier one. TraceLine writes without testing the mask.
 */
#include "crt/trace.h"

#include <cstdio>

#include "crt/crt.h"

namespace qev::crt {

unsigned traceChannels = 0;

namespace {

struct ChannelName {
    std::string_view name;
    unsigned channels;
};

constexpr ChannelName kChannels[] = {
    {"msg", kTraceMsg},
    {"reg", kTraceReg},
    {"script", kTraceScript},
    {"all", kTraceMsg | kTraceReg | kTraceScript},
};

std::string_view NameOf(TraceChannel channel)
{
    for (const ChannelName& entry : kChannels) {
        if (entry.channels == channel)
            return entry.name;
    }
    return "?";
}

// One comma-separated word of QEV_DEBUG applied to the channel word.
void ApplyWord(std::string_view word, unsigned& channels)
{
    bool on = true;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        on = word.front() == '+';
        word.remove_prefix(1);
    }
    if (word.empty())
        return;
    for (const ChannelName& entry : kChannels) {
        if (entry.name == word) {
            // "+all,-reg" gives 7, then 7 & ~2 = 5, leaving msg and script on.
            channels = on ? (channels | entry.channels) : (channels & ~entry.channels);
            return;
        }
    }
    std::fprintf(stderr, "QEV_DEBUG: no trace channel \"%.*s\" (msg, reg, script, all)\n", int(word.size()),
                 word.data());
}

}  // namespace

void SetTraceChannels(std::string_view spec)
{
    // Starting from zero leaves every channel that the spec does not turn on off.
    unsigned channels = 0;
    while (!spec.empty()) {
        size_t comma = spec.find(',');
        ApplyWord(spec.substr(0, comma), channels);
        // The last word needs its own case: npos + 1 wraps to 0, so substr would return the whole
        // spec and the loop would never end.
        spec = comma == std::string_view::npos ? std::string_view() : spec.substr(comma + 1);
    }
    traceChannels = channels;
}

void TraceLine(TraceChannel channel, const std::string& text)
{
    std::string_view name = NameOf(channel);
    std::fprintf(stderr, "qev:%.*s: %s\n", int(name.size()), name.data(), text.c_str());
}

std::string TraceHex(unsigned long long value)
{
    // "0x", 16 digits for a 64-bit value and the terminator take 19 bytes.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

std::string TraceText(const char16_t* text)
{
    if (!text)
        return "null";
    return "\"" + ToUtf8(text) + "\"";
}

}  // namespace qev::crt
