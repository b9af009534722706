#include "regfile/RegImport.h"

#include <cstring>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "registry/KeyPaths.h"
#include "regfile/RegLexer.h"

namespace {

// The most data the device registry stores in one value (16 MiB); a byte
// list is kept up to one byte more, so that a longer one is refused by the
// registry rather than cut.
constexpr size_t kMaxValueBytes = size_t(16) << 20;

const WCHAR kDiskFullE[] = u"Registry importing stopped: the disk is full.";
const WCHAR kDiskFullJ[] = u"ﾃﾞｨｽｸに空きがないため、ﾚｼﾞｽﾄﾘのｲﾝﾎﾟｰﾄを中止しました。";

// Only one import runs at a time. The state is never destroyed: a lexer's
// fatal exit in mid-import must not close keys in a registry torn down.
FRegImporter& Importer()
{
    static FRegImporter* importer = new FRegImporter;
    return *importer;
}

// Converts the lexer's bytes (up to their zero) in the device's code page.
void ConvertText(const char* text, WCHAR* out, int capacity)
{
    out[0] = 0;
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, out, capacity) == 0)
        out[0] = 0;
    out[capacity - 1] = 0;
}

// The file's stream, or 0 for a folder or a file the device will not open.
FILE* OpenRegFile(const WCHAR* path)
{
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    return _wfopen(path, u"rb");
}

}  // namespace

ImportResult ApplyRegFile(const WCHAR* path)
{
    FILE* file = OpenRegFile(path);
    if (!file)
        return ImportResult::Refused;
    FRegImporter& importer = Importer();
    importer.Reset();
    FRegLexer lexer;
    lexer.Start(file);
    bool accepted = ParseRegFile(lexer, importer) == 0;
    importer.CloseCurrentKey();
    importer.Finish();
    bool problems = !accepted || lexer.ReportedProblem() || importer.ReportedProblem();
    lexer.Stop();
    std::fclose(file);
    return problems ? ImportResult::Problems : ImportResult::Clean;
}

bool CanReadRegFile(const WCHAR* path)
{
    FILE* file = OpenRegFile(path);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool LastImportStopped()
{
    return Importer().Stopped();
}

LONG OpenImportKey(const WCHAR* fullKeyName)
{
    return Importer().OpenKey(fullKeyName);
}

FRegImporter::FRegImporter()
{
    Reset();
}

FRegImporter::~FRegImporter()
{
    CloseCurrentKey();
}

void FRegImporter::Reset()
{
    CloseCurrentKey();
    keyPath_[0] = 0;
    valueName_[0] = 0;
    data_.assign(kDataBufferSize, 0);
    data_.shrink_to_fit();
    byteCount_ = 0;
    pendingType_ = 0;
    stopped_ = false;
    reportedProblem_ = false;
}

void FRegImporter::Finish()
{
    if (!stopped_)
        StopsImport(RegFlushKey(HKEY_CURRENT_USER));
}

bool FRegImporter::StopsImport(LONG result)
{
    if (result != ERROR_DISK_FULL)
        return false;
    stopped_ = true;
    reportedProblem_ = true;
    ErrorBox(GetActiveWindow(), IsJapanese ? kDiskFullJ : kDiskFullE);
    return true;
}

LONG FRegImporter::OpenKey(const WCHAR* fullKeyName)
{
    CloseCurrentKey();
    const WCHAR* rest = nullptr;
    HKEY root = SplitRootPrefix(fullKeyName, &rest);
    if (!root)
        return -1;
    if (!*rest) {
        currentKey_ = root;
        return ERROR_SUCCESS;
    }
    HKEY key = nullptr;
    DWORD disposition = 0;
    WCHAR noClass[] = u"";
    LONG result = RegCreateKeyExW(root, rest, 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (result == ERROR_SUCCESS) {
        currentKey_ = key;
        ownsKey_ = true;
    }
    return result;
}

void FRegImporter::CloseCurrentKey()
{
    if (currentKey_ && ownsKey_)
        RegCloseKey(currentKey_);
    currentKey_ = nullptr;
    ownsKey_ = false;
}

void FRegImporter::KeyLine(const char* text)
{
    ConvertText(text, keyPath_, kNameCapacity);
    LONG result = OpenKey(keyPath_);
    if (result != ERROR_SUCCESS && !StopsImport(result))
        ReportKeyFailure(result);
}

void FRegImporter::ReportKeyFailure(LONG result)
{
    reportedProblem_ = true;
    ErrorBox(GetActiveWindow(), u"%s %d\r\n", keyPath_, result);
}

void FRegImporter::ValueName(const char* text)
{
    ConvertText(text, valueName_, kNameCapacity);
}

void FRegImporter::DefaultValueName()
{
    valueName_[0] = 0;
}

void FRegImporter::StringValue(const char* text)
{
    WCHAR* converted = reinterpret_cast<WCHAR*>(data_.data());
    ConvertText(text, converted, kStringCapacity);
    DWORD size = static_cast<DWORD>((wcslen(converted) + 1) * sizeof(WCHAR));
    SetValue(REG_SZ, data_.data(), size);
}

void FRegImporter::DwordValue(DWORD value)
{
    BYTE bytes[sizeof(DWORD)];
    std::memcpy(bytes, &value, sizeof bytes);
    SetValue(REG_DWORD, bytes, sizeof bytes);
}

void FRegImporter::PendingType(DWORD type)
{
    pendingType_ = type;
}

void FRegImporter::BeginBytes()
{
    byteCount_ = 0;
}

// Stores one byte of a list, doubling the buffer while the registry could
// still take the list; bytes beyond that are counted only.
void FRegImporter::AddByte(BYTE byte)
{
    if (byteCount_ >= data_.size() && data_.size() <= kMaxValueBytes) {
        size_t doubled = data_.size() * 2;
        data_.resize(doubled < kMaxValueBytes + 1 ? doubled : kMaxValueBytes + 1);
    }
    if (byteCount_ < data_.size())
        data_[byteCount_] = byte;
    ++byteCount_;
}

void FRegImporter::BinaryValue()
{
    SetCollectedBytes(REG_BINARY);
}

void FRegImporter::TypedValue()
{
    SetCollectedBytes(pendingType_);
}

void FRegImporter::SetCollectedBytes(DWORD type)
{
    size_t stored = byteCount_ < data_.size() ? byteCount_ : data_.size();
    SetValue(type, data_.data(), static_cast<DWORD>(stored));
}

// With no current key the call fails, and is reported like any other.
void FRegImporter::SetValue(DWORD type, const BYTE* data, DWORD size)
{
    LONG result = RegSetValueExW(currentKey_, valueName_, 0, type, data, size);
    if (result != ERROR_SUCCESS && !StopsImport(result)) {
        reportedProblem_ = true;
        ErrorBox(GetActiveWindow(), u"%s(%d)\r\n", valueName_, result);
    }
}
