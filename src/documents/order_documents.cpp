#include "documents/order_documents.h"

namespace vondrel::documents {

DocumentResult ProduceOrderDocument(const book::OrderBook&, int32_t, DocumentKind, const std::string&,
                                    const std::string&) {
  return {false, {}, "not built"};
}

}  // namespace vondrel::documents
