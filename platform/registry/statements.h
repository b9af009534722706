// The prepared statements of the store and the meaning of its results,
// shared by its parts: opening and transactions (store.cpp), the records
// (storerecords.cpp) and the faults (storefaults.cpp).
#pragma once

#include <sqlite3.h>

#include "registry/store.h"

namespace qev::registry {

// The sizes of the many-row value inserts, largest first; rows left over
// go one by one.
constexpr int kBatchRows[2] = {32, 8};

// The Win32 error an SQLite result stands for.
LONG ErrorOf(int rc);

struct Store::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* dataVersion = nullptr;
    sqlite3_stmt* readKey = nullptr;
    sqlite3_stmt* readChildren = nullptr;
    sqlite3_stmt* readValues = nullptr;
    sqlite3_stmt* insertKey = nullptr;
    sqlite3_stmt* insertValue = nullptr;
    sqlite3_stmt* insertValues[2] = {};  // kBatchRows[0] and [1] rows at once
    sqlite3_stmt* updateValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    sqlite3_stmt* deleteTreeValues = nullptr;
    sqlite3_stmt* deleteTreeKeys = nullptr;

    ~Statements()
    {
        for (sqlite3_stmt* statement : {begin, commit, rollback, dataVersion, readKey, readChildren, readValues,
                                        insertKey, insertValue, updateValue, deleteValue, deleteTreeValues,
                                        deleteTreeKeys, insertValues[0], insertValues[1]})
            sqlite3_finalize(statement);
    }
};

}  // namespace qev::registry
