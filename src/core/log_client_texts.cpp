/*
 * Wraps the book's name and summary lookups in lambdas that query the book anew on every call.
 */
#include "core/log_client_texts.h"

namespace vondrel::core {

logs::ClientTexts LogClientTexts(const book::ClientBook& book) {
  logs::ClientTexts t;
  t.name = [&book](int32_t client) { return book.GetName(client, false); };
  t.summary = [&book](int32_t client) { return book.GetUserData(client); };
  return t;
}

}  // namespace vondrel::core
