#include "registry/ValueClipboard.h"

#include "app/AppValues.h"
#include "registry/KeyOps.h"
#include "registry/ValueOps.h"

namespace {

const WCHAR FirstCopyFormat_E[] = u"Copy of %s";
const WCHAR FirstCopyFormat_J[] = u"ｺﾋﾟｰ ～ %s";
// The number comes before the name, and both numbered formats must keep that order, as one call
// supplies the arguments for either.
const WCHAR NumberedCopyFormat_E[] = u"Copy (%d) of %s";
const WCHAR NumberedCopyFormat_J[] = u"ｺﾋﾟｰ (%d) %s";

}  // namespace

FClipEntry::FClipEntry(HKEY root, const WCHAR* path, const WCHAR* name) : root_(root), path_(path), name_(name) {}

void FValueClipboard::Start(ClipKind kind)
{
    kind_ = kind;
    entries_.clear();
}

void FValueClipboard::Add(HKEY root, const WCHAR* path, const WCHAR* name)
{
    entries_.push_back(std::make_unique<FClipEntry>(root, path, name));
}

LONG FValueClipboard::Paste(HKEY destRoot, const WCHAR* destPath)
{
    // The entries that stay on the clipboard close up in one pass, so that
    // moving values costs what copying them costs.
    size_t kept = 0;
    LONG result = ERROR_SUCCESS;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const FClipEntry& entry = *entries_[i];
        bool cutHere = kind_ == ClipCut && IsSameKey(entry.Root(), entry.Path(), destRoot, destPath);
        bool pasted = false;
        if (result == ERROR_SUCCESS && !cutHere) {
            result = PasteEntry(entry, destRoot, destPath);
            pasted = result == ERROR_SUCCESS;
        }
        bool stays = kind_ == ClipCopy || !pasted;
        if (stays && kept != i)
            entries_[kept] = std::move(entries_[i]);
        kept += stays ? 1 : 0;
    }
    entries_.resize(kept);
    return result;
}

LONG FValueClipboard::PasteEntry(const FClipEntry& entry, HKEY destRoot, const WCHAR* destPath)
{
    const WCHAR* target = entry.Name();
    WCHAR copyName[NameBufferSize];
    // Also true when a copied value is pasted into its own key, which is how a duplicate arises
    // beside it.
    if (ValueExists(destRoot, destPath, target)) {
        MakeCopyName(copyName, destRoot, destPath, target);
        target = copyName;
    }
    LONG result = CopyValue(entry.Root(), entry.Path(), entry.Name(), destRoot, destPath, target);
    if (result != ERROR_SUCCESS || kind_ == ClipCopy)
        return result;
    return DeleteRegValue(entry.Root(), entry.Path(), entry.Name());
}

void MakeCopyName(WCHAR* name, HKEY root, const WCHAR* path, const WCHAR* valueName)
{
    _snwprintf(name, NameBufferSize, IsJapanese ? FirstCopyFormat_J : FirstCopyFormat_E, valueName);
    for (int n = 2; ValueExists(root, path, name); ++n)
        _snwprintf(name, NameBufferSize, IsJapanese ? NumberedCopyFormat_J : NumberedCopyFormat_E, n, valueName);
}
