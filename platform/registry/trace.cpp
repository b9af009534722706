/*
 * Builds the text of the registry trace: a call with its key, argument and result goes out as one
 * line, and root handles appear by name, other handles in hex.
 */
#include "registry/trace.h"

namespace qev::registry {

namespace {

struct RootName {
    HKEY key;
    const char* name;
};

// A root handle reads better by name than by number.
std::string KeyName(HKEY key)
{
    static const RootName kRoots[] = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
        {HKEY_USERS, "HKEY_USERS"},
    };
    for (const RootName& root : kRoots) {
        if (root.key == key)
            return root.name;
    }
    return crt::TraceHex(reinterpret_cast<ULONG_PTR>(key));
}

}  // namespace

void TraceCall(const char* function, HKEY key, const std::string& argument, LONG result)
{
    std::string line = std::string(function) + "(" + KeyName(key);
    // Without an argument the comma goes too, as in "Function(HKEY_USERS) = 0".
    if (!argument.empty())
        line += ", " + argument;
    crt::TraceLine(crt::kTraceReg, line + ") = " + std::to_string(result));
}

std::string TraceOpened(LONG result, const HKEY* opened)
{
    // The handle is read only after success, since a failed call may not have set it.
    if (result != ERROR_SUCCESS || !opened)
        return std::string();
    return " -> " + KeyName(*opened);
}

}  // namespace qev::registry
