// A program for qev-open to start: each argument it received on a line of
// its own in brackets, and an exit status of its own, 7.
#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    return 7;
}
