// The private states of a control class's windows. The table owns them:
// a window frees its state at WM_NCDESTROY, and the states of windows that
// went without messages (the device stopped) go when the class is
// registered again. Internal to the platform's controls and shell.
#pragma once

#include <memory>
#include <unordered_map>

#include <windows.h>

namespace qev::user {

template <typename T>
class StateTable {
public:
    T* Add(HWND hwnd, std::unique_ptr<T> state)
    {
        T* raw = state.get();
        states_[hwnd] = std::move(state);
        return raw;
    }
    T* Find(HWND hwnd) const
    {
        auto it = states_.find(hwnd);
        return it != states_.end() ? it->second.get() : nullptr;
    }
    void Remove(HWND hwnd) { states_.erase(hwnd); }
    // Drops the states of windows that are gone.
    void Purge()
    {
        for (auto it = states_.begin(); it != states_.end();)
            it = IsWindow(it->first) ? std::next(it) : states_.erase(it);
    }

private:
    std::unordered_map<HWND, std::unique_ptr<T>> states_;
};

}  // namespace qev::user
