/*
 * Runs this program a second time through fork and exec, waits for it and returns its exit code.
 */
#include "host.h"

#include <sys/wait.h>
#include <unistd.h>

int RunSelf(const char* argument)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        execl("/proc/self/exe", "qev_consumer", argument, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves the parent's copied stdio buffers unflushed.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
