// Case mappings of the Basic Multilingual Plane as tables of runs, shared
// by case folding and by towlower/towupper. The build generates the tables
// from casedata.txt, their one source.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qev::crt {

// A run of letters that map alike: `count` units from `first`, `stride`
// apart (2 where upper and lower case alternate), each mapping to itself
// plus `delta`.
struct CaseRun {
    std::uint16_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// Unicode's simple lower- and upper-case mappings and its simple case
// folding, each sorted by `first`, runs never overlapping.
extern const CaseRun kLowerRuns[];
extern const std::size_t kLowerRunsCount;
extern const CaseRun kUpperRuns[];
extern const std::size_t kUpperRunsCount;
extern const CaseRun kFoldRuns[];
extern const std::size_t kFoldRunsCount;

// Maps one unit through a table of runs sorted by `first`; a unit outside
// every run maps to itself.
char16_t MapCase(const CaseRun* runs, std::size_t count, char16_t c);

}  // namespace qev::crt
