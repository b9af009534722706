// Importing a .reg file into the registry: each key line creates or opens
// its key and each value line sets (or deletes) its value as soon as it is
// read.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "regfile/RegGrammar.h"

// What became of an import.
enum class ImportResult {
    Clean,     // the whole file was read and applied without a problem
    Refused,   // the file was not read: missing, a folder, not a plain file, or unreadable
    Problems,  // the file was read and at least one problem was reported
};

// Applies the file to the registry, reporting problems one by one; a syntax
// error ends the import with the earlier lines applied. Nothing is shown for
// a refused file: the caller says why.
ImportResult ApplyRegFile(const WCHAR* path);

// True when the file is one the importer reads: not a folder, and open for
// reading (the device's streams refuse FIFOs and devices without waiting).
bool CanReadRegFile(const WCHAR* path);

// True when the last import stopped before the end of its file: the disk
// was full, which it told in its one box, or the registry could not be
// used, which the device told.
bool LastImportStopped();

// The action of a key line: makes the named key the importer's current key,
// creating it when missing. 0, -1 when no root matches, or the platform's
// error code (no key is current then).
LONG OpenImportKey(const WCHAR* fullKeyName);

// The importer's state for one file, and the registry writes of the
// grammar's actions.
class FRegImporter : public FRegActions {
public:
    // The data buffer at the start of a byte list; longer lists grow it.
    static constexpr size_t kDataBufferSize = 8200;

    FRegImporter();
    ~FRegImporter() override;
    FRegImporter(const FRegImporter&) = delete;
    FRegImporter& operator=(const FRegImporter&) = delete;

    // Back to the state of a fresh import: no current key, empty texts, the
    // texts in the device's code page.
    void Reset();
    // The code page the file's texts are converted from.
    void SetCodePage(UINT codePage) { codePage_ = codePage; }
    // True once any problem was reported since the last Reset.
    bool ReportedProblem() const { return reportedProblem_; }
    LONG OpenKey(const WCHAR* fullKeyName);
    void CloseCurrentKey();

    void KeyLine(const char* text, size_t length) override;
    void DeleteKeyLine(const char* text, size_t length) override;
    void ValueName(const char* text) override;
    void DefaultValueName() override;
    void StringValue(const char* text) override;
    void DeleteValue() override;
    void DwordValue(DWORD value) override;
    void PendingType(DWORD type) override;
    void BeginBytes() override;
    void AddByte(BYTE byte) override;
    void BinaryValue() override;
    void TypedValue() override;
    bool Stopped() const override { return stopped_; }

    // Makes what was imported durable; a full disk found only now stops the
    // import all the same.
    void Finish();

private:
    // A registry result that ends the import: every later line would fail
    // the same way, so it is told once instead of line by line.
    bool StopsImport(LONG result);
    void Convert(const char* text, std::u16string& out) const;
    void Convert(const char* text, size_t length, std::u16string& out) const;
    bool TakeKeyPath(const char* text, size_t length);
    void RefuseKeyLine(LONG result);
    void ReportValueFailure(LONG result);
    void SetValue(DWORD type, const BYTE* data, DWORD size);
    void SetCollectedBytes(DWORD type);

    HKEY currentKey_ = nullptr;  // where value lines go; 0 before a key line or after a failed one
    bool ownsKey_ = false;       // the current key was opened here (not a root)
    UINT codePage_ = CP_ACP;
    std::u16string keyPath_;
    std::u16string valueName_;
    bool keyRefused_ = false;    // the last key line was refused and told: its values are skipped
    bool nameRefused_ = false;   // the value line's name was too long: the line sets nothing
    std::u16string text_;        // a string value's converted text
    std::vector<BYTE> data_;     // a byte list
    size_t byteCount_ = 0;       // bytes of the current byte list, stored or not
    DWORD pendingType_ = 0;      // the type of a hex( ) form
    bool stopped_ = false;       // the disk is full: nothing more is imported
    bool reportedProblem_ = false;
};
