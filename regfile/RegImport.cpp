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
    importer.SetCodePage(lexer.CodePage());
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
    codePage_ = CP_ACP;
    keyPath_.clear();
    valueName_.clear();
    keyRefused_ = false;
    nameRefused_ = false;
    text_.clear();
    text_.shrink_to_fit();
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

// A full disk is told here; a registry that is damaged or can no longer
// keep what is written was told by the device itself, once.
bool FRegImporter::StopsImport(LONG result)
{
    if (result != ERROR_DISK_FULL && result != ERROR_REGISTRY_CORRUPT && result != ERROR_REGISTRY_IO_FAILED)
        return false;
    stopped_ = true;
    reportedProblem_ = true;
    if (result == ERROR_DISK_FULL)
        ErrorBox(GetActiveWindow(), IsJapanese ? kDiskFullJ : kDiskFullE);
    return true;
}

// The lexer's bytes (up to their zero) in the file's code page; a
// conversion never gives more characters than there are bytes.
void FRegImporter::Convert(const char* text, std::u16string& out) const
{
    Convert(text, std::strlen(text), out);
}

void FRegImporter::Convert(const char* text, size_t length, std::u16string& out) const
{
    out.resize(length + 1);
    int count = length > 0 ? MultiByteToWideChar(codePage_, 0, text, int(length), out.data(), int(length)) : 0;
    out.resize(count > 0 ? size_t(count) : 0);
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

// A key line the lexer refused (and reported) opens nothing, and the values
// after it are skipped: none may go to the key before it. A key line the
// registry refuses is told once, and its values are skipped in the same way.
void FRegImporter::KeyLine(const char* text, size_t length)
{
    if (!TakeKeyPath(text, length))
        return;
    LONG result = OpenKey(keyPath_.c_str());
    if (result != ERROR_SUCCESS)
        RefuseKeyLine(result);
}

// The key goes with its subtree; one that is not there is already gone. A
// root cannot go. No key is current afterwards.
void FRegImporter::DeleteKeyLine(const char* text, size_t length)
{
    if (!TakeKeyPath(text, length))
        return;
    const WCHAR* rest = nullptr;
    HKEY root = SplitRootPrefix(keyPath_.c_str(), &rest);
    LONG result = !root ? -1 : !*rest ? LONG(ERROR_ACCESS_DENIED) : DeleteSubKey(root, rest);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        RefuseKeyLine(result);
}

// Every key line first ends the current key and takes the line's path;
// false when the line stands refused. A path that holds a zero refuses its
// line: no key name can hold one, and cut there the path would name another
// key (and a deletion remove it). It is told as the registry tells a name it
// cannot hold, the zero shown as a replacement character.
bool FRegImporter::TakeKeyPath(const char* text, size_t length)
{
    CloseCurrentKey();
    keyRefused_ = !text;
    if (!text)
        return false;
    Convert(text, length, keyPath_);
    if (keyPath_.find(u'\0') == std::u16string::npos)
        return true;
    for (WCHAR& c : keyPath_) {
        if (c == 0)
            c = 0xFFFD;
    }
    RefuseKeyLine(ERROR_INVALID_PARAMETER);
    return false;
}

// The values after a refused key line have no key of their own: they are
// skipped rather than told one by one.
void FRegImporter::RefuseKeyLine(LONG result)
{
    keyRefused_ = true;
    if (StopsImport(result))
        return;
    reportedProblem_ = true;
    ErrorBox(GetActiveWindow(), u"%s %d\r\n", keyPath_.c_str(), result);
}

void FRegImporter::ValueName(const char* text)
{
    nameRefused_ = !text;
    if (text)
        Convert(text, valueName_);
    else
        valueName_.clear();
}

void FRegImporter::DefaultValueName()
{
    nameRefused_ = false;
    valueName_.clear();
}

void FRegImporter::StringValue(const char* text)
{
    if (!text)
        return;
    Convert(text, text_);
    DWORD size = static_cast<DWORD>((text_.size() + 1) * sizeof(WCHAR));
    SetValue(REG_SZ, reinterpret_cast<const BYTE*>(text_.c_str()), size);
}

// A value that is not there is already gone.
void FRegImporter::DeleteValue()
{
    if (keyRefused_ || nameRefused_)
        return;
    LONG result = RegDeleteValueW(currentKey_, valueName_.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND && !StopsImport(result))
        ReportValueFailure(result);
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

// With no current key the call fails, and is reported like any other; a
// value under a refused key line, or with a refused name, was reported
// already and sets nothing.
void FRegImporter::SetValue(DWORD type, const BYTE* data, DWORD size)
{
    if (keyRefused_ || nameRefused_)
        return;
    LONG result = RegSetValueExW(currentKey_, valueName_.c_str(), 0, type, data, size);
    if (result != ERROR_SUCCESS && !StopsImport(result))
        ReportValueFailure(result);
}

void FRegImporter::ReportValueFailure(LONG result)
{
    reportedProblem_ = true;
    ErrorBox(GetActiveWindow(), u"%s(%d)\r\n", valueName_.c_str(), result);
}
