// The fuzz corpus kept in the repository, replayed in every test run: each
// file imports without a fault and shows only the reader's messages.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "TestDevice.h"
#include "regfile/RegImport.h"

namespace qev::test {
namespace {

class CorpusTest : public DeviceTest {};

TEST_F(CorpusTest, EveryKeptInputImports)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(READER_FUZZ_CORPUS)) {
        boxes_.Clear();
        EXPECT_NE(ApplyRegFile(U16(entry.path().string()).c_str()), ImportResult::Refused) << entry.path();
        for (const auto& line : boxes_.Lines())
            EXPECT_TRUE(IsReaderMessage(line)) << entry.path() << ": " << line;
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace qev::test
