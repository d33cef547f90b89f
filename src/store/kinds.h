// The 15 stored record kinds, their numbers and file names.
#pragma once
#include <string>

namespace vondrel::store {

enum Kind : int {
  kKindMail = 0, kKindUser, kKindOrder, kKindLink, kKindAttachment, kKindAffiliate,
  kKindOffer, kKindGood2, kKindGood,
  kKindReferer, kKindNote, kKindData, kKindLine, kKindMoney, kKindPrice,
};
constexpr int kKindCount = 15;
constexpr int kBlockKinds = 9;  // kinds 0..8 are block-framed, 9..14 whole files

// "Mail", "User" ... "Price"; "" for a number outside 0..14.
const std::string& KindName(int kind);

}  // namespace vondrel::store
