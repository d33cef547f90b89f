#include "book/client_book.h"

namespace vondrel::book {

int32_t ClientBook::CreateUser(bool, std::string_view, int32_t, const AskFn&) { return -1; }
std::string ClientBook::GetName(int32_t, bool) const { return {}; }
void ClientBook::ParseName(int32_t, std::string_view) {}
int32_t ClientBook::FindUserM(std::string_view) const { return -1; }
bool ClientBook::StrToIPU(int32_t, std::string_view) { return false; }
bool ClientBook::StrToCookieU(int32_t, std::string_view) { return false; }
std::string ClientBook::GetUserData(int32_t) const { return {}; }
std::string ClientBook::GetOrderData(int32_t, int) const { return {}; }
void ClientBook::AddHistory(int32_t, const store::TMO&) {}
void ClientBook::DeleteUser(int32_t, bool, const AskFn&) {}
void ClientBook::MergeUsers(int32_t, const std::vector<int32_t>&) {}
void ClientBook::UpdateUsers() {}
void ClientBook::SortUsers() {}

const store::TUsers* ClientBook::Get(int32_t client) const {
  return client >= 0 && static_cast<size_t>(client) < mail_.users.size() && mail_.users[client].inUse
             ? &mail_.users[client] : nullptr;
}

store::TUsers* ClientBook::Mutable(int32_t client) { return const_cast<store::TUsers*>(Get(client)); }

std::string ClientFolderPath(const ClientBook&, int32_t) { return {}; }

}  // namespace vondrel::book
