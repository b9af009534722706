// The answers of the list view to its item and column messages, for its
// window procedure. Internal to platform/controls.
#pragma once

#include "controls/listview.h"

namespace qev::controls {

LRESULT InsertItem(ListView& lv, const LVITEMW* in);
LRESULT SetItem(ListView& lv, const LVITEMW* in);
LRESULT GetItem(const ListView& lv, LVITEMW* out);
LRESULT GetItemText(const ListView& lv, WPARAM index, LVITEMW* out);
LRESULT SetItemText(ListView& lv, WPARAM index, const LVITEMW* in);
LRESULT DeleteItem(ListView& lv, WPARAM index);
LRESULT DeleteAllItems(ListView& lv);
LRESULT SetItemCount(ListView& lv, WPARAM count);
LRESULT SortItems(ListView& lv, LPARAM data, PFNLVCOMPARE compare);
LRESULT FindItem(const ListView& lv, int start, const LVFINDINFOW* find);
LRESULT GetNextItem(const ListView& lv, int start, UINT flags);
LRESULT GetItemState(const ListView& lv, WPARAM index, LPARAM mask);
LRESULT SetItemStateMessage(ListView& lv, WPARAM index, const LVITEMW* in);

LRESULT InsertColumn(ListView& lv, WPARAM at, const LVCOLUMNW* in);
LRESULT DeleteColumn(ListView& lv, WPARAM index);
LRESULT SetColumn(ListView& lv, WPARAM index, const LVCOLUMNW* in);
LRESULT GetColumn(const ListView& lv, WPARAM index, LVCOLUMNW* out);
LRESULT SetColumnWidth(ListView& lv, WPARAM index, int width);
LRESULT GetColumnWidth(const ListView& lv, WPARAM index);
LRESULT SetColumnOrder(ListView& lv, WPARAM count, const int* order);
LRESULT GetColumnOrder(const ListView& lv, WPARAM count, int* order);
// The header's notifications, passed on to the list's parent.
LRESULT HeaderNotify(ListView& lv, NMHDR* nm);

}  // namespace qev::controls
