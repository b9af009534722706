// What the consumer needs from the host beyond the device: a second process.
#pragma once

// Starts this program again with the one argument and answers its exit
// code (-1 when it could not start or did not end normally). A fresh
// program, not a fork, so it shares no open store with this one.
int RunSelf(const char* argument);
