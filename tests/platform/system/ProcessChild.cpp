// The program that the process tests start: writes each argument it got,
// its own name first, on a line of its own in brackets to the file that
// PROCESS_CHILD_OUT names, and ends with status 7, or by SIGTERM when its
// first argument is "signal".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* out = std::getenv("PROCESS_CHILD_OUT");
    if (FILE* file = out ? std::fopen(out, "w") : nullptr) {
        for (int i = 0; i < argc; ++i)
            std::fprintf(file, "[%s]\n", argv[i]);
        std::fclose(file);
    }
    if (argc > 1 && std::strcmp(argv[1], "signal") == 0)
        std::raise(SIGTERM);
    return 7;
}
