// The state behind every registry call of this process: the store, the
// image, the handle table and the pending write transaction, with the
// steps each entry point takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windef.h>

#include "registry/handles.h"
#include "registry/image.h"

namespace qev::registry {

// Brackets one registry API call: a fault of the store met during the call
// is shown to the user once the call is over, outside the registry's state.
class Call {
public:
    Call();
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

// Readies the registry for a call: starts the device if nothing did, opens
// the store on first use, commits writes that waited long enough, and
// forgets the image when another process committed meanwhile.
LONG Enter();

// The key id behind a root or open handle (ERROR_INVALID_HANDLE).
LONG KeyId(HKEY key, int64_t& id);
// The image's node of a handle's key (ERROR_KEY_DELETED once it is gone).
LONG KeyOf(HKEY key, KeyNode*& node);

// Starts the write transaction unless one is open. The image may be
// rebuilt meanwhile, so nodes found before must be found again.
LONG BeginWrite();
bool InWrite();
// Writes that failed to commit since a writer last asked, as an error
// code; the caller that writes next hears of it before anything it asks
// for is done, so nothing lands after writes that were lost untold.
LONG TakeLostWrites();
// Readies a write call: Enter, then the writes lost before.
LONG EnterWrite();
// What a write through the image returned, after forgetting the image when
// the store gave up the whole transaction.
LONG Wrote(LONG result);
// Commits now (RegFlushKey).
LONG CommitNow();

Image& TheImage();
HandleTable& Handles();

// A subkey path as names; ERROR_INVALID_PARAMETER when it is malformed.
// A null path is the empty path.
LONG ParseKeyPath(const WCHAR* path, std::vector<std::u16string_view>& names);

// Copies a name out as the enumeration functions do: capacity in
// characters with the terminator, length out without it, ERROR_MORE_DATA
// (and the length needed, without the terminator) when it does not fit.
LONG CopyName(std::u16string_view name, WCHAR* buffer, DWORD* capacity);
// Copies data out: ERROR_MORE_DATA with the size needed when the buffer is
// too small; without a buffer only the size.
LONG CopyData(const std::string& data, BYTE* buffer, DWORD* size);

// Fills the class outputs of a key, which has none on this device.
void NoClass(WCHAR* buffer, DWORD* capacity);

// Seeds a new store with the default device registry.
LONG SeedDefaultRegistry(Image& image);

}  // namespace qev::registry
