// The root of the program's objects: windows, key handles, tree nodes and
// the small holders, each releasing what it owns in its own destructor.
#pragma once

class FObject {
public:
    FObject() = default;
    virtual ~FObject() = default;
};
