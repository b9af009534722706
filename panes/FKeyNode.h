// What a key item of the key tree names: the key's own name, its root and
// its path below the root (empty for a root itself).
#pragma once

#include <string>

#include <windows.h>

#include "app/FObject.h"

class FKeyNode : public FObject {
public:
    FKeyNode(const WCHAR* name, HKEY root, const WCHAR* path) : m_name(name), m_root(root), m_path(path) {}
    ~FKeyNode() override = default;
    FKeyNode(const FKeyNode&) = delete;
    FKeyNode& operator=(const FKeyNode&) = delete;

    const WCHAR* Name() const { return m_name.c_str(); }
    HKEY Root() const { return m_root; }
    const WCHAR* Path() const { return m_path.c_str(); }

private:
    std::u16string m_name;  // also the item's label when it was inserted
    HKEY m_root;            // one of the four roots
    std::u16string m_path;  // the key's path below the root
};
