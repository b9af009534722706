// The debugging trace: QEV_DEBUG=+msg,+reg,+script turns on lines on
// standard error about messages, registry calls and device-script steps.
// Off, a traced call costs one test of a flag word.
#pragma once

#include <string>
#include <string_view>

namespace qev::crt {

enum TraceChannel : unsigned {
    kTraceMsg = 1u << 0,     // messages sent, posted and dispatched
    kTraceReg = 1u << 1,     // registry calls and their results
    kTraceScript = 1u << 2,  // device-script steps
};

// The channels in force; written only when the device starts.
extern unsigned traceChannels;

inline bool Tracing(TraceChannel channel)
{
    return (traceChannels & channel) != 0;
}

// Sets the channels from a QEV_DEBUG value: names joined by commas, each
// with "+" (on) or "-" (off), "all" for every channel. Unknown names are
// reported on standard error and skipped.
void SetTraceChannels(std::string_view spec);

// Writes one trace line, "qev:<channel>: <text>", in one write.
void TraceLine(TraceChannel channel, const std::string& text);

// A hexadecimal number as the trace shows values and handles ("0x1f").
std::string TraceHex(unsigned long long value);
// A UTF-16 text in double quotes as UTF-8, or null for a null pointer.
std::string TraceText(const char16_t* text);

}  // namespace qev::crt
