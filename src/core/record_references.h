// Start-up's clean-up of the references between the loaded block-framed
// tables (a record file may have lost its tail): a client's history entry
// whose mail index is above the last mail, or whose order index is above the
// last order, gets -1 there; so does a mail whose client or order index is
// beyond the tables. Only memory changes. Interface thread.
#pragma once
#include <vector>

#include "store/records.h"

namespace vondrel::core {

// Returns the number of references set to -1.
int CleanUpReferences(std::vector<store::TUsers>& users, const std::vector<store::TOrders>& orders,
                      std::vector<store::TMails>& mails);

}  // namespace vondrel::core
