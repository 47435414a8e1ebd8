#pragma once
// The classic model's table: rows computed in chunks on the machine's cores
// and written in row order, the bytes one thread would write.

#include <ostream>

#include "planning/requests.h"

namespace lc {

// The rows of the table: --count of them, or every step up to --to
// inclusive; none past the calendar's last instant, 12-31-9999 23:59:59.
long classicTableRows(const TableRequest& r);

void writeClassicTable(std::ostream& out, const TableRequest& r);

}  // namespace lc
